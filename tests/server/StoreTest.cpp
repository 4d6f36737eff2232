// The store contract, run against both stores: versions, the three write expectations, atomic
// compare-and-set under threads, and data that outlives the store object.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "StoreKinds.h"
#include "server/redis/RedisStore.h"
#include "server/sqlite/SqliteStore.h"

using namespace server;
using namespace testing_server;

namespace {

// Puts each backend through the same typed tests by way of a fixture that opens one Store on a
// fresh or emptied backend, then adds plain tests for what belongs to a single backend. The typed
// tests judge a store by what Put and Get return, so they know nothing of how it keeps its data.
// The plain ones go below that interface: they alter SQLite's schema version from outside, restart
// Redis under an open connection, and check key and address formats without a server.
template <typename Kind>
class StoreTest : public ::testing::Test {
 protected:
  // Must stay declared before store: members are built in order, so Open() runs on a finished
  // kind, and destroyed in reverse, so the store lets go before its folder or Redis process
  // disappears.
  Kind kind;
  std::unique_ptr<Store> store = kind.Open();
};

TYPED_TEST_SUITE(StoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(StoreTest, AbsentDocumentReadsAsNothing) {
  EXPECT_FALSE(this->store->Get("General", "generalData").has_value());
}

TYPED_TEST(StoreTest, VersionsStartAtOneAndRiseByOne) {
  auto first = this->store->Put("inviteUsers", "a", R"({"x":1})", Expect::Anything());
  EXPECT_TRUE(first.applied);
  EXPECT_TRUE(first.created);
  EXPECT_EQ(first.version, 1);
  auto second = this->store->Put("inviteUsers", "a", R"({"x":2})", Expect::Anything());
  EXPECT_FALSE(second.created);
  EXPECT_EQ(second.version, 2);
  auto doc = this->store->Get("inviteUsers", "a");
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->json, R"({"x":2})");
  EXPECT_EQ(doc->version, 2);
}

TYPED_TEST(StoreTest, ExpectationsDecideWhetherTheWriteHappens) {
  Store& s = *this->store;
  // Each step builds on the state the previous ones left, so the order matters: the document is
  // still absent here, and an expected version must not create it.
  EXPECT_FALSE(s.Put("General", "d", "{}", Expect::AtVersion(1)).applied) << "a version of an absent document";
  EXPECT_TRUE(s.Put("General", "d", R"({"v":1})", Expect::Absent()).applied);
  EXPECT_FALSE(s.Put("General", "d", R"({"v":2})", Expect::Absent()).applied) << "create-only over an existing one";
  // The document is at version 1, so 2 is ahead of it. The check is for equality, and a number
  // above the stored version is refused as well as one below.
  EXPECT_FALSE(s.Put("General", "d", R"({"v":2})", Expect::AtVersion(2)).applied) << "a stale version";
  auto ok = s.Put("General", "d", R"({"v":3})", Expect::AtVersion(1));
  EXPECT_TRUE(ok.applied);
  // Version 2, not 4: the two refused writes in between must not use up a version.
  EXPECT_EQ(ok.version, 2);
  EXPECT_EQ(s.Get("General", "d")->json, R"({"v":3})") << "refused writes leave the document alone";
}

TYPED_TEST(StoreTest, CollectionsAndNamesAreSeparate) {
  Store& s = *this->store;
  s.Put("General", "same", R"({"c":"General"})", Expect::Anything());
  s.Put("inviteUsers", "same", R"({"c":"inviteUsers"})", Expect::Anything());
  // A name that only extends another with a dot and a suffix is still a document of its own.
  s.Put("inviteUsers", "same.2", R"({"c":"other"})", Expect::Anything());
  EXPECT_EQ(s.Get("General", "same")->json, R"({"c":"General"})");
  EXPECT_EQ(s.Get("inviteUsers", "same")->json, R"({"c":"inviteUsers"})");
  EXPECT_EQ(s.Get("inviteUsers", "same.2")->json, R"({"c":"other"})");
}

TYPED_TEST(StoreTest, KeepsLargeAndNonAsciiTextExactly) {
  // The raw literal stops inside an open string, which the padding fills and the last piece
  // closes, so the whole is valid JSON of a little over 600,000 bytes.
  std::string json = R"({"t":"שלום мир 日本 🎉","pad":")" + std::string(600000, 'x') + "\"}";
  this->store->Put("General", "big", json, Expect::Anything());
  EXPECT_EQ(this->store->Get("General", "big")->json, json);
}

TYPED_TEST(StoreTest, CompareAndSetLosesNoUpdateUnderThreads) {
  constexpr int kThreads = 8, kEach = 25;
  Store& s = *this->store;
  s.Put("inviteUsers", "counter", "0", Expect::Anything());
  std::atomic<int> conflicts{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        // Read, add one, and write only if the version is still the one read. A refusal means
        // another thread wrote in between, so the value is stale and must be read again before the
        // next try.
        while (true) {
          auto doc = s.Get("inviteUsers", "counter");
          int n = std::stoi(doc->json);
          if (s.Put("inviteUsers", "counter", std::to_string(n + 1), Expect::AtVersion(doc->version)).applied) break;
          ++conflicts;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  auto doc = s.Get("inviteUsers", "counter");
  EXPECT_EQ(doc->json, std::to_string(kThreads * kEach));
  // Eight threads times 25 increments give a count of 200, and the Put of "0" before them took
  // version 1, hence 201. If two writes were ever applied on the same version, the count would end
  // below 200.
  EXPECT_EQ(doc->version, 1 + kThreads * kEach);
}

TYPED_TEST(StoreTest, DocumentsOutliveTheStoreObject) {
  this->store->Put("inviteUsers", "kept", R"({"k":true})", Expect::Anything());
  // The first store is closed before the second opens, so the document can only come from the
  // backend. The kind lives on and keeps the folder or the Redis process holding it.
  this->store.reset();
  auto reopened = this->kind.Open();
  auto doc = reopened->Get("inviteUsers", "kept");
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->json, R"({"k":true})");
  EXPECT_EQ(doc->version, 1);
}

TEST(SqliteStoreTest, RefusesADatabaseFromANewerServer) {
  TempDir dir;
  // The returned store is a temporary that dies at the end of this statement, leaving a database
  // file with its schema_version table and no open store on it.
  OpenStore({"sqlite", dir.path(), "", 1});
  std::string path = dir.path() + "/" + SqliteStore::kFileName;
  std::string out;
  // Needs the sqlite3 command-line tool on the machine; without it the exit status is not 0 and
  // the test stops here.
  ASSERT_EQ(std::system(("sqlite3 '" + path + "' 'UPDATE schema_version SET version = 99'").c_str()), 0);
  EXPECT_THROW(OpenStore({"sqlite", dir.path(), "", 1}), StoreError);
}

TEST(RedisStoreTest, UnreachableServerIsAStoreError) {
  int port = testing_server::FreePort();
  // Opening itself must throw, so a wrong address shows up at once and not with the first command.
  EXPECT_THROW(OpenStore({"redis", "", "redis://127.0.0.1:" + std::to_string(port), 1}), StoreError);
}

// A connection left idle while its Redis restarts is opened again before a command goes on it: a
// write sent then is run and answered, not failed for a connection that was already gone.
TEST(RedisStoreTest, AnIdleConnectionOutlivesARestartOfRedis) {
  RedisProcess redis;
  auto address = ParseRedisUrl(redis.url());
  ASSERT_TRUE(address);
  auto c = redis::Connection::Open(*address);
  c->Checked({"SET", "zt:test:{a}", "1"});
  redis.Kill();
  redis.Restart();
  // Writes a different value than before the restart, so the GET that follows proves this SET ran
  // and did not just find the old "1".
  EXPECT_NO_THROW(c->Checked({"SET", "zt:test:{a}", "2"}));
  EXPECT_EQ(redis::Text(c->Checked({"GET", "zt:test:{a}"}).get()), "2");
  redis.Kill();
  redis.Restart();
  std::vector<redis::Reply> replies;
  // Pipeline is a separate way to send commands, so it gets its own restart. Replies come one per
  // command in the order sent, which makes replies[1] the GET's.
  ASSERT_NO_THROW(replies = c->Pipeline({{{"SET", "zt:test:{a}", "3"}}, {{"GET", "zt:test:{a}"}}}));
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(redis::Text(replies[1].get()), "3");
  EXPECT_FALSE(c->Broken());
}

TEST(RedisStoreTest, DocumentKeysCarryAHashTagPerDocument) {
  // Redis Cluster picks a key's slot from the text in braces alone, so other keys with this tag
  // land on the same node. Changing the format would also leave documents already stored under it
  // unfound.
  EXPECT_EQ(RedisStore::DocumentKey("inviteUsers", "abc"), "zt:doc:{inviteUsers/abc}");
}

TEST(RedisStoreTest, ReadsAddresses) {
  auto a = ParseRedisUrl("redis://:secret@10.1.2.3:6380/2");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->host, "10.1.2.3");
  EXPECT_EQ(a->port, 6380);
  EXPECT_EQ(a->password, "secret");
  EXPECT_EQ(a->database, 2);
  auto plain = ParseRedisUrl("redis://localhost");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->port, 6379);
  // Refused are ports outside 1 to 65535, a database that is not a number, an empty or bad node
  // anywhere in a list, a cluster database other than 0, and a sentinel address with no master
  // name.
  for (const char* bad : {"http://x:1", "redis://", "redis://h:0", "redis://h:99999", "redis://h:1/x",
                          "redis-cluster://", "redis-cluster://a:1,", "redis-cluster://a:1,b:0", "redis-cluster://a:1/2",
                          "redis-sentinel://a:1", "redis-sentinel://a:1/", "redis-sentinel://a:1/m/x"})
    EXPECT_FALSE(ParseRedisUrl(bad).has_value()) << bad;
}

TEST(RedisStoreTest, ReadsClusterAndSentinelAddresses) {
  using Kind = RedisAddress::Kind;
  struct Case {
    const char* url;
    Kind kind;
    std::vector<RedisNode> seeds;
    std::string master, password;
    int database;
    const char* described;
  };
  // A node without a port gets 6379 in a cluster but 26379 as a sentinel. Two cases carry the
  // password pw, and their descriptions must come out without it.
  const std::vector<Case> cases = {
      {"redis-cluster://10.0.0.1:7000,10.0.0.2:7001", Kind::Cluster, {{"10.0.0.1", 7000}, {"10.0.0.2", 7001}}, "", "", 0,
       "redis cluster 10.0.0.1:7000,10.0.0.2:7001"},
      {"redis-cluster://:pw@h/0", Kind::Cluster, {{"h", 6379}}, "", "pw", 0, "redis cluster h:6379"},
      {"redis-sentinel://s1:26380,s2/games", Kind::Sentinel, {{"s1", 26380}, {"s2", 26379}}, "games", "", 0,
       "redis sentinel master games/0 at s1:26380,s2:26379"},
      {"redis-sentinel://u:pw@s1:5000/games/3", Kind::Sentinel, {{"s1", 5000}}, "games", "pw", 3,
       "redis sentinel master games/3 at s1:5000"},
  };
  for (const auto& c : cases) {
    auto a = ParseRedisUrl(c.url);
    ASSERT_TRUE(a.has_value()) << c.url;
    EXPECT_EQ(a->kind, c.kind) << c.url;
    EXPECT_EQ(a->seeds, c.seeds) << c.url;
    EXPECT_EQ(a->masterName, c.master) << c.url;
    EXPECT_EQ(a->password, c.password) << c.url;
    EXPECT_EQ(a->database, c.database) << c.url;
    EXPECT_EQ(DescribeRedis(*a), c.described) << c.url;
  }
}

}  // namespace
