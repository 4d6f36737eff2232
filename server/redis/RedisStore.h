// Redis store (hiredis): for more than one server process, or more than one machine.
//
// Keys. A document is one hash, "zt:doc:{<collection>/<name>}", with the fields "json" and
// "version". The braces are a Redis Cluster hash tag: the document's key and any key added for
// the same document later land in one slot, while different documents spread over the cluster.
// Leaderboard keys will tag by period and scope the same way ("zt:lb:{<period>}:<scope>").
//
// Writes are one Lua script that compares the version and writes in one step, so conditional
// writes need no WATCH round trips. Connections come from a pool; a broken one is reopened on
// its next use.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/LeaderboardStore.h"
#include "server/Store.h"

struct redisContext;

namespace server {

struct RedisAddress {
  std::string host = "127.0.0.1";
  int port = 6379;
  std::string password;  // empty: no AUTH
  int database = 0;
};
// Reads "redis://[[user]:password@]host[:port][/db]"; nullopt when malformed.
std::optional<RedisAddress> ParseRedisUrl(std::string_view url);

class RedisStore final : public Store {
 public:
  // Connects once to check the address. Throws StoreError.
  RedisStore(RedisAddress address, int connections);
  ~RedisStore() override;

  std::optional<StoredDocument> Get(std::string_view collection, std::string_view name) override;
  WriteOutcome Put(std::string_view collection, std::string_view name, std::string_view json,
                   Expect expect) override;
  std::string Describe() const override;
  LeaderboardStore& Leaderboards() override;  // in the leaderboard file beside this one
  // From CONFIG GET appendonly / appendfsync / save.
  DurabilityReport Durability() override;

  static std::string DocumentKey(std::string_view collection, std::string_view name);

 private:
  int poolSize_ = 1;
  std::once_flag leaderboardsOnce_;
  std::unique_ptr<LeaderboardStore> leaderboards_;
  struct Connection;
  class Lease;

  std::unique_ptr<Connection> Connect();

  RedisAddress address_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;  // null entries: to be (re)connected
};

}  // namespace server
