#include "server/redis/RedisLeaderboard.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdlib>

#include "server/Metrics.h"
#include "server/Store.h"
#include "server/redis/RedisStore.h"

namespace server {
namespace {

// KEYS[1] the period's "all" set, KEYS[2] its rows hash, KEYS[3] (when on one node) the new
// country's set. ARGV: player, country, amount, rank score if the amount changed, metadata, and
// the country-set name around the country code (ARGV[6] .. CC .. ARGV[7]).
// Returns {the rank score kept, the country before or ""}.
const redis::Script kSubmitScript{
    "local old = redis.call('HGET', KEYS[2], ARGV[1])\n"
    "local score = ARGV[4]\n"
    "local oldCountry = ''\n"
    "if old then\n"
    "  local sep = string.find(old, '|', 1, true)\n"
    "  local oldAmount = string.sub(old, 1, sep - 1)\n"
    "  oldCountry = string.sub(old, sep + 1, sep + 2)\n"
    "  if oldAmount == ARGV[3] then\n"
    "    score = redis.call('ZSCORE', KEYS[1], ARGV[1]) or score\n"
    "  end\n"
    "end\n"
    "redis.call('ZADD', KEYS[1], score, ARGV[1])\n"
    "redis.call('HSET', KEYS[2], ARGV[1], ARGV[3] .. '|' .. ARGV[2] .. '|' .. ARGV[5])\n"
    "if KEYS[3] then\n"
    "  if oldCountry ~= '' and oldCountry ~= ARGV[2] then\n"
    "    redis.call('ZREM', ARGV[6] .. oldCountry .. ARGV[7], ARGV[1])\n"
    "  end\n"
    "  redis.call('ZADD', KEYS[3], score, ARGV[1])\n"
    "end\n"
    "return {tostring(score), oldCountry}\n",
    false, true};

const char kSeasonKey[] = "zt:lb:season";
constexpr size_t kMostTops = 4096;  // boards kept at once; past it, the stale ones go

using redis::Reply;
using Clock = std::chrono::steady_clock;

std::string Str(const redisReply* r) { return redis::Text(r); }

int64_t Score(const std::string& text) {
  // Rank scores stay below 2^53, so the double Redis keeps is exact.
  return static_cast<int64_t>(std::strtod(text.c_str(), nullptr));
}

bool ParseRow(const std::string& player, const std::string& value, LeaderboardRow& row) {
  const auto first = value.find('|');
  const auto second = first == std::string::npos ? std::string::npos : value.find('|', first + 1);
  if (second == std::string::npos) return false;  // a row written by something else
  row.playerId = player;
  std::from_chars(value.data(), value.data() + first, row.amount);
  row.country = value.substr(first + 1, second - first - 1);
  row.metadata = value.substr(second + 1);
  return true;
}

CacheCounter& SeasonLookups() {
  static CacheCounter counter("leaderboard_season");
  return counter;
}

CacheCounter& TopLookups() {
  static CacheCounter counter("leaderboard_top");
  return counter;
}

}  // namespace

RedisLeaderboard::RedisLeaderboard(redis::Pool& pool, bool cluster) : pool_(pool), cluster_(cluster) {}

RedisLeaderboard::~RedisLeaderboard() = default;

std::string RedisLeaderboard::KeyPrefix(std::string_view period) {
  std::string key = "zt:lb:{";
  key.append(period).append("}:");
  return key;
}

std::string RedisLeaderboard::CountryKey(std::string_view period, std::string_view country) {
  std::string key = "zt:lb:c:{";
  key.append(period).append(":").append(country).append("}");
  return key;
}

int64_t RedisLeaderboard::Season() {
  {
    std::lock_guard lock(mutex_);
    if (season_ > 0 && Clock::now() - seasonRead_ < kFreshFor) {
      SeasonLookups().Hit();
      return season_;
    }
  }
  SeasonLookups().Miss();
  const auto asked = Clock::now();
  // Absent until an operator opens the second season: one GET, nothing written on a read.
  redis::Pool::Lease c(pool_);
  Reply r = c->Checked({"GET", kSeasonKey});
  int64_t season = 1;
  if (r->type == REDIS_REPLY_STRING) {
    std::string text = Str(r.get());
    std::from_chars(text.data(), text.data() + text.size(), season);
  }
  std::lock_guard lock(mutex_);
  season_ = season;
  seasonRead_ = asked;
  return season;
}

int64_t RedisLeaderboard::OpenNewSeason() {
  redis::Pool::Lease c(pool_);
  c->Checked({"SET", kSeasonKey, "1", "NX"});
  Reply r = c->Command({"INCR", kSeasonKey});
  if (r->type != REDIS_REPLY_INTEGER) throw StoreError("redis: cannot open a new season");
  std::lock_guard lock(mutex_);
  season_ = 0;
  return r->integer;
}

void RedisLeaderboard::Split(std::string_view period) {
  {
    std::lock_guard lock(mutex_);
    if (split_.count(period)) return;
  }
  std::lock_guard one(splitMutex_);
  {
    std::lock_guard lock(mutex_);
    if (split_.count(period)) return;
  }
  const std::string prefix = KeyPrefix(period), marker = prefix + "split";
  redis::Pool::Lease c(pool_);
  if (Str(c->Checked({"GET", marker}).get()) != "1") {
    // Copy the older country sets from the world board. NX: a player written since has the newer
    // score in the new set already. ZSCAN returns every player who stays throughout.
    const std::string all = prefix + "all", rows = prefix + "rows";
    std::string cursor = "0";
    do {
      Reply page = c->Checked({"ZSCAN", all, cursor, "COUNT", "1000"});
      if (page->type != REDIS_REPLY_ARRAY || page->elements != 2 || page->element[1]->type != REDIS_REPLY_ARRAY)
        throw StoreError("redis: unexpected reply to ZSCAN");
      cursor = Str(page->element[0]);
      const redisReply* found = page->element[1];
      if (found->elements < 2) continue;
      std::vector<std::string_view> ask = {"HMGET", rows};
      for (size_t i = 0; i + 1 < found->elements; i += 2) ask.emplace_back(found->element[i]->str, found->element[i]->len);
      Reply values = c->Checked(ask);
      std::map<std::string, std::vector<std::string>> byCountry;  // key -> score, player, ...
      for (size_t i = 0; i + 1 < found->elements && i / 2 < values->elements; i += 2) {
        LeaderboardRow row;
        if (!ParseRow(Str(found->element[i]), Str(values->element[i / 2]), row)) continue;
        auto& args = byCountry[CountryKey(period, row.country)];
        args.push_back(Str(found->element[i + 1]));
        args.push_back(row.playerId);
      }
      for (const auto& [key, pairs] : byCountry) {
        std::vector<std::string_view> add = {"ZADD", key, "NX"};
        add.insert(add.end(), pairs.begin(), pairs.end());
        c->Checked(add);
      }
    } while (cursor != "0");
    c->Checked({"SET", marker, "1"});
  }
  std::lock_guard lock(mutex_);
  split_.emplace(period);
}

void RedisLeaderboard::Drop(const std::string& set, std::string_view playerId, std::optional<int64_t> score) {
  // Under mutex_. A write changes the kept list only if the player is on it or now reaches it.
  ++drops_;
  auto it = tops_.find(set);
  if (it == tops_.end()) return;
  const Top& top = it->second;
  bool reaches = score && (static_cast<int>(top.rows.size()) < top.limit || *score >= top.lastScore);
  for (size_t i = 0; !reaches && i < top.rows.size(); ++i) reaches = top.rows[i].playerId == playerId;
  if (reaches) tops_.erase(it);
}

void RedisLeaderboard::Submit(std::string_view period, std::string_view playerId, std::string_view country,
                              int64_t amount, std::string_view metadata, int64_t now) {
  Split(period);
  const std::string prefix = KeyPrefix(period);
  const std::string all = prefix + "all", rows = prefix + "rows", countrySet = CountryKey(period, country);
  const std::string countryHead = "zt:lb:c:{" + std::string(period) + ":", countryTail = "}";
  const std::string amountText = std::to_string(amount), score = std::to_string(RankScore(amount, now));
  redis::Pool::Lease c(pool_);
  Reply r = cluster_ ? c->Eval(kSubmitScript, 2, {all, rows, playerId, country, amountText, score, metadata})
                     : c->Eval(kSubmitScript, 3,
                               {all, rows, countrySet, playerId, country, amountText, score, metadata, countryHead,
                                countryTail});
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 2) throw StoreError("redis: unexpected reply to a score write");
  const std::string kept = Str(r->element[0]), oldCountry = Str(r->element[1]);
  const bool moved = !oldCountry.empty() && oldCountry != country;
  {
    std::lock_guard lock(mutex_);
    const int64_t keptScore = Score(kept);
    Drop(all, playerId, keptScore);
    Drop(countrySet, playerId, keptScore);
    if (moved) Drop(CountryKey(period, oldCountry), playerId, std::nullopt);
  }
  if (cluster_) {
    // The country sets live on other slots: the player leaves the old one first, so a failure
    // between the two leaves them out of a country list rather than in two.
    if (moved) c->Checked({"ZREM", CountryKey(period, oldCountry), playerId});
    c->Checked({"ZADD", countrySet, kept, playerId});
  }
  // Only now, so a write the replicas were too slow for has reached the country set all the same.
  c->WaitForReplicasOf(all);
}

LeaderboardPage RedisLeaderboard::Read(std::string_view period, std::optional<std::string_view> country,
                                       std::string_view playerId, int limit) {
  Split(period);
  const std::string prefix = KeyPrefix(period);
  const std::string set = country ? CountryKey(period, *country) : prefix + "all";
  LeaderboardPage page;
  bool kept = false;
  {
    std::lock_guard lock(mutex_);
    if (auto it = tops_.find(set); it != tops_.end() && it->second.limit == limit &&
                                   Clock::now() - it->second.read < kFreshFor) {
      page.rows = it->second.rows;
      kept = true;
    }
  }
  redis::Pool::Lease c(pool_);
  if (kept) {
    TopLookups().Hit();
  } else {
    TopLookups().Miss();
    uint64_t drops = 0;
    {
      std::lock_guard lock(mutex_);
      drops = drops_;
    }
    const auto asked = Clock::now();
    Top top;
    top.limit = limit;
    top.read = asked;
    if (limit > 0) {
      Reply ids = c->Checked({"ZREVRANGE", set, "0", std::to_string(limit - 1), "WITHSCORES"});
      if (ids->type != REDIS_REPLY_ARRAY) throw StoreError("redis: unexpected reply to the leaderboard read");
      if (ids->elements >= 2) {
        const std::string rowsKey = prefix + "rows";
        std::vector<std::string_view> ask = {"HMGET", rowsKey};
        for (size_t i = 0; i + 1 < ids->elements; i += 2) ask.emplace_back(ids->element[i]->str, ids->element[i]->len);
        Reply values = c->Checked(ask);
        for (size_t i = 0; i + 1 < ids->elements && i / 2 < values->elements; i += 2) {
          LeaderboardRow row;
          if (ParseRow(Str(ids->element[i]), Str(values->element[i / 2]), row)) top.rows.push_back(std::move(row));
        }
        top.lastScore = Score(Str(ids->element[ids->elements - 1]));
      }
    }
    page.rows = top.rows;
    std::lock_guard lock(mutex_);
    if (tops_.size() >= kMostTops) {
      const auto now = Clock::now();
      for (auto it = tops_.begin(); it != tops_.end();) it = now - it->second.read >= kFreshFor ? tops_.erase(it) : std::next(it);
    }
    // A write of ours that came in between may be missing from what was read.
    if (tops_.size() < kMostTops && drops == drops_) tops_[set] = std::move(top);
  }
  Reply place = c->Checked({"ZREVRANK", set, playerId});
  page.place = place->type == REDIS_REPLY_INTEGER ? place->integer : -1;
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
  std::call_once(leaderboardsOnce_, [this] {
    leaderboards_ = std::make_unique<RedisLeaderboard>(pool_, address_.kind == RedisAddress::Kind::Cluster);
  });
  return *leaderboards_;
}

}  // namespace server
