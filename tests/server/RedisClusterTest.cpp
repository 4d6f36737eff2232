// The cluster routing layer: key slots against the published CRC16 check value and against a
// real node, redirections as nodes answer them, and real `redis-server --cluster-enabled yes`
// nodes: the blocking store spread over three masters, a slot moved under it, and the network
// loop's router with commands queued while their slot migrates (ASK) and after it moved (MOVED),
// each redirect counted in /metrics;
// and a Sentinel-managed master handing over to its replica under both paths.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "Processes.h"
#include "server/DeviceKeyStore.h"
#include "server/LeaderboardStore.h"
#include "server/LinkStore.h"
#include "server/Metrics.h"
#include "server/PushStore.h"
#include "server/redis/RedisRouter.h"
#include "server/redis/RedisSlots.h"
#include "server/redis/RedisStore.h"

using namespace server;
using namespace testing_server;

namespace {

// zintora_store_redirects_total{kind="<kind>"} as /metrics shows it; 0 before the first.
double Redirects(const std::string& kind) {
  // This Metrics is never given to a store, yet it shows the redirects that stores followed, so
  // the counters are shared by the whole process. Tests must compare a value from before with one
  // from after, not expect a fixed number.
  static Router router;
  static Metrics metrics(router);
  std::istringstream text(metrics.Text({}));
  // The closing space is part of the prefix, so what follows it in a matching line is the number
  // itself.
  const std::string name = "zintora_store_redirects_total{kind=\"" + kind + "\"} ";
  for (std::string line; std::getline(text, line);)
    if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size()));
  return 0;
}

TEST(RedisSlots, KeySlotsHonourHashTags) {
  EXPECT_EQ(redis::Crc16("123456789"), 0x31C3);
  EXPECT_EQ(redis::Crc16(""), 0);
  struct Case {
    const char* key;
    const char* hashed;  // what the slot is computed from
  };
  // What counts is the text between the first '{' and the first '}' after it, if there is any. In
  // "foo{{bar}}zap" that is "{bar", because the second brace is already inside the tag. Without a
  // closing brace the whole key is hashed.
  const std::vector<Case> cases = {
      {"foo", "foo"},
      {"{user1000}.following", "user1000"},
      {"{user1000}.followers", "user1000"},
      {"foo{}{bar}", "foo{}{bar}"},  // an empty tag does not count, nor any later one
      {"foo{{bar}}zap", "{bar"},
      {"foo{bar}{zap}", "bar"},
      {"{unclosed", "{unclosed"},
      {"zt:doc:{inviteUsers/abc}", "inviteUsers/abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(redis::KeySlot(c.key), redis::Crc16(c.hashed) % 16384) << c.key;
  // Fixed slots, because the loop above takes both sides from the same Crc16 and would not notice
  // an error they share.
  EXPECT_EQ(redis::KeySlot("foo"), 12182);
  EXPECT_EQ(redis::KeySlot("bar"), 5061);
}

TEST(RedisSlots, ReadsRedirections) {
  const RedisNode asked{"10.0.0.9", 7000};
  struct Case {
    const char* error;
    bool redirect, ask;
    int slot;
    RedisNode node;
  };
  // Slots run from 0 to 16383, so 16383 is read and 16384 refused. An address without a port and a
  // slot that is no number are refused too, and other errors are no redirect. For the refused rows
  // the remaining fields are never compared.
  const std::vector<Case> cases = {
      {"MOVED 3999 127.0.0.1:6381", true, false, 3999, {"127.0.0.1", 6381}},
      {"ASK 16383 10.1.1.1:7002", true, true, 16383, {"10.1.1.1", 7002}},
      {"MOVED 12 :7005", true, false, 12, {"10.0.0.9", 7005}},  // the node did not know its address
      {"MOVED 16384 h:1", false, false, 0, {}},
      {"MOVED 1 h", false, false, 0, {}},
      {"MOVED x h:1", false, false, 0, {}},
      {"READONLY You can't write against a read only replica.", false, false, 0, {}},
      {"ERR unknown command", false, false, 0, {}},
  };
  for (const auto& c : cases) {
    auto r = redis::ParseRedirect(c.error, asked);
    ASSERT_EQ(r.has_value(), c.redirect) << c.error;
    if (!r) continue;
    EXPECT_EQ(r->ask, c.ask) << c.error;
    EXPECT_EQ(r->slot, c.slot) << c.error;
    EXPECT_EQ(r->node, c.node) << c.error;
  }
}

// The words of an inline reply's bulk strings ("*2\r\n$1\r\na\r\n$1\r\nb\r\n" -> a, b).
std::vector<std::string> Strings(const std::string& reply) {
  // Drops the count and length lines by their first character and keeps the rest. A value that
  // starts with '*' or '$', or holds a line break, would come out wrong; the key names read here
  // have neither.
  std::vector<std::string> out;
  std::istringstream lines(reply);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '*' && line[0] != '$') out.push_back(line);
  }
  return out;
}

// One cluster of three masters serves the whole suite, and SetUp empties it before each test. Only
// the keys are reset: a slot moved by one test stays with its new owner, so tests must ask OwnerOf
// and not assume the even split the cluster started with.
class RedisClusterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { cluster = new RedisCluster(3); }
  static void TearDownTestSuite() {
    delete cluster;
    cluster = nullptr;
  }
  void SetUp() override { cluster->Flush(); }

  static RedisAddress Address() { return *ParseRedisUrl(cluster->url()); }

  // Starts moving `slot` from its owner to another master, keys and all; `finish` hands the slot over.
  static int MoveSlot(int slot, bool finish) {
    // The next master in turn: 0 to 1, 1 to 2, 2 back to 0. The slot must have an owner when this
    // is called.
    const int from = cluster->OwnerOf(slot), to = (from + 1) % 3;
    const std::string s = std::to_string(slot);
    // The target is marked first. As soon as the source is migrating it answers ASK for keys it no
    // longer holds, and the target must by then be ready to serve them.
    cluster->Command(to, "CLUSTER SETSLOT " + s + " IMPORTING " + cluster->IdOf(from));
    cluster->Command(from, "CLUSTER SETSLOT " + s + " MIGRATING " + cluster->IdOf(to));
    auto keys = Strings(cluster->Command(from, "CLUSTER GETKEYSINSLOT " + s + " 1000"));
    // MIGRATE needs at least one key, so an empty slot skips it. All keys found, at most 1000, go
    // over in one command.
    if (!keys.empty()) {
      std::string migrate = "MIGRATE 127.0.0.1 " + std::to_string(cluster->port(to)) + " \"\" 0 5000 KEYS";
      for (const auto& k : keys) migrate += " " + k;
      EXPECT_EQ(cluster->Command(from, migrate).rfind("+OK", 0), 0u);
    }
    // Naming the new owner on every master ends the migrating and importing states, and the old
    // owner answers MOVED from then on. Without this step the slot stays between two nodes, which
    // is what produces ASK.
    if (finish)
      for (int m = 0; m < 3; ++m) cluster->Command(m, "CLUSTER SETSLOT " + s + " NODE " + cluster->IdOf(to));
    return to;
  }
  // Completes a move begun with MoveSlot(slot, false); `to` must be the node that call returned.
  static void FinishMove(int slot, int to) {
    for (int m = 0; m < 3; ++m)
      cluster->Command(m, "CLUSTER SETSLOT " + std::to_string(slot) + " NODE " + cluster->IdOf(to));
  }

  static RedisCluster* cluster;
};
RedisCluster* RedisClusterTest::cluster = nullptr;

TEST_F(RedisClusterTest, SlotsAgreeWithTheNodes) {
  // A node computes KEYSLOT from the key alone, so asking node 0 is enough whichever master owns
  // the slot. The inline command is split at spaces, so the keys here must contain none.
  for (const char* key : {"foo", "zt:doc:{inviteUsers/abc}", "zt:lb:{week-2026-49}:all", "a{b}c", "{}", "x{}{y}"})
    EXPECT_EQ(cluster->Command(0, std::string("CLUSTER KEYSLOT ") + key), ":" + std::to_string(redis::KeySlot(key)) + "\r\n")
        << key;
}

TEST_F(RedisClusterTest, TheStoreSpreadsOverTheMastersAndFollowsAMovedSlot) {
  RedisStore store(Address(), 2);
  // Each name is hashed on its own, so 60 of them spread over the slots and each master should get
  // some, which the DBSIZE check confirms.
  for (int i = 0; i < 60; ++i)
    ASSERT_TRUE(store.Put("inviteUsers", "d" + std::to_string(i), "{\"i\":" + std::to_string(i) + "}", Expect::Absent()).applied);
  for (int m = 0; m < 3; ++m) EXPECT_NE(cluster->Command(m, "DBSIZE"), ":0\r\n") << "master " << m << " holds nothing";
  for (int i = 0; i < 60; ++i) {
    auto doc = store.Get("inviteUsers", "d" + std::to_string(i));
    ASSERT_TRUE(doc) << i;
    EXPECT_EQ(doc->json, "{\"i\":" + std::to_string(i) + "}");
  }
  // Every other part of the store, once, on whichever master its keys hash to.
  store.Leaderboards().Submit("week-1", "p1", "FR", 7, "{}", 1000);
  EXPECT_EQ(store.Leaderboards().Read("week-1", "FR", "p1", 10).place, 0);
  EXPECT_EQ(store.Links().Create("code1", "https://x/1", "dev1", 1000, {}).result, LinkCreation::Result::Stored);
  EXPECT_EQ(store.Links().Resolve("code1"), "https://x/1");
  const std::string token = store.Push().Register("dev1", "token1", 1000);
  EXPECT_TRUE(store.Push().Send(token, {"m1", "s", R"({"a":1})", 1000}, {}));
  EXPECT_EQ(store.DeviceKeys().Bind("dev1", "hash1", 1000), "hash1");
  auto durability = store.Durability();
  EXPECT_FALSE(durability.keepsNothing);
  EXPECT_EQ(durability.notes.size(), 3u) << "one note (appendfsync everysec) per master";

  const int slot = redis::KeySlot(RedisStore::DocumentKey("inviteUsers", "d0"));
  // The store has already used this slot at its old owner, so its next request for d0 goes there
  // first and has to follow a MOVED. The counter read just before the Get proves that this
  // happened.
  const int to = MoveSlot(slot, true);
  EXPECT_EQ(cluster->OwnerOf(slot), to);
  const double movedBefore = Redirects("moved");
  auto moved = store.Get("inviteUsers", "d0");
  ASSERT_TRUE(moved);
  EXPECT_GT(Redirects("moved"), movedBefore);
  EXPECT_EQ(moved->json, R"({"i":0})");
  // The first Put made version 1, so a write expecting 1 yields 2. That works only if the version
  // moved along with the document.
  EXPECT_EQ(store.Put("inviteUsers", "d0", R"({"i":"again"})", Expect::AtVersion(1)).version, 2);
}

// Collects what the router's callbacks deliver. `answered` counts failures too, so a wait ends
// even when commands fail, and the errors are checked afterwards.
struct Answers {
  size_t answered = 0;
  std::vector<std::string> errors;
  std::map<std::string, std::optional<StoredDocument>> read;
  std::map<std::string, WriteOutcome> written;
};

// `want` is the total since the counter was last reset, not the number still to come. The loop is
// restarted first because an io_context that ran out of work stays stopped. The ten seconds apply
// to each handler, not to the whole wait; when they pass without one, the check at the end fails.
void RunUntil(boost::asio::io_context& loop, const size_t& answered, size_t want) {
  loop.restart();
  while (answered < want && loop.run_one_for(std::chrono::seconds(10)) > 0) {
  }
  EXPECT_EQ(answered, want);
}

TEST_F(RedisClusterTest, TheLoopRouterFollowsAskAndMovedWithCommandsQueued) {
  RedisStore store(Address(), 1);
  boost::asio::io_context loop;
  auto router = store.OnLoop(loop);
  // The casts to LoopRouter further down are unchecked and depend on this.
  ASSERT_TRUE(dynamic_cast<redis::LoopRouter*>(router.get()));
  std::vector<std::string> names;
  for (int i = 0; i < 30; ++i) names.push_back("n" + std::to_string(i));
  Answers a;
  // The callback runs long after this call returns, so it holds its own copy of the name. It
  // refers to `a` itself, which is why later phases reset `a` by assignment and do not make a new
  // one.
  auto write = [&](const std::string& name, const std::string& json, Expect expect) {
    router->Put("inviteUsers", name, json, expect, 1, [&a, name](WriteOutcome o, const char* error) {
      ++a.answered;
      if (error) a.errors.push_back(name + ": " + error);
      a.written[name] = o;
    });
  };
  auto read = [&](const std::string& name) {
    router->Get("inviteUsers", name, [&a, name](std::optional<StoredDocument> doc, const char* error) {
      ++a.answered;
      if (error) a.errors.push_back(name + ": " + error);
      a.read[name] = std::move(doc);
    });
  };
  for (const auto& n : names) write(n, R"({"v":1})", Expect::Absent());
  RunUntil(loop, a.answered, names.size());
  ASSERT_TRUE(a.errors.empty()) << a.errors[0];

  // Queued before the loop runs, then the slot of n0 starts migrating with its key: ASK.
  const int slot = redis::KeySlot(RedisStore::DocumentKey("inviteUsers", "n0"));
  a = {};
  for (const auto& n : names) read(n);
  write("n0", R"({"v":2})", Expect::AtVersion(1));
  // MoveSlot talks to the nodes directly and returns before the loop runs again, so n0 has already
  // left its old master when its queued commands get their answers.
  const int to = MoveSlot(slot, false);
  const double askBefore = Redirects("ask");
  // 30 reads and one write.
  RunUntil(loop, a.answered, names.size() + 1);
  ASSERT_TRUE(a.errors.empty()) << a.errors[0];
  EXPECT_GT(Redirects("ask"), askBefore);
  for (const auto& n : names) {
    ASSERT_TRUE(a.read[n]) << n;
    // This includes n0: its read was queued before its write and must still see version 1, so
    // following ASK may not swap the two.
    EXPECT_EQ(a.read[n]->version, 1) << n;
  }
  EXPECT_EQ(a.written["n0"].version, 2);
  EXPECT_EQ(cluster->Command(to, "CLUSTER COUNTKEYSINSLOT " + std::to_string(slot)), ":1\r\n")
      << "the key is on the importing node, where the read and the write found it";

  // Handed over while commands wait: MOVED, and a fresh map.
  const int refreshes = static_cast<redis::LoopRouter*>(router.get())->Refreshes();
  // Here n0 is at version 2 on the importing node. The read must return that version and the write
  // must raise it to 3, although the slot changes owner while both wait.
  a = {};
  read("n0");
  write("n0", R"({"v":3})", Expect::AtVersion(2));
  FinishMove(slot, to);
  RunUntil(loop, a.answered, 2);
  ASSERT_TRUE(a.errors.empty()) << a.errors[0];
  ASSERT_TRUE(a.read["n0"]);
  EXPECT_EQ(a.read["n0"]->json, R"({"v":2})");
  EXPECT_EQ(a.written["n0"].version, 3);
  EXPECT_GT(static_cast<redis::LoopRouter*>(router.get())->Refreshes(), refreshes);
  // Read through the blocking store, which keeps its own connections, to show that the router's
  // write reached the slot's new owner.
  EXPECT_EQ(store.Get("inviteUsers", "n0")->json, R"({"v":3})");
}

}  // namespace

namespace {

// A master, its replica and one Sentinel watching them (quorum 1), each a process of its own.
class SentinelSetup {
 public:
  SentinelSetup()
      : replica_(RedisProcess::Persistence::AppendOnly, {"--replicaof", "127.0.0.1", std::to_string(master_.port())}) {
    // A port from FreePort can be taken by someone else before the Sentinel binds it, so each
    // attempt picks a new one. A process that gave no PONG within five seconds is destroyed at the
    // end of its attempt.
    for (int attempt = 0; attempt < 5 && !sentinel_; ++attempt) {
      port_ = FreePort();
      const std::string conf = dir_.path() + "/sentinel.conf";
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete before the process below reads it.
      std::ofstream(conf) << "port " << port_ << "\nbind 127.0.0.1\ndir " << dir_.path()
                          << "\nsentinel monitor games 127.0.0.1 " << master_.port()
                          << " 1\nsentinel down-after-milliseconds games 1000\nsentinel failover-timeout games 5000\n";
      auto process = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/redis-server", conf, "--sentinel"},
                                                    std::map<std::string, std::string>{}, dir_.path() + "/sentinel.log");
      for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5); std::chrono::steady_clock::now() < until;
           std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        if (RedisCommand(port_, "PING").rfind("+PONG", 0) == 0) {
          sentinel_ = std::move(process);
          break;
        }
      }
    }
    if (!sentinel_) throw std::runtime_error("redis-server --sentinel did not start");
    // A failover needs the Sentinel to know the replica and the replica to be in step.
    Until([&] {
      return RedisCommand(port_, "SENTINEL REPLICAS games").find(std::to_string(replica_.port())) != std::string::npos &&
             RedisCommand(replica_.port(), "INFO replication").find("master_link_status:up") != std::string::npos;
    });
  }
  std::string url() const { return "redis-sentinel://127.0.0.1:" + std::to_string(port_) + "/games"; }
  int masterPort() const { return master_.port(); }
  int replicaPort() const { return replica_.port(); }
  // Hands the master's part to the replica; the old master becomes its replica.
  void FailOver() {
    // "+OK" only means that the failover has begun, hence the wait below for both sides: the
    // Sentinel naming the new master and the old one reporting itself a replica. A failed ASSERT
    // leaves this method but not the calling test.
    ASSERT_EQ(RedisCommand(port_, "SENTINEL FAILOVER games").rfind("+OK", 0), 0u);
    Until([&] {
      return RedisCommand(port_, "SENTINEL GET-MASTER-ADDR-BY-NAME games").find(std::to_string(replica_.port())) !=
                 std::string::npos &&
             RedisCommand(master_.port(), "ROLE").find("slave") != std::string::npos;
    });
  }

 private:
  // Tries the condition every 50 ms and throws after 30 seconds, which fails the test instead of
  // letting it run on a half-finished set-up.
  static void Until(const std::function<bool()>& holds) {
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30); !holds();
         std::this_thread::sleep_for(std::chrono::milliseconds(50)))
      if (std::chrono::steady_clock::now() > until) throw std::runtime_error("the Sentinel set-up did not settle");
  }
  // The order of these members matters. The replica is started with the master's port, so the
  // master must be declared before it. Destruction runs backwards: the Sentinel ends first, before
  // the folder with its configuration goes and before the nodes it watches stop.
  RedisProcess master_;
  RedisProcess replica_;
  TempDir dir_;
  int port_ = 0;
  std::unique_ptr<ChildProcess> sentinel_;
};

TEST(RedisSentinel, FollowsAFailoverAndNeverUsesTheOldMaster) {
  SentinelSetup setup;
  RedisStore store(*ParseRedisUrl(setup.url()), 1);
  boost::asio::io_context loop;
  auto router = store.OnLoop(loop);
  size_t answered = 0;
  std::vector<std::string> errors;
  WriteOutcome last;
  // Document "s" is written through the loop's router and "b" through the blocking store, so each
  // path has used the old master before the failover.
  auto write = [&](const std::string& json, Expect expect) {
    router->Put("inviteUsers", "s", json, expect, 1, [&](WriteOutcome o, const char* error) {
      ++answered;
      if (error) errors.push_back(error);
      last = o;
    });
  };
  write(R"({"v":1})", Expect::Absent());
  RunUntil(loop, answered, 1);
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_TRUE(store.Put("inviteUsers", "b", R"({"v":1})", Expect::Absent()).applied);

  setup.FailOver();
  // A server's loop runs all the time and sees at once that Sentinel closed its connections.
  loop.restart();
  loop.run_for(std::chrono::milliseconds(200));
  // The old master is a replica now, holding the same data: neither path may read or write there.
  ASSERT_TRUE(store.Get("inviteUsers", "b")) << "a read after the failover is asked again of the new master";
  // Expecting version 1 and getting 2 shows that the new master had the earlier write and accepted
  // this one.
  EXPECT_EQ(store.Put("inviteUsers", "b", R"({"v":2})", Expect::AtVersion(1)).version, 2);
  write(R"({"v":2})", Expect::AtVersion(1));
  // The total for both router writes, as the counter is not reset in this test.
  RunUntil(loop, answered, 2);
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(last.version, 2);
  // Asks the new master directly, past both paths. "$1\r\n2\r\n" is a string of one byte, "2":
  // both second writes arrived there.
  for (const char* doc : {"zt:doc:{inviteUsers/s}", "zt:doc:{inviteUsers/b}"})
    EXPECT_EQ(RedisCommand(setup.replicaPort(), std::string("HGET ") + doc + " version"), "$1\r\n2\r\n") << doc;
}

}  // namespace
