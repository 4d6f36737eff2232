// The leaderboard store contract, run against both stores: rank order and the tie rule, places
// beyond the rows read, country sets that follow a player who moves, seasons, and the periods.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "StoreKinds.h"
#include "server/LeaderboardPeriods.h"
#include "server/LeaderboardStore.h"
#include "server/Store.h"
#include "server/redis/RedisConnection.h"
#include "server/sqlite/SqliteStore.h"

using namespace server;
using namespace testing_server;

namespace {

template <typename Kind>
class LeaderboardStoreTest : public ::testing::Test {
 protected:
  Kind kind;
  std::unique_ptr<Store> store = kind.Open(2);
  LeaderboardStore& boards = store->Leaderboards();

  std::vector<std::string> Ids(const LeaderboardPage& page) {
    std::vector<std::string> ids;
    for (const auto& row : page.rows) ids.push_back(row.playerId);
    return ids;
  }
};

TYPED_TEST_SUITE(LeaderboardStoreTest, StoreKinds, StoreKindNames);

constexpr int64_t T0 = 1'800'000'000;

TYPED_TEST(LeaderboardStoreTest, BestFirstAndTiesToWhoReachedTheScoreFirst) {
  LeaderboardStore& b = this->boards;
  b.Submit("w1", "late", "FR", 10, "{}", T0 + 50);
  b.Submit("w1", "early", "FR", 10, "{}", T0 + 10);
  b.Submit("w1", "top", "DE", 12, "{}", T0 + 60);
  b.Submit("w1", "low", "FR", 3, "{}", T0);
  // Sending the same amount again does not move the time it was reached.
  b.Submit("w1", "early", "FR", 10, R"({"user_name":"EARLY"})", T0 + 99);
  auto page = b.Read("w1", std::nullopt, "late", 100);
  EXPECT_EQ(this->Ids(page), (std::vector<std::string>{"top", "early", "late", "low"}));
  EXPECT_EQ(page.place, 2);
  EXPECT_EQ(page.rows[1].metadata, R"({"user_name":"EARLY"})") << "the metadata as last sent";
  EXPECT_EQ(page.rows[0].amount, 12);
  EXPECT_EQ(page.rows[0].country, "DE");
  // A lower amount is taken as it is: the client sends its whole period score.
  b.Submit("w1", "top", "DE", 1, "{}", T0 + 70);
  EXPECT_EQ(b.Read("w1", std::nullopt, "top", 100).place, 3);
}

TYPED_TEST(LeaderboardStoreTest, PlacesBeyondTheRowsReadAndAbsentPlayers) {
  LeaderboardStore& b = this->boards;
  for (int i = 0; i < 150; ++i) b.Submit("m1", "p" + std::to_string(i), i % 2 ? "FR" : "DE", 1000 - i, "{}", T0);
  auto page = b.Read("m1", std::nullopt, "p120", 100);
  EXPECT_EQ(page.rows.size(), 100u);
  EXPECT_EQ(page.place, 120);
  EXPECT_EQ(b.Read("m1", std::nullopt, "nobody", 100).place, -1);
  EXPECT_EQ(b.Read("other", std::nullopt, "p1", 100).rows.size(), 0u) << "periods are apart";
  auto french = b.Read("m1", std::string_view("FR"), "p121", 10);
  EXPECT_EQ(french.rows.size(), 10u);
  EXPECT_EQ(french.rows[0].playerId, "p1");
  EXPECT_EQ(french.place, 60);
  EXPECT_EQ(b.Read("m1", std::string_view("DE"), "p121", 10).place, -1) << "not in that country";
  EXPECT_EQ(b.Players("m1"), 150);
}

TYPED_TEST(LeaderboardStoreTest, APlayerWhoMovesLeavesTheOldCountry) {
  LeaderboardStore& b = this->boards;
  b.Submit("s1", "a", "FR", 5, "{}", T0);
  b.Submit("s1", "a", "IT", 5, "{}", T0 + 1);
  EXPECT_TRUE(b.Read("s1", std::string_view("FR"), "a", 100).rows.empty());
  auto italy = b.Read("s1", std::string_view("IT"), "a", 100);
  ASSERT_EQ(italy.rows.size(), 1u);
  EXPECT_EQ(italy.rows[0].country, "IT");
  EXPECT_EQ(italy.place, 0);
  EXPECT_EQ(b.Players("s1"), 1);
}

// Places against a full sort of a model, after a mix that the place structure must follow:
// amounts crossing its prefix boundaries (0, 63, 64, 4096, the largest), players that drop,
// rise and move between countries, and many exact ties (the same amount in the same second).
TYPED_TEST(LeaderboardStoreTest, PlacesAgreeWithAFullSortAfterManyChanges) {
  LeaderboardStore& b = this->boards;
  struct Entry {
    int64_t amount = -1, reached = 0;
    std::string country;
  };
  std::map<std::string, Entry> model;
  const int64_t amounts[] = {0, 1, 2, 63, 64, 65, 4096, kLargestAmount};
  const char* countries[] = {"FR", "DE", "IT"};
  std::mt19937 random(5);
  for (int i = 0; i < 1500; ++i) {
    const std::string player = "p" + std::to_string(random() % 120);
    const int64_t amount = amounts[random() % std::size(amounts)];
    const std::string country = countries[random() % 3];
    const int64_t now = T0 + i / 500;
    b.Submit("w7", player, country, amount, "{}", now);
    Entry& e = model[player];
    if (e.amount != amount) e.reached = now;
    e.amount = amount;
    e.country = country;
  }
  auto placeIn = [&](const std::string& player, const char* country) {
    const Entry& me = model[player];
    const int64_t mine = RankScore(me.amount, me.reached);
    int64_t above = 0;
    for (const auto& [other, e] : model) {
      if (country && e.country != country) continue;
      const int64_t theirs = RankScore(e.amount, e.reached);
      above += theirs > mine || (theirs == mine && other > player);
    }
    return above;
  };
  for (const auto& [player, e] : model) {
    SCOPED_TRACE(player);
    EXPECT_EQ(b.Read("w7", std::nullopt, player, 1).place, placeIn(player, nullptr));
    EXPECT_EQ(b.Read("w7", std::string_view(e.country), player, 1).place, placeIn(player, e.country.c_str()));
  }
  EXPECT_EQ(b.Players("w7"), int64_t(model.size()));
}

// A batch writes one player's rows in several periods (on a cluster: several slots and nodes) and
// reads a list after them in the same call; the list shows them, whichever list was kept before.
TYPED_TEST(LeaderboardStoreTest, ABatchOfPeriodsAndCountriesIsReadAsWritten) {
  LeaderboardStore& b = this->boards;
  b.Submit("wb", "x", "FR", 6, "{}", T0);
  b.Submit("wb", "y", "DE", 4, "{}", T0);
  b.Submit("wb", "a", "FR", 2, "{}", T0);
  b.Submit("mb", "z", "DE", 9, "{}", T0);
  for (auto country : {std::optional<std::string_view>(), std::optional<std::string_view>("DE")})
    b.Read("wb", country, "a", 100);  // kept here from now on
  const std::vector<LeaderboardStore::Submission> batch = {
      {"wb", "a", "DE", 8, R"({"user_name":"A"})"}, {"mb", "a", "DE", 3, "{}"}, {"ab", "a", "DE", 1, "{}"}};
  struct Case {
    const char* what;
    std::string period;
    std::optional<std::string_view> country;
    int limit;
    std::vector<std::string> ids;
    int64_t place;
  };
  const Case cases[] = {
      {"the country it moved to, kept before", "wb", "DE", 100, {"a", "y"}, 0},
      {"the world list, kept before", "wb", std::nullopt, 100, {"a", "x", "y"}, 0},
      {"fewer rows than players", "wb", std::nullopt, 1, {"a"}, 0},
      {"the country it left", "wb", "FR", 100, {"x"}, -1},
      {"another period", "mb", "DE", 100, {"z", "a"}, 1},
      {"a period it had no row in", "ab", std::nullopt, 100, {"a"}, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // The first case writes the batch and reads at once; the others read what it left.
    auto page = i == 0 ? b.SubmitAllThenRead(batch, T0 + 5, c.period, c.country, "a", c.limit)
                       : b.SubmitAllThenRead({}, T0 + 5, c.period, c.country, "a", c.limit);
    EXPECT_EQ(this->Ids(page), c.ids);
    EXPECT_EQ(page.place, c.place);
  }
  auto page = b.Read("wb", std::string_view("DE"), "a", 100);
  ASSERT_FALSE(page.rows.empty());
  EXPECT_EQ(page.rows[0].amount, 8);
  EXPECT_EQ(page.rows[0].metadata, R"({"user_name":"A"})");
  EXPECT_EQ(b.Players("ab"), 1);
}

TYPED_TEST(LeaderboardStoreTest, SeasonsStartAtOneAndOutliveTheStoreObject) {
  EXPECT_EQ(this->boards.Season(), 1);
  EXPECT_EQ(this->boards.OpenNewSeason(), 2);
  this->boards.Submit("w9", "a", "FR", 4, "{}", T0);
  this->store.reset();
  auto again = this->kind.Open();
  EXPECT_EQ(again->Leaderboards().Season(), 2);
  EXPECT_EQ(again->Leaderboards().Read("w9", std::nullopt, "a", 1).place, 0);
}

// Short lists read after every write of a mix that climbs into them, falls out of them (the row
// below comes up), ties on the same amount in the same second, changes only the metadata and
// moves between countries: each list is the one a full sort of a model gives.
TYPED_TEST(LeaderboardStoreTest, ShortListsAgreeWithAFullSortAfterEveryWrite) {
  LeaderboardStore& b = this->boards;
  struct Entry {
    int64_t amount = -1, reached = 0;
    std::string country, metadata;
  };
  std::map<std::string, Entry> model;
  auto expected = [&](const char* country, size_t limit) {
    std::vector<std::pair<int64_t, std::string>> ranked;
    for (const auto& [player, e] : model)
      if (!country || e.country == country) ranked.emplace_back(RankScore(e.amount, e.reached), player);
    std::sort(ranked.rbegin(), ranked.rend());
    std::vector<std::string> rows;
    for (size_t i = 0; i < ranked.size() && i < limit; ++i) {
      const Entry& e = model[ranked[i].second];
      rows.push_back(ranked[i].second + " " + std::to_string(e.amount) + " " + e.country + " " + e.metadata);
    }
    return rows;
  };
  auto shown = [](const LeaderboardPage& page) {
    std::vector<std::string> rows;
    for (const auto& r : page.rows) rows.push_back(r.playerId + " " + std::to_string(r.amount) + " " + r.country + " " + r.metadata);
    return rows;
  };
  const char* countries[] = {"FR", "DE"};
  std::mt19937 random(11);
  for (int i = 0; i < 400; ++i) {
    const std::string player = "p" + std::to_string(random() % 9);
    const int64_t amount = 1 + random() % 4;
    const std::string country = countries[random() % 2], metadata = "{\"n\":" + std::to_string(i) + "}";
    const int64_t now = T0 + i / 50;
    SCOPED_TRACE("write " + std::to_string(i) + ": " + player + " " + std::to_string(amount) + " " + country);
    // Every other write comes with its list read in the same call.
    LeaderboardPage world;
    if (i % 2) world = b.SubmitAllThenRead({{"wl", player, country, amount, metadata}}, now, "wl", std::nullopt, player, 4);
    else b.Submit("wl", player, country, amount, metadata, now);
    Entry& e = model[player];
    if (e.amount != amount) e.reached = now;
    e.amount = amount;
    e.country = country;
    e.metadata = metadata;
    if (i % 2 == 0) world = b.Read("wl", std::nullopt, player, 4);
    EXPECT_EQ(shown(world), expected(nullptr, 4));
    EXPECT_EQ(shown(b.Read("wl", std::string_view("FR"), player, 3)), expected("FR", 3));
    EXPECT_EQ(shown(b.Read("wl", std::string_view("DE"), player, 20)), expected("DE", 20)) << "a list of the whole set";
  }
}

// Batches of the same few players at once from several threads, each reading the lists it keeps:
// which of two racing writes Redis ran last decides, so the kept lists agree with a fresh read.
TYPED_TEST(LeaderboardStoreTest, RacingWritesOfOnePlayerLeaveTheKeptListsRight) {
  LeaderboardStore& b = this->boards;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&b, t] {
      std::mt19937 random(t);
      for (int i = 0; i < 150; ++i) {
        const std::string player = "p" + std::to_string(random() % 4);
        const int64_t amount = 1 + random() % 50;
        b.SubmitAllThenRead({{"wr", player, i % 3 ? "FR" : "DE", amount, "{}"}}, T0 + i, "wr", std::nullopt, player, 2);
        b.Read("wr", std::string_view("FR"), player, 2);
      }
    });
  for (auto& t : threads) t.join();
  auto fresh = this->kind.Open(1);
  for (auto country : {std::optional<std::string_view>(), std::optional<std::string_view>("FR")}) {
    SCOPED_TRACE(country ? "FR" : "world");
    auto kept = b.Read("wr", country, "p0", 2), read = fresh->Leaderboards().Read("wr", country, "p0", 2);
    EXPECT_EQ(this->Ids(kept), this->Ids(read));
    ASSERT_EQ(kept.rows.size(), read.rows.size());
    for (size_t i = 0; i < kept.rows.size(); ++i) EXPECT_EQ(kept.rows[i].amount, read.rows[i].amount);
  }
}

// Each server keeps the season and the top rows for up to a second: its own writes show at once,
// another server's within that second.
TYPED_TEST(LeaderboardStoreTest, AnotherServersWritesShowWithinASecond) {
  auto otherStore = this->kind.Open(2);
  LeaderboardStore &here = this->boards, &there = otherStore->Leaderboards();
  here.Submit("w3", "a", "FR", 5, "{}", T0);
  EXPECT_EQ(this->Ids(here.Read("w3", std::nullopt, "a", 100)), (std::vector<std::string>{"a"}));
  EXPECT_EQ(this->Ids(here.Read("w3", std::string_view("FR"), "a", 100)), (std::vector<std::string>{"a"}));
  EXPECT_EQ(here.Season(), 1);
  here.Submit("w3", "b", "FR", 9, "{}", T0);
  EXPECT_EQ(this->Ids(here.Read("w3", std::string_view("FR"), "a", 100)), (std::vector<std::string>{"b", "a"}))
      << "a write of this server reaches its kept list";
  there.Submit("w3", "c", "FR", 7, "{}", T0);
  EXPECT_EQ(here.Read("w3", std::nullopt, "a", 100).place, 2) << "places are never kept";
  EXPECT_EQ(there.OpenNewSeason(), 2);
  const auto start = std::chrono::steady_clock::now();
  auto seen = [&] {
    return here.Season() == 2 &&
           this->Ids(here.Read("w3", std::nullopt, "a", 100)) == std::vector<std::string>{"b", "c", "a"} &&
           this->Ids(here.Read("w3", std::string_view("FR"), "a", 100)) == std::vector<std::string>{"b", "c", "a"};
  };
  while (!seen() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(seen());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

// Servers before the country sets had slots of their own kept them beside the period's keys.
void OlderCountrySetsAreCopiedOnFirstUse(const std::string& url) {
  auto address = ParseRedisUrl(url);
  ASSERT_TRUE(address);
  auto raw = redis::Connection::Open(*address);
  const int64_t fr = RankScore(8, T0), de = RankScore(3, T0);
  // Owned strings: the scores are made here and must outlive the views sent.
  const std::vector<std::vector<std::string>> commands = {
      {"ZADD", "zt:lb:{w5}:all", std::to_string(fr), "a"},
      {"ZADD", "zt:lb:{w5}:all", std::to_string(de), "b"},
      {"ZADD", "zt:lb:{w5}:c:FR", std::to_string(fr), "a"},
      {"ZADD", "zt:lb:{w5}:c:DE", std::to_string(de), "b"},
      {"HSET", "zt:lb:{w5}:rows", "a", "8|FR|{}", "b", "3|DE|{}"}};
  for (const auto& command : commands) raw->Checked(std::vector<std::string_view>(command.begin(), command.end()));
  auto store = OpenStore({"redis", "", url, 2});
  LeaderboardStore& b = store->Leaderboards();
  auto french = b.Read("w5", std::string_view("FR"), "a", 100);
  ASSERT_EQ(french.rows.size(), 1u);
  EXPECT_EQ(french.rows[0].playerId, "a");
  EXPECT_EQ(french.place, 0);
  EXPECT_EQ(b.Read("w5", std::string_view("DE"), "b", 100).place, 0);
  b.Submit("w5", "b", "FR", 9, "{}", T0 + 5);
  EXPECT_EQ(b.Read("w5", std::string_view("FR"), "a", 100).place, 1);
  EXPECT_TRUE(b.Read("w5", std::string_view("DE"), "b", 100).rows.empty()) << "b moved to France";
  auto again = OpenStore({"redis", "", url, 2});
  EXPECT_TRUE(again->Leaderboards().Read("w5", std::string_view("DE"), "b", 100).rows.empty())
      << "copied once: a later server does not bring back the older set";
}

TEST(RedisLeaderboardStore, OlderCountrySetsAreCopiedOnFirstUse) {
  RedisProcess redis;
  OlderCountrySetsAreCopiedOnFirstUse(redis.url());
}

TEST(RedisClusterLeaderboardStore, OlderCountrySetsAreCopiedOnFirstUse) {
  RedisClusterKind kind;
  OlderCountrySetsAreCopiedOnFirstUse(kind.Cluster().url());
}

// Files as earlier servers left them, made with the statements those servers ran: the rows
// alone (before any place counts), and the rows with counts per 6-bit prefix at nine levels.
const char kRowsDdl[] =
    "CREATE TABLE IF NOT EXISTS leaderboard_rows ("
    "  period TEXT NOT NULL,"
    "  player TEXT NOT NULL,"
    "  country TEXT NOT NULL,"
    "  amount INTEGER NOT NULL,"
    "  rank_score INTEGER NOT NULL,"
    "  metadata TEXT NOT NULL,"
    "  PRIMARY KEY (period, player)"
    ") WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS leaderboard_rank ON leaderboard_rows (period, rank_score, player);"
    "CREATE INDEX IF NOT EXISTS leaderboard_country_rank ON leaderboard_rows (period, country, rank_score, player);"
    "CREATE TABLE IF NOT EXISTS leaderboard_season (id INTEGER PRIMARY KEY CHECK (id = 1), season INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO leaderboard_season (id, season) VALUES (1, 1);";
const char kPrefixCountsDdl[] =
    "CREATE TABLE leaderboard_rank_levels (level INTEGER PRIMARY KEY, shift INTEGER NOT NULL);"
    "INSERT INTO leaderboard_rank_levels VALUES (1, 48), (2, 42), (3, 36), (4, 30), (5, 24), (6, 18), (7, 12),"
    "  (8, 6), (9, 0);"
    "CREATE TABLE leaderboard_rank_counts ("
    "  period TEXT NOT NULL, scope TEXT NOT NULL, level INTEGER NOT NULL, prefix INTEGER NOT NULL,"
    "  n INTEGER NOT NULL, PRIMARY KEY (period, scope, level, prefix)) WITHOUT ROWID;"
    "CREATE TRIGGER leaderboard_rank_counts_insert AFTER INSERT ON leaderboard_rows BEGIN"
    "  INSERT INTO leaderboard_rank_counts (period, scope, level, prefix, n)"
    "    SELECT NEW.period, s.scope, l.level, NEW.rank_score >> l.shift, 1"
    "    FROM leaderboard_rank_levels l, (SELECT '' AS scope UNION ALL SELECT NEW.country) s WHERE true"
    "    ON CONFLICT DO UPDATE SET n = n + 1;"
    "END;"
    "CREATE TRIGGER leaderboard_rank_counts_delete AFTER DELETE ON leaderboard_rows BEGIN"
    "  UPDATE leaderboard_rank_counts SET n = n - 1 WHERE period = OLD.period AND scope IN ('', OLD.country)"
    "    AND (level, prefix) IN (SELECT level, OLD.rank_score >> shift FROM leaderboard_rank_levels);"
    "  DELETE FROM leaderboard_rank_counts WHERE period = OLD.period AND scope IN ('', OLD.country) AND n = 0"
    "    AND (level, prefix) IN (SELECT level, OLD.rank_score >> shift FROM leaderboard_rank_levels);"
    "END;"
    "CREATE TRIGGER leaderboard_rank_counts_update AFTER UPDATE OF rank_score, country ON leaderboard_rows"
    "  WHEN OLD.rank_score != NEW.rank_score OR OLD.country != NEW.country BEGIN"
    "  UPDATE leaderboard_rank_counts SET n = n - 1 WHERE period = OLD.period AND scope IN ('', OLD.country)"
    "    AND (level, prefix) IN (SELECT level, OLD.rank_score >> shift FROM leaderboard_rank_levels"
    "      WHERE OLD.country != NEW.country OR OLD.rank_score >> shift != NEW.rank_score >> shift);"
    "  DELETE FROM leaderboard_rank_counts WHERE period = OLD.period AND scope IN ('', OLD.country) AND n = 0"
    "    AND (level, prefix) IN (SELECT level, OLD.rank_score >> shift FROM leaderboard_rank_levels"
    "      WHERE OLD.country != NEW.country OR OLD.rank_score >> shift != NEW.rank_score >> shift);"
    "  INSERT INTO leaderboard_rank_counts (period, scope, level, prefix, n)"
    "    SELECT NEW.period, s.scope, l.level, NEW.rank_score >> l.shift, 1"
    "    FROM leaderboard_rank_levels l, (SELECT '' AS scope UNION ALL SELECT NEW.country) s"
    "    WHERE OLD.country != NEW.country OR OLD.rank_score >> l.shift != NEW.rank_score >> l.shift"
    "    ON CONFLICT DO UPDATE SET n = n + 1;"
    "END;"
    "INSERT INTO leaderboard_rank_counts (period, scope, level, prefix, n)"
    "  SELECT r.period, '', l.level, r.rank_score >> l.shift, COUNT(*)"
    "  FROM leaderboard_rows r, leaderboard_rank_levels l GROUP BY 1, 2, 3, 4;"
    "INSERT INTO leaderboard_rank_counts (period, scope, level, prefix, n)"
    "  SELECT r.period, r.country, l.level, r.rank_score >> l.shift, COUNT(*)"
    "  FROM leaderboard_rows r, leaderboard_rank_levels l GROUP BY 1, 2, 3, 4;";

struct Reached {
  int64_t amount = 0, when = 0;
  std::string country;
};
using Model = std::map<std::string, Reached>;

std::string StoreFile(const std::string& dir) { return dir + "/" + SqliteStore::kFileName; }

// An earlier server's file in `dir` holding `model`'s rows in period "w1".
void WriteEarlierFile(const std::string& dir, const std::vector<const char*>& ddl, const Model& model) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile(dir).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, kRowsDdl, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO leaderboard_rows VALUES ('w1', ?1, ?2, ?3, ?4, '{}')", -1, &insert, nullptr),
            SQLITE_OK);
  for (const auto& [player, r] : model) {
    sqlite3_bind_text(insert, 1, player.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, r.country.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 3, r.amount);
    sqlite3_bind_int64(insert, 4, RankScore(r.amount, r.when));
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  for (const char* statements : ddl) ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Amounts at the counts' bucket edges and crowded ties (one amount, one 4096-second stretch, one
// second), reached over days, in three countries.
Model CrowdedModel(int players, uint32_t seed) {
  const int64_t amounts[] = {0, 1, 3, 63, 64, 65, 4096, kLargestAmount};
  const int64_t times[] = {T0, T0 + 1, T0 + 4095, T0 + 4096, T0 + 86400, T0 + 3 * 86400 + 7};
  const char* countries[] = {"FR", "DE", "IT"};
  std::mt19937 random(seed);
  Model model;
  for (int i = 0; i < players; ++i)
    model["p" + std::to_string(i)] = {amounts[random() % std::size(amounts)], times[random() % std::size(times)] + int64_t(random() % 3),
                                      countries[random() % 3]};
  return model;
}

// Every player's place in the world and in its country, the top rows and the count, as a full
// sort of the model has them.
void ExpectAsSorted(LeaderboardStore& b, const Model& model) {
  auto sorted = [&](const char* country) {
    std::vector<std::pair<int64_t, std::string>> order;
    for (const auto& [player, r] : model)
      if (!country || r.country == country) order.push_back({RankScore(r.amount, r.when), player});
    std::sort(order.rbegin(), order.rend());
    std::vector<std::string> ids;
    for (const auto& entry : order) ids.push_back(entry.second);
    return ids;
  };
  const std::vector<std::string> world = sorted(nullptr);
  for (size_t i = 0; i < world.size(); ++i) EXPECT_EQ(b.Read("w1", std::nullopt, world[i], 1).place, int64_t(i)) << world[i];
  for (const char* country : {"FR", "DE", "IT"}) {
    const std::vector<std::string> local = sorted(country);
    for (size_t i = 0; i < local.size(); ++i)
      EXPECT_EQ(b.Read("w1", std::string_view(country), local[i], 1).place, int64_t(i)) << local[i] << " in " << country;
    std::vector<std::string> top;
    for (const auto& row : b.Read("w1", std::string_view(country), "", 20).rows) top.push_back(row.playerId);
    EXPECT_EQ(top, std::vector<std::string>(local.begin(), local.begin() + std::min<size_t>(20, local.size())));
  }
  std::vector<std::string> top;
  for (const auto& row : b.Read("w1", std::nullopt, "", 20).rows) top.push_back(row.playerId);
  EXPECT_EQ(top, std::vector<std::string>(world.begin(), world.begin() + std::min<size_t>(20, world.size())));
  EXPECT_EQ(b.Players("w1"), int64_t(model.size()));
}

// Opened by this server, an earlier file keeps every score and place, and its counts follow the
// rows from then on, after a reopening too.
TEST(SqliteLeaderboardStore, FilesOfEarlierServersKeepEveryScoreAndPlace) {
  const struct {
    const char* name;
    std::vector<const char*> ddl;
  } earlier[] = {{"rows before any counts", {}}, {"counts per prefix", {kPrefixCountsDdl}}};
  for (const auto& file : earlier) {
    SCOPED_TRACE(file.name);
    TempDir dir;
    Model model = CrowdedModel(300, 3);
    WriteEarlierFile(dir.path(), file.ddl, model);
    {
      auto store = OpenStore({"sqlite", dir.path(), "", 2});
      ExpectAsSorted(store->Leaderboards(), model);
      // Drops, rises and moves, across the buckets.
      std::mt19937 random(4);
      for (int i = 0; i < 200; ++i) {
        const std::string player = "p" + std::to_string(random() % 300);
        Reached& r = model[player];
        const int64_t amount = random() % 2 ? r.amount + int64_t(random() % 130) - 64 : int64_t(random() % 5);
        const int64_t now = T0 + 5 * 86400 + i * 1000;
        if (amount < 0) continue;
        if (amount != r.amount) r.when = now;
        r.amount = amount;
        r.country = i % 7 ? r.country : "DE";
        store->Leaderboards().Submit("w1", player, r.country, r.amount, "{}", now);
      }
      ExpectAsSorted(store->Leaderboards(), model);
    }
    auto again = OpenStore({"sqlite", dir.path(), "", 2});
    ExpectAsSorted(again->Leaderboards(), model);
  }
}

// The counts are made in one transaction: a server killed while it makes them leaves the earlier
// file whole, and the next one makes them again.
TEST(SqliteLeaderboardStore, AServerKilledWhileMakingTheCountsLeavesTheEarlierFileWhole) {
  TempDir dir;
  // Large enough that making the counts spills into the write-ahead log long before it commits.
  Model model = CrowdedModel(200000, 8);
  WriteEarlierFile(dir.path(), {kPrefixCountsDdl}, model);
  const std::string wal = StoreFile(dir.path()) + "-wal";
  {
    ChildProcess server({ServerBinary(), "leaderboard", "top", "--period", "week", "--data-dir", dir.path()}, {},
                        dir.path() + "/stderr");
    const auto start = std::chrono::steady_clock::now();
    std::error_code error;
    while (std::filesystem::file_size(wal, error) < (4u << 20) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    server.Stop(SIGKILL);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile(dir.path()).c_str(), &db), SQLITE_OK);
  auto one = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
    std::string text = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    return text;
  };
  EXPECT_EQ(one("SELECT group_concat(name) FROM sqlite_master WHERE name LIKE 'leaderboard_%counts'"),
            "leaderboard_rank_counts") << "killed before its commit: the earlier counts, and no new ones";
  EXPECT_EQ(one("SELECT COUNT(*) FROM leaderboard_rows"), std::to_string(model.size()));
  EXPECT_EQ(one("PRAGMA integrity_check"), "ok");
  sqlite3_close(db);
  auto store = OpenStore({"sqlite", dir.path(), "", 2});
  LeaderboardStore& b = store->Leaderboards();
  EXPECT_EQ(b.Players("w1"), int64_t(model.size()));
  // A sample of places against a sort of the model.
  std::vector<std::pair<int64_t, std::string>> order;
  for (const auto& [player, r] : model) order.push_back({RankScore(r.amount, r.when), player});
  std::sort(order.rbegin(), order.rend());
  for (size_t i = 0; i < order.size(); i += 997) EXPECT_EQ(b.Read("w1", std::nullopt, order[i].second, 1).place, int64_t(i));
}

TEST(LeaderboardPeriods, IsoWeeksAndMonthsInUtc) {
  struct Case {
    int64_t t;
    const char* week;
    const char* month;
  };
  const Case cases[] = {
      {1766966399, "w2025-52", "m2025-12"},  // Sunday 2025-12-28 23:59:59
      {1766966400, "w2026-01", "m2025-12"},  // Monday 2025-12-29 00:00: week 1 of 2026
      {1767225600, "w2026-01", "m2026-01"},  // 2026-01-01
      {1609459200, "w2020-53", "m2021-01"},  // Friday 2021-01-01 is in week 53 of 2020
      {1798675200, "w2026-53", "m2026-12"},  // Thursday 2026-12-31
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeekId(c.t), c.week) << c.t;
    EXPECT_EQ(MonthId(c.t), c.month) << c.t;
  }
  EXPECT_EQ(SeasonId(3), "s3");
}

}  // namespace
