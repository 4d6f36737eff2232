/*
 * Keeps JSON documents in one table keyed by collection and name, with a version number that every
 * write raises. The constructor brings the schema up to date on a first connection, and only then
 * builds the pool, whose factory opens connections and prepares their statements; preparing them
 * needs the table to exist. Get and Put then lease a connection, bind, step and copy out the row.
 * Both declare the lease before the Use, so the statement is reset before its connection goes
 * back.
 */
#include "server/sqlite/SqliteStore.h"
#include "server/sqlite/SqliteStatement.h"

#include <filesystem>

#include <sqlite3.h>

#include <chrono>

namespace server {
namespace {

using sqlite::Exec;
using sqlite::Fail;
using sqlite::Statement;
using sqlite::Use;

// Each entry lifts the schema by one level; entries are never edited once shipped.
const char* const kMigrations[] = {
    // 1: documents with their versions
    "CREATE TABLE documents ("
    "  collection TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  json TEXT NOT NULL,"
    "  version INTEGER NOT NULL,"
    "  updated_at INTEGER NOT NULL,"
    "  PRIMARY KEY (collection, name)"
    ") WITHOUT ROWID;",
};
// Migrate indexes the array by level up to kSchemaVersion - 1, so a new entry and a raised
// constant must come together.
static_assert(sizeof kMigrations / sizeof kMigrations[0] == SqliteStore::kSchemaVersion);

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct SqliteStore::Connection {
  sqlite3* db = nullptr;
  Statement get, upsert, insertIfAbsent, updateIfVersion;
  // Swapping in empty statements finalizes the old ones here, before the close; as plain members
  // they would outlive it.
  ~Connection() {
    get = {};
    upsert = {};
    insertIfAbsent = {};
    updateIfVersion = {};
    sqlite3_close_v2(db);
  }
};

SqliteStore::SqliteStore(std::string path, int connections) : poolSize_(connections), path_(std::move(path)) {
  {
    auto first = Open();
    Migrate(*first);
  }
  pool_ = std::make_unique<Pool>(connections, connections, [this] {
    auto c = Open();
    Prepare(*c);
    return c;
  });
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore::Connection> SqliteStore::Open() {
  auto c = std::make_unique<Connection>();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  // SQLite usually hands back a handle even when opening fails; it is stored in the Connection, so
  // Fail can read its message and the destructor still closes it.
  if (sqlite3_open_v2(path_.c_str(), &c->db, flags, nullptr) != SQLITE_OK) Fail(c->db, "open " + path_);
  sqlite3_busy_timeout(c->db, 10000);
  Exec(c->db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  return c;
}

void SqliteStore::Migrate(Connection& c) {
  // IMMEDIATE: a second process opening the same file at once waits instead of migrating twice.
  Exec(c.db, "BEGIN IMMEDIATE");
  try {
    Exec(c.db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // A new file has no version row, so this stays 0 and every migration runs.
    int64_t current = 0;
    {
      // The inner scope finalizes the SELECT before the schema is changed.
      Statement read(c.db, "SELECT version FROM schema_version");
      if (read.Step()) current = read.ColumnInt(0);
    }
    if (current > kSchemaVersion)
      throw StoreError("sqlite: " + path_ + " has schema version " + std::to_string(current) +
                       ", newer than this server (" + std::to_string(kSchemaVersion) + ")");
    // Entry N lifts level N to N + 1: from 0 to a target of 1, only entry 0 runs.
    for (int64_t level = current; level < kSchemaVersion; ++level) Exec(c.db, kMigrations[level]);
    if (current != kSchemaVersion) {
      Exec(c.db, "DELETE FROM schema_version");
      Statement write(c.db, "INSERT INTO schema_version (version) VALUES (?1)");
      write.Int(1, kSchemaVersion).Step();
    }
    Exec(c.db, "COMMIT");
  } catch (...) {
    // Called directly rather than through Exec, so a failing rollback cannot replace the error
    // being rethrown.
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// The three write statements share one parameter numbering, so Put can bind them alike: ?4 is the
// time, ?5 the expected version, ?6 the number of writes to add.
void SqliteStore::Prepare(Connection& c) {
  c.get = Statement(c.db, "SELECT json, version FROM documents WHERE collection = ?1 AND name = ?2");
  // The bare version is the stored row's: at 4 with 3 writes it becomes 7.
  c.upsert = Statement(c.db,
      "INSERT INTO documents (collection, name, json, version, updated_at) VALUES (?1, ?2, ?3, ?6, ?4) "
      "ON CONFLICT (collection, name) DO UPDATE SET json = excluded.json, version = version + ?6, "
      "updated_at = excluded.updated_at "
      "RETURNING version");
  // DO NOTHING returns no row, which Put reports as not applied.
  c.insertIfAbsent = Statement(c.db,
      "INSERT INTO documents (collection, name, json, version, updated_at) VALUES (?1, ?2, ?3, ?6, ?4) "
      "ON CONFLICT (collection, name) DO NOTHING RETURNING version");
  c.updateIfVersion = Statement(c.db,
      "UPDATE documents SET json = ?3, version = version + ?6, updated_at = ?4 "
      "WHERE collection = ?1 AND name = ?2 AND version = ?5 RETURNING version");
}

std::optional<StoredDocument> SqliteStore::Get(std::string_view collection, std::string_view name) {
  Pool::Lease c(*pool_);
  Use use(c->get);
  use.stmt.Text(1, collection).Text(2, name);
  if (!use.stmt.Step()) return std::nullopt;
  return StoredDocument{use.stmt.ColumnText(0), use.stmt.ColumnInt(1)};
}

WriteOutcome SqliteStore::Put(std::string_view collection, std::string_view name, std::string_view json,
                              Expect expect, int64_t writes) {
  Pool::Lease c(*pool_);
  Statement* stmt = &c->upsert;
  if (expect.kind == Expect::Kind::Absent) stmt = &c->insertIfAbsent;
  if (expect.kind == Expect::Kind::Version) stmt = &c->updateIfVersion;
  Use use(*stmt);
  // The texts are bound without a copy, so the caller's views must stay valid until the Use resets
  // the statement.
  use.stmt.Text(1, collection).Text(2, name).Text(3, json).Int(4, NowSeconds());
  if (expect.kind == Expect::Kind::Version) use.stmt.Int(5, expect.version);
  use.stmt.Int(6, writes);
  WriteOutcome outcome;
  if (!use.stmt.Step()) return outcome;  // the expectation did not hold
  outcome.applied = true;
  outcome.version = use.stmt.ColumnInt(0);
  // With writes = 3 a new row starts at 3, while a row at 1 becomes 4.
  outcome.created = outcome.version == writes;  // an existing document was at version 1 or more
  // Run the statement to its end so the write is committed before the lease is returned.
  while (use.stmt.Step()) {}
  return outcome;
}

std::string SqliteStore::Describe() const {
  // The data folder holds the file; a full path would put a home folder in the log.
  return "sqlite " + std::filesystem::path(path_).filename().string() + " in the data folder";
}

}  // namespace server
