// The SQLite writer thread: writes that meet in one transaction keep the outcomes they would
// have had one by one, in arrival order; a write that fails takes only itself down and leaves
// nothing behind, however late it fails; and the WAL stays bounded under writes that never pause.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Processes.h"
#include "server/DeviceKeyStore.h"
#include "server/LeaderboardStore.h"
#include "server/LinkStore.h"
#include "server/PushStore.h"
#include "server/sqlite/SqliteStore.h"
#include "server/sqlite/SqliteWriter.h"

using namespace server;
using namespace testing_server;

namespace {

struct Write {
  const char* name;
  Expect expect;
};

struct Outcome {
  bool failed = false;  // threw StoreError
  bool applied = false;
  int64_t version = 0;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  if (o.failed) return out << "failed";
  return out << (o.applied ? "applied at " + std::to_string(o.version) : "refused");
}

Outcome Failed() { return {true, false, 0}; }
Outcome Applied(int64_t version) { return {false, true, version}; }
Outcome Refused() { return {false, false, 0}; }

class SqliteWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Faults a store meets for real (a constraint, an error that ends the transaction), here
    // for two document names only.
    Sql("CREATE TRIGGER refuse BEFORE INSERT ON documents WHEN NEW.name = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
        "CREATE TRIGGER roll_back BEFORE INSERT ON documents WHEN NEW.name = 'rolledback' "
        "BEGIN SELECT RAISE(ROLLBACK, 'rolled back by the test'); END;");
  }
  void TearDown() override { sqlite3_close(other); }

  void Sql(const char* sql) { ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other); }

  // Until `queued` writes wait and `writing` are in the writer's hands.
  void WaitForPending(size_t queued, size_t writing) {
    const std::pair<size_t, size_t> want{queued, writing};
    for (int i = 0; i < 5000 && store.PendingWrites() != want; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(store.PendingWrites(), want);
  }

  // Runs `writes` as one batch, in this order: another connection holds the write lock, so the
  // writer thread waits on a first write while these queue behind it.
  std::vector<Outcome> InOneBatch(const std::vector<Write>& writes) {
    std::vector<Outcome> outcomes(writes.size());
    std::vector<std::thread> threads;
    auto put = [this](const Write& w, Outcome& out) {
      try {
        auto o = store.Put("inviteUsers", w.name, R"({"w":1})", w.expect);
        out = {false, o.applied, o.version};
      } catch (const StoreError&) {
        out = Failed();
      }
    };
    Sql("BEGIN IMMEDIATE");
    Outcome plug;
    threads.emplace_back(put, Write{"plug", Expect::Anything()}, std::ref(plug));
    WaitForPending(0, 1);
    for (size_t i = 0; i < writes.size(); ++i) {
      threads.emplace_back(put, writes[i], std::ref(outcomes[i]));
      WaitForPending(i + 1, 1);
    }
    Sql("ROLLBACK");
    for (auto& t : threads) t.join();
    EXPECT_TRUE(plug.applied);
    return outcomes;
  }

  TempDir dir;
  const std::string file = dir.path() + "/" + SqliteStore::kFileName;
  SqliteStore store{file, 2};
  sqlite3* other = [this] {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_busy_timeout(db, 10000);
    return db;
  }();
};

TEST_F(SqliteWriterTest, WritesInOneBatchKeepTheirOwnOutcomes) {
  store.Put("inviteUsers", "existing", "{}", Expect::Anything());  // version 1
  struct Case {
    const char* what;
    std::vector<Write> batch;
    std::vector<Outcome> outcomes;
    std::vector<std::pair<const char*, int64_t>> stored;  // version after the batch, 0: absent
  };
  const Case cases[] = {
      {"two writes expecting the same version: the first wins",
       {{"existing", Expect::AtVersion(1)}, {"existing", Expect::AtVersion(1)}},
       {Applied(2), Refused()},
       {{"existing", 2}}},
      {"two creations of one document: the second finds it",
       {{"new", Expect::Absent()}, {"new", Expect::Absent()}},
       {Applied(1), Refused()},
       {{"new", 1}}},
      {"a write judged on the one before it in the batch",
       {{"chain", Expect::Absent()}, {"chain", Expect::AtVersion(1)}, {"chain", Expect::Anything()}},
       {Applied(1), Applied(2), Applied(3)},
       {{"chain", 3}}},
      {"a statement that fails fails alone",
       {{"before", Expect::Anything()}, {"refused", Expect::Anything()}, {"after", Expect::Anything()}},
       {Applied(1), Failed(), Applied(1)},
       {{"before", 1}, {"refused", 0}, {"after", 1}}},
      {"an error that ends the transaction fails alone; the others are written again",
       {{"first", Expect::Anything()}, {"rolledback", Expect::Anything()}, {"last", Expect::AtVersion(1)},
        {"last2", Expect::Absent()}},
       {Applied(1), Failed(), Refused(), Applied(1)},
       {{"first", 1}, {"rolledback", 0}, {"last", 0}, {"last2", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InOneBatch(c.batch), c.outcomes);
    for (auto [name, version] : c.stored) {
      auto doc = store.Get("inviteUsers", name);
      EXPECT_EQ(doc ? doc->version : 0, version) << name;
    }
  }
}

// A write submitted without waiting (a network loop's) is answered from the writer thread, and
// only once it is committed: the answer finds the write in the file.
TEST_F(SqliteWriterTest, ASubmittedWriteIsAnsweredFromTheWriterOnceCommitted) {
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
  auto storedVersion = [reader](const char* name) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(reader, "SELECT version FROM documents WHERE name = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    int64_t version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return version;
  };
  struct Answer {
    Outcome outcome;
    int64_t stored = -1;  // the version the file held when it was answered
    std::thread::id thread;
  };
  const std::vector<Write> writes = {
      {"submitted", Expect::Absent()}, {"refused", Expect::Anything()}, {"submitted", Expect::Absent()}};
  std::vector<Answer> answers(writes.size());
  std::mutex mutex;
  std::condition_variable changed;
  size_t answered = 0;
  Sql("BEGIN IMMEDIATE");  // nothing the writer takes can commit meanwhile
  sqlite::Writer writer(file);
  for (size_t i = 0; i < writes.size(); ++i)
    writer.SubmitPut("inviteUsers", writes[i].name, R"({"w":1})", writes[i].expect, 1,
                     [&, i](WriteOutcome outcome, std::exception_ptr error) {
                       Answer& a = answers[i];
                       a.outcome = error ? Failed() : Outcome{false, outcome.applied, outcome.version};
                       a.stored = storedVersion(writes[i].name);
                       a.thread = std::this_thread::get_id();
                       std::lock_guard lock(mutex);
                       ++answered;
                       changed.notify_all();
                     });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(answered, 0u) << "answered before the commit";
  }
  Sql("ROLLBACK");
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return answered == writes.size(); }));
  }
  sqlite3_close(reader);
  const std::vector<Outcome> outcomes = {Applied(1), Failed(), Refused()};
  const std::vector<int64_t> stored = {1, 0, 1};
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(answers[i].outcome, outcomes[i]);
    EXPECT_EQ(answers[i].stored, stored[i]) << "the file when answered";
    EXPECT_NE(answers[i].thread, std::this_thread::get_id());
  }
}

// Writes past the WAL's present end fail for as long as it lives, as on a full disk: the next
// commit cannot write its pages.
class LogCannotGrow {
 public:
  explicit LogCannotGrow(const std::string& wal) {
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = std::filesystem::file_size(wal);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~LogCannotGrow() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  LogCannotGrow(const LogCannotGrow&) = delete;
  LogCannotGrow& operator=(const LogCannotGrow&) = delete;

 private:
  rlimit before_{};
  void (*oldSignal_)(int) = nullptr;
};

TEST_F(SqliteWriterTest, AWriteWhoseCommitFailsFailsAndKeepsNothing) {
  const int64_t now = 1'800'000'000;
  const std::string token = store.Push().Register("pusher", "token-1", now);
  const PushMessage message{"m1", "sender", R"({"a":"b"})", now};
  struct Case {
    const char* what;
    std::function<void()> write;
    std::function<bool()> kept;
  };
  const Case cases[] = {
      {"a score",
       [&] { store.Leaderboards().Submit("w1", "p1", "FR", 10, "{}", now); },
       [&] { return !store.Leaderboards().Read("w1", std::nullopt, "p1", 10).rows.empty(); }},
      {"a device key",
       [&] { store.DeviceKeys().Bind("device-1", std::string(64, 'a'), now); },
       [&] { return store.DeviceKeys().Bound("device-1").has_value(); }},
      {"a short link",
       [&] { store.Links().Create("code1", "https://example.invalid/x", "device-1", now, {}); },
       [&] { return store.Links().Resolve("code1").has_value(); }},
      {"a push message",
       [&] { store.Push().Send(token, message, {}); },
       [&] { return !store.Push().Inbox(token, now, {})->empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.kept();  // the part's tables, before the log is held
    {
      LogCannotGrow full(file + "-wal");
      EXPECT_THROW(c.write(), StoreError);
    }
    EXPECT_FALSE(c.kept());
    // The writer goes on once the disk has room.
    c.write();
    EXPECT_TRUE(c.kept());
  }
}

// Its last statement fails: the message it inserted first must not be kept either.
TEST_F(SqliteWriterTest, AWriteThatFailsLateKeepsNoneOfItsStatements) {
  const int64_t now = 1'800'000'000;
  PushStore& push = store.Push();
  const std::string token = push.Register("pusher", "token-1", now);
  Sql("CREATE TRIGGER keep_old BEFORE DELETE ON push_messages BEGIN SELECT RAISE(ABORT, 'kept by the test'); END;");
  ASSERT_TRUE(push.Send(token, {"old", "sender", "{}", now}, {}));
  // A week later the old message expires, which the trigger refuses.
  EXPECT_THROW(push.Send(token, {"new", "sender", "{}", now + 8 * 24 * 3600}, {}), StoreError);
  auto inbox = push.Inbox(token, now, {});
  ASSERT_TRUE(inbox);
  ASSERT_EQ(inbox->size(), 1u);
  EXPECT_EQ((*inbox)[0].id, "old");
}

// Score updates (some twenty pages each) and document writes that never pause leave no moment
// when the whole log is copied back, so a log that only starts over at such a moment grows
// without end; the writer must bound it.
TEST(SqliteLogTest, StaysBoundedUnderWritesThatNeverPause) {
  TempDir dir;
  const std::string file = dir.path() + "/" + SqliteStore::kFileName;
  SqliteStore store{file, 8};
  const auto bound = std::uintmax_t{2} * sqlite::Writer::kCheckpointRestartPages * (4096 + 24);
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&store, t] {
      std::mt19937 random(static_cast<unsigned>(t) + 1);
      for (int i = 0; i < 2000; ++i)
        store.Leaderboards().Submit("w1", "p" + std::to_string(random() % 5000), t % 2 ? "FR" : "DE",
                                    static_cast<int64_t>(random() % 5001), "{}", 1'800'000'000 + i);
    });
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 4000; ++i)
        store.Put("inviteUsers", "d" + std::to_string((t * 4000 + i) % 1000), R"({"w":1})", Expect::Anything());
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_LE(std::filesystem::file_size(file + "-wal"), bound);
}

}  // namespace
