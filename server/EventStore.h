// Where the game's analytics events are kept, whatever the store: batches of events from one
// install, each batch kept once however often it is sent (its id is remembered as long as the
// events are), and nothing older than the retention.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct StoredEvent {
  std::string install;  // the keyed hash of the install's id, never the id
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;  // in the order sent
  std::string version;     // the game's version
  int64_t deviceTime = 0;  // Unix seconds, as the device's clock had it
  int64_t receivedAt = 0;  // Unix seconds, the server's clock
};

// An event's parameters as both stores keep them: a JSON array of [name, value] pairs.
std::string EventParamsText(const StoredEvent& e);
// Reads that text back into `e.params`; pairs that are not two strings, or text that is not
// such an array, are left out.
void ReadEventParams(const std::string& text, StoredEvent& e);

struct EventBatch {
  std::string install;  // hashed, as in StoredEvent
  std::string id;       // the client's batch id
  int64_t receivedAt = 0;
  std::vector<StoredEvent> events;
};

struct EventRetention {
  int64_t seconds = 90 * 86400;
  int64_t maxEvents = 10'000'000;  // Redis keeps about this many at most
};

class EventStore {
 public:
  virtual ~EventStore() = default;
  // Keeps the batch's events; false, and nothing kept, when the same install sent this batch
  // id before. Events and batch ids past the retention go at the same time.
  virtual bool Append(const EventBatch& batch, EventRetention retention) = 0;
  // Every kept event received at or after `since` (Unix seconds), oldest first.
  virtual void Read(int64_t since, const std::function<void(const StoredEvent&)>& each) = 0;
};

}  // namespace server
