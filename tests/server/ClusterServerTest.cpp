// Two zintora-servers on a Redis Cluster of three masters, each with a replica, acknowledging a
// write only once a replica holds it (--redis-wait-replicas 1): document and score writes
// through both servers while one master is killed, its replica takes over and the old master
// comes back as a replica. Every acknowledged write must be there at the end, and both servers
// must be writing to every shard again. ZINTORA_LONG_SERVER_TESTS=1 writes for longer.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

#include "Processes.h"
#include "engine/Json.h"
#include "server/LeaderboardService.h"
#include "server/redis/RedisSlots.h"
#include "server/redis/RedisStore.h"

using namespace testing_server;
using Clock = std::chrono::steady_clock;

namespace {

// What one writer sent to one document or one player: the last value acknowledged and the last
// tried (a write answered with a failure may still have been applied).
struct Track {
  int acked = -1, tried = -1;
  Clock::time_point lastAck;
};

std::string Envelope(const std::string& player, const std::string& requests) {
  return R"({"packageName":"ANDROID_com.zintora.game","version":"1.0.0","playerId":")" + player +
         R"(","userType":"regular","countryCode":"FR","requests":[)" + requests + "]}";
}

std::string ScoreJson(const std::string& player, int amount, const std::string& leaderboardId) {
  return R"({"requestType":"updateLeaderboardQuiz","type":"5","userId":")" + player + R"(","amount":")" +
         std::to_string(amount) + R"(","seconderyAmount":"1","country":"FR","metadata":"{}","leaderboardId":")" +
         leaderboardId + R"(","id":"0"})";
}

// A test install's secret, as the game makes one: 64 hex digits, one per name.
std::string SecretOf(const std::string& device) {
  std::string hex = std::to_string(std::hash<std::string>{}(device));
  return hex + std::string(64 - hex.size(), 'a');
}

httplib::Client ClientOf(const ServerProcess& server) {
  httplib::Client c("127.0.0.1", server.port());
  c.set_connection_timeout(5);
  c.set_read_timeout(10);
  return c;
}

TEST(ServerRedisCluster, AcknowledgedWritesSurviveAMasterFailover) {
  const char* longRun = std::getenv("ZINTORA_LONG_SERVER_TESTS");
  const auto phase = longRun && std::string(longRun) != "0" ? std::chrono::seconds(10) : std::chrono::milliseconds(1000);
  constexpr int kDocWriters = 4, kScoreWriters = 2, kEach = 6;

  RedisCluster cluster(3, 1);
  TempDir data[2];
  std::vector<std::unique_ptr<ServerProcess>> servers;
  for (auto& d : data)
    servers.push_back(std::make_unique<ServerProcess>(std::vector<std::string>{
        "--data-dir", d.path(), "--store", "redis", "--redis", cluster.url(), "--redis-wait-replicas", "1",
        "--no-access-log"}));

  auto week = ClientOf(*servers[0]).Post(
      "/leaderboard", Envelope("anyone", R"({"requestType":"getLeaderboardIdService","type":"5","leaderboardId":"0","id":"0"})"),
      "application/json");
  ASSERT_TRUE(week && week->status == 200);
  auto weekDoc = engine::json::Parse(week->body);
  ASSERT_TRUE(weekDoc && weekDoc->IsArray());
  const std::string leaderboardId = (*weekDoc)[0]["data"]["leaderboardId"].GetString();

  std::mutex mutex;
  std::map<std::string, Track> docs, scores;
  std::atomic<bool> stop{false};
  std::atomic<int> failed{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kDocWriters + kScoreWriters; ++w) {
    writers.emplace_back([&, w] {
      httplib::Client client = ClientOf(*servers[static_cast<size_t>(w % 2)]);
      const bool score = w >= kDocWriters;
      for (int i = 0; !stop; ++i) {
        const std::string name = (score ? "player" : "doc") + std::to_string(w) + "x" + std::to_string(i % kEach);
        {
          std::lock_guard lock(mutex);
          (score ? scores : docs)[name].tried = i;
        }
        bool ok = false;
        if (score) {
          auto r = client.Post("/leaderboard", {{"X-Device-Id", name}, {"X-Device-Secret", SecretOf(name)}},
                               Envelope(name, ScoreJson(name, i, leaderboardId)), "application/json");
          ok = r && r->status == 200 && r->body.find("\"message\":\"ok\"") != std::string::npos;
        } else {
          auto r = client.Put(("/v1/documents/inviteUsers/" + name).c_str(),
                              {{"X-Device-Id", name}, {"X-Device-Secret", SecretOf(name)}},
                              R"({"n":)" + std::to_string(i) + "}", "application/json");
          ok = r && (r->status == 200 || r->status == 201);
        }
        std::lock_guard lock(mutex);
        if (!ok) {
          ++failed;
          continue;
        }
        Track& t = (score ? scores : docs)[name];
        t.acked = i;
        t.lastAck = Clock::now();
      }
    });
  }

  std::this_thread::sleep_for(phase);
  // The master of the first document's slot: its replica is node 3 + its index.
  const int slot = server::redis::KeySlot(server::RedisStore::DocumentKey("inviteUsers", "doc0x0"));
  const int master = cluster.OwnerOf(slot);
  ASSERT_GE(master, 0);
  ASSERT_LT(master, 3);
  const auto killedAt = Clock::now();
  cluster.Kill(master);
  // Until the other masters have handed the slot to the replica and the cluster is whole again.
  const int other = (master + 1) % 3;
  for (auto until = Clock::now() + std::chrono::seconds(30);
       Clock::now() < until && (cluster.OwnerOf(slot, other) == master || cluster.OwnerOf(slot, other) < 0);)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool tookOver = cluster.OwnerOf(slot, other) == master + 3 && cluster.WaitUntilOk(std::chrono::seconds(30));
  const auto tookOverAt = Clock::now();
  cluster.Restart(master);  // back as the replica of the one that took over
  std::this_thread::sleep_for(phase);
  // Wait for the old master to hold the new one's data, so WAIT 1 can succeed again.
  for (auto until = Clock::now() + std::chrono::seconds(20);
       Clock::now() < until && cluster.Command(master, "INFO replication").find("master_link_status:up") == std::string::npos;)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto rejoinedAt = Clock::now();
  std::this_thread::sleep_for(phase);
  stop = true;
  for (auto& t : writers) t.join();
  ASSERT_TRUE(tookOver) << "no replica took over from the killed master";
  const std::string role = cluster.Command(master, "ROLE");
  EXPECT_NE(role.find("slave"), std::string::npos) << "the old master did not come back as a replica: " << role;

  int acked = 0, recovered = 0;
  httplib::Client reader = ClientOf(*servers[1]);
  for (const auto& [name, t] : docs) {
    if (t.acked < 0) continue;
    ++acked;
    recovered += t.lastAck > rejoinedAt;
    auto r = reader.Get(("/v1/documents/inviteUsers/" + name).c_str(),
                        {{"X-Device-Id", name}, {"X-Device-Secret", SecretOf(name)}});
    ASSERT_TRUE(r && r->status == 200) << name << " was acknowledged and is gone: " << (r ? r->status : 0);
    auto doc = engine::json::Parse(r->body);
    ASSERT_TRUE(doc && doc->IsObject()) << r->body;
    const int n = (*doc)["n"].GetInt();
    EXPECT_GE(n, t.acked) << name << ": an acknowledged write was lost";
    EXPECT_LE(n, t.tried) << name;
  }
  auto list = reader.Post(
      "/leaderboard",
      Envelope("anyone", R"({"requestType":"getLeaderboardQuiz","type":"5","userId":"anyone","id":"0"})"),
      "application/json");
  ASSERT_TRUE(list && list->status == 200);
  auto listDoc = engine::json::Parse(list->body);
  ASSERT_TRUE(listDoc && listDoc->IsArray()) << list->body;
  std::map<std::string, int64_t> amounts;
  for (const auto& row : (*listDoc)[0]["data"]["result"].GetArray()) amounts[row["userId"].GetString()] = row["amount"].GetInt64();
  for (const auto& [name, t] : scores) {
    if (t.acked < 0) continue;
    ++acked;
    recovered += t.lastAck > rejoinedAt;
    // Another player's row names it by its public id.
    const std::string row = server::PublicPlayerId(name);
    ASSERT_TRUE(amounts.count(row)) << name << "'s acknowledged score is gone";
    EXPECT_GE(amounts[row], t.acked) << name << ": an acknowledged score was lost";
    EXPECT_LE(amounts[row], t.tried) << name;
  }
  std::cout << "[figures] " << acked << " documents and players written, " << failed << " writes refused; "
            << "failover took " << std::chrono::duration_cast<std::chrono::milliseconds>(tookOverAt - killedAt).count()
            << " ms; " << recovered << " of them written again after the old master rejoined\n";
  EXPECT_EQ(acked, kDocWriters * kEach + kScoreWriters * kEach) << "some document or player was never written";
  EXPECT_EQ(recovered, acked) << "some shard took no writes after the failover";
}

}  // namespace
