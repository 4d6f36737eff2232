/*
 * Parses Redis URLs and runs commands over hiredis against a single server, a cluster or the
 * master that a Sentinel names. A Connection keeps one logged-in Node per host and port, and a
 * slot map that Discover fills for clusters and Sentinels; without a map there is just the one
 * server. Run routes a command by its key, follows redirections and retries after a failover,
 * while Pipeline sends many calls at once and hands those that need another try to Run. Failures
 * to connect or to get a reply surface as StoreError. Nothing here locks, so two threads must not
 * use one Connection at the same time.
 */
#include "server/redis/RedisConnection.h"

#include <hiredis/hiredis.h>

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>

#include "server/Metrics.h"
#include "server/Store.h"

namespace server {
namespace {

// Succeeds only when the whole text is a number that fits: "80" passes, while "", "80x", "+80" and
// a value beyond 64 bits are refused.
bool ParseInt(std::string_view text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

namespace {

// "host[:port]"; the port is `defaultPort` when left out.
std::optional<RedisNode> ParseNode(std::string_view text, int defaultPort) {
  RedisNode node{"", defaultPort};
  // The last colon splits host from port: "db1:6380" gives db1 and 6380, "db1" keeps the default
  // port, and "db1:" and ":6380" are refused.
  if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
    int64_t port = 0;
    if (!ParseInt(text.substr(colon + 1), port) || port <= 0 || port > 65535) return std::nullopt;
    node.port = static_cast<int>(port);
    text = text.substr(0, colon);
  }
  if (text.empty()) return std::nullopt;
  node.host = std::string(text);
  return node;
}

// Accepts 0 to 1000 and leaves `database` untouched when it refuses.
bool ParseDatabase(std::string_view text, int& database) {
  int64_t n = 0;
  if (!ParseInt(text, n) || n < 0 || n > 1000) return false;
  database = static_cast<int>(n);
  return true;
}

std::string NodeList(const std::vector<RedisNode>& nodes) {
  std::string list;
  for (const auto& n : nodes) list += (list.empty() ? "" : ",") + n.Name();
  return list;
}

}  // namespace

// The copy keeps the password, the database and the wait settings; just the kind, the host, the
// port and the seeds change.
RedisAddress RedisAddress::At(const RedisNode& node) const {
  RedisAddress one = *this;
  one.kind = Kind::Single;
  one.host = node.host;
  one.port = node.port;
  one.seeds.clear();
  return one;
}

std::optional<RedisAddress> ParseRedisUrl(std::string_view url) {
  RedisAddress address;
  constexpr std::string_view single = "redis://", cluster = "redis-cluster://", sentinel = "redis-sentinel://";
  if (url.substr(0, single.size()) == single) {
    url.remove_prefix(single.size());
  } else if (url.substr(0, cluster.size()) == cluster) {
    address.kind = RedisAddress::Kind::Cluster;
    url.remove_prefix(cluster.size());
  } else if (url.substr(0, sentinel.size()) == sentinel) {
    address.kind = RedisAddress::Kind::Sentinel;
    url.remove_prefix(sentinel.size());
  } else {
    return std::nullopt;
  }
  // The last '@' ends the credentials, so a password may contain one. What stands before the first
  // colon is dropped: "user:a:b@host" gives the password "a:b", and without a colon the whole part
  // is the password. Percent escapes are not decoded.
  if (auto at = url.rfind('@'); at != std::string_view::npos) {
    std::string_view credentials = url.substr(0, at);
    auto colon = credentials.find(':');
    address.password = std::string(colon == std::string_view::npos ? credentials : credentials.substr(colon + 1));
    url.remove_prefix(at + 1);
  }
  std::string_view path;
  // Searched only after the credentials are gone, so a slash in the password does not start the
  // path.
  if (auto slash = url.find('/'); slash != std::string_view::npos) {
    path = url.substr(slash + 1);
    url = url.substr(0, slash);
  }
  switch (address.kind) {
    case RedisAddress::Kind::Single: {
      if (!path.empty() && !ParseDatabase(path, address.database)) return std::nullopt;
      auto node = ParseNode(url, 6379);
      if (!node) return std::nullopt;
      address.host = node->host;
      address.port = node->port;
      return address;
    }
    case RedisAddress::Kind::Cluster:
      // A cluster has database 0 only.
      if (!path.empty() && path != "0") return std::nullopt;
      break;
    case RedisAddress::Kind::Sentinel: {
      auto slash = path.find('/');
      // Without a second slash substr takes the whole path as the name, and the database keeps its
      // default.
      address.masterName = std::string(path.substr(0, slash));
      if (address.masterName.empty()) return std::nullopt;
      if (slash != std::string_view::npos && !ParseDatabase(path.substr(slash + 1), address.database))
        return std::nullopt;
      break;
    }
  }
  const int defaultPort = address.kind == RedisAddress::Kind::Sentinel ? 26379 : 6379;
  while (!url.empty()) {
    auto comma = url.find(',');
    auto node = ParseNode(url.substr(0, comma), defaultPort);
    if (!node) return std::nullopt;
    address.seeds.push_back(*node);
    url = comma == std::string_view::npos ? std::string_view() : url.substr(comma + 1);
    // A comma must be followed by another node, so "a,b," is refused here; "a,,b" already fails in
    // ParseNode on its empty host.
    if (comma != std::string_view::npos && url.empty()) return std::nullopt;
  }
  if (address.seeds.empty()) return std::nullopt;
  return address;
}

// The password is left out of this text, which NodeAt puts into its error messages.
std::string DescribeRedis(const RedisAddress& address) {
  switch (address.kind) {
    case RedisAddress::Kind::Cluster:
      return "redis cluster " + NodeList(address.seeds);
    case RedisAddress::Kind::Sentinel:
      return "redis sentinel master " + address.masterName + "/" + std::to_string(address.database) + " at " +
             NodeList(address.seeds);
    case RedisAddress::Kind::Single:
      break;
  }
  return "redis " + address.host + ":" + std::to_string(address.port) + "/" + std::to_string(address.database);
}

namespace redis {

void ReplyDeleter::operator()(redisReply* r) const { freeReplyObject(r); }

// Gives an empty string for a null reply and for types without text, such as integers and arrays.
// The length comes from the reply, so zero bytes inside a value survive.
std::string Text(const redisReply* r) {
  if (!r || !r->str) return {};
  if (r->type != REDIS_REPLY_STRING && r->type != REDIS_REPLY_STATUS && r->type != REDIS_REPLY_ERROR) return {};
  return std::string(r->str, r->len);
}

namespace {

// Matches `text` in upper or lower case, but `names` must be written in capitals. The sizes are
// compared first so that std::equal does not read past the end of `text`.
bool Is(std::string_view text, std::initializer_list<std::string_view> names) {
  for (auto n : names)
    if (text.size() == n.size() && std::equal(n.begin(), n.end(), text.begin(),
                                              [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); }))
      return true;
  return false;
}

// The key a command is routed by; none for commands of the server as a whole.
std::optional<std::string_view> KeyOf(const std::vector<std::string_view>& args) {
  if (args.size() < 2) return std::nullopt;
  if (Is(args[0], {"EVALSHA", "EVAL"})) {
    int64_t keys = 0;
    // The layout is EVALSHA hash count key..., so the first key is the fourth item. A script that
    // declares no keys can go to any master.
    if (args.size() < 4 || !ParseInt(args[2], keys) || keys < 1) return std::nullopt;
    return args[3];
  }
  if (Is(args[0], {"SCRIPT", "CONFIG", "PING", "INFO", "ROLE", "WAIT", "CLUSTER", "AUTH", "SELECT", "ASKING",
                   "FLUSHALL", "FLUSHDB", "DBSIZE"}))
    return std::nullopt;
  // Everything else is taken to have its key first. A new command without a key must join the list
  // above, or its first argument would be hashed as one.
  return args[1];
}

// A command not listed counts as a write. That is the cautious side: Run does not repeat it after
// a lost connection, and it waits for replicas. For a script its own readOnly flag decides
// instead.
bool Writes(const std::vector<std::string_view>& args, const Script* script) {
  if (script) return !script->readOnly;
  return !Is(args[0], {"GET", "HGET", "HMGET", "ZCARD", "ZSCORE", "ZREVRANK", "ZRANGE", "ZREVRANGE", "ZSCAN", "EXISTS",
                       "TTL", "SCRIPT", "CONFIG", "PING", "INFO", "ROLE", "CLUSTER", "SENTINEL"});
}

bool StartsWith(const redisReply* r, std::string_view prefix) {
  return r->type == REDIS_REPLY_ERROR && std::string_view(r->str, r->len).substr(0, prefix.size()) == prefix;
}

}  // namespace

// One hiredis connection, which it owns, and the hashes of the scripts loaded through it. A
// reconnect makes a new Node, so the hashes are then loaded afresh.
struct Connection::Node {
  RedisNode where;
  redisContext* context = nullptr;
  // Keyed by the address of the Script, so a Script must stay at its place for as long as
  // connections use it.
  std::map<const Script*, std::string> shas;

  ~Node() {
    if (context) redisFree(context);
  }
  // hiredis keeps err set once a connection has failed, and such a context cannot be used again.
  bool Broken() const { return !context || context->err != 0; }
  // Redis sends nothing unasked: a connection with something to read before a command is sent
  // was closed by its node (killed, restarted) while it was idle, and nothing sent on it runs.
  bool Gone() const {
    char byte;
    // MSG_PEEK leaves the byte in place and MSG_DONTWAIT returns at once. 0 means the other side
    // closed, and EAGAIN, nothing to read, is the healthy case.
    const ssize_t n = recv(context->fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
  }

  // Connects without logging in; throws StoreError.
  static std::unique_ptr<Node> Connect(const RedisNode& where, const std::string& description, timeval timeout) {
    auto node = std::make_unique<Node>();
    node->where = where;
    node->context = redisConnectWithTimeout(where.host.c_str(), where.port, timeout);
    if (!node->context) throw StoreError("redis: out of memory");
    if (node->context->err)
      throw StoreError("redis: cannot connect to " + description + ": " + node->context->errstr);
    // `timeout` covered connecting; from here each read or write may block for five seconds. A
    // WAIT that takes longer than that ends as a lost connection, not as a count of replicas.
    redisSetTimeout(node->context, timeval{5, 0});
    return node;
  }

  // Sends one command and blocks for its reply. Lengths are passed along, so arguments may hold
  // any bytes. Just a missing reply throws; an error reply from Redis is returned for the caller
  // to judge.
  Reply Send(const std::vector<std::string_view>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (auto a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    auto* raw = static_cast<redisReply*>(
        redisCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data()));
    if (!raw) throw StoreError(std::string("redis: ") + (context->errstr[0] ? context->errstr : "no reply"));
    return Reply(raw);
  }

  // Loads the script on first use and remembers its hash. `reload` loads it again even when a hash
  // is known, for a node that has forgotten its scripts.
  const std::string& Sha(const Script& script, bool reload) {
    auto it = shas.find(&script);
    if (it != shas.end() && !reload) return it->second;
    Reply r = Send({"SCRIPT", "LOAD", script.text});
    if (r->type != REDIS_REPLY_STRING) throw StoreError("redis: cannot load a script: " + Text(r.get()));
    return shas[&script] = Text(r.get());
  }
};

Connection::Connection(const RedisAddress& address) : address_(address) {}

std::unique_ptr<Connection> Connection::Open(const RedisAddress& address) {
  std::unique_ptr<Connection> c(new Connection(address));
  // A single server leaves map_ empty, and the other methods take an empty map_ to mean just that.
  if (address.kind == RedisAddress::Kind::Single) c->NodeAt({address.host, address.port});
  else c->Discover();
  return c;
}

// Defined here because destroying nodes_ needs the full definition of Node.
Connection::~Connection() = default;

bool Connection::Broken() const {
  for (const auto& [name, node] : nodes_)
    if (node->Broken()) return true;
  return false;
}

// Returns the open connection to `where`, or replaces a dead one. Replacing destroys the old Node,
// so references to it must not be kept across a call for the same node.
Connection::Node& Connection::NodeAt(const RedisNode& where) {
  const std::string name = where.Name();
  if (auto it = nodes_.find(name); it != nodes_.end()) {
    if (!it->second->Broken() && !it->second->Gone()) return *it->second;
    nodes_.erase(it);
  }
  const RedisAddress one = address_.At(where);
  // Another node can take over when one is down: find out soon.
  const timeval timeout = address_.kind == RedisAddress::Kind::Single ? timeval{5, 0} : timeval{1, 0};
  auto node = Node::Connect(where, DescribeRedis(one), timeout);
  if (!address_.password.empty()) {
    Reply r = node->Send({"AUTH", address_.password});
    if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: authentication failed");
  }
  // A new connection starts in database 0, so SELECT is needed only for another one.
  if (address_.database != 0) {
    std::string db = std::to_string(address_.database);
    Reply r = node->Send({"SELECT", db});
    if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: cannot select database " + db);
  }
  // Stored only after the login and SELECT have succeeded, so a half set up connection is never
  // found in nodes_.
  return *(nodes_[name] = std::move(node));
}

// Cluster: the slot map from the first node that gives one (the known masters, then the seeds).
// Sentinel: the master the first answering Sentinel names, once it says it is one.
void Connection::Discover() {
  for (auto it = nodes_.begin(); it != nodes_.end();) it = it->second->Broken() ? nodes_.erase(it) : std::next(it);
  // The latest reason a candidate was passed over, kept for the error thrown when none is left.
  std::string last = "nothing answered";
  if (address_.kind == RedisAddress::Kind::Cluster) {
    std::vector<RedisNode> candidates = map_ ? map_->Masters() : std::vector<RedisNode>{};
    candidates.insert(candidates.end(), address_.seeds.begin(), address_.seeds.end());
    for (const auto& where : candidates) {
      try {
        Node& node = NodeAt(where);
        Reply r = node.Send({"CLUSTER", "SLOTS"});
        if (auto map = SlotMap::FromClusterSlots(r.get(), where)) {
          map_ = std::move(map);
          return;
        }
        last = where.Name() + " gave no slot map: " + Text(r.get());
      } catch (const StoreError& e) {
        last = e.what();
      }
    }
    throw StoreError("redis: no node of the cluster " + NodeList(address_.seeds) + " gives its slot map (" + last + ")");
  }
  for (const auto& sentinel : address_.seeds) {
    try {
      // Sentinels are asked over a connection of their own that closes at the end of this round.
      // It bypasses NodeAt, so neither the password nor SELECT is sent to them.
      auto asked = Node::Connect(sentinel, "sentinel " + sentinel.Name(), timeval{1, 0});
      Reply r = asked->Send({"SENTINEL", "get-master-addr-by-name", address_.masterName});
      // The expected answer is an array of two strings, host and port; an unknown master name
      // gives a nil reply instead.
      if (r->type != REDIS_REPLY_ARRAY || r->elements != 2 || r->element[0]->type != REDIS_REPLY_STRING) {
        last = "sentinel " + sentinel.Name() + " knows no master " + address_.masterName;
        continue;
      }
      int64_t port = 0;
      if (!ParseInt(Text(r->element[1]), port)) continue;
      RedisNode master{Text(r->element[0]), static_cast<int>(port)};
      Node& node = NodeAt(master);
      // A Sentinel that has not seen the failover yet names the old master, now a replica.
      Reply role = node.Send({"ROLE"});
      if (role->type == REDIS_REPLY_ARRAY && role->elements > 0 && Text(role->element[0]) == "master") {
        // A map with one master lets Target and Run treat this like a cluster, including the new
        // Discover after a failover.
        map_ = SlotMap::Single(master);
        return;
      }
      last = master.Name() + " is not a master";
      nodes_.erase(master.Name());
    } catch (const StoreError& e) {
      last = e.what();
    }
  }
  throw StoreError("redis: no sentinel of " + NodeList(address_.seeds) + " names a master " + address_.masterName +
                   " that answers (" + last + ")");
}

// Picks the node by the hash slot of the command's key. Commands without a key go to the first
// master of the map.
Connection::Node& Connection::Target(const std::vector<std::string_view>& args) {
  if (!map_) return NodeAt({address_.host, address_.port});
  auto key = KeyOf(args);
  return NodeAt(key ? map_->Owner(KeySlot(*key)) : map_->Masters().front());
}

// Returns nothing when enough replicas confirmed. With waitReplicas 2 and a WAIT reply of 1, the
// text says the write reached 1 of 2.
std::optional<std::string> Connection::Shortfall(const redisReply* r) const {
  if (r->type != REDIS_REPLY_INTEGER) return "redis: WAIT failed: " + Text(r);
  if (r->integer >= address_.waitReplicas) return std::nullopt;
  return "redis: the write reached " + std::to_string(r->integer) + " of " + std::to_string(address_.waitReplicas) +
         " replicas in " + std::to_string(address_.waitMilliseconds) + " ms";
}

// WAIT counts replicas for the writes of its own connection, so it must go to the same Node as the
// write. When this throws, the master has already applied the write.
void Connection::WaitForReplicas(Node& node) {
  const std::string replicas = std::to_string(address_.waitReplicas), ms = std::to_string(address_.waitMilliseconds);
  Reply r = node.Send({"WAIT", replicas, ms});
  if (auto shortfall = Shortfall(r.get())) throw StoreError(*shortfall);
}

// Sends one command until it has a final reply. `retried` allows one new attempt after a failover
// and `redirects` at most five redirections, so the loop ends. `args` is a copy because the script
// hash is written into it.
Reply Connection::Run(std::vector<std::string_view> args, const Script* script, bool wait) {
  std::optional<RedisNode> ask;
  bool retried = false;
  for (int redirects = 0;;) {
    Node* node = nullptr;
    try {
      node = ask ? &NodeAt(*ask) : &Target(args);
    } catch (const StoreError&) {
      // The node is down: once more after a new map, which may name its successor.
      if (!map_ || retried) throw;
      retried = true;
      CountStoreRedirect("failover");
      Discover();
      continue;
    }
    Reply r;
    try {
      // The hash is a view into this node's own table, so it is set anew on every pass. It also
      // comes before ASKING, which holds for the next command only and would be used up by a
      // SCRIPT LOAD.
      if (script) args[1] = node->Sha(*script, false);
      if (ask) node->Send({"ASKING"});
      r = node->Send(args);
    } catch (const StoreError&) {
      // A lost connection: a read is asked again of whoever serves it now; a write may have run.
      if (!map_ || retried || Writes(args, script)) throw;
      retried = true;
      ask.reset();
      CountStoreRedirect("failover");
      Discover();
      continue;
    }
    if (script && StartsWith(r.get(), "NOSCRIPT")) {
      // The node lost its script cache (a restart, SCRIPT FLUSH); nothing was run.
      args[1] = node->Sha(*script, true);
      // The refused call used up the first ASKING.
      if (ask) node->Send({"ASKING"});
      r = node->Send(args);
    }
    ask.reset();
    if (map_ && r->type == REDIS_REPLY_ERROR) {
      // A sixth redirection is not followed; its error reply goes back to the caller.
      if (auto redirect = ParseRedirect(Text(r.get()), node->where); redirect && ++redirects <= 5) {
        CountStoreRedirect(redirect->ask ? "ask" : "moved");
        if (redirect->ask) {
          ask = redirect->node;
        } else {
          // Entered before Discover, so the slot points to its new owner even when no fresh map
          // can be had.
          map_->Assign(redirect->slot, redirect->node);
          try {
            Discover();
          } catch (const StoreError&) {
            // The redirection alone routes this command.
          }
        }
        continue;
      }
      // Refused without being run: by a former master (now a replica), or while the cluster fails over.
      if (!retried && (StartsWith(r.get(), "READONLY") || StartsWith(r.get(), "TRYAGAIN") ||
                       StartsWith(r.get(), "CLUSTERDOWN") || StartsWith(r.get(), "MASTERDOWN"))) {
        retried = true;
        CountStoreRedirect("failover");
        Discover();
        continue;
      }
    }
    // An error reply is not waited for.
    if (r->type != REDIS_REPLY_ERROR && address_.waitReplicas > 0 && Writes(args, script) && wait)
      WaitForReplicas(*node);
    return r;
  }
}

// Leaves an error reply to the caller, where Checked throws it as StoreError.
Reply Connection::Command(const std::vector<std::string_view>& args) { return Run(args, nullptr, true); }

Reply Connection::Checked(const std::vector<std::string_view>& args) {
  Reply r = Command(args);
  if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Text(r.get()));
  return r;
}

// `args` holds the `keys` key names first, then the other arguments. With one key, {k, v} becomes
// EVALSHA "" 1 k v, and Run fills the empty place with the hash.
Reply Connection::Eval(const Script& script, int keys, const std::vector<std::string_view>& args) {
  const std::string keyCount = std::to_string(keys);
  std::vector<std::string_view> full = {"EVALSHA", "", keyCount};
  full.insert(full.end(), args.begin(), args.end());
  Reply r = Run(std::move(full), &script, true);
  if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Text(r.get()));
  return r;
}

namespace {

// Refused without being run: a redirection, a forgotten script, a former master, a cluster between masters.
bool RefusedUnrun(const redisReply* r) {
  // Matched against the start of an error reply; the reply must not be null.
  for (std::string_view prefix :
       {"MOVED ", "ASK ", "NOSCRIPT", "READONLY", "TRYAGAIN", "CLUSTERDOWN", "MASTERDOWN", "LOADING"})
    if (StartsWith(r, prefix)) return true;
  return false;
}

// Only adds the command to the output buffer of hiredis; Pipeline sends it later with
// redisBufferWrite.
bool Append(redisContext* c, const std::vector<std::string_view>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (auto a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  return redisAppendCommandArgv(c, static_cast<int>(args.size()), argv.data(), lengths.data()) == REDIS_OK;
}

}  // namespace

// Returns one reply per call, in the order of `calls`. It groups the calls by node, writes to
// every node before reading from one, so that the nodes work side by side, then retries what was
// lost or refused. Error replies are returned, but a lost group with a write and too few replicas
// throw.
std::vector<Reply> Connection::Pipeline(const std::vector<Call>& calls, bool wait,
                                        const std::vector<std::string>& alsoWaitFor) {
  std::vector<std::vector<std::string_view>> argv(calls.size());
  // Sized once and never grown, because argv holds views into these strings.
  std::vector<std::string> keyCounts(calls.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].script) {
      keyCounts[i] = std::to_string(calls[i].keys);
      argv[i] = {"EVALSHA", "", keyCounts[i]};
    }
    argv[i].insert(argv[i].end(), calls[i].args.begin(), calls[i].args.end());
  }
  struct Group {
    Node* node = nullptr;
    std::vector<size_t> calls;
    bool writes = false, waits = false, lost = false;
  };
  std::vector<Group> groups;
  // The reference is good only until the next call, since a new group can move the vector.
  auto groupOf = [&groups](Node& node) -> Group& {
    for (auto& g : groups)
      if (g.node == &node) return g;
    groups.push_back(Group{&node, {}, false, false, false});
    return groups.back();
  };
  const bool waits = wait && address_.waitReplicas > 0;
  for (bool retried = false;; retried = true) {
    // Discover may have closed nodes, so the pointers of the first attempt are dropped before
    // routing again.
    groups.clear();
    try {
      for (size_t i = 0; i < calls.size(); ++i) {
        Group& g = groupOf(Target(argv[i]));
        g.calls.push_back(i);
        g.writes = g.writes || Writes(argv[i], calls[i].script);
      }
      if (waits) {
        for (auto& g : groups) g.waits = g.writes;
        // The owner of such a key gets a WAIT even when no call here writes to it, which covers
        // writes sent earlier on the same connection.
        for (const auto& key : alsoWaitFor)
          groupOf(map_ ? NodeAt(map_->Owner(KeySlot(key))) : NodeAt({address_.host, address_.port})).waits = true;
      }
      // Sha sends a command and reads the next reply, so all hashes must be there before the first
      // call is appended.
      for (auto& g : groups)
        for (size_t i : g.calls)
          if (calls[i].script) argv[i][1] = g.node->Sha(*calls[i].script, false);
      break;
    } catch (const StoreError&) {
      // A node is down: once more after a new map, which may name its successor. Nothing was sent.
      if (!map_ || retried) throw;
      CountStoreRedirect("failover");
      Discover();
    }
  }
  const std::string replicas = std::to_string(address_.waitReplicas), ms = std::to_string(address_.waitMilliseconds);
  for (auto& g : groups) {
    bool ok = true;
    for (size_t i : g.calls) ok = ok && Append(g.node->context, argv[i]);
    if (g.waits) ok = ok && Append(g.node->context, {"WAIT", replicas, ms});
    // One write may send just part of the buffer; `done` becomes 1 when it is empty.
    for (int done = 0; ok && !done;) ok = redisBufferWrite(g.node->context, &done) == REDIS_OK;
    g.lost = !ok;
  }
  std::vector<Reply> replies(calls.size());
  std::optional<std::string> shortfall;
  // Replies arrive in the order the commands were appended, so they must be taken in that order.
  auto take = [](Group& g) {
    void* raw = nullptr;
    if (redisGetReply(g.node->context, &raw) != REDIS_OK || !raw) g.lost = true;
    return Reply(static_cast<redisReply*>(raw));
  };
  for (auto& g : groups) {
    for (size_t i : g.calls)
      if (!g.lost) replies[i] = take(g);
    // The WAIT was appended last, so its reply comes after those of the calls. It is read even
    // when a shortfall is already known, or it would be taken for the answer to the next command.
    if (g.waits && !g.lost) {
      Reply r = take(g);
      if (r && !shortfall) shortfall = Shortfall(r.get());
    }
  }
  for (auto& g : groups) {
    auto again = g.calls.end();
    if (g.lost) {
      // Some of the group may have run before the connection broke, so sending it again could
      // apply a write twice. A group of reads is simply asked again.
      if (g.writes) {
        const char* why = g.node->context->errstr[0] ? g.node->context->errstr : "no reply";
        throw StoreError(std::string("redis: ") + why);
      }
      again = g.calls.begin();
    } else {
      again = std::find_if(g.calls.begin(), g.calls.end(), [&](size_t i) { return RefusedUnrun(replies[i].get()); });
    }
    // Run picks the node (and the script's hash on it) again.
    for (; again != g.calls.end(); ++again) replies[*again] = Run(argv[*again], calls[*again].script, wait);
  }
  // Thrown only at the end, when the replies of all groups have been read. The writes stay applied
  // on their masters.
  if (shortfall) throw StoreError(*shortfall);
  return replies;
}

// With a map, each master is asked directly through Send, with no redirection or retry: a master
// that cannot be reached throws, and the replies gathered so far are lost. Error replies are
// returned beside the name of their node.
std::vector<std::pair<std::string, Reply>> Connection::OnEveryMaster(const std::vector<std::string_view>& args) {
  std::vector<std::pair<std::string, Reply>> replies;
  if (!map_) {
    replies.emplace_back(DescribeRedis(address_), Command(args));
    return replies;
  }
  for (const auto& master : map_->Masters()) replies.emplace_back("redis " + master.Name(), NodeAt(master).Send(args));
  return replies;
}

}  // namespace redis
}  // namespace server
