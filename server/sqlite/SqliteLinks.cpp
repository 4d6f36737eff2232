#include "server/sqlite/SqliteLinks.h"

#include <sqlite3.h>

#include <algorithm>

#include "server/sqlite/SqliteStatement.h"
#include "server/sqlite/SqliteStore.h"

namespace server {
namespace {

using sqlite::Exec;
using sqlite::Statement;
using sqlite::Use;

// Created once and never edited: a later change is a new statement after these.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS short_links ("
    "  code TEXT PRIMARY KEY,"
    "  long_link TEXT NOT NULL,"
    "  device TEXT NOT NULL,"
    "  created_at INTEGER NOT NULL"
    ") WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS short_links_by_device ON short_links (device, created_at);";

}  // namespace

struct SqliteLinks::Connection {
  sqlite::Database db;
  Statement recent, insert, resolve;
};

SqliteLinks::SqliteLinks(std::string path, int connections)
    : path_(std::move(path)), pool_(connections, connections, [this] { return Open(); }) {}

SqliteLinks::~SqliteLinks() = default;

std::unique_ptr<SqliteLinks::Connection> SqliteLinks::Open() {
  auto c = std::make_unique<Connection>();
  c->db = sqlite::OpenDatabase(path_, "short links", [](sqlite3* db) { Exec(db, kSchema); });
  c->recent = Statement(c->db,
      "SELECT COUNT(*), MIN(created_at) FROM short_links WHERE device = ?1 AND created_at > ?2");
  c->insert = Statement(c->db,
      "INSERT INTO short_links (code, long_link, device, created_at) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (code) DO NOTHING RETURNING code");
  c->resolve = Statement(c->db, "SELECT long_link FROM short_links WHERE code = ?1");
  return c;
}

LinkCreation SqliteLinks::Create(std::string_view code, std::string_view longLink, std::string_view device,
                                 int64_t now, LinkAllowance allowance) {
  Pool::Lease c(pool_);
  sqlite::Transaction transaction(c->db);
  LinkCreation outcome;
  {
    Use use(c->recent);
    use.stmt.Text(1, device).Int(2, now - allowance.windowSeconds);
    if (use.stmt.Step() && use.stmt.ColumnInt(0) >= allowance.links) {
      outcome.result = LinkCreation::Result::TooMany;
      outcome.retryAfterSeconds = std::max<int64_t>(1, use.stmt.ColumnInt(1) + allowance.windowSeconds - now);
      return outcome;
    }
  }
  {
    Use use(c->insert);
    use.stmt.Text(1, code).Text(2, longLink).Text(3, device).Int(4, now);
    if (!use.stmt.Step()) {
      outcome.result = LinkCreation::Result::CodeTaken;
      return outcome;
    }
    while (use.stmt.Step()) {}
  }
  transaction.Commit();
  return outcome;
}

std::optional<std::string> SqliteLinks::Resolve(std::string_view code) {
  Pool::Lease c(pool_);
  Use use(c->resolve);
  use.stmt.Text(1, code);
  if (!use.stmt.Step()) return std::nullopt;
  return use.stmt.ColumnText(0);
}

LinkStore& SqliteStore::Links() {
  std::call_once(linksOnce_, [this] { links_ = std::make_unique<SqliteLinks>(path_, poolSize_); });
  return *links_;
}

}  // namespace server
