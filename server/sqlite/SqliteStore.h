// SQLite store: one database file in the data folder, WAL journal so readers never wait for the
// writer, prepared statements only. Reads take a connection of a small pool (one per concurrent
// request); a network loop's document reads run on a reader of its own; every write goes
// to the one writer thread, which commits them in batches
// (server/sqlite/SqliteFile.h). The schema is created and migrated on open; `schema_version`
// holds the level reached.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "server/DeviceKeyStore.h"
#include "server/EventStore.h"
#include "server/LeaderboardStore.h"
#include "server/LinkStore.h"
#include "server/PushStore.h"
#include "server/Store.h"

struct sqlite3;

namespace server {
namespace sqlite {
class File;
}

class SqliteStore final : public Store {
 public:
  // Opens or creates `path`. Throws StoreError.
  SqliteStore(std::string path, int connections);
  ~SqliteStore() override;

  std::optional<StoredDocument> Get(std::string_view collection, std::string_view name) override;
  WriteOutcome Put(std::string_view collection, std::string_view name, std::string_view json,
                   Expect expect, int64_t writes = 1) override;
  std::string Describe() const override;
  LeaderboardStore& Leaderboards() override;  // in the leaderboard file beside this one
  LinkStore& Links() override;                // in SqliteLinks.cpp
  PushStore& Push() override;                 // in SqlitePush.cpp
  DeviceKeyStore& DeviceKeys() override;      // in SqliteDeviceKeys.cpp
  EventStore& Events() override;              // in SqliteEvents.cpp
  // Documents without a worker: reads on the loop's own reader, writes answered from the writer
  // thread (server/sqlite/SqliteLoop.h).
  std::unique_ptr<LoopStore> OnLoop(boost::asio::io_context& loop) override;
  void Ping() override;
  // Writes waiting for the writer thread, and in the batch it is writing.
  std::pair<size_t, size_t> PendingWrites() const;

  static constexpr const char* kFileName = "zintora.sqlite3";
  static constexpr int kSchemaVersion = 1;

 private:
  void Migrate(sqlite3* db);

  std::string path_;
  std::unique_ptr<sqlite::File> file_;
  // After file_, which they use: they go first.
  std::once_flag leaderboardsOnce_;
  std::unique_ptr<LeaderboardStore> leaderboards_;
  std::once_flag linksOnce_;
  std::unique_ptr<LinkStore> links_;
  std::once_flag pushOnce_;
  std::unique_ptr<PushStore> push_;
  std::once_flag deviceKeysOnce_;
  std::unique_ptr<DeviceKeyStore> deviceKeys_;
  std::once_flag eventsOnce_;
  std::unique_ptr<EventStore> events_;
};

}  // namespace server
