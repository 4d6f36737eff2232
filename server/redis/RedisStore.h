// Redis store (hiredis): for more than one server process, or more than one machine.
//
// Keys. A document is one hash, "zt:doc:{<collection>/<name>}", with the fields "json" and
// "version". The braces are a Redis Cluster hash tag: the document's key and any key added for
// the same document later land in one slot, while different documents spread over the cluster.
// Leaderboards, links, push messages and device keys keep their own keys (see their files beside this one).
//
// Writes are one Lua script that compares the version and writes in one step, so conditional
// writes need no WATCH round trips. All parts share one pool of connections; a broken one is
// reopened on its next use. The HTTP front's network loops reach the documents through a
// connection of their own each (OnLoop).
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "server/DeviceKeyStore.h"
#include "server/LeaderboardStore.h"
#include "server/LinkStore.h"
#include "server/EventStore.h"
#include "server/PushStore.h"
#include "server/Store.h"
#include "server/redis/RedisConnection.h"

namespace server {

class RedisStore final : public Store {
 public:
  // Connects once to check the address. Throws StoreError.
  RedisStore(RedisAddress address, int connections);
  ~RedisStore() override;

  std::optional<StoredDocument> Get(std::string_view collection, std::string_view name) override;
  WriteOutcome Put(std::string_view collection, std::string_view name, std::string_view json,
                   Expect expect, int64_t writes = 1) override;
  std::string Describe() const override;
  LeaderboardStore& Leaderboards() override;  // in the leaderboard file beside this one
  LinkStore& Links() override;                // in RedisLinks.cpp
  PushStore& Push() override;                 // in RedisPush.cpp
  DeviceKeyStore& DeviceKeys() override;      // in RedisDeviceKeys.cpp
  EventStore& Events() override;              // in RedisEvents.cpp
  // From CONFIG GET appendonly / appendfsync / save.
  DurabilityReport Durability() override;
  void Ping() override;
  // Reads and writes on the network threads' loops (RedisLoop.h). Throws StoreError.
  std::unique_ptr<LoopStore> OnLoop(boost::asio::io_context& loop) override;

  static std::string DocumentKey(std::string_view collection, std::string_view name);
  // The compare-and-set write, its first argument, and what its reply means.
  static const redis::Script& PutScript() { return kPutScript; }
  static std::string ExpectArgument(Expect expect);
  static WriteOutcome OutcomeOf(long long reply, int64_t writes);

 private:
  static const redis::Script kPutScript;
  RedisAddress address_;
  redis::Pool pool_;
  std::once_flag putShaOnce_;
  std::string putSha_;
  std::once_flag leaderboardsOnce_;
  std::unique_ptr<LeaderboardStore> leaderboards_;
  std::once_flag linksOnce_;
  std::unique_ptr<LinkStore> links_;
  std::once_flag pushOnce_;
  std::unique_ptr<PushStore> push_;
  std::once_flag deviceKeysOnce_;
  std::unique_ptr<DeviceKeyStore> deviceKeys_;
  std::once_flag eventsOnce_;
  std::unique_ptr<EventStore> events_;
};

}  // namespace server
