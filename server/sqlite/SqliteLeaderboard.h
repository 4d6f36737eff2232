// Leaderboard rows in the SQLite store's file: one table of rows keyed by period and player, with
// the rank score indexed per period and per period and country, so the top rows are an index
// walk; a place is a sum over a few rows of bucket counts that triggers keep beside the rows and
// a count of the rows in one bucket, so neither grows with the number of players.
#pragma once
#include <string>

#include "server/LeaderboardStore.h"

namespace server {
namespace sqlite {
class File;
}

class SqliteLeaderboard final : public LeaderboardStore {
 public:
  // Creates the tables when missing. `file` must outlive this. Throws StoreError.
  explicit SqliteLeaderboard(sqlite::File& file);

  int64_t Season() override;
  int64_t OpenNewSeason() override;
  void Submit(std::string_view period, std::string_view playerId, std::string_view country, int64_t amount,
              std::string_view metadata, int64_t nowUnixSeconds) override;
  void SubmitAll(const std::vector<Submission>& submissions, int64_t nowUnixSeconds) override;
  LeaderboardPage Read(std::string_view period, std::optional<std::string_view> country, std::string_view playerId,
                       int limit) override;
  int64_t Players(std::string_view period) override;
  bool HasRow(std::string_view period, std::string_view playerId) override;

 private:
  sqlite::File& file_;
};

}  // namespace server
