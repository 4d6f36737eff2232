// The SQLite writer thread's batches: writes that meet in one transaction keep the outcomes they
// would have had one by one, in arrival order, and a write that fails takes only itself down.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "Processes.h"
#include "server/sqlite/SqliteStore.h"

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
  SqliteStore store{dir.path() + "/" + SqliteStore::kFileName, 2};
  sqlite3* other = [this] {
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() + "/" + SqliteStore::kFileName).c_str(), &db);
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

}  // namespace
