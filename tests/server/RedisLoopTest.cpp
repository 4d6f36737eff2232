// The network threads' Redis connection against a real Redis: pipelined reads answered in order,
// absent documents, a restart of Redis in between (the reads waiting fail, later ones reconnect),
// the handshake of a server with a password and a database number, and compare-and-set writes,
// also after Redis has forgotten the write script.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Processes.h"
#include "server/redis/RedisLoop.h"
#include "server/redis/RedisStore.h"

using namespace server;
using namespace testing_server;

namespace {

struct Read {
  std::optional<StoredDocument> document;
  std::optional<std::string> error;
};

// Reads `names` through one reader, all at once, and runs the loop until each is answered.
// Runs the loop until `answered` reaches `want` (or nothing is left to run).
void RunUntil(boost::asio::io_context& loop, const size_t& answered, size_t want) {
  loop.restart();
  while (answered < want && loop.run_one_for(std::chrono::seconds(10)) > 0) {
  }
  EXPECT_EQ(answered, want);
}

std::vector<Read> ReadAll(redis::LoopConnection& reader, boost::asio::io_context& loop, const std::vector<std::string>& names) {
  std::vector<Read> out(names.size());
  size_t answered = 0;
  for (size_t i = 0; i < names.size(); ++i)
    reader.Get("inviteUsers", names[i], [&out, &answered, i](std::optional<StoredDocument> doc, const char* error) {
      out[i].document = std::move(doc);
      if (error) out[i].error = error;
      ++answered;
    });
  RunUntil(loop, answered, names.size());
  return out;
}

RedisAddress AddressOf(const RedisProcess& redis) {
  RedisAddress a;
  a.port = redis.port();
  return a;
}

// A connection as the server makes it, with the write script's hash.
std::unique_ptr<LoopStore> Connect(RedisStore& store, boost::asio::io_context& loop) { return store.OnLoop(loop); }

struct Write {
  std::string json;
  Expect expect;
  int64_t writes = 1;
};
struct Written {
  WriteOutcome outcome;
  std::optional<std::string> error;
};

// Sends `writes` to one document back to back and runs the loop until each is answered.
std::vector<Written> WriteAll(LoopStore& connection, boost::asio::io_context& loop, const std::vector<Write>& writes) {
  std::vector<Written> out(writes.size());
  size_t answered = 0;
  for (size_t i = 0; i < writes.size(); ++i)
    connection.Put("inviteUsers", "w", writes[i].json, writes[i].expect, writes[i].writes,
                   [&out, &answered, i](WriteOutcome outcome, const char* error) {
                     out[i].outcome = outcome;
                     if (error) out[i].error = error;
                     ++answered;
                   });
  RunUntil(loop, answered, writes.size());
  return out;
}

TEST(RedisLoopConnection, PipelinedReadsAnswerInOrderAndSurviveARestart) {
  RedisProcess redis;
  RedisStore store(AddressOf(redis), 1);
  for (int i = 0; i < 50; i += 2) store.Put("inviteUsers", "d" + std::to_string(i), "{\"i\":" + std::to_string(i) + "}", Expect::Anything());
  boost::asio::io_context loop;
  redis::LoopConnection reader(loop, AddressOf(redis), "");

  std::vector<std::string> names;
  for (int i = 0; i < 50; ++i) names.push_back("d" + std::to_string(i));
  auto reads = ReadAll(reader, loop, names);
  for (int i = 0; i < 50; ++i) {
    ASSERT_FALSE(reads[i].error) << *reads[i].error;
    if (i % 2) {
      EXPECT_FALSE(reads[i].document) << i;
    } else {
      ASSERT_TRUE(reads[i].document) << i;
      EXPECT_EQ(reads[i].document->json, "{\"i\":" + std::to_string(i) + "}");
      EXPECT_EQ(reads[i].document->version, 1);
    }
  }

  redis.Kill();
  auto lost = ReadAll(reader, loop, {"d0"});
  ASSERT_TRUE(lost[0].error);
  EXPECT_EQ(lost[0].error->rfind("redis: ", 0), 0u) << *lost[0].error;
  redis.Restart();
  RedisStore(AddressOf(redis), 1).Put("inviteUsers", "d0", R"({"back":true})", Expect::Anything());
  auto back = ReadAll(reader, loop, {"d0"});
  ASSERT_FALSE(back[0].error) << *back[0].error;
  ASSERT_TRUE(back[0].document);
  EXPECT_EQ(back[0].document->json, R"({"back":true})");
}

TEST(RedisLoopConnection, LogsInWithThePasswordAndSelectsTheDatabase) {
  RedisProcess redis;
  RedisAddress address = AddressOf(redis);
  redis::Connection::Open(address)->Checked({"CONFIG", "SET", "requirepass", "s3cret"});
  address.password = "s3cret";
  address.database = 3;
  RedisStore store(address, 1);
  store.Put("inviteUsers", "x", R"({"db":3})", Expect::Anything());

  boost::asio::io_context loop;
  redis::LoopConnection inThree(loop, address, "");
  auto found = ReadAll(inThree, loop, {"x"});
  ASSERT_FALSE(found[0].error) << *found[0].error;
  ASSERT_TRUE(found[0].document);
  EXPECT_EQ(found[0].document->json, R"({"db":3})");

  address.database = 0;
  redis::LoopConnection inZero(loop, address, "");
  auto absent = ReadAll(inZero, loop, {"x"});
  EXPECT_FALSE(absent[0].error);
  EXPECT_FALSE(absent[0].document);

  address.password = "wrong";
  redis::LoopConnection refused(loop, address, "");
  auto denied = ReadAll(refused, loop, {"x"});
  ASSERT_TRUE(denied[0].error);
  EXPECT_EQ(*denied[0].error, "redis: authentication failed");
}

TEST(RedisLoopConnection, WritesCompareAndSetInOrderAndSurviveAForgottenScript) {
  RedisProcess redis;
  RedisStore store(AddressOf(redis), 1);
  boost::asio::io_context loop;
  auto connection = Connect(store, loop);

  struct Case {
    const char* what;
    Write write;
    bool applied;
    int64_t version;
    bool created;
  };
  const std::vector<Case> cases = {
      {"create-only on an absent document", {R"({"a":1})", Expect::Absent()}, true, 1, true},
      {"create-only again", {R"({"b":1})", Expect::Absent()}, false, 0, false},
      {"at the version it holds, standing for three writes", {R"({"c":1})", Expect::AtVersion(1), 3}, true, 4, false},
      {"at a version it no longer holds", {R"({"d":1})", Expect::AtVersion(1)}, false, 0, false},
      {"whatever it holds", {R"({"e":1})", Expect::Anything()}, true, 5, false},
  };
  std::vector<Write> writes;
  for (const Case& c : cases) writes.push_back(c.write);
  auto written = WriteAll(*connection, loop, writes);  // all in one pipeline
  for (size_t i = 0; i < cases.size(); ++i) {
    ASSERT_FALSE(written[i].error) << cases[i].what << ": " << *written[i].error;
    EXPECT_EQ(written[i].outcome.applied, cases[i].applied) << cases[i].what;
    EXPECT_EQ(written[i].outcome.version, cases[i].version) << cases[i].what;
    EXPECT_EQ(written[i].outcome.created, cases[i].created) << cases[i].what;
  }
  auto stored = store.Get("inviteUsers", "w");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->json, R"({"e":1})");
  EXPECT_EQ(stored->version, 5);

  // Flushed under an open connection: that write fails, the next connection loads it again.
  redis::Connection::Open(AddressOf(redis))->Checked({"SCRIPT", "FLUSH"});
  auto flushed = WriteAll(*connection, loop, {{R"({"f":1})", Expect::AtVersion(5)}});
  ASSERT_TRUE(flushed[0].error);
  EXPECT_EQ(flushed[0].error->rfind("redis: NOSCRIPT", 0), 0u) << *flushed[0].error;
  auto again = WriteAll(*connection, loop, {{R"({"f":1})", Expect::AtVersion(5)}});
  ASSERT_FALSE(again[0].error) << *again[0].error;
  EXPECT_EQ(again[0].outcome.version, 6);

  // A restarted Redis has no scripts at all.
  redis.Kill();
  auto lost = WriteAll(*connection, loop, {{R"({"g":1})", Expect::Anything()}});
  ASSERT_TRUE(lost[0].error);
  redis.Restart();
  auto back = WriteAll(*connection, loop, {{R"({"g":1})", Expect::Anything()}});
  ASSERT_FALSE(back[0].error) << *back[0].error;
  EXPECT_TRUE(back[0].outcome.applied);
}

}  // namespace
