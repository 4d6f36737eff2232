// Ordering of the main-thread queue.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Console.h"
#include "engine/MainThread.h"

namespace {

using engine::MainThread;

// Checks the main-thread queue by posting callables and running them with Drain, whose return
// value is how many calls it ran. The queue is reached through static methods and shared between
// tests, so the fixture empties it first; otherwise a leftover call would be counted in the next
// test. The posted lambdas hold references to locals, so each test drains before those locals go
// out of scope.
class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Drain(); }
};

TEST_F(MainThreadTest, RunsInPostOrderAndCounts) {
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) MainThread::Post([&, i] { order.push_back(i); });
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(MainThread::Drain(), 5);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(MainThread::Drain(), 0);
}

TEST_F(MainThreadTest, CallsPostedDuringADrainWaitForTheNext) {
  std::vector<std::string> order;
  MainThread::Post([&] {
    order.push_back("a");
    MainThread::Post([&] { order.push_back("c"); });
  });
  MainThread::Post([&] { order.push_back("b"); });
  // The call posted by the first one is not counted here. A queue that ran it at once would return
  // 3.
  EXPECT_EQ(MainThread::Drain(), 2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(MainThread::Drain(), 1);
  EXPECT_EQ(order.back(), "c");
}

TEST_F(MainThreadTest, PostsFromOtherThreadsKeepEachThreadsOrder) {
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) MainThread::Post([&, t, i] { seen[t].push_back(i); });
    });
  int ran = 0;
  // The producers may still be posting, so one Drain can return any share of the 2000 calls and
  // the shares are summed.
  while (ran < kThreads * kEach) {
    ran += MainThread::Drain();
    if (ran < kThreads * kEach) std::this_thread::yield();
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(MainThread::Drain(), 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t(kEach));
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST_F(MainThreadTest, AThrowingCallIsReportedAndTheRestStillRun) {
  std::vector<std::string> entries;
  engine::Console::SetSink([&](engine::ConsoleKind kind, std::string_view text) {
    if (kind == engine::ConsoleKind::Exception) entries.emplace_back(text);
  });
  bool after = false;
  MainThread::Post([] { throw std::runtime_error("boom"); });
  MainThread::Post([&] { after = true; });
  EXPECT_EQ(MainThread::Drain(), 2);
  // The sink refers to the local entries, so it is removed before that vector is destroyed.
  engine::Console::SetSink(nullptr);
  EXPECT_TRUE(after);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("boom"), std::string::npos);
}

}  // namespace
