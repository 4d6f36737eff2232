/*
 * Keeps one push token per device and an inbox of messages per token. Register hands out the
 * token, Send adds a message and clears out old ones, Inbox reads without deleting, and Ack
 * deletes what the device has received. Send, Inbox and Ack check the token first, so an unknown
 * token is told apart from an empty inbox.
 */
#include "server/sqlite/SqlitePush.h"

#include "server/sqlite/SqliteFile.h"
#include "server/sqlite/SqliteStore.h"

namespace server {
namespace {

using sqlite::Connection;
using sqlite::Use;

// Created once and never edited: a later change is a new statement after these.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS push_tokens ("
    "  device TEXT PRIMARY KEY,"
    "  token TEXT NOT NULL UNIQUE,"
    "  created_at INTEGER NOT NULL"
    ") WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS push_messages ("
    "  seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  token TEXT NOT NULL,"
    "  id TEXT NOT NULL,"
    "  sender TEXT NOT NULL,"
    "  data TEXT NOT NULL,"
    "  sent_at INTEGER NOT NULL"
    ");"
    "CREATE UNIQUE INDEX IF NOT EXISTS push_messages_by_token ON push_messages (token, seq);"
    "CREATE UNIQUE INDEX IF NOT EXISTS push_messages_by_id ON push_messages (token, id);"
    "CREATE INDEX IF NOT EXISTS push_messages_by_age ON push_messages (sent_at);";

const char kToken[] = "SELECT token FROM push_tokens WHERE device = ?1";
// Only a conflict on the device is ignored; a token that another device already holds breaks the
// UNIQUE rule and fails the statement.
const char kClaim[] =
    "INSERT INTO push_tokens (device, token, created_at) VALUES (?1, ?2, ?3) ON CONFLICT (device) DO NOTHING";
const char kKnown[] = "SELECT 1 FROM push_tokens WHERE token = ?1";
// There is no conflict clause, so an id already in this token's inbox breaks the unique index on
// token and id, and the insert fails.
const char kInsert[] = "INSERT INTO push_messages (token, id, sender, data, sent_at) VALUES (?1, ?2, ?3, ?4, ?5)";
// Everything up to the newest `limit` messages' first one: the oldest go when the inbox is full.
const char kTrim[] =
    "DELETE FROM push_messages WHERE token = ?1 AND seq <= "
    "(SELECT seq FROM push_messages WHERE token = ?1 ORDER BY seq DESC LIMIT 1 OFFSET ?2)";
const char kExpire[] = "DELETE FROM push_messages WHERE sent_at <= ?1";
const char kInbox[] =
    "SELECT id, sender, data, sent_at FROM push_messages WHERE token = ?1 AND sent_at > ?2 ORDER BY seq";
const char kRemove[] = "DELETE FROM push_messages WHERE token = ?1 AND id = ?2 RETURNING seq";

bool Known(Connection& db, std::string_view token) { return sqlite::TextOf(db, kKnown, token).has_value(); }

}  // namespace

SqlitePush::SqlitePush(sqlite::File& file) : file_(file) { file_.Create(kSchema); }

// Returns the token the device already has, if there is one; `fresh` is stored only on the first
// registration.
std::string SqlitePush::Register(std::string_view device, std::string_view fresh, int64_t now) {
  return file_.KeepFirst(kToken, kClaim, device, fresh, now);
}

std::optional<std::string> SqlitePush::TokenOf(std::string_view device) {
  return file_.Reading([&](sqlite::Connection& db) { return sqlite::TextOf(db, kToken, device); });
}

bool SqlitePush::Send(std::string_view token, const PushMessage& message, PushLimits limits) {
  return file_.Writing([&](Connection& db) {
    if (!Known(db, token)) return false;
    {
      Use use(db.Prepared(kInsert));
      use.stmt.Text(1, token).Text(2, message.id).Text(3, message.sender).Text(4, message.data).Int(5, message.sentAt);
      while (use.stmt.Step()) {}
    }
    {
      // With perToken 3 and seqs 1 to 5, offset 3 from the newest lands on 2, so 1 and 2 go and 3
      // to 5 stay. With three messages or fewer the subquery is NULL and nothing is deleted.
      Use use(db.Prepared(kTrim));
      use.stmt.Text(1, token).Int(2, limits.perToken);
      while (use.stmt.Step()) {}
    }
    // Every inbox's old messages, so the inboxes of devices that never ask again empty too.
    Use use(db.Prepared(kExpire));
    use.stmt.Int(1, message.sentAt - limits.maxAgeSeconds);
    while (use.stmt.Step()) {}
    return true;
  });
}

std::optional<std::vector<PushMessage>> SqlitePush::Inbox(std::string_view token, int64_t now, PushLimits limits) {
  return file_.Reading([&](Connection& db) -> std::optional<std::vector<PushMessage>> {
    if (!Known(db, token)) return std::nullopt;
    std::vector<PushMessage> messages;
    Use use(db.Prepared(kInbox));
    // Old messages go only when something is sent, so the read must leave them out itself. Its `>`
    // matches the `<=` of kExpire: at an age limit of 100 and now 1000, a message sent at 900 is
    // too old in both.
    use.stmt.Text(1, token).Int(2, now - limits.maxAgeSeconds);
    while (use.stmt.Step())
      messages.push_back({use.stmt.ColumnText(0), use.stmt.ColumnText(1), use.stmt.ColumnText(2), use.stmt.ColumnInt(3)});
    return messages;
  });
}

// All ids go in one transaction. The result counts rows really deleted, so a repeated or absent id
// adds nothing: a, a, b with only a stored gives 1.
std::optional<int> SqlitePush::Ack(std::string_view token, const std::vector<std::string>& ids) {
  return file_.Writing([&](Connection& db) -> std::optional<int> {
    if (!Known(db, token)) return std::nullopt;
    int removed = 0;
    for (const auto& id : ids) {
      Use use(db.Prepared(kRemove));
      use.stmt.Text(1, token).Text(2, id);
      while (use.stmt.Step()) ++removed;
    }
    return removed;
  });
}

PushStore& SqliteStore::Push() {
  // The tables are created on the first call; if that throws, call_once stays open and the next
  // call tries again.
  std::call_once(pushOnce_, [this] { push_ = std::make_unique<SqlitePush>(*file_); });
  return *push_;
}

}  // namespace server
