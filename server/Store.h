// The server's storage: documents by collection and name, each with a version that rises by one
// on every write, and one atomic compare-and-set write that everything else (merges, access
// checks, conditional writes from clients) is built on. Two implementations: SQLite for one
// machine, Redis for more. Leaderboards, short links, push messages and device keys are parts of the same
// store (Leaderboards(), Links(), ...), so that one configured store holds everything.
//
// All methods are safe to call from many threads at once. A failure of the store itself (I/O,
// lost connection) throws StoreError; "absent" and "version moved on" are ordinary results.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StoredDocument {
  std::string json;     // the document, a JSON object text
  int64_t version = 0;  // 1 after the first write
};

// What a write expects to find.
struct Expect {
  enum class Kind { Anything, Absent, Version };
  Kind kind = Kind::Anything;
  int64_t version = 0;

  static Expect Anything() { return {}; }
  static Expect Absent() { return {Kind::Absent, 0}; }
  static Expect AtVersion(int64_t v) { return {Kind::Version, v}; }
};

struct WriteOutcome {
  bool applied = false;  // false: the expectation did not hold, nothing was written
  int64_t version = 0;   // the new version when applied
  bool created = false;  // the document did not exist before
};

// What the store keeps when it (not this server) stops or loses power.
struct DurabilityReport {
  bool keepsNothing = false;       // a restart of the store loses every acknowledged write
  std::vector<std::string> notes;  // what it may still lose, for the start-up log
};

// The documents as one network loop reaches them: reads and compare-and-set writes that never
// block, for a store that can wait on the loop's events (Redis), so a request needs no worker.
// It belongs to one loop and is used only from that loop's thread; each answer runs there too,
// never before the call returns.
class LoopStore {
 public:
  virtual ~LoopStore() = default;
  // `error` is null when the store answered (the document, or nullopt when absent); otherwise
  // the store failed, and it says how (as a StoreError would).
  using Found = std::function<void(std::optional<StoredDocument> document, const char* error)>;
  virtual void Get(std::string_view collection, std::string_view name, Found done) = 0;
  // Store::Put without waiting; `outcome` holds only when `error` is null.
  using Stored = std::function<void(WriteOutcome outcome, const char* error)>;
  virtual void Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                   int64_t writes, Stored done) = 0;
  // Runs `task` on the loop's thread: at once when called there, otherwise queued to it.
  virtual void Run(std::function<void()> task) = 0;
};

class DeviceKeyStore;
class EventStore;
class LeaderboardStore;
class LinkStore;
class PushStore;

class Store {
 public:
  virtual ~Store() = default;
  virtual std::optional<StoredDocument> Get(std::string_view collection, std::string_view name) = 0;
  // Writes `json` (already validated) as the whole document if `expect` holds, atomically.
  // `writes` is how many writes it stands for (writes to one document combined into their
  // result): the version rises by that much, and the outcome's version is the last of them.
  virtual WriteOutcome Put(std::string_view collection, std::string_view name, std::string_view json,
                           Expect expect, int64_t writes = 1) = 0;
  // A short description for the start-up message; never holds a password or a full path.
  virtual std::string Describe() const = 0;
  // The leaderboard rows kept beside the documents (server/LeaderboardStore.h).
  virtual LeaderboardStore& Leaderboards() { throw StoreError("this store keeps no leaderboards"); }
  // The short links (server/LinkStore.h).
  virtual LinkStore& Links() { throw StoreError("this store keeps no short links"); }
  // The push tokens and inboxes (server/PushStore.h).
  virtual PushStore& Push() { throw StoreError("this store keeps no push messages"); }
  // The game's analytics events (server/EventStore.h).
  virtual EventStore& Events() { throw StoreError("this store keeps no events"); }
  // The documents as `loop` reaches them, for its network thread; nullptr when this store can
  // only block.
  virtual std::unique_ptr<LoopStore> OnLoop(boost::asio::io_context& loop) {
    (void)loop;
    return nullptr;
  }
  // Which secret each device first proved itself with (server/DeviceKeyStore.h).
  virtual DeviceKeyStore& DeviceKeys() { throw StoreError("this store keeps no device keys"); }
  // Asks the store how it keeps data; the server refuses to serve from one that keeps nothing.
  virtual DurabilityReport Durability() { return {}; }
  // A trivial question, for the readiness check: returns once the store has answered, throws
  // StoreError when it cannot.
  virtual void Ping() { Get("", ""); }
};

struct StoreConfig {
  std::string kind = "sqlite";  // "sqlite" or "redis"
  std::string dataDir;          // sqlite: the folder of the database file
  std::string redisUrl = "redis://127.0.0.1:6379";
  int connections = 8;          // pool size
  bool redisVolatile = false;   // serve even from a Redis that keeps nothing on disk
  int waitReplicas = 0;         // redis: replicas a write must reach before it is acknowledged
  int waitMilliseconds = 1000;  // and how long it may wait for them
};

// Opens (and for SQLite creates or migrates) the configured store. Throws StoreError.
std::unique_ptr<Store> OpenStore(const StoreConfig& config);

}  // namespace server
