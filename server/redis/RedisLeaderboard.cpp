#include "server/redis/RedisLeaderboard.h"

#include <hiredis/hiredis.h>

#include <charconv>

namespace server {
namespace {

// KEYS[1] the period's "all" set, KEYS[2] its rows hash, KEYS[3] the new country's set.
// ARGV: player, country, amount, rank score if the amount changed, metadata, country-set prefix.
const char kSubmitScript[] =
    "local old = redis.call('HGET', KEYS[2], ARGV[1])\n"
    "local score = ARGV[4]\n"
    "if old then\n"
    "  local sep = string.find(old, '|', 1, true)\n"
    "  local oldAmount = string.sub(old, 1, sep - 1)\n"
    "  local oldCountry = string.sub(old, sep + 1, sep + 2)\n"
    "  if oldAmount == ARGV[3] then\n"
    "    score = redis.call('ZSCORE', KEYS[1], ARGV[1]) or score\n"
    "  end\n"
    "  if oldCountry ~= ARGV[2] then redis.call('ZREM', ARGV[6] .. oldCountry, ARGV[1]) end\n"
    "end\n"
    "redis.call('ZADD', KEYS[1], score, ARGV[1])\n"
    "redis.call('ZADD', KEYS[3], score, ARGV[1])\n"
    "redis.call('HSET', KEYS[2], ARGV[1], ARGV[3] .. '|' .. ARGV[2] .. '|' .. ARGV[5])\n"
    "return 1\n";

// KEYS[1] the ranking set, KEYS[2] the rows hash; ARGV[1] the player, ARGV[2] the last index.
// Returns {place or -1, player, row, player, row, ...}.
const char kReadScript[] =
    "local ids = redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[2]))\n"
    "local place = redis.call('ZREVRANK', KEYS[1], ARGV[1])\n"
    "local out = {place or -1}\n"
    "if #ids > 0 then\n"
    "  local rows = redis.call('HMGET', KEYS[2], unpack(ids))\n"
    "  for i = 1, #ids do\n"
    "    out[#out + 1] = ids[i]\n"
    "    out[#out + 1] = rows[i] or ''\n"
    "  end\n"
    "end\n"
    "return out\n";

const char kSeasonKey[] = "zt:lb:season";

struct ReplyDeleter {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

std::string Str(const redisReply* r) { return r && r->str ? std::string(r->str, r->len) : std::string(); }

}  // namespace

struct RedisLeaderboard::Connection {
  redisContext* context = nullptr;
  std::string submitSha, readSha;
  ~Connection() {
    if (context) redisFree(context);
  }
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
    Reply reply(raw);
    return reply;
  }
  std::string Load(const char* script) {
    Reply r = Command({"SCRIPT", "LOAD", script});
    if (r->type != REDIS_REPLY_STRING) throw StoreError("redis: cannot load a leaderboard script");
    return Str(r.get());
  }
  void LoadScripts() {
    submitSha = Load(kSubmitScript);
    readSha = Load(kReadScript);
  }
  // EVALSHA, loading the scripts again when Redis forgot them (a restart, SCRIPT FLUSH).
  Reply Eval(const std::string Connection::*sha, std::vector<std::string_view> args) {
    std::vector<std::string_view> full = {"EVALSHA", this->*sha};
    full.insert(full.end(), args.begin(), args.end());
    Reply r = Command(full);
    if (r->type == REDIS_REPLY_ERROR && Str(r.get()).rfind("NOSCRIPT", 0) == 0) {
      LoadScripts();
      full[1] = this->*sha;
      r = Command(full);
    }
    if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(r.get()));
    return r;
  }
};

class RedisLeaderboard::Lease {
 public:
  explicit Lease(RedisLeaderboard& s) : s_(s) {
    {
      std::unique_lock lock(s_.mutex_);
      s_.available_.wait(lock, [&] { return !s_.idle_.empty(); });
      c_ = std::move(s_.idle_.back());
      s_.idle_.pop_back();
    }
    if (!c_) {
      try {
        c_ = s_.Connect();
      } catch (...) {
        Return();
        throw;
      }
    }
  }
  ~Lease() { Return(); }
  Connection* operator->() { return c_.get(); }

 private:
  void Return() {
    if (c_ && c_->context->err) c_.reset();
    std::lock_guard lock(s_.mutex_);
    s_.idle_.push_back(std::move(c_));
    s_.available_.notify_one();
  }
  RedisLeaderboard& s_;
  std::unique_ptr<Connection> c_;
};

RedisLeaderboard::RedisLeaderboard(RedisAddress address, int connections) : address_(std::move(address)) {
  idle_.push_back(Connect());
  for (int i = 1; i < connections; ++i) idle_.push_back(nullptr);
}

RedisLeaderboard::~RedisLeaderboard() = default;

std::unique_ptr<RedisLeaderboard::Connection> RedisLeaderboard::Connect() {
  auto c = std::make_unique<Connection>();
  timeval timeout{5, 0};
  c->context = redisConnectWithTimeout(address_.host.c_str(), address_.port, timeout);
  if (!c->context) throw StoreError("redis: out of memory");
  if (c->context->err) throw StoreError(std::string("redis: cannot connect: ") + c->context->errstr);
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
  c->LoadScripts();
  return c;
}

std::string RedisLeaderboard::KeyPrefix(std::string_view period) {
  std::string key = "zt:lb:{";
  key.append(period).append("}:");
  return key;
}

int64_t RedisLeaderboard::Season() {
  // Absent until an operator opens the second season: one GET, nothing written on a read.
  Lease c(*this);
  Reply r = c->Command({"GET", kSeasonKey});
  if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(r.get()));
  int64_t season = 1;
  if (r->type == REDIS_REPLY_STRING) {
    std::string text = Str(r.get());
    std::from_chars(text.data(), text.data() + text.size(), season);
  }
  return season;
}

int64_t RedisLeaderboard::OpenNewSeason() {
  Lease c(*this);
  c->Command({"SET", kSeasonKey, "1", "NX"});
  Reply r = c->Command({"INCR", kSeasonKey});
  if (r->type != REDIS_REPLY_INTEGER) throw StoreError("redis: cannot open a new season");
  return r->integer;
}

void RedisLeaderboard::Submit(std::string_view period, std::string_view playerId, std::string_view country,
                              int64_t amount, std::string_view metadata, int64_t now) {
  const std::string prefix = KeyPrefix(period);
  const std::string all = prefix + "all", rows = prefix + "rows", countryPrefix = prefix + "c:";
  const std::string countrySet = countryPrefix + std::string(country);
  const std::string amountText = std::to_string(amount), score = std::to_string(RankScore(amount, now));
  Lease c(*this);
  c->Eval(&Connection::submitSha,
          {"3", all, rows, countrySet, playerId, country, amountText, score, metadata, countryPrefix});
}

LeaderboardPage RedisLeaderboard::Read(std::string_view period, std::optional<std::string_view> country,
                                       std::string_view playerId, int limit) {
  const std::string prefix = KeyPrefix(period);
  const std::string set = country ? prefix + "c:" + std::string(*country) : prefix + "all";
  const std::string rows = prefix + "rows", last = std::to_string(limit - 1);
  Lease c(*this);
  Reply r = c->Eval(&Connection::readSha, {"2", set, rows, playerId, last});
  if (r->type != REDIS_REPLY_ARRAY || r->elements < 1 || r->element[0]->type != REDIS_REPLY_INTEGER)
    throw StoreError("redis: unexpected reply to the leaderboard read");
  LeaderboardPage page;
  page.place = r->element[0]->integer;
  for (size_t i = 1; i + 1 < r->elements; i += 2) {
    LeaderboardRow row;
    row.playerId = Str(r->element[i]);
    const std::string value = Str(r->element[i + 1]);
    const auto first = value.find('|');
    const auto second = first == std::string::npos ? std::string::npos : value.find('|', first + 1);
    if (second == std::string::npos) continue;  // a row written by something else
    std::from_chars(value.data(), value.data() + first, row.amount);
    row.country = value.substr(first + 1, second - first - 1);
    row.metadata = value.substr(second + 1);
    page.rows.push_back(std::move(row));
  }
  return page;
}

int64_t RedisLeaderboard::Players(std::string_view period) {
  Lease c(*this);
  Reply r = c->Command({"ZCARD", KeyPrefix(period) + "all"});
  return r->type == REDIS_REPLY_INTEGER ? r->integer : 0;
}

LeaderboardStore& RedisStore::Leaderboards() {
  std::call_once(leaderboardsOnce_, [this] { leaderboards_ = std::make_unique<RedisLeaderboard>(address_, poolSize_); });
  return *leaderboards_;
}

}  // namespace server
