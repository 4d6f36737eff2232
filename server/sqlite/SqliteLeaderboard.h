// Leaderboard rows in the SQLite store's file: one table of rows keyed by period and player, with
// the rank score indexed per period and per period and country, so the top rows are an index
// walk; a place is a sum over a few rows of prefix counts that triggers keep beside the rows, so
// neither grows with the number of players.
#pragma once
#include <memory>
#include <string>

#include "server/ConnectionPool.h"
#include "server/LeaderboardStore.h"

namespace server {

class SqliteLeaderboard final : public LeaderboardStore {
 public:
  // Opens `path` (creating the tables when missing) with a pool of `connections`. Throws StoreError.
  SqliteLeaderboard(std::string path, int connections);
  ~SqliteLeaderboard() override;

  int64_t Season() override;
  int64_t OpenNewSeason() override;
  void Submit(std::string_view period, std::string_view playerId, std::string_view country, int64_t amount,
              std::string_view metadata, int64_t nowUnixSeconds) override;
  LeaderboardPage Read(std::string_view period, std::optional<std::string_view> country, std::string_view playerId,
                       int limit) override;
  int64_t Players(std::string_view period) override;

 private:
  struct Connection;
  using Pool = ConnectionPool<Connection>;
  std::unique_ptr<Connection> Open();

  std::string path_;
  Pool pool_;
};

}  // namespace server
