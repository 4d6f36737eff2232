#include "server/redis/RedisLeaderboard.h"

#include <hiredis/hiredis.h>

#include <charconv>

#include "server/Store.h"
#include "server/redis/RedisStore.h"

namespace server {
namespace {

// KEYS[1] the period's "all" set, KEYS[2] its rows hash, KEYS[3] the new country's set.
// ARGV: player, country, amount, rank score if the amount changed, metadata, country-set prefix.
const redis::Script kSubmitScript{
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
    "return 1\n"};

// KEYS[1] the ranking set, KEYS[2] the rows hash; ARGV[1] the player, ARGV[2] the last index.
// Returns {place or -1, player, row, player, row, ...}.
const redis::Script kReadScript{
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
    "return out\n",
    true};

const char kSeasonKey[] = "zt:lb:season";

using redis::Reply;

std::string Str(const redisReply* r) { return redis::Text(r); }

}  // namespace

RedisLeaderboard::RedisLeaderboard(redis::Pool& pool) : pool_(pool) {}

RedisLeaderboard::~RedisLeaderboard() = default;

std::string RedisLeaderboard::KeyPrefix(std::string_view period) {
  std::string key = "zt:lb:{";
  key.append(period).append("}:");
  return key;
}

int64_t RedisLeaderboard::Season() {
  // Absent until an operator opens the second season: one GET, nothing written on a read.
  redis::Pool::Lease c(pool_);
  Reply r = c->Checked({"GET", kSeasonKey});
  int64_t season = 1;
  if (r->type == REDIS_REPLY_STRING) {
    std::string text = Str(r.get());
    std::from_chars(text.data(), text.data() + text.size(), season);
  }
  return season;
}

int64_t RedisLeaderboard::OpenNewSeason() {
  redis::Pool::Lease c(pool_);
  c->Checked({"SET", kSeasonKey, "1", "NX"});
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
  redis::Pool::Lease c(pool_);
  c->Eval(kSubmitScript, 3,
          {all, rows, countrySet, playerId, country, amountText, score, metadata, countryPrefix});
}

LeaderboardPage RedisLeaderboard::Read(std::string_view period, std::optional<std::string_view> country,
                                       std::string_view playerId, int limit) {
  const std::string prefix = KeyPrefix(period);
  const std::string set = country ? prefix + "c:" + std::string(*country) : prefix + "all";
  const std::string rows = prefix + "rows", last = std::to_string(limit - 1);
  redis::Pool::Lease c(pool_);
  Reply r = c->Eval(kReadScript, 2, {set, rows, playerId, last});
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

bool RedisLeaderboard::HasRow(std::string_view period, std::string_view playerId) {
  redis::Pool::Lease c(pool_);
  Reply r = c->Checked({"ZSCORE", KeyPrefix(period) + "all", playerId});
  return r->type != REDIS_REPLY_NIL;
}

int64_t RedisLeaderboard::Players(std::string_view period) {
  redis::Pool::Lease c(pool_);
  Reply r = c->Checked({"ZCARD", KeyPrefix(period) + "all"});
  return r->type == REDIS_REPLY_INTEGER ? r->integer : 0;
}

LeaderboardStore& RedisStore::Leaderboards() {
  std::call_once(leaderboardsOnce_, [this] { leaderboards_ = std::make_unique<RedisLeaderboard>(pool_); });
  return *leaderboards_;
}

}  // namespace server
