// Start-up of the real game binary, timed from outside on the monotonic clock: the parent reads
// the clock just before it spawns the game, and the game reports its moments (--report-times) on
// the same clock through a pipe.
//   BM_TimeToMain: exec to `main` of zintora, beside a trivial C++ program reporting the same way,
//     the two spawned in turns in the same loop.
//   BM_Launch: a returning player with 2,000 levels saved, under SDL's offscreen driver, up to the
//     first frame of the main scene; `over_ms` is that moment less the loading bar's `loadingTime`
//     and the fade to the main scene, both as the game reports them. The server address points at
//     a closed loopback port, so the content comes from the packaged copy (a cloud read would run
//     inside the bar's time either way). Each run ends with SIGTERM, the game's ordinary quit.
// For figures: bench_launch --benchmark_repetitions=7 (median, min and max over the runs).
// ZINTORA_BENCH_GAME=PATH times another zintora binary of the same build tree (say, one saved
// before a change), so two builds can be run in turns.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "game/content/LevelsContent.h"
#include "game/data/FieldCodec.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zintora::LevelsContent;

const fs::path kBuild = ZINTORA_BINARY_DIR;
const fs::path kWork = kBuild / "bench-tmp" / "launch";
constexpr int kLevels = 2000;

int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string GameBinary() {
  const char* other = std::getenv("ZINTORA_BENCH_GAME");
  return other && *other ? other : (kBuild / "zintora").string();
}

double Ms(int64_t nanos) { return double(nanos) / 1e6; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One spawned program: the moments it reported, and the clock just before the spawn.
struct Run {
  int64_t spawned = 0;
  std::map<std::string, int64_t> moments;
  int64_t At(const std::string& name) const {
    auto it = moments.find(name);
    if (it == moments.end()) throw std::runtime_error("the program did not report '" + name + "'");
    return it->second;
  }
};

// Spawns `args` with the report pipe on fd 3 and reads moments until `until` is reported (then
// SIGTERM) or the program ends by itself. stdout goes nowhere, stderr to `log`.
Run Spawn(const std::vector<std::string>& args, const std::string& until, const fs::path& log) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Run run;
  pid_t pid = 0;
  run.spawned = Now();
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    throw std::runtime_error("cannot start " + args[0]);
  }
  std::string buffer;
  bool stopped = false;
  const int64_t deadline = run.spawned + int64_t(60) * 1000000000;
  while (true) {
    pollfd p{pipeFds[0], POLLIN, 0};
    const int left = int(std::max<int64_t>(0, (deadline - Now()) / 1000000));
    if (poll(&p, 1, left) <= 0) break;  // the watchdog: a stuck game is killed below
    char chunk[512];
    const ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, size_t(n));
    for (size_t eol; (eol = buffer.find('\n')) != std::string::npos; buffer.erase(0, eol + 1)) {
      const std::string line = buffer.substr(0, eol);
      const size_t space = line.find(' ');
      if (space != std::string::npos) run.moments[line.substr(0, space)] = std::stoll(line.substr(space + 1));
    }
    if (!until.empty() && run.moments.count(until)) {
      kill(pid, SIGTERM);
      stopped = true;
      break;
    }
  }
  close(pipeFds[0]);
  if (!stopped && !until.empty()) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!until.empty() && !stopped)
    throw std::runtime_error(args[0] + " stopped before '" + until + "' (see " + log.string() + ")");
  return run;
}

// A port on loopback that nothing listens on: the game's requests are refused at once.
std::string ClosedServer() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), size);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  close(s);
  return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
}

// The packaged set's levels and questions repeated to `levels` levels (their own ids, the
// packaged pictures), the first 60 % solved, every 20th question of the rest half played.
zintora::LevelsDataBase ReturningPlayersSet(int levels) {
  const auto text = engine::Files::Get().ReadFile((kBuild / "assets" / "db.json").string());
  if (!text) throw std::runtime_error("the packaged content is missing; build the game first");
  auto db = engine::json::Parse(*text);
  const engine::json::Value* general = db ? engine::json::Member(*db, "General") : nullptr;
  const engine::json::Value* set = general ? engine::json::Member(*general, "data_worldwide") : nullptr;
  LevelsContent::Document packaged, big;
  std::string error;
  if (!set || !LevelsContent::ReadDocument(*set, LevelsContent::Kind::Main, packaged, error))
    throw std::runtime_error("the packaged content set is unusable: " + error);
  for (int l = 0; l < levels; ++l) {
    LevelsContent::LevelMap level = packaged.levels[size_t(l) % packaged.levels.size()];
    const int32_t from = level.levelNum;
    level.id = level.levelNum = level.order = l + 1;
    big.levels.push_back(level);
    int k = 0;
    for (const auto& question : packaged.questions) {
      if (question.levelNum != from) continue;
      LevelsContent::QuestionMap q = question;
      q.levelNum = l + 1;
      q.id = (l + 1) * 1000 + k++;
      big.questions.push_back(q);
    }
  }
  zintora::LevelsDataBase out;
  LevelsContent::BuildSet(out, std::move(big));
  // The packaged catalogue's version: the set is current, so no start merges it again.
  const engine::json::Value* settings = engine::json::Member(*general, "generalData");
  const engine::json::Value* catalogue = settings ? engine::json::Member(*settings, "dbInfo") : nullptr;
  if (catalogue && catalogue->IsArray())
    for (const auto& entry : catalogue->GetArray())
      if (engine::json::GetString(entry, "code") == "data_worldwide")
        out.version = int32_t(engine::json::GetInt(entry, "version").value_or(0));
  int solvedLevels = 0;
  for (auto& level : out.levelProgresses.EditAll()) {
    const bool solved = solvedLevels < levels * 6 / 10;
    int i = 0;
    for (auto& q : level.levels) {
      if (solved) {
        q.isDone = q.hasFullLogo = true;
        ++out.questionSolved;
      } else if (i % 20 == 0) {
        q.word = std::vector<char16_t>(q.answer.size(), u'\0');
        q.wordColorState = std::vector<zintora::ColorLetterState>(q.answer.size());
        q.letters = std::vector<char16_t>(16, u'A');
        q.lettersColorState = std::vector<zintora::ColorLetterState>(16);
        q.lifeNum = 3;
      }
      ++i;
    }
    if (solved) {
      level.doneCount = int32_t(level.levels.size());
      level.levelState = zintora::LevelState::done;
      ++solvedLevels;
    }
  }
  out.stars = out.allTimeStars = out.questionSolved;
  return out;
}

// A returning player's data folder, written by the game's own save manager.
void PrepareReturningPlayer(const fs::path& dataDir) {
  engine::Console::SetQuiet(true);
  fs::remove_all(dataDir);
  engine::Files::Set(nullptr);
  engine::Files::SetDataDir(dataDir.string());
  zintora::SaveManager& saves = zintora::SaveManager::Create(false);
  zintora::GameData& data = zintora::GameData::Instance();
  data.isFirstEnter = false;
  data.isChangeLanguage = true;
  data.currentLanguage = 0;
  data.countryCode = data.extraCountryCode = "FR";
  data.currentDataBase = int32_t(zintora::DataBase::data_worldwide);
  data.levelsDataBase = {ReturningPlayersSet(kLevels)};
  if (!saves.Save(data)) throw std::runtime_error("the returning player's save could not be written");
  zintora::SaveManager::Destroy();
}

void SetSpread(benchmark::State& state, const std::string& name, const std::vector<double>& v) {
  if (v.empty()) return;
  state.counters[name + "_ms"] = Median(v);
  state.counters[name + "_min"] = *std::min_element(v.begin(), v.end());
  state.counters[name + "_max"] = *std::max_element(v.begin(), v.end());
}

void BM_TimeToMain(benchmark::State& state) {
  fs::create_directories(kWork);
  const std::string game = GameBinary();
  const std::string reference = (kBuild / "bench" / "startup_reference").string();
  std::vector<double> gameMs, referenceMs;
  for (auto _ : state) {
    for (const std::string& program : {reference, game}) {
      const Run run = Spawn({program, "--report-times", "/dev/fd/3", "--help"}, "", kWork / "to_main.log");
      const double ms = Ms(run.At("main") - run.spawned);
      (program == game ? gameMs : referenceMs).push_back(ms);
      if (program == game) state.SetIterationTime(ms / 1000);
    }
  }
  SetSpread(state, "zintora", gameMs);
  SetSpread(state, "reference", referenceMs);
  state.counters["runs"] = double(gameMs.size());
}
BENCHMARK(BM_TimeToMain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.3);

void BM_Launch(benchmark::State& state) {
  const fs::path dataDir = kWork / "returning-player";
  try {
    PrepareReturningPlayer(dataDir);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::vector<std::string> args = {GameBinary(), "--report-times", "/dev/fd/3",
                                         "--data-dir", dataDir.string(), "--assets-dir",
                                         (kBuild / "assets").string(), "--server", ClosedServer()};
  for (auto _ : state) {
    Run run;
    try {
      run = Spawn(args, "main_scene_frame", kWork / "launch.log");
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    const int64_t bar = run.At("loading_time_ms") * 1000000;
    const int64_t fade = run.moments.count("fade_time_ms") ? run.At("fade_time_ms") * 1000000 : 0;
    const int64_t mainFrame = run.At("main_scene_frame");
    const int64_t over = mainFrame - run.spawned - bar - fade;
    state.SetIterationTime(double(over) / 1e9);
    state.counters["over_ms"] = Ms(over);
    state.counters["to_main_ms"] = Ms(run.At("main") - run.spawned);
    state.counters["to_window_ms"] = Ms(run.At("window") - run.spawned);
    state.counters["to_bar_ms"] = Ms(run.At("loading_bar") - run.spawned);
    state.counters["bar_over_ms"] = Ms(run.At("fade_out") - run.At("loading_bar") - bar);
    state.counters["fade_to_main_ms"] = Ms(mainFrame - run.At("fade_out"));
    state.counters["first_main_frame_s"] = Ms(mainFrame - run.spawned) / 1000;
  }
}
BENCHMARK(BM_Launch)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
