/*
 * Binds a device to the first key hash given for it, in a table of the store's shared SQLite file.
 * Bind hands the lookup and the insert to the file's KeepFirst, and Bound runs the lookup alone.
 */
#include "server/sqlite/SqliteDeviceKeys.h"

#include "server/sqlite/SqliteFile.h"
#include "server/sqlite/SqliteStore.h"

namespace server {
namespace {

// Created once and never edited: a later change is a new statement after these.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS device_keys ("
    "  device TEXT PRIMARY KEY,"
    "  key_hash TEXT NOT NULL,"
    "  bound_at INTEGER NOT NULL"
    ") WITHOUT ROWID;";

const char kBound[] = "SELECT key_hash FROM device_keys WHERE device = ?1";
// A second insert for the same device changes no row, so the first hash stays.
const char kBind[] =
    "INSERT INTO device_keys (device, key_hash, bound_at) VALUES (?1, ?2, ?3) ON CONFLICT (device) DO NOTHING";

}  // namespace

SqliteDeviceKeys::SqliteDeviceKeys(sqlite::File& file) : file_(file) { file_.Create(kSchema); }

std::string SqliteDeviceKeys::Bind(std::string_view device, std::string_view hash, int64_t now) {
  return file_.KeepFirst(kBound, kBind, device, hash, now);
}

std::optional<std::string> SqliteDeviceKeys::Bound(std::string_view device) {
  return file_.Reading([&](sqlite::Connection& db) { return sqlite::TextOf(db, kBound, device); });
}

DeviceKeyStore& SqliteStore::DeviceKeys() {
  // Built on first use, which also creates the table; call_once keeps concurrent callers from
  // building two.
  std::call_once(deviceKeysOnce_, [this] { deviceKeys_ = std::make_unique<SqliteDeviceKeys>(*file_); });
  return *deviceKeys_;
}

}  // namespace server
