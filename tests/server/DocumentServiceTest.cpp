// Document writes through the service on both stores: many threads of one process on one
// document, two processes (two services over one store) whose copies go stale, and writes from
// network loops beside blocking ones.
#include <gtest/gtest.h>

// Asio in Boost 1.74 uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>

#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>

#include "StoreKinds.h"
#include "server/DocumentService.h"

using namespace server;
using namespace testing_server;

namespace {

template <typename Kind>
class DocumentServiceTest : public ::testing::Test {
 protected:
  Kind kind;
  std::unique_ptr<Store> store = kind.Open(16);
  const Caller owner{"owner", false, true, ""};
};

TYPED_TEST_SUITE(DocumentServiceTest, StoreKinds, StoreKindNames);

bool Has(const std::string& body, const std::string& part) { return body.find(part) != std::string::npos; }

TYPED_TEST(DocumentServiceTest, ThreadsPatchingOneDocumentAllSucceedAndLoseNothing) {
  constexpr int kThreads = 16, kEach = 20;
  DocumentService service(*this->store);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  std::vector<int> refused(kThreads);
  std::vector<std::vector<int64_t>> versions(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < kEach; ++i) {
        std::string body = "{\"t" + std::to_string(t) + "\":" + std::to_string(i) + "}";
        auto reply = service.Write(this->owner, "inviteUsers", "owner", body, true, {});
        if (reply.status != 200 && reply.status != 201) ++refused[t];
        versions[t].push_back(reply.version);
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(refused[t], 0) << "thread " << t;
  std::vector<int64_t> all;
  for (auto& v : versions) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<int64_t>(i + 1)) << "each write has its own version";
  auto doc = service.Read(this->owner, "inviteUsers", "owner");
  ASSERT_EQ(doc.status, 200);
  EXPECT_EQ(doc.version, kThreads * kEach);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_TRUE(Has(doc.body, "\"t" + std::to_string(t) + "\":" + std::to_string(kEach - 1))) << doc.body;
}

TYPED_TEST(DocumentServiceTest, AWriteFromAnotherProcessIsNeitherLostNorMistakenForAConflict) {
  DocumentService here(*this->store), there(*this->store);
  const Caller& o = this->owner;
  ASSERT_EQ(here.Write(o, "inviteUsers", "owner", R"({"a":1})", true, {}).status, 201);
  ASSERT_EQ(there.Write(o, "inviteUsers", "owner", R"({"b":1})", true, {}).status, 200);
  // `here` remembers version 1; the store holds version 2.
  auto merged = here.Write(o, "inviteUsers", "owner", R"({"c":1})", true, {});
  ASSERT_EQ(merged.status, 200);
  EXPECT_EQ(merged.version, 3);
  auto doc = here.Read(o, "inviteUsers", "owner");
  EXPECT_TRUE(Has(doc.body, R"("a":1)") && Has(doc.body, R"("b":1)") && Has(doc.body, R"("c":1)")) << doc.body;

  ASSERT_EQ(there.Write(o, "inviteUsers", "owner", R"({"d":1})", true, {}).status, 200);  // version 4
  struct Case {
    const char* what;
    Precondition precondition;
    int status;
  };
  for (const Case& c : {
           Case{"the version the store holds, not the remembered one", {Precondition::Kind::Version, 4}, 200},
           Case{"the version this process wrote before", {Precondition::Kind::Version, 3}, 412},
           Case{"create-only over a document that exists", {Precondition::Kind::Absent, 0}, 412},
       }) {
    EXPECT_EQ(here.Write(o, "inviteUsers", "owner", R"({"e":1})", false, c.precondition).status, c.status) << c.what;
  }
  doc = there.Read(o, "inviteUsers", "owner");
  EXPECT_EQ(doc.body, R"({"e":1})");
  EXPECT_EQ(doc.version, 5);
}

template <typename Kind>
class DocumentServiceOnLoops : public ::testing::Test {
 protected:
  Kind kind;
};
using LoopStoreKinds = ::testing::Types<SqliteKind, RedisKind>;
TYPED_TEST_SUITE(DocumentServiceOnLoops, LoopStoreKinds, StoreKindNames);

// Writes from three network loops (each with its own way to the store: a Redis connection, or
// SQLite's reader and writer), many in flight on each, and from two blocking threads, all to one
// document at once.
TYPED_TEST(DocumentServiceOnLoops, LoopsAndThreadsWritingOneDocumentAllSucceedAndLoseNothing) {
  constexpr int kLoops = 3, kChains = 8, kThreads = 2, kEach = 30;
  auto store = this->kind.Open(4);
  DocumentService service(*store);
  const Caller owner{"owner", false, true, ""};
  std::mutex mutex;
  std::vector<int64_t> versions;
  std::vector<std::string> failures;
  auto note = [&](const DocumentReply& reply, const char* error, const std::string& who) {
    std::lock_guard lock(mutex);
    if (error || (reply.status != 200 && reply.status != 201))
      failures.push_back(who + ": " + (error ? error : std::to_string(reply.status) + " " + reply.body));
    else
      versions.push_back(reply.version);
  };
  auto body = [](const std::string& who, int i) { return "{\"" + who + "\":" + std::to_string(i) + "}"; };

  std::vector<std::unique_ptr<boost::asio::io_context>> loops;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> running;
  std::vector<std::unique_ptr<LoopStore>> connections;
  for (int l = 0; l < kLoops; ++l) {
    loops.push_back(std::make_unique<boost::asio::io_context>(1));
    running.push_back(boost::asio::make_work_guard(*loops.back()));  // as the server's loops run
    connections.push_back(store->OnLoop(*loops.back()));
    ASSERT_TRUE(connections.back());
  }
  // Each chain writes its next value when its last one is answered.
  std::vector<std::function<void(int)>> chains(kLoops * kChains);
  std::atomic<int> chainsLeft{kLoops * kChains};
  for (int l = 0; l < kLoops; ++l)
    for (int c = 0; c < kChains; ++c) {
      std::string who = "l" + std::to_string(l) + "c" + std::to_string(c);
      auto& chain = chains[l * kChains + c];
      chain = [&, who, connection = connections[l].get()](int i) {
        service.Write(*connection, owner, "inviteUsers", "owner", body(who, i), true, {},
                      [&, who, i](DocumentReply reply, const char* error) {
                        note(reply, error, who);
                        if (i + 1 < kEach) return chain(i + 1);
                        if (--chainsLeft == 0)
                          for (auto& loop : loops) loop->stop();
                      });
      };
      boost::asio::post(*loops[l], [&chain] { chain(0); });
    }
  std::latch start(kThreads + kLoops);
  std::vector<std::thread> threads;
  for (int l = 0; l < kLoops; ++l)
    threads.emplace_back([&, l] {
      start.arrive_and_wait();
      loops[l]->run();
    });
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      std::string who = "t" + std::to_string(t);
      for (int i = 0; i < kEach; ++i) note(service.Write(owner, "inviteUsers", "owner", body(who, i), true, {}), nullptr, who);
    });
  for (auto& t : threads) t.join();

  EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
  const int total = (kLoops * kChains + kThreads) * kEach;
  ASSERT_EQ(versions.size(), static_cast<size_t>(total));
  std::sort(versions.begin(), versions.end());
  for (int i = 0; i < total; ++i) ASSERT_EQ(versions[i], i + 1) << "each write has its own version";
  auto doc = service.Read(owner, "inviteUsers", "owner");
  ASSERT_EQ(doc.status, 200);
  EXPECT_EQ(doc.version, total);
  for (int l = 0; l < kLoops; ++l)
    for (int c = 0; c < kChains; ++c) {
      std::string who = "l" + std::to_string(l) + "c" + std::to_string(c);
      EXPECT_TRUE(Has(doc.body, "\"" + who + "\":" + std::to_string(kEach - 1))) << who << " " << doc.body;
    }

  // What the loops wrote is what a loop reads.
  boost::asio::io_context reading;
  auto waiting = boost::asio::make_work_guard(reading);  // the answer may come from another thread
  auto reader = store->OnLoop(reading);
  std::optional<StoredDocument> read;
  bool answered = false;
  reader->Get("inviteUsers", "owner", [&](std::optional<StoredDocument> found, const char* error) {
    EXPECT_EQ(error, nullptr) << error;
    read = std::move(found);
    answered = true;
  });
  EXPECT_FALSE(answered) << "answered on the loop, never inside the call";
  while (!answered && reading.run_one_for(std::chrono::seconds(10)) > 0) {
  }
  ASSERT_TRUE(read);
  EXPECT_EQ(read->version, total);
  EXPECT_EQ(read->json, doc.body);
}

TEST(DocumentServiceOnLoopsRedis, AStoreThatIsGoneAnswersEachLoopWriteWithTheFailure) {
  RedisKind kind;
  auto store = kind.Open(4);
  DocumentService service(*store);
  const Caller owner{"owner", false, true, ""};
  boost::asio::io_context loop;
  auto connection = store->OnLoop(loop);
  kind.redis.Kill();
  int answered = 0;
  for (int i = 0; i < 2; ++i)
    service.Write(*connection, owner, "inviteUsers", "owner", "{\"gone\":" + std::to_string(i) + "}", true, {},
                  [&](DocumentReply, const char* error) {
                    EXPECT_NE(error, nullptr);
                    ++answered;
                  });
  while (answered < 2 && loop.run_one_for(std::chrono::seconds(10)) > 0) {
  }
  EXPECT_EQ(answered, 2);
}

}  // namespace
