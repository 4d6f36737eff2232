/*
 * Sets a new connection up before the caller's schema step runs on it in a write transaction. If
 * that step throws, the transaction is rolled back first and the handle closed after it, so no
 * half-made schema stays.
 */
#include "server/sqlite/SqliteStatement.h"

namespace server::sqlite {

Database OpenDatabase(const std::string& path, std::string_view what, const std::function<void(sqlite3*)>& schema) {
  sqlite3* handle = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  Database db(handle);  // closes a handle that failed to open, too
  if (rc != SQLITE_OK) Fail(db, "open " + std::string(what));
  sqlite3_busy_timeout(db, 10000);
  Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  if (schema) {
    Transaction transaction(db);
    schema(db);
    transaction.Commit();
  }
  return db;
}

}  // namespace server::sqlite
