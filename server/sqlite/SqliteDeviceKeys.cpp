#include "server/sqlite/SqliteDeviceKeys.h"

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
    "CREATE TABLE IF NOT EXISTS device_keys ("
    "  device TEXT PRIMARY KEY,"
    "  key_hash TEXT NOT NULL,"
    "  bound_at INTEGER NOT NULL"
    ") WITHOUT ROWID;";

}  // namespace

struct SqliteDeviceKeys::Connection {
  sqlite::Database db;
  Statement bind, bound;
  std::optional<std::string> Bound(std::string_view device) {
    Use use(bound);
    use.stmt.Text(1, device);
    if (!use.stmt.Step()) return std::nullopt;
    return use.stmt.ColumnText(0);
  }
};

SqliteDeviceKeys::SqliteDeviceKeys(std::string path, int connections)
    : path_(std::move(path)), pool_(connections, connections, [this] { return Open(); }) {}

SqliteDeviceKeys::~SqliteDeviceKeys() = default;

std::unique_ptr<SqliteDeviceKeys::Connection> SqliteDeviceKeys::Open() {
  auto c = std::make_unique<Connection>();
  c->db = sqlite::OpenDatabase(path_, "device keys", [](sqlite3* db) { Exec(db, kSchema); });
  c->bind = Statement(c->db,
      "INSERT INTO device_keys (device, key_hash, bound_at) VALUES (?1, ?2, ?3) ON CONFLICT (device) DO NOTHING");
  c->bound = Statement(c->db, "SELECT key_hash FROM device_keys WHERE device = ?1");
  return c;
}

std::string SqliteDeviceKeys::Bind(std::string_view device, std::string_view hash, int64_t now) {
  Pool::Lease c(pool_);
  // Nearly every call finds the device bound: read first, so only a new device costs a write
  // transaction (one that would wait on the document writer's lock).
  if (auto bound = c->Bound(device)) return *bound;
  {
    Use use(c->bind);
    use.stmt.Text(1, device).Text(2, hash).Int(3, now);
    while (use.stmt.Step()) {}
  }
  // A row is never changed once there, so reading it after the insert needs no transaction.
  auto bound = c->Bound(device);
  if (!bound) throw StoreError("sqlite: the device key just bound is missing");
  return *bound;
}

std::optional<std::string> SqliteDeviceKeys::Bound(std::string_view device) {
  Pool::Lease c(pool_);
  return c->Bound(device);
}

DeviceKeyStore& SqliteStore::DeviceKeys() {
  std::call_once(deviceKeysOnce_, [this] { deviceKeys_ = std::make_unique<SqliteDeviceKeys>(path_, poolSize_); });
  return *deviceKeys_;
}

}  // namespace server
