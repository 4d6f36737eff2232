#include "server/redis/RedisStore.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdlib>

namespace server {
namespace {

// KEYS[1] the document; ARGV[1] "any", "absent" or the expected version; ARGV[2] the JSON.
// Returns the new version, or -1 when the expectation does not hold.
const char kPutScript[] =
    "local cur = tonumber(redis.call('HGET', KEYS[1], 'version') or '0')\n"
    "local want = ARGV[1]\n"
    "if want == 'absent' then\n"
    "  if cur ~= 0 then return -1 end\n"
    "elseif want ~= 'any' then\n"
    "  if cur ~= tonumber(want) then return -1 end\n"
    "end\n"
    "redis.call('HSET', KEYS[1], 'json', ARGV[2])\n"
    "return redis.call('HINCRBY', KEYS[1], 'version', 1)\n";

struct ReplyDeleter {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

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
  if (auto at = url.rfind('@'); at != std::string_view::npos) {
    std::string_view credentials = url.substr(0, at);
    auto colon = credentials.find(':');
    address.password = std::string(colon == std::string_view::npos ? credentials : credentials.substr(colon + 1));
    url.remove_prefix(at + 1);
  }
  if (auto slash = url.find('/'); slash != std::string_view::npos) {
    std::string_view db = url.substr(slash + 1);
    int64_t n = 0;
    if (!db.empty()) {
      if (!ParseInt(db, n) || n < 0 || n > 1000) return std::nullopt;
      address.database = static_cast<int>(n);
    }
    url = url.substr(0, slash);
  }
  if (auto colon = url.rfind(':'); colon != std::string_view::npos) {
    int64_t port = 0;
    if (!ParseInt(url.substr(colon + 1), port) || port <= 0 || port > 65535) return std::nullopt;
    address.port = static_cast<int>(port);
    url = url.substr(0, colon);
  }
  if (url.empty()) return std::nullopt;
  address.host = std::string(url);
  return address;
}

struct RedisStore::Connection {
  redisContext* context = nullptr;
  std::string scriptSha;
  ~Connection() {
    if (context) redisFree(context);
  }

  // Runs one command; a transport failure throws (and leaves `context->err` set).
  Reply Command(const std::vector<std::string_view>& args) {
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
  void LoadScript() {
    Reply r = Command({"SCRIPT", "LOAD", kPutScript});
    if (r->type != REDIS_REPLY_STRING) throw StoreError("redis: cannot load the write script");
    scriptSha.assign(r->str, r->len);
  }
};

class RedisStore::Lease {
 public:
  explicit Lease(RedisStore& store) : store_(store) {
    {
      std::unique_lock lock(store_.mutex_);
      store_.available_.wait(lock, [&] { return !store_.idle_.empty(); });
      connection_ = std::move(store_.idle_.back());
      store_.idle_.pop_back();
    }
    if (!connection_) {
      try {
        connection_ = store_.Connect();
      } catch (...) {
        Return();
        throw;
      }
    }
  }
  ~Lease() { Return(); }
  Connection* operator->() { return connection_.get(); }

 private:
  void Return() {
    // A connection that saw a transport error is not trusted again.
    if (connection_ && connection_->context->err) connection_.reset();
    std::lock_guard lock(store_.mutex_);
    store_.idle_.push_back(std::move(connection_));
    store_.available_.notify_one();
  }
  RedisStore& store_;
  std::unique_ptr<Connection> connection_;
};

RedisStore::RedisStore(RedisAddress address, int connections) : poolSize_(connections), address_(std::move(address)) {
  idle_.push_back(Connect());
  for (int i = 1; i < connections; ++i) idle_.push_back(nullptr);
}

RedisStore::~RedisStore() = default;

std::unique_ptr<RedisStore::Connection> RedisStore::Connect() {
  auto c = std::make_unique<Connection>();
  timeval timeout{5, 0};
  c->context = redisConnectWithTimeout(address_.host.c_str(), address_.port, timeout);
  if (!c->context) throw StoreError("redis: out of memory");
  if (c->context->err)
    throw StoreError("redis: cannot connect to " + Describe() + ": " + c->context->errstr);
  redisSetTimeout(c->context, timeout);
  if (!address_.password.empty()) {
    Reply r = c->Command({"AUTH", address_.password});
    if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: authentication failed");
  }
  if (address_.database != 0) {
    std::string db = std::to_string(address_.database);
    Reply r = c->Command({"SELECT", db});
    if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: cannot select database " + db);
  }
  c->LoadScript();
  return c;
}

std::string RedisStore::DocumentKey(std::string_view collection, std::string_view name) {
  std::string key = "zt:doc:{";
  key.append(collection).append("/").append(name).append("}");
  return key;
}

std::optional<StoredDocument> RedisStore::Get(std::string_view collection, std::string_view name) {
  Lease c(*this);
  std::string key = DocumentKey(collection, name);
  Reply r = c->Command({"HMGET", key, "json", "version"});
  if (r->type == REDIS_REPLY_ERROR) throw StoreError(std::string("redis: ") + r->str);
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 2) throw StoreError("redis: unexpected reply to HMGET");
  redisReply* json = r->element[0];
  redisReply* version = r->element[1];
  if (json->type != REDIS_REPLY_STRING || version->type != REDIS_REPLY_STRING) return std::nullopt;
  StoredDocument doc;
  doc.json.assign(json->str, json->len);
  if (!ParseInt(std::string_view(version->str, version->len), doc.version))
    throw StoreError("redis: bad version field in " + key);
  return doc;
}

WriteOutcome RedisStore::Put(std::string_view collection, std::string_view name, std::string_view json,
                             Expect expect) {
  Lease c(*this);
  std::string key = DocumentKey(collection, name);
  std::string want = expect.kind == Expect::Kind::Anything ? "any"
                     : expect.kind == Expect::Kind::Absent ? "absent"
                                                           : std::to_string(expect.version);
  Reply r = c->Command({"EVALSHA", c->scriptSha, "1", key, want, json});
  if (r->type == REDIS_REPLY_ERROR && std::string_view(r->str, r->len).substr(0, 8) == "NOSCRIPT") {
    // The server lost its script cache (restart, SCRIPT FLUSH); nothing was written.
    c->LoadScript();
    r = c->Command({"EVALSHA", c->scriptSha, "1", key, want, json});
  }
  if (r->type == REDIS_REPLY_ERROR) throw StoreError(std::string("redis: ") + r->str);
  if (r->type != REDIS_REPLY_INTEGER) throw StoreError("redis: unexpected reply to the write script");
  WriteOutcome outcome;
  if (r->integer < 0) return outcome;
  outcome.applied = true;
  outcome.version = r->integer;
  outcome.created = r->integer == 1;
  return outcome;
}

DurabilityReport RedisStore::Durability() {
  Lease c(*this);
  auto setting = [&](const char* name) -> std::optional<std::string> {
    Reply r = c->Command({"CONFIG", "GET", name});
    if (r->type != REDIS_REPLY_ARRAY || r->elements != 2 || r->element[1]->type != REDIS_REPLY_STRING)
      return std::nullopt;
    return std::string(r->element[1]->str, r->element[1]->len);
  };
  auto appendOnly = setting("appendonly"), fsync = setting("appendfsync"), save = setting("save");
  DurabilityReport report;
  if (!appendOnly || !save) {
    // Hosted Redis often disables CONFIG; its persistence is then the host's to promise.
    report.notes.push_back("cannot read the persistence settings of " + Describe() +
                           " (CONFIG GET is refused); make sure it keeps its data on disk");
    return report;
  }
  bool aof = *appendOnly == "yes";
  bool snapshots = save->find_first_not_of(' ') != std::string::npos;
  if (!aof && !snapshots) {
    report.keepsNothing = true;
    return report;
  }
  if (!aof) {
    report.notes.push_back(Describe() + " keeps only snapshots (save " + *save +
                           "): a crash of Redis loses the writes since the last one; appendonly yes is safer");
  } else if (fsync && *fsync == "no") {
    report.notes.push_back(Describe() +
                           " has appendfsync no: a power loss may lose the last 30 seconds or so of writes");
  } else if (fsync && *fsync == "everysec") {
    report.notes.push_back(Describe() + " has appendfsync everysec: a power loss may lose the last second of writes");
  }
  return report;
}

std::string RedisStore::Describe() const {
  return "redis " + address_.host + ":" + std::to_string(address_.port) + "/" + std::to_string(address_.database);
}

}  // namespace server
