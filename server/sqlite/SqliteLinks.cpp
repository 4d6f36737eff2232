/*
 * Stores short links and limits how many a device may make in a sliding time window. Create counts
 * the device's recent links and then inserts; Resolve is a plain read by code. Both refusals come
 * back in the result and leave the table unchanged.
 */
#include "server/sqlite/SqliteLinks.h"

#include <algorithm>

#include "server/sqlite/SqliteFile.h"
#include "server/sqlite/SqliteStore.h"

namespace server {
namespace {

using sqlite::Connection;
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

// The bound is exclusive: with now 4000 and a window of 3600, a link made at 400 no longer counts,
// one made at 401 does.
const char kRecent[] = "SELECT COUNT(*), MIN(created_at) FROM short_links WHERE device = ?1 AND created_at > ?2";
const char kInsert[] =
    "INSERT INTO short_links (code, long_link, device, created_at) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (code) DO NOTHING RETURNING code";
const char kResolve[] = "SELECT long_link FROM short_links WHERE code = ?1";

}  // namespace

SqliteLinks::SqliteLinks(sqlite::File& file) : file_(file) { file_.Create(kSchema); }

LinkCreation SqliteLinks::Create(std::string_view code, std::string_view longLink, std::string_view device,
                                 int64_t now, LinkAllowance allowance) {
  // The count and the insert in the writer's transaction, so parallel requests cannot overrun
  // the allowance.
  return file_.Writing([&](Connection& db) {
    LinkCreation outcome;
    {
      Use use(db.Prepared(kRecent));
      use.stmt.Text(1, device).Int(2, now - allowance.windowSeconds);
      if (use.stmt.Step() && use.stmt.ColumnInt(0) >= allowance.links) {
        outcome.result = LinkCreation::Result::TooMany;
        // The wait lasts until the oldest counted link leaves the window: made at 1000, with a
        // window of 3600 and now 4000, that is 600 seconds.
        outcome.retryAfterSeconds = std::max<int64_t>(1, use.stmt.ColumnInt(1) + allowance.windowSeconds - now);
        return outcome;
      }
    }
    Use use(db.Prepared(kInsert));
    use.stmt.Text(1, code).Text(2, longLink).Text(3, device).Int(4, now);
    // RETURNING gives a row only for a link really inserted, so no row means the code exists, and
    // its link stays as it was.
    if (!use.stmt.Step()) {
      outcome.result = LinkCreation::Result::CodeTaken;
      return outcome;
    }
    while (use.stmt.Step()) {}
    return outcome;
  });
}

std::optional<std::string> SqliteLinks::Resolve(std::string_view code) {
  return file_.Reading([&](Connection& db) { return sqlite::TextOf(db, kResolve, code); });
}

LinkStore& SqliteStore::Links() {
  std::call_once(linksOnce_, [this] { links_ = std::make_unique<SqliteLinks>(*file_); });
  return *links_;
}

}  // namespace server
