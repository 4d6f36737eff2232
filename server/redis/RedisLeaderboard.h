// Leaderboard rows in Redis. Keys of one period share the hash tag of its id, so a Redis Cluster
// keeps a period on one slot and spreads periods over the cluster:
//   zt:lb:{<period>}:all        sorted set, every player of the period, by rank score
//   zt:lb:{<period>}:c:<CC>     sorted set, the players of one country
//   zt:lb:{<period>}:rows       hash, player -> "<amount>|<country>|<metadata>"
//   zt:lb:season                the all-time season number
// A write and a read are one script each (one round trip, atomic per player); the write moves
// the player between country sets when the country changed.
#pragma once
#include <string>

#include "server/LeaderboardStore.h"
#include "server/redis/RedisConnection.h"

namespace server {

class RedisLeaderboard final : public LeaderboardStore {
 public:
  // On the Redis store's connections.
  explicit RedisLeaderboard(redis::Pool& pool);
  ~RedisLeaderboard() override;

  int64_t Season() override;
  int64_t OpenNewSeason() override;
  void Submit(std::string_view period, std::string_view playerId, std::string_view country, int64_t amount,
              std::string_view metadata, int64_t nowUnixSeconds) override;
  LeaderboardPage Read(std::string_view period, std::optional<std::string_view> country, std::string_view playerId,
                       int limit) override;
  int64_t Players(std::string_view period) override;
  bool HasRow(std::string_view period, std::string_view playerId) override;

  static std::string KeyPrefix(std::string_view period);

 private:
  redis::Pool& pool_;
};

}  // namespace server
