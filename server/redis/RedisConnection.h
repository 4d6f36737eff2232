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
#include "server/redis/RedisSlots.h"

struct redisContext;
struct redisReply;

namespace server {

// Where the data lives: one node, a Redis Cluster reached through any of its seed nodes, or the
// master a set of Sentinels names. The password and the database number apply to the data nodes
// (a cluster has only database 0); Sentinels are asked without a password.
struct RedisAddress {
  enum class Kind { Single, Cluster, Sentinel };
  Kind kind = Kind::Single;
  std::string host = "127.0.0.1";  // Single
  int port = 6379;
  std::vector<RedisNode> seeds;    // Cluster: seed nodes; Sentinel: the Sentinels
  std::string masterName;          // Sentinel
  std::string password;  // empty: no AUTH
  int database = 0;
  // After a write, WAIT for this many replicas (0: not at all) for up to waitMilliseconds; a
  // write fewer replicas took is reported as failed.
  int waitReplicas = 0;
  int waitMilliseconds = 1000;

  // This address narrowed to one of its data nodes.
  RedisAddress At(const RedisNode& node) const;
};
// Reads "redis://[[user]:password@]host[:port][/db]",
// "redis-cluster://[[user]:password@]host:port[,host:port...]" and
// "redis-sentinel://[[user]:password@]host:port[,host:port...]/<master name>[/db]"; nullopt
// when malformed.
std::optional<RedisAddress> ParseRedisUrl(std::string_view url);
// "redis host:port/db", "redis cluster host:port,..." or "redis sentinel <name> at host:port,...",
// for messages: never the password.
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
  bool readOnly = false;  // no WAIT for replicas after it
};

// What the pool leases: one hiredis connection per data node it has needed. Commands go to the
// node that holds their key (the cluster's slot map, or the one master), follow MOVED and ASK,
// and are retried once after a fresh map or a fresh answer from Sentinel when their node could
// not be reached or refused them without running them (READONLY, TRYAGAIN, CLUSTERDOWN), and a
// read also after a lost connection. A connection with a broken node is Broken(): the pool
// opens a new one, which asks for the map (or the master) again.
class Connection {
 public:
  // Connects (asking Sentinel for the master, or a seed node for the slot map), authenticates
  // and selects the database. Throws StoreError.
  static std::unique_ptr<Connection> Open(const RedisAddress& address);
  ~Connection();

  // Runs one command. A transport failure throws (and marks the connection broken); an error
  // reply is returned as it is.
  Reply Command(const std::vector<std::string_view>& args);
  // The same, and an error reply throws StoreError too.
  Reply Checked(const std::vector<std::string_view>& args);
  // EVALSHA with `keys` key names first in `args`, then the arguments; an error reply throws.
  Reply Eval(const Script& script, int keys, const std::vector<std::string_view>& args);
  // One command of a Pipeline; a script's `args` are its `keys` key names, then its arguments.
  struct Call {
    std::vector<std::string> args;
    const Script* script = nullptr;
    int keys = 0;
  };
  // The calls sent together: each node's in one write, every node written before a reply is read.
  // With waitReplicas set and `wait`, one WAIT follows on each node written to and on the nodes of
  // `alsoWaitFor` (keys written by an earlier pipeline); too few replicas throws StoreError.
  // Replies come in the order of the calls, error replies as they are. A call its node refused
  // without running it (MOVED, ASK, NOSCRIPT, a failover's refusal) runs again on its own, and so
  // do the calls behind it on that node, so each call must be one that may run twice. A lost
  // connection throws when the calls on it write (they may have run), else they are asked again.
  std::vector<Reply> Pipeline(const std::vector<Call>& calls, bool wait = true,
                              const std::vector<std::string>& alsoWaitFor = {});
  // `args` on every master, with its name; a transport failure throws.
  std::vector<std::pair<std::string, Reply>> OnEveryMaster(const std::vector<std::string_view>& args);

  bool Broken() const;

 private:
  struct Node;
  explicit Connection(const RedisAddress& address);
  Reply Run(std::vector<std::string_view> args, const Script* script, bool wait);
  Node& NodeAt(const RedisNode& node);
  Node& Target(const std::vector<std::string_view>& args);
  void Discover();
  bool Discovered(Node& node);
  void WaitForReplicas(Node& node);
  // Why a WAIT reply falls short of waitReplicas; nullopt when it does not.
  std::optional<std::string> Shortfall(const redisReply* reply) const;

  RedisAddress address_;
  std::map<std::string, std::unique_ptr<Node>> nodes_;  // by "host:port"
  std::optional<SlotMap> map_;  // Cluster and Sentinel: who serves what
};

using Pool = ConnectionPool<Connection>;

}  // namespace redis
}  // namespace server
