// The game's analytics events as the server takes them: POST /v1/events carries one batch
//   {"batch": ID, "install": ID, "version": V,
//    "events": [{"name": N, "time": UNIX_SECONDS, "params": [[NAME, VALUE], ...]}, ...]}
// at most kMaxEvents events and kMaxBytes bytes. Names and parameter names are checked against
// the event table (game/analytics/EventTable.h): an unknown event, or one with a parameter the
// table does not give it, is refused and counted, never kept. The install's id is replaced by a
// keyed hash (HMAC-SHA-256 with the server's events key) before anything is kept.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/EventStore.h"

namespace server {

constexpr size_t kMaxEvents = 500;
constexpr size_t kMaxEventBytes = 256 * 1024;
constexpr size_t kMaxValueBytes = 200;

struct ParsedBatch {
  EventBatch batch;   // install not yet hashed
  int refused = 0;    // events left out
};

// The batch in `body`, its events checked; nullopt with `error` (a sentence for the client) when
// the body itself is not a batch.
std::optional<ParsedBatch> ParseEventBatch(std::string_view body, int64_t receivedAt, std::string& error);

// HMAC-SHA-256 of `install` under `key`, as 32 hex digits.
std::string HashInstall(std::string_view key, std::string_view install);

// Ids of batches and installs: 8 to 64 letters, digits, '-' or '_'.
bool ValidEventId(std::string_view id);

}  // namespace server
