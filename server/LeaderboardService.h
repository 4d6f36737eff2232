// The leaderboard protocol of POST /leaderboard: an envelope naming the player and a batch of
// requests, answered with one element per request in the same order. The envelope itself is
// checked first (not the envelope, or more than kMaxBatch requests: 400); each request is then
// checked alone, and a bad one is answered with "errorId" while the others go on.
//
// A request may only change the row of the player the envelope names ("userId" equals
// "playerId"). Names are held to the same rule as the game's name window.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "server/LeaderboardStore.h"
#include "server/ServerClock.h"

namespace server {

struct LeaderboardLimits {
  int64_t maxAmount = 1'000'000;     // at most kLargestAmount
  size_t maxMetadataBytes = 1024;
  size_t maxNameCharacters = 40;
  int listRows = 100;
};

class LeaderboardService {
 public:
  static constexpr size_t kMaxBatch = 32;
  using Clock = ServerClock;

  LeaderboardService(LeaderboardStore& store, Clock clock, LeaderboardLimits limits = {});

  struct Answer {
    int status = 200;
    std::string body;  // JSON
  };
  Answer Handle(const std::string& body);

 private:
  LeaderboardStore& store_;
  Clock clock_;
  LeaderboardLimits limits_;
};

}  // namespace server
