// The leaderboard protocol of POST /leaderboard: an envelope naming the player and a batch of
// requests, answered with one element per request in the same order. The envelope itself is
// checked first (not the envelope, or more than kMaxBatch requests: 400); each request is then
// checked alone, and a bad one is answered with "errorId" while the others go on.
//
// A request may only change the row of the player the envelope names ("userId" equals
// "playerId"), and only when the caller may speak for that player (see RowOwner). Names are held
// to the same rule as the game's name window, and no metadata text carries what could disguise or
// reorder what the lists show (controls, bidirectional and other format characters, malformed
// UTF-8, a key given twice).
//
// The lists never show another player's device id: a row names its player by PublicPlayerId,
// and only the asking player's own row by the id it was asked with.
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

// Who a row is to others: the device id's first character (the lists' gold names go by it) and a
// digest of the id, which no one can turn back into the id.
std::string PublicPlayerId(std::string_view playerId);

// Whether the metadata of a score may be kept: a JSON object, each key once, every text well-formed
// UTF-8 without control or format characters. The name is checked apart.
bool AcceptableMetadata(std::string_view metadata);
// Whether a text shows only what it seems to: well-formed UTF-8, no control characters (C0, DEL,
// C1), no format characters (bidirectional marks, embeddings, overrides and isolates, zero-width
// characters, the byte order mark, ...), no line or paragraph separators.
bool PlainText(std::string_view text);

class LeaderboardService {
 public:
  static constexpr size_t kMaxBatch = 32;
  using Clock = ServerClock;

  LeaderboardService(LeaderboardStore& store, Clock clock, LeaderboardLimits limits = {});

  struct Answer {
    int status = 200;
    std::string body;  // JSON
  };
  // Whether the caller may change the rows of `playerId` (a device id); asked at most once a
  // batch, and only when it changes a row. Null: anyone may.
  using RowOwner = std::function<bool(const std::string& playerId)>;
  Answer Handle(const std::string& body, const RowOwner& mayChange = nullptr);

 private:
  LeaderboardStore& store_;
  Clock clock_;
  LeaderboardLimits limits_;
};

}  // namespace server
