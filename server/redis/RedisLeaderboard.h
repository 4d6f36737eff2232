// Leaderboard rows in Redis. The keys of one period share the hash tag of its id, so a Redis
// Cluster keeps a period's world board on one slot; each country board has a tag of its own, so
// the countries of a period spread over the cluster:
//   zt:lb:{<period>}:all        sorted set, every player of the period, by rank score
//   zt:lb:{<period>}:rows       hash, player -> "<amount>|<country>|<metadata>"
//   zt:lb:c:{<period>:<CC>}     sorted set, the players of one country
//   zt:lb:{<period>}:split      "1" once the period's country sets are the ones above
//   zt:lb:season                the all-time season number
// Servers before the country sets had their own slots kept them at zt:lb:{<period>}:c:<CC>; the
// first use of a period copies those (they stay, for a server of the older kind).
//
// The writes of a batch are one script on one node, one script per slot on a cluster, where the
// country sets are written right after, by the scores the scripts kept. The writes and the list
// read after them are sent together: on one node one trip to Redis, on a cluster one for the
// scripts (one node's in one write, the nodes at once) and one for the country sets and the read.
// The top rows of a board and the season number are kept here for up to kFreshFor, so a list read
// costs Redis one ZREVRANK. A write of this server that reaches a kept top list changes it in
// place where the list shows for sure what Redis holds, else drops it; other servers' writes show
// within kFreshFor.
#pragma once
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "server/LeaderboardStore.h"
#include "server/redis/RedisConnection.h"

namespace server {

class RedisLeaderboard final : public LeaderboardStore {
 public:
  // On the Redis store's connections; `cluster`: keys of different slots never meet in a script.
  RedisLeaderboard(redis::Pool& pool, bool cluster);
  ~RedisLeaderboard() override;

  int64_t Season() override;
  int64_t OpenNewSeason() override;
  void Submit(std::string_view period, std::string_view playerId, std::string_view country, int64_t amount,
              std::string_view metadata, int64_t nowUnixSeconds) override;
  void SubmitAll(const std::vector<Submission>& submissions, int64_t nowUnixSeconds) override;
  LeaderboardPage Read(std::string_view period, std::optional<std::string_view> country, std::string_view playerId,
                       int limit) override;
  LeaderboardPage SubmitAllThenRead(const std::vector<Submission>& submissions, int64_t nowUnixSeconds,
                                    std::string_view period, std::optional<std::string_view> country,
                                    std::string_view playerId, int limit) override;
  int64_t Players(std::string_view period) override;
  bool HasRow(std::string_view period, std::string_view playerId) override;

  static std::string KeyPrefix(std::string_view period);
  static std::string CountryKey(std::string_view period, std::string_view country);

  static constexpr std::chrono::milliseconds kFreshFor{1000};

 private:
  struct Top {
    std::vector<LeaderboardRow> rows;
    std::vector<int64_t> scores;  // of each row
    int limit = 0;
    bool exact = true;  // every row of the set's range is here (none written by something else)
    std::chrono::steady_clock::time_point read;
  };
  struct ReadAsk {
    std::string_view period;
    std::optional<std::string_view> country;
    std::string_view playerId;
    int limit = 0;
  };
  // The submissions, then the read when there is one, in as few trips as the keys allow.
  LeaderboardPage Write(const std::vector<Submission>& submissions, int64_t now, const ReadAsk* read);
  void Split(std::string_view period);
  // A write of `row` by `score` (none: the player left `set`) to the kept list of `set` when it
  // reaches it: in place if `inPlace` and the outcome is sure, else the list is dropped. Returns
  // the write's number in seen_.
  uint64_t Apply(const std::string& set, const LeaderboardRow& row, std::optional<int64_t> score, bool inPlace);
  // Whether `top` took the write in place for sure; false leaves it to be dropped.
  static bool Update(Top& top, std::string_view playerId, std::optional<int64_t> score, const LeaderboardRow& row);
  static bool Reaches(const Top& top, std::string_view playerId, std::optional<int64_t> score);
  // Drops every kept list the submissions could have changed.
  void Forget(const std::vector<Submission>& submissions);
  // The rows of a ZREVRANGE ... WITHSCORES reply of `set`, with their rows hash read.
  Top Rows(redis::Connection& c, const std::string& rowsKey, const redisReply* ids, int limit,
           std::chrono::steady_clock::time_point asked);
  // Keeps `top` unless a write that reaches it came in after write number `since` (other than
  // `own`, which ran before the read).
  void Keep(const std::string& set, Top top, uint64_t since, const std::vector<uint64_t>& own);

  redis::Pool& pool_;
  const bool cluster_;
  std::mutex mutex_;  // the kept figures below
  int64_t season_ = 0;
  std::chrono::steady_clock::time_point seasonRead_;
  std::map<std::string, Top, std::less<>> tops_;  // by ranking set
  uint64_t drops_ = 0;                            // writes seen, so a read racing one can tell
  struct Seen {
    uint64_t number;
    std::string set, playerId;
    std::optional<int64_t> score;
  };
  std::deque<Seen> seen_;  // the last kSeen writes
  struct Writing {
    int count = 0;         // batches of this player on their way to Redis
    bool crossed = false;  // two were at once
  };
  std::map<std::string, Writing, std::less<>> writing_;
  static constexpr size_t kSeen = 4096;
  std::set<std::string, std::less<>> split_;      // periods known to have their country sets
  std::mutex splitMutex_;                         // one copy at a time
};

}  // namespace server
