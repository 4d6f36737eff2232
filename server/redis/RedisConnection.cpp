/*
 * Turns a Redis URL into an address, opens an authenticated connection to it and runs commands and
 * Lua scripts there. Open uses the same Command as later callers, so the handshake shares their
 * error handling. Command throws on a transport failure only, while Checked and Eval also throw on
 * an error reply. Each connection keeps its own map of script hashes, which Eval fills on demand
 * and refreshes when Redis answers NOSCRIPT.
 */
#include "server/redis/RedisConnection.h"

#include <hiredis/hiredis.h>

#include <charconv>

#include "server/Store.h"

namespace server {
namespace {

// The whole text must be a number: "6379x" and "" both fail. On failure out may already hold the
// leading digits, so callers use it only after true.
bool ParseInt(std::string_view text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<RedisAddress> ParseRedisUrl(std::string_view url) {
  constexpr std::string_view scheme = "redis://";
  if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
  url.remove_prefix(scheme.size());
  RedisAddress address;
  // The last '@' ends the credentials, so a password may contain one: ":a@b@host" gives password
  // "a@b" and host "host". Cutting them off first also keeps their '/' and ':' out of the searches
  // below.
  if (auto at = url.rfind('@'); at != std::string_view::npos) {
    std::string_view credentials = url.substr(0, at);
    auto colon = credentials.find(':');
    address.password = std::string(colon == std::string_view::npos ? credentials : credentials.substr(colon + 1));
    url.remove_prefix(at + 1);
  }
  if (auto slash = url.find('/'); slash != std::string_view::npos) {
    std::string_view db = url.substr(slash + 1);
    int64_t n = 0;
    // A trailing slash with nothing after it keeps database 0.
    if (!db.empty()) {
      if (!ParseInt(db, n) || n < 0 || n > 1000) return std::nullopt;
      address.database = static_cast<int>(n);
    }
    url = url.substr(0, slash);
  }
  if (auto colon = url.rfind(':'); colon != std::string_view::npos) {
    int64_t port = 0;
    // A colon must be followed by a port, so "host:" is malformed, while "host" alone keeps the
    // default port.
    if (!ParseInt(url.substr(colon + 1), port) || port <= 0 || port > 65535) return std::nullopt;
    address.port = static_cast<int>(port);
    url = url.substr(0, colon);
  }
  if (url.empty()) return std::nullopt;
  address.host = std::string(url);
  return address;
}

std::string DescribeRedis(const RedisAddress& address) {
  return "redis " + address.host + ":" + std::to_string(address.port) + "/" + std::to_string(address.database);
}

namespace redis {

void ReplyDeleter::operator()(redisReply* r) const { freeReplyObject(r); }

// Copies by length, so zero bytes inside a value survive. A null, nil or integer reply gives "",
// so callers that must tell absent from empty check the type first.
std::string Text(const redisReply* r) {
  if (!r || !r->str) return {};
  if (r->type != REDIS_REPLY_STRING && r->type != REDIS_REPLY_STATUS && r->type != REDIS_REPLY_ERROR) return {};
  return std::string(r->str, r->len);
}

std::unique_ptr<Connection> Connection::Open(const RedisAddress& address) {
  // The connection owns the context from the moment it is assigned, so each throw below frees it
  // through the destructor.
  std::unique_ptr<Connection> c(new Connection);
  // Five seconds, used first for connecting and then for each later read and write on the socket.
  timeval timeout{5, 0};
  c->context_ = redisConnectWithTimeout(address.host.c_str(), address.port, timeout);
  if (!c->context_) throw StoreError("redis: out of memory");
  if (c->context_->err)
    throw StoreError("redis: cannot connect to " + DescribeRedis(address) + ": " + c->context_->errstr);
  redisSetTimeout(c->context_, timeout);
  // AUTH comes before SELECT, because a server that requires a password refuses other commands
  // until then.
  if (!address.password.empty()) {
    Reply r = c->Command({"AUTH", address.password});
    if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: authentication failed");
  }
  if (address.database != 0) {
    std::string db = std::to_string(address.database);
    Reply r = c->Command({"SELECT", db});
    if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: cannot select database " + db);
  }
  return c;
}

Connection::~Connection() {
  if (context_) redisFree(context_);
}

bool Connection::Broken() const { return !context_ || context_->err != 0; }

// Passes pointers with lengths, so arguments need no terminating zero and may hold arbitrary
// bytes. The viewed strings must stay alive until the call returns.
Reply Connection::Command(const std::vector<std::string_view>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (auto a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  auto* raw = static_cast<redisReply*>(
      redisCommandArgv(context_, static_cast<int>(args.size()), argv.data(), lengths.data()));
  // hiredis returns null only when the exchange itself failed. The context then keeps its error,
  // which is what Broken reports.
  if (!raw) throw StoreError(std::string("redis: ") + (context_->errstr[0] ? context_->errstr : "no reply"));
  return Reply(raw);
}

Reply Connection::Checked(const std::vector<std::string_view>& args) {
  Reply r = Command(args);
  if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Text(r.get()));
  return r;
}

// Returns a reference into the map. Adding other scripts leaves it valid, but a reload overwrites
// the string, so views of the old hash must be replaced.
const std::string& Connection::Sha(const Script& script, bool reload) {
  auto it = shas_.find(&script);
  if (it != shas_.end() && !reload) return it->second;
  Reply r = Command({"SCRIPT", "LOAD", script.text});
  if (r->type != REDIS_REPLY_STRING) throw StoreError("redis: cannot load a script: " + Text(r.get()));
  return shas_[&script] = Text(r.get());
}

Reply Connection::Eval(const Script& script, int keys, const std::vector<std::string_view>& args) {
  // Kept in a named string because the argument list holds only views.
  const std::string keyCount = std::to_string(keys);
  std::vector<std::string_view> full = {"EVALSHA", Sha(script, false), keyCount};
  full.insert(full.end(), args.begin(), args.end());
  Reply r = Command(full);
  if (r->type == REDIS_REPLY_ERROR && Text(r.get()).rfind("NOSCRIPT", 0) == 0) {
    // Redis lost its script cache (a restart, SCRIPT FLUSH); nothing was run.
    full[1] = Sha(script, true);
    r = Command(full);
  }
  if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Text(r.get()));
  return r;
}

}  // namespace redis
}  // namespace server
