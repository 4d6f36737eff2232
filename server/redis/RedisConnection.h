// One connection to Redis (hiredis) and the pool the Redis stores share: commands as argument
// lists (never formatted text, so no value can change what a command does), and Lua scripts run
// by their hash, loaded on a connection's first use and again when Redis has forgotten them.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/ConnectionPool.h"

struct redisContext;
struct redisReply;

namespace server {

struct RedisAddress {
  std::string host = "127.0.0.1";
  int port = 6379;
  std::string password;  // empty: no AUTH
  int database = 0;
};
// Reads "redis://[[user]:password@]host[:port][/db]"; nullopt when malformed.
std::optional<RedisAddress> ParseRedisUrl(std::string_view url);
// "redis host:port/db", for messages: never the password.
std::string DescribeRedis(const RedisAddress& address);

namespace redis {

struct ReplyDeleter {
  void operator()(redisReply* r) const;
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// The text of a string, status or error reply; "" for any other.
std::string Text(const redisReply* reply);

// A Lua script; define each as a constant with static storage, it is cached by its address.
struct Script {
  const char* text;
};

class Connection {
 public:
  // Connects, authenticates and selects the database. Throws StoreError.
  static std::unique_ptr<Connection> Open(const RedisAddress& address);
  ~Connection();

  // Runs one command. A transport failure throws (and marks the connection broken); an error
  // reply is returned as it is.
  Reply Command(const std::vector<std::string_view>& args);
  // The same, and an error reply throws StoreError too.
  Reply Checked(const std::vector<std::string_view>& args);
  // EVALSHA with `keys` key names first in `args`, then the arguments; an error reply throws.
  Reply Eval(const Script& script, int keys, const std::vector<std::string_view>& args);

  bool Broken() const;

 private:
  const std::string& Sha(const Script& script, bool reload);

  redisContext* context_ = nullptr;
  std::map<const Script*, std::string> shas_;
};

using Pool = ConnectionPool<Connection>;

}  // namespace redis
}  // namespace server
