/*
 * Sends reads to the pool and writes to the writer, and gives the store's parts two shared
 * lookups, ReadDocument and TextOf; KeepFirst joins both paths, with a pooled read first and, on a
 * miss, an insert and a second read in the writer's transaction.
 */
#include "server/sqlite/SqliteFile.h"

namespace server::sqlite {

File::File(const std::string& path, int readers)
    : writer_(path), readers_(readers, readers, [path] {
        return std::make_unique<Connection>(OpenDatabase(path, "a reader"));
      }) {}

void File::Create(const char* schema) {
  Writing([schema](Connection& db) { Exec(db, schema); });
}

std::string File::KeepFirst(std::string_view read, std::string_view insert, std::string_view key,
                            std::string_view value, int64_t now) {
  if (auto kept = Reading([&](Connection& db) { return TextOf(db, read, key); })) return *kept;
  auto kept = Writing([&](Connection& db) {
    {
      Use use(db.Prepared(insert));
      use.stmt.Text(1, key).Text(2, value).Int(3, now);
      while (use.stmt.Step()) {}
    }
    // Reads the row again instead of returning `value`: when two callers race on a new key, the
    // second insert does nothing, and both must get the first one's value.
    return TextOf(db, read, key);
  });
  if (!kept) throw StoreError("sqlite: the row just kept is missing");
  return *kept;
}

std::optional<StoredDocument> ReadDocument(Connection& db, std::string_view collection, std::string_view name) {
  Use use(db.Prepared("SELECT json, version FROM documents WHERE collection = ?1 AND name = ?2"));
  use.stmt.Text(1, collection).Text(2, name);
  if (!use.stmt.Step()) return std::nullopt;
  return StoredDocument{use.stmt.ColumnText(0), use.stmt.ColumnInt(1)};
}

std::optional<std::string> TextOf(Connection& db, std::string_view sql, std::string_view key) {
  Use use(db.Prepared(sql));
  use.stmt.Text(1, key);
  if (!use.stmt.Step()) return std::nullopt;
  return use.stmt.ColumnText(0);
}

}  // namespace server::sqlite
