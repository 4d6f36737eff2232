// The SQLite leaderboard store at several sizes of one period: a list read (the top 100 and the
// asking player's place) and a score update. Sizes 1000 and 10000 by default; with
// ZINTORA_BENCH_FULL=1 also 100000 and 1000000 players (the filling takes a while).
// bench/leaderboard_load.sh measures the whole server over HTTP, on SQLite and on Redis.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/Console.h"
#include "server/LeaderboardStore.h"
#include "server/Store.h"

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
    auto& boards = f.store->Leaderboards();
    std::mt19937 random(7);
    for (int i = 0; i < players; ++i)
      boards.Submit("w1", "p" + std::to_string(i), i % 5 ? "FR" : "DE", random() % 5001, R"({"user_name":"P"})",
                    kNow - (random() % 100000));
    it = stores.emplace(players, std::move(f)).first;
  }
  return it->second.store->Leaderboards();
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

void ScoreUpdate(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  auto& boards = StoreWith(players);
  std::mt19937 random(13);
  for (auto _ : state)
    boards.Submit("w1", "p" + std::to_string(random() % players), "FR", random() % 5001, R"({"user_name":"P"})", kNow);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000);
  if (const char* full = std::getenv("ZINTORA_BENCH_FULL"); full && *full == '1') b->Arg(100000)->Arg(1000000);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(ListRead)->Apply(Sizes);
BENCHMARK(ScoreUpdate)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
