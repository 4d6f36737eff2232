/*
 * Stores batches of events in SQLite and drops a batch that was already taken in. Append works in
 * one Writing call: it expires old rows, claims the batch's id, and inserts the events only when
 * the claim is new. Read streams the stored events back in the order they were inserted.
 */
#include "server/sqlite/SqliteEvents.h"

#include "server/sqlite/SqliteFile.h"
#include "server/sqlite/SqliteStore.h"

namespace server {
namespace {

using sqlite::Connection;
using sqlite::Use;

// Created once and never edited: a later change is a new statement after these.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS event_batches ("
    "  install TEXT NOT NULL,"
    "  batch TEXT NOT NULL,"
    "  received_at INTEGER NOT NULL,"
    "  PRIMARY KEY (install, batch)"
    ") WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS event_batches_by_age ON event_batches (received_at);"
    "CREATE TABLE IF NOT EXISTS events ("
    "  seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  install TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  params TEXT NOT NULL,"
    "  version TEXT NOT NULL,"
    "  device_time INTEGER NOT NULL,"
    "  received_at INTEGER NOT NULL"
    ");"
    "CREATE INDEX IF NOT EXISTS events_by_age ON events (received_at);";

// RETURNING yields a row only when the insert happened, so a repeated install and batch pair gives
// no row at all.
const char kClaim[] =
    "INSERT INTO event_batches (install, batch, received_at) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING RETURNING 1";
const char kInsert[] =
    "INSERT INTO events (install, name, params, version, device_time, received_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
const char kExpireEvents[] = "DELETE FROM events WHERE received_at < ?1";
const char kExpireBatches[] = "DELETE FROM event_batches WHERE received_at < ?1";
const char kRead[] =
    "SELECT install, name, params, version, device_time, received_at FROM events WHERE received_at >= ?1 ORDER BY seq";

void Run(Connection& db, const char* sql, int64_t value) {
  // Use holds the prepared statement for this scope, and stepping to the end is what carries the
  // delete through.
  Use use(db.Prepared(sql));
  use.stmt.Int(1, value);
  while (use.stmt.Step()) {}
}

}  // namespace

SqliteEvents::SqliteEvents(sqlite::File& file) : file_(file) { file_.Create(kSchema); }

bool SqliteEvents::Append(const EventBatch& batch, EventRetention retention) {
  return file_.Writing([&](Connection& db) {
    // With a batch received at 1000 and a retention of 600 seconds the cutoff is 400: rows from
    // 399 go, rows from 400 stay. Claims expire by the same cutoff, so an id is recognised as a
    // repeat only that long.
    const int64_t cutoff = batch.receivedAt - retention.seconds;
    Run(db, kExpireEvents, cutoff);
    Run(db, kExpireBatches, cutoff);
    bool fresh = false;
    {
      Use use(db.Prepared(kClaim));
      use.stmt.Text(1, batch.install).Text(2, batch.id).Int(3, batch.receivedAt);
      while (use.stmt.Step()) fresh = true;
    }
    if (!fresh) return false;
    for (const auto& e : batch.events) {
      const std::string params = EventParamsText(e);  // bound, not copied: it must outlive the step
      Use use(db.Prepared(kInsert));
      use.stmt.Text(1, e.install).Text(2, e.name).Text(3, params).Text(4, e.version).Int(5, e.deviceTime).Int(
          6, e.receivedAt);
      while (use.stmt.Step()) {}
    }
    return true;
  });
}

void SqliteEvents::Read(int64_t since, const std::function<void(const StoredEvent&)>& each) {
  file_.Reading([&](Connection& db) {
    Use use(db.Prepared(kRead));
    use.stmt.Int(1, since);
    while (use.stmt.Step()) {
      StoredEvent e;
      e.install = use.stmt.ColumnText(0);
      e.name = use.stmt.ColumnText(1);
      ReadEventParams(use.stmt.ColumnText(2), e);
      e.version = use.stmt.ColumnText(3);
      e.deviceTime = use.stmt.ColumnInt(4);
      e.receivedAt = use.stmt.ColumnInt(5);
      // Called while the read is still open, one event at a time, so the whole result is never
      // held in memory here.
      each(e);
    }
    return 0;
  });
}

EventStore& SqliteStore::Events() {
  std::call_once(eventsOnce_, [this] { events_ = std::make_unique<SqliteEvents>(*file_); });
  return *events_;
}

}  // namespace server
