// The SQLite helpers the store's parts share: one way to open the file, errors as StoreError,
// plain statements, a prepared statement that binds, steps and resets itself after each use, a
// connection that keeps its prepared statements, and a write transaction.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "server/Store.h"

namespace server::sqlite {

[[noreturn]] inline void Fail(sqlite3* db, const std::string& what) {
  throw StoreError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

inline void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw StoreError(std::string("sqlite: ") + text);
  }
}

// One open connection, closed when it goes. Declare it before the statements prepared on it, so
// they are finalised first.
class Database {
 public:
  Database() = default;
  explicit Database(sqlite3* db) : db_(db) {}
  Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Database& operator=(Database&& other) noexcept {
    std::swap(db_, other.db_);
    return *this;
  }
  ~Database() { sqlite3_close_v2(db_); }
  operator sqlite3*() const { return db_; }  // NOLINT: passed straight to the sqlite3 calls

 private:
  sqlite3* db_ = nullptr;
};

// Opens (or creates) the store's file for one thread at a time, with the settings every part
// shares: WAL, so readers never wait for the writer, and synchronous=NORMAL; a busy lock is waited
// for up to 10 s. `schema`, when given, runs inside BEGIN IMMEDIATE, so two processes opening a new
// file at once do not both create its tables. `what` names the part in an error.
Database OpenDatabase(const std::string& path, std::string_view what,
                      const std::function<void(sqlite3*)>& schema = {});

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK)
      Fail(db, "prepare");
  }
  Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
  Statement& operator=(Statement&& other) noexcept {
    std::swap(db_, other.db_);
    std::swap(stmt_, other.stmt_);
    return *this;
  }
  ~Statement() { sqlite3_finalize(stmt_); }

  Statement& Text(int index, std::string_view value) {
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC) != SQLITE_OK)
      Fail(db_, "bind");
    return *this;
  }
  Statement& Int(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
    return *this;
  }
  // True while a row is there.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "step");
  }
  int64_t ColumnInt(int i) { return sqlite3_column_int64(stmt_, i); }
  std::string ColumnText(int i) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
  }
  // Leaves the statement ready for the next use (and releases the bound texts).
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets the statement however the use ends.
struct Use {
  explicit Use(Statement& s) : stmt(s) {}
  ~Use() { stmt.Reset(); }
  Statement& stmt;
};

// An open connection and its statements, each prepared the first time its text is asked for and
// kept while the connection lives. For one thread at a time.
class Connection {
 public:
  explicit Connection(Database db) : db_(std::move(db)) {}
  Statement& Prepared(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.try_emplace(std::string(sql), db_, sql).first;
    return it->second;
  }
  operator sqlite3*() const { return db_; }  // NOLINT: passed straight to the sqlite3 calls

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  Database db_;
  std::unordered_map<std::string, Statement, Hash, std::equal_to<>> statements_;  // after db_: finalised first
};

// BEGIN IMMEDIATE (the write lock at once, so a read-then-write cannot be overtaken), rolled
// back unless Commit() is reached.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    Exec(db_, "COMMIT");
    db_ = nullptr;
  }

 private:
  sqlite3* db_;
};

}  // namespace server::sqlite
