#include "server/sqlite/SqlitePush.h"

#include <sqlite3.h>

#include "server/sqlite/SqliteStatement.h"
#include "server/sqlite/SqliteStore.h"

namespace server {
namespace {

using sqlite::Exec;
using sqlite::Statement;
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

}  // namespace

struct SqlitePush::Connection {
  sqlite::Database db;
  Statement claim, token, known, insert, trim, expire, inbox, remove;
  bool Known(std::string_view t) {
    Use use(known);
    use.stmt.Text(1, t);
    return use.stmt.Step();
  }
};

SqlitePush::SqlitePush(std::string path, int connections)
    : path_(std::move(path)), pool_(connections, connections, [this] { return Open(); }) {}

SqlitePush::~SqlitePush() = default;

std::unique_ptr<SqlitePush::Connection> SqlitePush::Open() {
  auto c = std::make_unique<Connection>();
  c->db = sqlite::OpenDatabase(path_, "push messages", [](sqlite3* db) { Exec(db, kSchema); });
  c->claim = Statement(c->db,
      "INSERT INTO push_tokens (device, token, created_at) VALUES (?1, ?2, ?3) ON CONFLICT (device) DO NOTHING");
  c->token = Statement(c->db, "SELECT token FROM push_tokens WHERE device = ?1");
  c->known = Statement(c->db, "SELECT 1 FROM push_tokens WHERE token = ?1");
  c->insert = Statement(c->db,
      "INSERT INTO push_messages (token, id, sender, data, sent_at) VALUES (?1, ?2, ?3, ?4, ?5)");
  // Everything up to the newest `limit` messages' first one: the oldest go when the inbox is full.
  c->trim = Statement(c->db,
      "DELETE FROM push_messages WHERE token = ?1 AND seq <= "
      "(SELECT seq FROM push_messages WHERE token = ?1 ORDER BY seq DESC LIMIT 1 OFFSET ?2)");
  c->expire = Statement(c->db, "DELETE FROM push_messages WHERE sent_at <= ?1");
  c->inbox = Statement(c->db,
      "SELECT id, sender, data, sent_at FROM push_messages WHERE token = ?1 AND sent_at > ?2 ORDER BY seq");
  c->remove = Statement(c->db, "DELETE FROM push_messages WHERE token = ?1 AND id = ?2 RETURNING seq");
  return c;
}

std::string SqlitePush::Register(std::string_view device, std::string_view fresh, int64_t now) {
  Pool::Lease c(pool_);
  {
    Use use(c->claim);
    use.stmt.Text(1, device).Text(2, fresh).Int(3, now);
    while (use.stmt.Step()) {}
  }
  Use use(c->token);
  use.stmt.Text(1, device);
  if (!use.stmt.Step()) throw StoreError("sqlite: the push token just kept is missing");
  return use.stmt.ColumnText(0);
}

bool SqlitePush::Send(std::string_view token, const PushMessage& message, PushLimits limits) {
  Pool::Lease c(pool_);
  sqlite::Transaction transaction(c->db);
  if (!c->Known(token)) return false;
  {
    Use use(c->insert);
    use.stmt.Text(1, token).Text(2, message.id).Text(3, message.sender).Text(4, message.data).Int(5, message.sentAt);
    while (use.stmt.Step()) {}
  }
  {
    Use use(c->trim);
    use.stmt.Text(1, token).Int(2, limits.perToken);
    while (use.stmt.Step()) {}
  }
  {
    // Every inbox's old messages, so the inboxes of devices that never ask again empty too.
    Use use(c->expire);
    use.stmt.Int(1, message.sentAt - limits.maxAgeSeconds);
    while (use.stmt.Step()) {}
  }
  transaction.Commit();
  return true;
}

std::optional<std::vector<PushMessage>> SqlitePush::Inbox(std::string_view token, int64_t now, PushLimits limits) {
  Pool::Lease c(pool_);
  if (!c->Known(token)) return std::nullopt;
  std::vector<PushMessage> messages;
  Use use(c->inbox);
  use.stmt.Text(1, token).Int(2, now - limits.maxAgeSeconds);
  while (use.stmt.Step())
    messages.push_back({use.stmt.ColumnText(0), use.stmt.ColumnText(1), use.stmt.ColumnText(2), use.stmt.ColumnInt(3)});
  return messages;
}

std::optional<int> SqlitePush::Ack(std::string_view token, const std::vector<std::string>& ids) {
  Pool::Lease c(pool_);
  sqlite::Transaction transaction(c->db);
  if (!c->Known(token)) return std::nullopt;
  int removed = 0;
  for (const auto& id : ids) {
    Use use(c->remove);
    use.stmt.Text(1, token).Text(2, id);
    while (use.stmt.Step()) ++removed;
  }
  transaction.Commit();
  return removed;
}

PushStore& SqliteStore::Push() {
  std::call_once(pushOnce_, [this] { push_ = std::make_unique<SqlitePush>(path_, poolSize_); });
  return *push_;
}

}  // namespace server
