// Redis killed in the middle of a write storm and started again on its files: every write the
// server acknowledged must be there, except at most those of the last second before the kill
// (appendfsync everysec). ZINTORA_LONG_SERVER_TESTS=1 storms for longer.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include "Processes.h"

using namespace testing_server;
using Clock = std::chrono::steady_clock;

namespace {

// Measures what killing Redis costs in acknowledged writes. Writer threads create documents
// through the server and note the name and time of each 201 in one list under a mutex. The main
// thread kills Redis, lets the writers run on briefly, joins them, restarts Redis and asks for
// every noted document. The joins come before the list is read, so the reading loop needs no lock.
// A document that is missing counts as lost, and its time decides whether that loss is allowed.
struct Ack {
  std::string name;
  Clock::time_point at;
};

TEST(ServerRedisDurability, AcknowledgedWritesSurviveAKilledRedis) {
  const char* longRun = std::getenv("ZINTORA_LONG_SERVER_TESTS");
  // Even the short storm outlasts the one-second window, so some writes fall before it and must
  // survive. A value of "0" counts as not set.
  const auto storm = longRun && std::string(longRun) != "0" ? std::chrono::seconds(20) : std::chrono::milliseconds(1500);
  constexpr int kWriters = 4;

  TempDir data;
  RedisProcess redis;
  ServerProcess server({"--data-dir", data.path(), "--store", "redis", "--redis", redis.url(), "--no-access-log"});

  std::mutex mutex;
  std::vector<Ack> acks;
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_read_timeout(10);
      for (int i = 0; !stop; ++i) {
        // Unique by writer and counter, so each PUT creates a new document and can be answered
        // with 201. The name also serves as the device id, which makes the caller the document's
        // owner.
        std::string name = "storm" + std::to_string(w) + "x" + std::to_string(i);
        auto r = client.Put(("/v1/documents/inviteUsers/" + name).c_str(), {{"X-Device-Id", name}},
                            R"({"n":)" + std::to_string(i) + "}", "application/json");
        // Failed writes are expected once Redis is dead. They are not noted, and the writer just
        // tries the next name.
        if (r && r->status == 201) {
          std::lock_guard lock(mutex);
          acks.push_back({name, Clock::now()});
        }
      }
    });
  }
  std::this_thread::sleep_for(storm);
  // Taken before the kill, so the time the kill itself needs does not shift the window to a later
  // point.
  auto killedAt = Clock::now();
  redis.Kill();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  stop = true;
  for (auto& t : writers) t.join();
  redis.Restart();

  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(10);
  int lost = 0, lostEarlier = 0, lastSecond = 0;
  for (const auto& ack : acks) {
    bool recent = ack.at >= killedAt - std::chrono::seconds(1);
    lastSecond += recent;
    int status = 0;
    // The server's first calls after the restart may still meet the old, broken connections.
    for (int attempt = 0; attempt < 20; ++attempt) {
      auto r = client.Get(("/v1/documents/inviteUsers/" + ack.name).c_str(), {{"X-Device-Id", ack.name}});
      status = r ? r->status : 0;
      // 200 and 404 are real answers about the document. Anything else, or no answer (0), is tried
      // again, with up to 20 pauses of 50 ms, about a second in all.
      if (status == 200 || status == 404) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(status == 200 || status == 404) << "the server does not read from the restarted Redis: " << status;
    if (status == 404) {
      ++lost;
      lostEarlier += !recent;
    }
  }
  std::cout << "[figures] " << acks.size() << " writes acknowledged, " << lost << " lost after the kill ("
            << lastSecond << " acknowledged in its last second)\n";
  // With few or no writes the checks below would pass without testing much.
  ASSERT_GT(acks.size(), 100u) << "the storm did not get going";
  EXPECT_EQ(lostEarlier, 0) << "writes acknowledged more than a second before the kill were lost";
  EXPECT_LE(lost, lastSecond);
}

}  // namespace
