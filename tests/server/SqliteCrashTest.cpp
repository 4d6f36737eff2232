// zintora-server on SQLite killed in the middle of a write storm and started again on its file:
// every write it answered must be there, since an answer goes out only after the write's batch
// is committed. Half the writers create documents, half merge into one shared document.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "Processes.h"

using namespace testing_server;

namespace {

TEST(ServerSqliteDurability, AnsweredWritesSurviveAKilledServer) {
  constexpr int kWriters = 8;
  const std::string shared = "/v1/documents/inviteUsers/crashshared";
  TempDir data;
  auto server = std::make_unique<ServerProcess>(std::vector<std::string>{"--data-dir", data.path(), "--no-access-log"});

  std::mutex mutex;
  std::vector<std::string> created;
  std::vector<int> lastMerged(kWriters, -1);
  int64_t lastVersion = 0;
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      httplib::Client client("127.0.0.1", server->port());
      client.set_read_timeout(10);
      for (int i = 0; !stop; ++i) {
        if (w % 2 == 0) {
          std::string name = "crash" + std::to_string(w) + "x" + std::to_string(i);
          auto r = client.Put(("/v1/documents/inviteUsers/" + name).c_str(), {{"X-Device-Id", name}},
                              R"({"n":)" + std::to_string(i) + "}", "application/json");
          if (!r || r->status != 201) break;
          std::lock_guard lock(mutex);
          created.push_back(name);
        } else {
          auto r = client.Patch(shared.c_str(), {{"X-Device-Id", "crashshared"}},
                                "{\"w" + std::to_string(w) + "\":" + std::to_string(i) + "}", "application/json");
          if (!r || r->status / 100 != 2) break;
          std::lock_guard lock(mutex);
          lastMerged[w] = i;
          lastVersion = std::max(lastVersion, static_cast<int64_t>(std::stoll(r->get_header_value("X-Version"))));
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  server->Kill();
  stop = true;
  for (auto& t : writers) t.join();
  server = std::make_unique<ServerProcess>(std::vector<std::string>{"--data-dir", data.path(), "--no-access-log"});

  httplib::Client client("127.0.0.1", server->port());
  client.set_read_timeout(10);
  int lost = 0;
  for (const auto& name : created) {
    auto r = client.Get(("/v1/documents/inviteUsers/" + name).c_str(), {{"X-Device-Id", name}});
    ASSERT_TRUE(r);
    lost += r->status == 404;
  }
  ASSERT_GT(created.size(), 50u) << "the storm did not get going";
  EXPECT_EQ(lost, 0) << "of " << created.size() << " answered creations";
  auto r = client.Get(shared.c_str(), {{"X-Device-Id", "crashshared"}});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  EXPECT_GE(std::stoll(r->get_header_value("X-Version")), lastVersion);
  for (int w = 1; w < kWriters; w += 2) {
    ASSERT_GE(lastMerged[w], 0) << "writer " << w << " got no answer";
    // A merge after the last answered one may have been committed before the kill too.
    const std::string key = "\"w" + std::to_string(w) + "\":";
    size_t at = r->body.find(key);
    ASSERT_NE(at, std::string::npos) << r->body;
    EXPECT_GE(std::stoi(r->body.substr(at + key.size())), lastMerged[w]) << r->body;
  }
}

}  // namespace
