#include "server/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <filesystem>

#include "server/sqlite/SqliteStatement.h"
#include "server/sqlite/SqliteFile.h"
#include "server/sqlite/SqliteLoop.h"

namespace server {
namespace {

using sqlite::Exec;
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

}  // namespace

SqliteStore::SqliteStore(std::string path, int connections) : path_(std::move(path)) {
  sqlite::OpenDatabase(path_, path_, [this](sqlite3* db) { Migrate(db); });
  file_ = std::make_unique<sqlite::File>(path_, connections);
}

SqliteStore::~SqliteStore() = default;

// Runs inside BEGIN IMMEDIATE: a second process opening the same file at once waits instead of
// migrating twice.
void SqliteStore::Migrate(sqlite3* db) {
  Exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  int64_t current = 0;
  {
    Statement read(db, "SELECT version FROM schema_version");
    if (read.Step()) current = read.ColumnInt(0);
  }
  if (current > kSchemaVersion)
    throw StoreError("sqlite: " + path_ + " has schema version " + std::to_string(current) +
                     ", newer than this server (" + std::to_string(kSchemaVersion) + ")");
  for (int64_t level = current; level < kSchemaVersion; ++level) Exec(db, kMigrations[level]);
  if (current != kSchemaVersion) {
    Exec(db, "DELETE FROM schema_version");
    Statement write(db, "INSERT INTO schema_version (version) VALUES (?1)");
    write.Int(1, kSchemaVersion).Step();
  }
}

std::optional<StoredDocument> SqliteStore::Get(std::string_view collection, std::string_view name) {
  return file_->Reading([&](sqlite::Connection& db) { return sqlite::ReadDocument(db, collection, name); });
}

std::unique_ptr<LoopStore> SqliteStore::OnLoop(boost::asio::io_context& loop) {
  return std::make_unique<sqlite::Loop>(loop, *file_, path_);
}

WriteOutcome SqliteStore::Put(std::string_view collection, std::string_view name, std::string_view json,
                              Expect expect, int64_t writes) {
  return file_->writer().Put(collection, name, json, expect, writes);
}

// A read, and a turn of the writer: a writer stuck behind a lock held elsewhere (another process
// on the file) would take no write either.
void SqliteStore::Ping() {
  file_->Reading([](sqlite::Connection& db) {
    Use use(db.Prepared("SELECT version FROM schema_version"));
    use.stmt.Step();
  });
  file_->Writing([](sqlite::Connection&) { return 0; });
}

std::pair<size_t, size_t> SqliteStore::PendingWrites() const {
  auto backlog = file_->writer().Pending();
  return {backlog.queued, backlog.writing};
}

std::string SqliteStore::Describe() const {
  // The data folder holds the file; a full path would put a home folder in the log.
  return "sqlite " + std::filesystem::path(path_).filename().string() + " in the data folder";
}

}  // namespace server
