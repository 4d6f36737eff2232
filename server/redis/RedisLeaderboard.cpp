#include "server/redis/RedisLeaderboard.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "server/Metrics.h"
#include "server/Store.h"
#include "server/redis/RedisSlots.h"
#include "server/redis/RedisStore.h"

namespace server {
namespace {

// The writes of one slot (every write on one node). ARGV[1]: the keys of each write, 2 or 3:
// its period's "all" set, its rows hash and (when on one node) the new country's set. ARGV from
// 2, seven for each write: player, country, amount, rank score if the amount changed, metadata,
// and the country-set name around the country code (.. CC ..).
// Returns for each write the rank score kept and the country before or "".
const redis::Script kSubmitScript{
    "local per = tonumber(ARGV[1])\n"
    "local out = {}\n"
    "for k = 0, #KEYS / per - 1 do\n"
    "  local all, rows, a = KEYS[k * per + 1], KEYS[k * per + 2], k * 7 + 1\n"
    "  local player, country, amount, score = ARGV[a + 1], ARGV[a + 2], ARGV[a + 3], ARGV[a + 4]\n"
    "  local old = redis.call('HGET', rows, player)\n"
    "  local oldCountry = ''\n"
    "  if old then\n"
    "    local sep = string.find(old, '|', 1, true)\n"
    "    oldCountry = string.sub(old, sep + 1, sep + 2)\n"
    "    if string.sub(old, 1, sep - 1) == amount then\n"
    "      score = redis.call('ZSCORE', all, player) or score\n"
    "    end\n"
    "  end\n"
    "  redis.call('ZADD', all, score, player)\n"
    "  redis.call('HSET', rows, player, amount .. '|' .. country .. '|' .. ARGV[a + 5])\n"
    "  if per == 3 then\n"
    "    if oldCountry ~= '' and oldCountry ~= country then\n"
    "      redis.call('ZREM', ARGV[a + 6] .. oldCountry .. ARGV[a + 7], player)\n"
    "    end\n"
    "    redis.call('ZADD', KEYS[k * per + 3], score, player)\n"
    "  end\n"
    "  out[#out + 1] = tostring(score)\n"
    "  out[#out + 1] = oldCountry\n"
    "end\n"
    "return out\n"};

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

// Period "7" gives "zt:lb:{7}:". The braces matter to the submit script, which builds the old
// country's key itself: with the same tag, that key lies on the same cluster slot as the declared
// ones.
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

namespace {

// Whether the row of score `s` and player `p` comes before the one of `t` and `q` in a ranking:
// equal scores go to the greater id, as in a sorted set.
bool Before(int64_t s, std::string_view p, int64_t t, std::string_view q) { return s > t || (s == t && p > q); }

}  // namespace

bool RedisLeaderboard::Reaches(const Top& top, std::string_view playerId, std::optional<int64_t> score) {
  // A write changes a list only if the player is on it or now reaches it.
  if (score && (static_cast<int>(top.rows.size()) < top.limit || *score >= top.scores.back())) return true;
  for (const auto& row : top.rows)
    if (row.playerId == playerId) return true;
  return false;
}

bool RedisLeaderboard::Update(Top& top, std::string_view playerId, std::optional<int64_t> score,
                              const LeaderboardRow& row) {
  // Short of its limit, the list holds the whole set; else the row after its last is unknown here.
  const bool whole = static_cast<int>(top.rows.size()) < top.limit;
  bool was = false;
  for (size_t i = 0; i < top.rows.size(); ++i) {
    if (top.rows[i].playerId != playerId) continue;
    top.rows.erase(top.rows.begin() + static_cast<std::ptrdiff_t>(i));
    top.scores.erase(top.scores.begin() + static_cast<std::ptrdiff_t>(i));
    was = true;
    break;
  }
  if (!score) return whole || !was;
  size_t at = 0;
  while (at < top.rows.size() && Before(top.scores[at], top.rows[at].playerId, *score, playerId)) ++at;
  if (at == top.rows.size() && !whole) return !was;
  top.rows.insert(top.rows.begin() + static_cast<std::ptrdiff_t>(at), row);
  top.scores.insert(top.scores.begin() + static_cast<std::ptrdiff_t>(at), *score);
  if (static_cast<int>(top.rows.size()) > top.limit) {
    top.rows.pop_back();
    top.scores.pop_back();
  }
  return true;
}

uint64_t RedisLeaderboard::Apply(const std::string& set, const LeaderboardRow& row, std::optional<int64_t> score,
                                 bool inPlace) {
  // Under mutex_.
  seen_.push_back({++drops_, set, row.playerId, score});
  if (seen_.size() > kSeen) seen_.pop_front();
  auto it = tops_.find(set);
  if (it == tops_.end() || !Reaches(it->second, row.playerId, score)) return drops_;
  if (!inPlace || !it->second.exact || !Update(it->second, row.playerId, score, row)) tops_.erase(it);
  return drops_;
}

void RedisLeaderboard::Forget(const std::vector<Submission>& submissions) {
  // A batch that failed may have run in part, moving players between any of its periods' sets.
  std::lock_guard lock(mutex_);
  for (const Submission& s : submissions) {
    tops_.erase(KeyPrefix(s.period) + "all");
    const std::string countries = "zt:lb:c:{" + s.period + ":";
    for (auto it = tops_.lower_bound(countries); it != tops_.end() && it->first.starts_with(countries);)
      it = tops_.erase(it);
  }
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
  for (size_t i = 0; i + 1 < ids->elements; i += 2) {
    LeaderboardRow row;
    if (i / 2 < values->elements && ParseRow(Str(ids->element[i]), Str(values->element[i / 2]), row)) {
      top.rows.push_back(std::move(row));
      top.scores.push_back(Score(Str(ids->element[i + 1])));
    } else {
      top.exact = false;
    }
  }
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
    LeaderboardRow row;
  };
  std::vector<Written> written;
  // One script for the writes of each slot: on one node, one for all.
  struct Slot {
    int slot;
    std::vector<size_t> writes;
    std::vector<std::string> keys, argv;
  };
  std::vector<Slot> slots;
  const std::string perWrite = cluster_ ? "2" : "3";
  for (size_t i = 0; i < submissions.size(); ++i) {
    const Submission& s = submissions[i];
    const std::string prefix = KeyPrefix(s.period);
    Written& w = written.emplace_back(
        Written{prefix + "all", CountryKey(s.period, s.country), LeaderboardRow{s.playerId, s.amount, s.country, s.metadata}});
    const int slot = cluster_ ? redis::KeySlot(w.all) : 0;
    auto at = std::find_if(slots.begin(), slots.end(), [slot](const Slot& g) { return g.slot == slot; });
    if (at == slots.end()) at = slots.insert(slots.end(), Slot{slot, {}, {}, {perWrite}});
    at->writes.push_back(i);
    at->keys.push_back(w.all);
    at->keys.push_back(prefix + "rows");
    if (!cluster_) at->keys.push_back(w.countrySet);
    at->argv.insert(at->argv.end(), {s.playerId, s.country, std::to_string(s.amount),
                                     std::to_string(RankScore(s.amount, now)), s.metadata, "zt:lb:c:{" + s.period + ":", "}"});
  }
  std::vector<Call> scripts;
  for (Slot& g : slots) {
    const int keys = static_cast<int>(g.keys.size());
    g.keys.insert(g.keys.end(), g.argv.begin(), g.argv.end());
    scripts.push_back({std::move(g.keys), &kSubmitScript, keys});
  }

  // The read: its place always, its top rows unless they are kept here.
  std::string set, rowsKey;
  std::vector<Call> reads;
  bool kept = false;
  Clock::time_point asked = Clock::now();
  uint64_t drops = 0;
  if (read) {
    const std::string prefix = KeyPrefix(read->period);
    set = read->country ? CountryKey(read->period, *read->country) : prefix + "all";
    rowsKey = prefix + "rows";
    {
      std::lock_guard lock(mutex_);
      drops = drops_;
      auto it = tops_.find(set);
      kept = it != tops_.end() && it->second.limit == read->limit && asked - it->second.read < kFreshFor;
    }
    if (kept) TopLookups().Hit();
    else TopLookups().Miss();
    if (!kept && read->limit > 0)
      reads.push_back({{"ZREVRANGE", set, "0", std::to_string(read->limit - 1), "WITHSCORES"}});
    reads.push_back({{"ZREVRANK", set, std::string(read->playerId)}});
  }

  // Kept lists take this server's writes in place, unless two writes of one player were on their
  // way at once: which of them Redis ran last is not known here, so those drop the lists instead.
  std::vector<std::string> players;
  for (const Submission& s : submissions)
    if (std::find(players.begin(), players.end(), s.playerId) == players.end()) players.push_back(s.playerId);
  {
    std::lock_guard lock(mutex_);
    for (const auto& p : players) ++writing_[p].count;
  }
  struct Done {
    RedisLeaderboard& self;
    const std::vector<std::string>& players;
    ~Done() {
      std::lock_guard lock(self.mutex_);
      for (const auto& p : players) {
        auto it = self.writing_.find(p);
        if (--it->second.count == 0) self.writing_.erase(it);
      }
    }
  } done{*this, players};
  auto inPlace = [this](const std::string& player) {
    // Under mutex_.
    Writing& w = writing_[player];
    if (w.count > 1) w.crossed = true;
    return !w.crossed;
  };

  redis::Pool::Lease c(pool_);
  // On one node everything goes at once; on a cluster the country sets wait for the kept scores.
  const bool oneTrip = !cluster_ || submissions.empty();
  std::vector<Call> first = std::move(scripts);
  const size_t scriptCalls = first.size();
  if (oneTrip) first.insert(first.end(), reads.begin(), reads.end());
  std::vector<Reply> replies;
  std::vector<Call> second;
  std::vector<std::string> waitFor;
  std::vector<uint64_t> own;  // this batch's writes, which the read comes after
  size_t readAt = scriptCalls;
  try {
    replies = c->Pipeline(first, oneTrip);
    struct Moved {
      size_t write;
      std::string from;
      int64_t score;
    };
    std::vector<Moved> later;  // on a cluster: the country sets, once they are written
    {
      std::lock_guard lock(mutex_);
      for (size_t g = 0; g < slots.size(); ++g) {
        const redisReply* r = replies[g].get();
        if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(r));
        if (r->type != REDIS_REPLY_ARRAY || r->elements != 2 * slots[g].writes.size())
          throw StoreError("redis: unexpected reply to a score write");
        for (size_t k = 0; k < slots[g].writes.size(); ++k) {
          const size_t i = slots[g].writes[k];
          const Submission& s = submissions[i];
          const std::string keptScore = Str(r->element[2 * k]), oldCountry = Str(r->element[2 * k + 1]);
          const std::string from = !oldCountry.empty() && oldCountry != s.country ? oldCountry : "";
          const int64_t score = Score(keptScore);
          const bool update = inPlace(s.playerId);
          own.push_back(Apply(written[i].all, written[i].row, score, update));
          if (cluster_) {
            // The country sets live on other slots: the player leaves the old one first, so a failure
            // between the two leaves them out of a country list rather than in two.
            if (!from.empty()) second.push_back({{"ZREM", CountryKey(s.period, from), s.playerId}});
            second.push_back({{"ZADD", written[i].countrySet, keptScore, s.playerId}});
            waitFor.push_back(written[i].all);
            later.push_back({i, from, score});
          } else {
            own.push_back(Apply(written[i].countrySet, written[i].row, score, update));
            if (!from.empty()) own.push_back(Apply(CountryKey(s.period, from), written[i].row, std::nullopt, update));
          }
        }
      }
    }
    if (!oneTrip) {
      // The WAIT only now, so a write the replicas were too slow for has reached the country set all the same.
      const size_t writes = second.size();
      second.insert(second.end(), reads.begin(), reads.end());
      replies = c->Pipeline(second, true, waitFor);
      for (size_t i = 0; i < writes; ++i)
        if (replies[i]->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(replies[i].get()));
      readAt = writes;
      std::lock_guard lock(mutex_);
      for (const Moved& m : later) {
        const Submission& s = submissions[m.write];
        const bool update = inPlace(s.playerId);
        if (!m.from.empty()) own.push_back(Apply(CountryKey(s.period, m.from), written[m.write].row, std::nullopt, update));
        own.push_back(Apply(written[m.write].countrySet, written[m.write].row, m.score, update));
      }
    }
  } catch (...) {
    Forget(submissions);
    throw;
  }
  if (!read) return {};

  LeaderboardPage page;
  const redisReply* place = replies[readAt + (reads.size() - 1)].get();
  if (place->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(place));
  page.place = place->type == REDIS_REPLY_INTEGER ? place->integer : -1;
  if (read->limit <= 0) return page;
  if (reads.size() == 1) {
    {
      // The kept list, with this batch's writes in it; one they dropped is read again.
      std::lock_guard lock(mutex_);
      auto it = tops_.find(set);
      if (it != tops_.end() && it->second.limit == read->limit && Clock::now() - it->second.read < kFreshFor) {
        page.rows = it->second.rows;
        return page;
      }
      drops = drops_;
    }
    asked = Clock::now();
    Reply ids = c->Checked({"ZREVRANGE", set, "0", std::to_string(read->limit - 1), "WITHSCORES"});
    Top top = Rows(*c, rowsKey, ids.get(), read->limit, asked);
    page.rows = top.rows;
    Keep(set, std::move(top), drops, own);
    return page;
  }
  const redisReply* r = replies[readAt].get();
  if (r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + Str(r));
  Top top = Rows(*c, rowsKey, r, read->limit, asked);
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
  // ZCARD gives 0 for a key that does not exist, so an unused period needs no special case.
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
