// Where leaderboard scores live, whatever the store: one row per player and period, ranked best
// first with ties going to whoever reached the score first. Both stores rank by one integer,
// RankScore: the amount in the high bits and the reversed second the amount was reached in the
// low 32, so a sorted set's score and an SQLite index give the same order (equal keys: the
// greater player id first, which is the order Redis keeps equal scores in).
//
// A period is named by its id (the text the clients hold); the store never interprets it.
// Countries are two capital letters (the caller checks), so they can go into key names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct LeaderboardRow {
  std::string playerId;
  int64_t amount = 0;
  std::string country;
  std::string metadata;
};

struct LeaderboardPage {
  std::vector<LeaderboardRow> rows;  // best first
  int64_t place = -1;                // the asking player's place from 0 in the whole ranking; -1 absent
};

// Amounts fit in 21 bits so that a rank score stays exact in a double (a sorted-set score).
inline constexpr int64_t kLargestAmount = (int64_t(1) << 21) - 1;
// Seconds are counted from 2020-01-01, which leaves 136 years in 32 bits.
inline constexpr int64_t kRankEpoch = 1577836800;
inline int64_t RankScore(int64_t amount, int64_t reachedUnixSeconds) {
  int64_t since = reachedUnixSeconds - kRankEpoch;
  if (since < 0) since = 0;
  if (since > 0xFFFFFFFFll) since = 0xFFFFFFFFll;
  return amount * (int64_t(1) << 32) + (0xFFFFFFFFll - since);
}

class LeaderboardStore {
 public:
  virtual ~LeaderboardStore() = default;
  // The number of the all-time season; 1 until an operator opens another.
  virtual int64_t Season() = 0;
  // Opens the next season and returns its number.
  virtual int64_t OpenNewSeason() = 0;
  // Sets the player's amount, country and metadata in the period. The time the amount was
  // reached moves to `now` only when the amount changes. Atomic per player.
  virtual void Submit(std::string_view period, std::string_view playerId, std::string_view country, int64_t amount,
                      std::string_view metadata, int64_t nowUnixSeconds) = 0;
  struct Submission {
    std::string period, playerId, country;
    int64_t amount = 0;
    std::string metadata;
  };
  // Submit for each, in order, in one trip to the store where it can (one write of SQLite's writer).
  virtual void SubmitAll(const std::vector<Submission>& submissions, int64_t nowUnixSeconds) {
    for (const Submission& s : submissions)
      Submit(s.period, s.playerId, s.country, s.amount, s.metadata, nowUnixSeconds);
  }
  // The first `limit` rows of the period (of one country when given) and the player's place.
  virtual LeaderboardPage Read(std::string_view period, std::optional<std::string_view> country,
                               std::string_view playerId, int limit) = 0;
  // SubmitAll, then Read, which sees the submissions; in one trip to the store where it can.
  virtual LeaderboardPage SubmitAllThenRead(const std::vector<Submission>& submissions, int64_t nowUnixSeconds,
                                            std::string_view period, std::optional<std::string_view> country,
                                            std::string_view playerId, int limit) {
    if (!submissions.empty()) SubmitAll(submissions, nowUnixSeconds);
    return Read(period, country, playerId, limit);
  }
  virtual int64_t Players(std::string_view period) = 0;
  // Whether the player has a row in the period.
  virtual bool HasRow(std::string_view period, std::string_view playerId) = 0;
};

}  // namespace server
