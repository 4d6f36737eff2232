#include "server/redis/RedisLeaderboard.h"

#include <hiredis/hiredis.h>

#include <algorithm>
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
    "return {tostring(score), oldCountry}\n"};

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

bool RedisLeaderboard::Reaches(const Top& top, std::string_view playerId, std::optional<int64_t> score) {
  // A write changes a list only if the player is on it or now reaches it.
  if (score && (static_cast<int>(top.rows.size()) < top.limit || *score >= top.lastScore)) return true;
  for (const auto& row : top.rows)
    if (row.playerId == playerId) return true;
  return false;
}

uint64_t RedisLeaderboard::Drop(const std::string& set, std::string_view playerId, std::optional<int64_t> score) {
  // Under mutex_.
  seen_.push_back({++drops_, set, std::string(playerId), score});
  if (seen_.size() > kSeen) seen_.pop_front();
  if (auto it = tops_.find(set); it != tops_.end() && Reaches(it->second, playerId, score)) tops_.erase(it);
  return drops_;
}

void RedisLeaderboard::Submit(std::string_view period, std::string_view playerId, std::string_view country,
                              int64_t amount, std::string_view metadata, int64_t now) {
  Write({Submission{std::string(period), std::string(playerId), std::string(country), amount, std::string(metadata)}},
        now, nullptr);
}

void RedisLeaderboard::SubmitAll(const std::vector<Submission>& submissions, int64_t now) {
  if (!submissions.empty()) Write(submissions, now, nullptr);
}

LeaderboardPage RedisLeaderboard::Read(std::string_view period, std::optional<std::string_view> country,
                                       std::string_view playerId, int limit) {
  const ReadAsk read{period, country, playerId, limit};
  return Write({}, 0, &read);
}

LeaderboardPage RedisLeaderboard::SubmitAllThenRead(const std::vector<Submission>& submissions, int64_t now,
                                                    std::string_view period, std::optional<std::string_view> country,
                                                    std::string_view playerId, int limit) {
  const ReadAsk read{period, country, playerId, limit};
  return Write(submissions, now, &read);
}

RedisLeaderboard::Top RedisLeaderboard::Rows(redis::Connection& c, const std::string& rowsKey, const redisReply* ids,
                                             int limit, Clock::time_point asked) {
  if (ids->type != REDIS_REPLY_ARRAY) throw StoreError("redis: unexpected reply to the leaderboard read");
  Top top;
  top.limit = limit;
  top.read = asked;
  if (ids->elements < 2) return top;
  std::vector<std::string_view> ask = {"HMGET", rowsKey};
  for (size_t i = 0; i + 1 < ids->elements; i += 2) ask.emplace_back(ids->element[i]->str, ids->element[i]->len);
  Reply values = c.Checked(ask);
  for (size_t i = 0; i + 1 < ids->elements && i / 2 < values->elements; i += 2) {
    LeaderboardRow row;
    if (ParseRow(Str(ids->element[i]), Str(values->element[i / 2]), row)) top.rows.push_back(std::move(row));
  }
  top.lastScore = Score(Str(ids->element[ids->elements - 1]));
  return top;
}

void RedisLeaderboard::Keep(const std::string& set, Top top, uint64_t since, const std::vector<uint64_t>& own) {
  std::lock_guard lock(mutex_);
  // A write of this server that came in after the read began may be missing from it.
  if (drops_ - since > seen_.size()) return;
  for (auto it = seen_.rbegin(); it != seen_.rend() && it->number > since; ++it)
    if (it->set == set && Reaches(top, it->playerId, it->score) &&
        std::find(own.begin(), own.end(), it->number) == own.end())
      return;
  if (tops_.size() >= kMostTops) {
    const auto now = Clock::now();
    for (auto it = tops_.begin(); it != tops_.end();) it = now - it->second.read >= kFreshFor ? tops_.erase(it) : std::next(it);
  }
  if (tops_.size() < kMostTops) tops_[set] = std::move(top);
}

LeaderboardPage RedisLeaderboard::Write(const std::vector<Submission>& submissions, int64_t now, const ReadAsk* read) {
  using Call = redis::Connection::Call;
  for (const Submission& s : submissions) Split(s.period);
  if (read) Split(read->period);

  struct Written {
    std::string all, countrySet;
  };
  std::vector<Written> written;
  std::vector<Call> scripts;
  for (const Submission& s : submissions) {
    const std::string prefix = KeyPrefix(s.period);
    Written& w = written.emplace_back(Written{prefix + "all", CountryKey(s.period, s.country)});
    const std::string amountText = std::to_string(s.amount), score = std::to_string(RankScore(s.amount, now));
    if (cluster_) {
      scripts.push_back({{w.all, prefix + "rows", s.playerId, s.country, amountText, score, s.metadata}, &kSubmitScript, 2});
    } else {
      scripts.push_back({{w.all, prefix + "rows", w.countrySet, s.playerId, s.country, amountText, score, s.metadata,
                          "zt:lb:c:{" + s.period + ":", "}"},
                         &kSubmitScript, 3});
    }
  }

  // The read: its place always, its top rows unless they are kept here.
  std::string set, rowsKey;
  std::vector<Call> reads;
  std::optional<std::vector<LeaderboardRow>> keptRows;
  Clock::time_point keptRead, asked = Clock::now();
  uint64_t drops = 0;
  if (read) {
    const std::string prefix = KeyPrefix(read->period);
    set = read->country ? CountryKey(read->period, *read->country) : prefix + "all";
    rowsKey = prefix + "rows";
    {
      std::lock_guard lock(mutex_);
      drops = drops_;
      if (auto it = tops_.find(set); it != tops_.end() && it->second.limit == read->limit &&
                                     asked - it->second.read < kFreshFor) {
        keptRows = it->second.rows;
        keptRead = it->second.read;
      }
    }
    if (keptRows) TopLookups().Hit();
    else TopLookups().Miss();
    if (!keptRows && read->limit > 0)
      reads.push_back({{"ZREVRANGE", set, "0", std::to_string(read->limit - 1), "WITHSCORES"}});
    reads.push_back({{"ZREVRANK", set, std::string(read->playerId)}});
  }

  redis::Pool::Lease c(pool_);
  // On one node everything goes at once; on a cluster the country sets wait for the kept scores.
  const bool oneTrip = !cluster_ || submissions.empty();
  std::vector<Call> first = std::move(scripts);
  if (oneTrip) first.insert(first.end(), reads.begin(), reads.end());
  std::vector<Reply> replies = c->Pipeline(first, oneTrip);

  std::vector<Call> second;
  std::vector<std::string> waitFor;
  std::vector<uint64_t> own;  // this batch's writes, which the read comes after
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < submissions.size(); ++i) {
      const redisReply* r = replies[i].get();
      if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(r));
      if (r->type != REDIS_REPLY_ARRAY || r->elements != 2) throw StoreError("redis: unexpected reply to a score write");
      const Submission& s = submissions[i];
      const std::string kept = Str(r->element[0]), oldCountry = Str(r->element[1]);
      const bool moved = !oldCountry.empty() && oldCountry != s.country;
      const int64_t keptScore = Score(kept);
      own.push_back(Drop(written[i].all, s.playerId, keptScore));
      own.push_back(Drop(written[i].countrySet, s.playerId, keptScore));
      if (moved) own.push_back(Drop(CountryKey(s.period, oldCountry), s.playerId, std::nullopt));
      if (cluster_) {
        // The country sets live on other slots: the player leaves the old one first, so a failure
        // between the two leaves them out of a country list rather than in two.
        if (moved) second.push_back({{"ZREM", CountryKey(s.period, oldCountry), s.playerId}});
        second.push_back({{"ZADD", written[i].countrySet, kept, s.playerId}});
        waitFor.push_back(written[i].all);
      }
    }
  }
  size_t readAt = submissions.size();
  if (!oneTrip) {
    // The WAIT only now, so a write the replicas were too slow for has reached the country set all the same.
    const size_t writes = second.size();
    second.insert(second.end(), reads.begin(), reads.end());
    replies = c->Pipeline(second, true, waitFor);
    for (size_t i = 0; i < writes; ++i)
      if (replies[i]->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(replies[i].get()));
    readAt = writes;
  }
  if (!read) return {};

  LeaderboardPage page;
  const redisReply* place = replies[readAt + (reads.size() - 1)].get();
  if (place->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(place));
  page.place = place->type == REDIS_REPLY_INTEGER ? place->integer : -1;
  if (keptRows) {
    std::lock_guard lock(mutex_);
    // A write of this batch that reached the kept list dropped it: the list is read again below.
    auto it = tops_.find(set);
    if (it == tops_.end() || it->second.read != keptRead) keptRows.reset();
  }
  if (keptRows) {
    page.rows = std::move(*keptRows);
    return page;
  }
  if (read->limit <= 0) return page;
  Reply ids;
  if (reads.size() == 2) {
    const redisReply* r = replies[readAt].get();
    if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(r));
  } else {
    {
      std::lock_guard lock(mutex_);
      drops = drops_;
    }
    asked = Clock::now();
    ids = c->Checked({"ZREVRANGE", set, "0", std::to_string(read->limit - 1), "WITHSCORES"});
  }
  Top top = Rows(*c, rowsKey, ids ? ids.get() : replies[readAt].get(), read->limit, asked);
  page.rows = top.rows;
  Keep(set, std::move(top), drops, own);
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
