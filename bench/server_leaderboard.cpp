// The SQLite leaderboard store at several sizes of one period: a list read (the top 100 and the
// asking player's place), the same in a crowded week of few amounts, and a score update. Sizes 1000 and 10000 by default; with
// ZINTORA_BENCH_FULL=1 also 100000 and 1000000 players (the filling takes a while).
// Beside each size's list read runs its reference on the same file in the same run: the same
// read with the place counted over the index rows above the player (the form before the place
// counts), and beside each update the same upsert into a twin table without the counts, so a
// busy machine slows both alike and the ratios stay readable.
// bench/leaderboard_load.sh measures the whole server over HTTP, on SQLite and on Redis.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "server/LeaderboardStore.h"
#include "server/Store.h"
#include "server/sqlite/SqliteStore.h"

namespace {

constexpr int64_t kNow = 1'800'000'000;

struct Filled {
  std::string dir;
  std::unique_ptr<server::Store> store;
};

// One store per size, filled once: players p0..pN-1 with scores spread over 0..5000.
server::LeaderboardStore& StoreWith(int players) {
  static std::map<int, Filled> stores;
  auto it = stores.find(players);
  if (it == stores.end()) {
    Filled f;
    f.dir = (std::filesystem::path(ZINTORA_BINARY_DIR) / "bench-tmp" / ("leaderboard-" + std::to_string(players))).string();
    std::filesystem::remove_all(f.dir);
    f.store = server::OpenStore({"sqlite", f.dir, "", 2});
    f.store->Leaderboards();
    // The rows as Submit writes them, in one transaction of a connection of its own (the place
    // counts' triggers keep up), so a million players take seconds rather than a commit each.
    sqlite3* db = nullptr;
    sqlite3_open((std::filesystem::path(f.dir) / server::SqliteStore::kFileName).c_str(), &db);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO leaderboard_rows VALUES (?1, ?2, ?3, ?4, ?5, '{\"user_name\":\"P\"}')", -1,
                       &insert, nullptr);
    std::mt19937 random(7);
    auto row = [&](const char* period, int i, int64_t amount, int64_t reached) {
      const std::string player = "p" + std::to_string(i);
      sqlite3_bind_text(insert, 1, period, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, player.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, i % 5 ? "FR" : "DE", -1, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 4, amount);
      sqlite3_bind_int64(insert, 5, server::RankScore(amount, reached));
      sqlite3_step(insert);
      sqlite3_reset(insert);
    };
    for (int i = 0; i < players; ++i) row("w1", i, random() % 5001, kNow - (random() % 100000));
    // A crowded week: amounts under 50, a third of the players at 0, reached over seven days.
    for (int i = 0; i < players; ++i) row("c1", i, random() % 3 ? random() % 50 : 0, kNow - (random() % 604800));
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    it = stores.emplace(players, std::move(f)).first;
  }
  return it->second.store->Leaderboards();
}

std::string StoreFile(int players) {
  return (std::filesystem::path(ZINTORA_BINARY_DIR) / "bench-tmp" / ("leaderboard-" + std::to_string(players)) /
          server::SqliteStore::kFileName).string();
}

void ListRead(benchmark::State& state) {
  engine::Console::SetSink([](engine::ConsoleKind, std::string_view) {});
  const int players = static_cast<int>(state.range(0));
  auto& boards = StoreWith(players);
  std::mt19937 random(11);
  for (auto _ : state) {
    auto page = boards.Read("w1", std::nullopt, "p" + std::to_string(random() % players), 100);
    benchmark::DoNotOptimize(page.place);
  }
}

// The same in the crowded week, where most places fall among players of the same amount.
void ListReadCrowded(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  auto& boards = StoreWith(players);
  std::mt19937 random(11);
  for (auto _ : state) {
    auto page = boards.Read("c1", std::nullopt, "p" + std::to_string(random() % players), 100);
    benchmark::DoNotOptimize(page.place);
  }
}

// The reference: the top 100, the player's row and a count of the index rows above it, on a
// connection of its own to the same file.
void ListReadCountingRows(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  StoreWith(players);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(StoreFile(players).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot open the store's file");
    return;
  }
  sqlite3_stmt *top = nullptr, *row = nullptr, *above = nullptr;
  sqlite3_prepare_v2(db, "SELECT player, amount, country, metadata FROM leaderboard_rows WHERE period = ?1 "
                         "ORDER BY rank_score DESC, player DESC LIMIT 100", -1, &top, nullptr);
  sqlite3_prepare_v2(db, "SELECT rank_score FROM leaderboard_rows WHERE period = ?1 AND player = ?2", -1, &row, nullptr);
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM leaderboard_rows WHERE period = ?1 AND (rank_score, player) > (?2, ?3)",
                     -1, &above, nullptr);
  std::mt19937 random(11);
  int64_t sum = 0;
  for (auto _ : state) {
    const std::string player = "p" + std::to_string(random() % players);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_bind_text(top, 1, "w1", -1, SQLITE_STATIC);
    while (sqlite3_step(top) == SQLITE_ROW) sum += sqlite3_column_bytes(top, 0) + sqlite3_column_bytes(top, 3);
    sqlite3_reset(top);
    sqlite3_bind_text(row, 1, "w1", -1, SQLITE_STATIC);
    sqlite3_bind_text(row, 2, player.c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(row) == SQLITE_ROW) {
      sqlite3_bind_text(above, 1, "w1", -1, SQLITE_STATIC);
      sqlite3_bind_int64(above, 2, sqlite3_column_int64(row, 0));
      sqlite3_bind_text(above, 3, player.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(above) == SQLITE_ROW) sum += sqlite3_column_int64(above, 0);
      sqlite3_reset(above);
    }
    sqlite3_reset(row);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  benchmark::DoNotOptimize(sum);
  for (sqlite3_stmt* st : {top, row, above}) sqlite3_finalize(st);
  sqlite3_close(db);
}

void ScoreUpdate(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  auto& boards = StoreWith(players);
  std::mt19937 random(13);
  for (auto _ : state)
    boards.Submit("w1", "p" + std::to_string(random() % players), "FR", random() % 5001, R"({"user_name":"P"})", kNow);
}

// The reference: the same upsert into a twin of the rows table with the same indexes and no
// place counts, in the same file, made from the rows when first asked for.
void ScoreUpdateWithoutCounts(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  StoreWith(players);
  sqlite3* db = nullptr;
  if (sqlite3_open(StoreFile(players).c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("cannot open the store's file");
    return;
  }
  sqlite3_busy_timeout(db, 10000);
  sqlite3_exec(db,
               "PRAGMA synchronous=NORMAL;"
               "CREATE TABLE IF NOT EXISTS bench_plain_rows (period TEXT NOT NULL, player TEXT NOT NULL,"
               "  country TEXT NOT NULL, amount INTEGER NOT NULL, rank_score INTEGER NOT NULL, metadata TEXT NOT NULL,"
               "  PRIMARY KEY (period, player)) WITHOUT ROWID;"
               "CREATE INDEX IF NOT EXISTS bench_plain_rank ON bench_plain_rows (period, rank_score, player);"
               "CREATE INDEX IF NOT EXISTS bench_plain_country_rank ON bench_plain_rows (period, country, rank_score, player);"
               "INSERT OR IGNORE INTO bench_plain_rows SELECT * FROM leaderboard_rows;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO bench_plain_rows (period, player, country, amount, rank_score, metadata) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                     "ON CONFLICT (period, player) DO UPDATE SET country = excluded.country, metadata = excluded.metadata, "
                     "rank_score = CASE WHEN amount = excluded.amount THEN rank_score ELSE excluded.rank_score END, "
                     "amount = excluded.amount",
                     -1, &upsert, nullptr);
  std::mt19937 random(13);
  for (auto _ : state) {
    const std::string player = "p" + std::to_string(random() % players);
    const int64_t amount = random() % 5001;
    sqlite3_bind_text(upsert, 1, "w1", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, player.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 3, "FR", -1, SQLITE_STATIC);
    sqlite3_bind_int64(upsert, 4, amount);
    sqlite3_bind_int64(upsert, 5, server::RankScore(amount, kNow));
    sqlite3_bind_text(upsert, 6, R"({"user_name":"P"})", -1, SQLITE_STATIC);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}

std::vector<int> Sizes() {
  std::vector<int> sizes{1000, 10000};
  if (const char* full = std::getenv("ZINTORA_BENCH_FULL"); full && *full == '1') sizes.insert(sizes.end(), {100000, 1000000});
  return sizes;
}

}  // namespace

// Registered size by size, each read and update beside its reference.
int main(int argc, char** argv) {
  for (int size : Sizes()) {
    benchmark::RegisterBenchmark("ListRead", ListRead)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ListReadCrowded", ListReadCrowded)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ListReadCountingRows", ListReadCountingRows)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ScoreUpdate", ScoreUpdate)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ScoreUpdateWithoutCounts", ScoreUpdateWithoutCounts)->Arg(size)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
