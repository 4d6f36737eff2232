// The network threads' Redis reader against a real Redis: pipelined reads answered in order,
// absent documents, a restart of Redis in between (the reads waiting fail, later ones reconnect),
// and the handshake of a server with a password and a database number.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Processes.h"
#include "server/redis/RedisReader.h"
#include "server/redis/RedisStore.h"

using namespace server;
using namespace testing_server;

namespace {

// Drives a single reader and a single loop on the test's own thread: ReadAll queues a read per
// name, then runs the loop until the callbacks have filled one result each. The documents are
// written through a separate RedisStore, so what the reader returns is checked against another
// client's writes. An absent document leaves both fields empty, which is why the tests look at the
// error before the document.
struct Read {
  std::optional<StoredDocument> document;
  std::optional<std::string> error;
};

// Reads `names` through one reader, all at once, and runs the loop until each is answered.
std::vector<Read> ReadAll(redis::Reader& reader, boost::asio::io_context& loop, const std::vector<std::string>& names) {
  std::vector<Read> out(names.size());
  // The callbacks capture this counter and `out` by reference, so they have to run while this
  // frame is still alive.
  size_t answered = 0;
  for (size_t i = 0; i < names.size(); ++i)
    reader.Get("inviteUsers", names[i], [&out, &answered, i](std::optional<StoredDocument> doc, const char* error) {
      out[i].document = std::move(doc);
      // A null error means the read succeeded; building a std::string from a null pointer would be
      // undefined.
      if (error) out[i].error = error;
      ++answered;
    });
  // An io_context that has run out of work stays stopped, and run_one_for would return 0 at once.
  // The tests call this several times on one loop, so it is restarted first.
  loop.restart();
  // The ten seconds apply to each handler, not to the whole batch. A return of 0 ends the wait,
  // and the count below then reports the shortfall.
  while (answered < names.size() && loop.run_one_for(std::chrono::seconds(10)) > 0) {
  }
  EXPECT_EQ(answered, names.size());
  return out;
}

RedisAddress AddressOf(const RedisProcess& redis) {
  RedisAddress a;
  a.port = redis.port();
  return a;
}

TEST(RedisReader, PipelinedReadsAnswerInOrderAndSurviveARestart) {
  RedisProcess redis;
  RedisStore store(AddressOf(redis), 1);
  // Only d0, d2 and so on to d48 exist. A reply handed to the neighbouring read would show as a
  // wrong presence or a wrong number.
  for (int i = 0; i < 50; i += 2) store.Put("inviteUsers", "d" + std::to_string(i), "{\"i\":" + std::to_string(i) + "}", Expect::Anything());
  boost::asio::io_context loop;
  redis::Reader reader(loop, AddressOf(redis));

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
  // The same reader is kept through the outage, so the later read succeeds only if it reconnects
  // by itself.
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

TEST(RedisReader, LogsInWithThePasswordAndSelectsTheDatabase) {
  RedisProcess redis;
  RedisAddress address = AddressOf(redis);
  // Sent while the address still has no password, since the server asks for none until this
  // command has run.
  redis::Connection::Open(address)->Checked({"CONFIG", "SET", "requirepass", "s3cret"});
  address.password = "s3cret";
  address.database = 3;
  RedisStore store(address, 1);
  store.Put("inviteUsers", "x", R"({"db":3})", Expect::Anything());

  boost::asio::io_context loop;
  redis::Reader inThree(loop, address);
  auto found = ReadAll(inThree, loop, {"x"});
  ASSERT_FALSE(found[0].error) << *found[0].error;
  ASSERT_TRUE(found[0].document);
  EXPECT_EQ(found[0].document->json, R"({"db":3})");

  // The same name in another database must be absent without an error, which shows that the
  // database number took effect.
  address.database = 0;
  redis::Reader inZero(loop, address);
  auto absent = ReadAll(inZero, loop, {"x"});
  EXPECT_FALSE(absent[0].error);
  EXPECT_FALSE(absent[0].document);

  address.password = "wrong";
  redis::Reader refused(loop, address);
  auto denied = ReadAll(refused, loop, {"x"});
  ASSERT_TRUE(denied[0].error);
  EXPECT_EQ(*denied[0].error, "redis: authentication failed");
}

}  // namespace
