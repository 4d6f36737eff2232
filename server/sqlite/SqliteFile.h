// The store's file as its parts (documents, device keys, leaderboards, links, push) use it: reads
// on a pool of connections, one per concurrent request, and every write through the one writer
// thread (server/sqlite/SqliteWriter.h), so no request ever waits on SQLite's write lock.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "server/ConnectionPool.h"
#include "server/sqlite/SqliteStatement.h"
#include "server/sqlite/SqliteWriter.h"

namespace server::sqlite {

class File {
 public:
  // Opens `path` (already created and migrated) for the writer and `readers` readers. Throws
  // StoreError.
  File(const std::string& path, int readers);

  // `read(connection)` on a pooled connection, which may see any committed state.
  template <typename Read>
  auto Reading(Read&& read) {
    ConnectionPool<Connection>::Lease c(readers_);
    return read(*c);
  }
  // Writer::Run: `write(connection)` in the writer's transaction, answered after its commit.
  template <typename Write>
  auto Writing(Write&& write) {
    return writer_.Run(std::forward<Write>(write));
  }
  Writer& writer() { return writer_; }

  // Creates a part's tables when missing: `schema` in the writer's transaction.
  void Create(const char* schema);

  // For a table of rows written once and never changed: the text `read` (?1 the key) finds, or
  // else `value` after `insert` (?1 the key, ?2 the value, ?3 `now`; nothing when the key is there)
  // kept it. Nearly every call finds the row, so it reads first and only a new key costs a write.
  std::string KeepFirst(std::string_view read, std::string_view insert, std::string_view key,
                        std::string_view value, int64_t now);

 private:
  Writer writer_;
  ConnectionPool<Connection> readers_;
};

// The stored document, read on `db`.
std::optional<StoredDocument> ReadDocument(Connection& db, std::string_view collection, std::string_view name);

// The first column of the first row of `sql` with ?1 = `key`, if there is one.
std::optional<std::string> TextOf(Connection& db, std::string_view sql, std::string_view key);

}  // namespace server::sqlite
