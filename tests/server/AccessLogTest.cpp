// The access log's writer thread: every line from many threads arrives once and in each
// thread's order, and a console that does not keep up costs dropped lines (counted), never a
// blocked request.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Console.h"
#include "server/AccessLog.h"

namespace {

struct Recorder {
  std::mutex mutex;
  std::vector<std::string> lines;
  Recorder() {
    engine::Console::SetSink([this](engine::ConsoleKind, std::string_view text) {
      std::lock_guard lock(mutex);
      lines.emplace_back(text);
    });
  }
  ~Recorder() { engine::Console::SetSink(nullptr); }
};

TEST(AccessLog, LinesFromManyThreadsArriveOnceInOrder) {
  Recorder recorder;
  constexpr int kThreads = 8, kLines = 2000;
  {
    server::AccessLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&log, t] {
        for (int i = 0; i < kLines; ++i) log.Add("t" + std::to_string(t) + " " + std::to_string(i));
      });
    for (auto& th : threads) th.join();
    log.Flush();
    std::lock_guard lock(recorder.mutex);
    ASSERT_EQ(recorder.lines.size(), size_t{kThreads * kLines});
  }
  std::map<int, int> next;
  for (const auto& line : recorder.lines) {
    int t = std::stoi(line.substr(1)), i = std::stoi(line.substr(line.find(' ') + 1));
    EXPECT_EQ(i, next[t]++) << line;
  }
}

TEST(AccessLog, AStuckConsoleDropsLinesInsteadOfBlocking) {
  std::mutex mutex;
  std::condition_variable changed;
  bool stuck = true, entered = false;
  std::vector<std::string> lines;
  engine::Console::SetSink([&](engine::ConsoleKind, std::string_view text) {
    std::unique_lock lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return !stuck; });
    lines.emplace_back(text);
  });
  {
    server::AccessLog log;
    log.Add("first");
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return entered; });
    }
    // The writer is held inside the console; these only fill the queue up to its bound.
    const std::string line(1000, 'x');
    for (size_t i = 0; i < 2 * server::AccessLog::kMaxPending / line.size(); ++i) log.Add(line);
    {
      std::lock_guard lock(mutex);
      stuck = false;
      changed.notify_all();
    }
    log.Flush();
  }
  engine::Console::SetSink(nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "first");
  EXPECT_LT(lines.size(), 2 * server::AccessLog::kMaxPending / 1000);
  EXPECT_NE(lines.back().find("access-log lines were dropped"), std::string::npos) << lines.back();
}

}  // namespace
