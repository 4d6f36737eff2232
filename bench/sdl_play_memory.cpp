// Peak memory of the real game, played as a player plays it: the zintora binary on the SDL
// backend (offscreen driver) from a fresh install, driven by a script that accepts the terms,
// chooses the world and solves every question of the first N levels of the list in order,
// typing each answer, taking the coin gifts' "no thanks", the rating prompts' "not now", the
// level windows and the new-level announcements as they come. Each question shows its logo and
// then its full logo, so every picture of those levels is drawn. The counter `peak_rss_mb` is the
// child's peak resident set (ru_maxrss); `game_cpu_s` the CPU time of all its threads.
//
// The script is made from the packaged content with the game's own rules for level prices and
// pop-ups. The window is 540 pixels wide like a phone (the same scale as 540 x 960) and tall
// enough that every row of the levels list and the question grid is on screen, since a script
// taps but does not scroll; it draws more at once than a phone, so its figure is an upper bound.
// Frames run at a fixed 1/20 s without waiting (--frame-time): the game's timed steps and
// animations go through the same states with fewer frames drawn.
//
//   bench_sdl_play_memory                      levels screen, level 1 and levels 1-2, once (what the tests
//                                              run: the second level has a rating window after a gift)
//   bench_sdl_play_memory --levels 10 --rounds 5 [--reference OTHER_ZINTORA] [--shots DIR]
//   bench_sdl_play_memory --levels N --print-script      the script alone (to profile the game by hand)
// --reference plays the same scripts on another build of the game, interleaved with this one
// round by round; --game measures another binary in place of this build's; --shots writes a
// screenshot at the start of each level.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Json.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Level {
  int order = 0;
  bool vip = false;
  bool extra = false;
  int price = 0;
  bool open = false;
  std::vector<std::string> answers;  // as typed: spaces dropped
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A document member that may be stored as JSON text or as an object.
engine::json::Document Sub(const engine::json::Value& parent, const char* key) {
  const engine::json::Value* v = engine::json::Member(parent, key);
  if (!v) throw std::runtime_error(std::string("the content has no ") + key);
  std::string text = v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : engine::json::Stringify(*v);
  auto doc = engine::json::Parse(text);
  if (!doc) throw std::runtime_error(std::string("the content's ") + key + " is not JSON");
  return std::move(*doc);
}

int IntOf(const engine::json::Value& v, const char* key, int fallback = 0) {
  const engine::json::Value* m = engine::json::Member(v, key);
  return m && m->IsInt() ? m->GetInt() : fallback;
}

void AddQuestions(std::vector<Level>& levels, const std::vector<std::pair<int, int>>& keys,
                  const engine::json::Value& questions) {
  for (const auto& q : questions.GetArray()) {
    const std::pair<int, int> key{IntOf(q, "levelNum"), IntOf(q, "topicId")};
    const engine::json::Value* answer = engine::json::Member(q, "answerTxt");
    if (!answer || !answer->IsString()) continue;
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) {
        std::string typed = answer->GetString();
        std::erase(typed, ' ');
        levels[i].answers.push_back(typed);
        break;
      }
  }
}

// The levels list of a fresh install that chose the world, in the game's order and with its prices.
std::vector<Level> ReadLevels(const fs::path& dbPath) {
  auto db = engine::json::Parse(ReadFile(dbPath));
  if (!db || !db->IsObject()) throw std::runtime_error("db.json is not JSON");
  const engine::json::Value* general = engine::json::Member(*db, "General");
  if (!general) throw std::runtime_error("db.json has no General");
  std::vector<Level> levels;
  std::vector<std::pair<int, int>> keys;
  auto read = [&](const engine::json::Document& doc, const char* questionsKey, bool extra) {
    const engine::json::Value* list = engine::json::Member(doc, "levels");
    const engine::json::Value* questions = engine::json::Member(doc, questionsKey);
    if (!list || !list->IsArray() || !questions || !questions->IsArray()) throw std::runtime_error("content without levels");
    std::vector<Level> found;
    std::vector<std::pair<int, int>> readKeys;
    for (const auto& l : list->GetArray()) {
      Level level;
      level.order = IntOf(l, "order");
      const engine::json::Value* vip = engine::json::Member(l, "isVIP");
      level.vip = vip && vip->IsBool() && vip->GetBool();
      level.extra = extra;
      found.push_back(level);
      readKeys.push_back({IntOf(l, "levelNum"), IntOf(l, "topicId")});
    }
    AddQuestions(found, readKeys, *questions);
    for (size_t i = 0; i < found.size(); ++i)
      if (!found[i].answers.empty()) {
        levels.push_back(found[i]);
        keys.push_back(readKeys[i]);
      }
  };
  read(Sub(*general, "data_worldwide"), "questions_list", false);
  // Prices: 32-bit floats, as the game computes them, over the set's own ordinary levels.
  std::stable_sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.order < b.order; });
  int questions = 0;
  float factor = 0.58f;
  for (Level& level : levels) {
    if (level.vip) continue;
    level.price = static_cast<int>(factor * static_cast<float>(questions));
    questions += int(level.answers.size());
    factor = std::min(factor + 0.02f, 0.8f);
  }
  for (Level& level : levels) level.open = level.vip;
  if (!levels.empty()) levels.front().open = true;
  // The world's extra levels join open, in order.
  if (engine::json::Member(*general, "extra_WW")) {
    read(Sub(*general, "extra_WW"), "questions", true);
    for (Level& level : levels)
      if (level.extra) level.open = true;
    std::stable_sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.order < b.order; });
  }
  return levels;
}

int SettingOf(const fs::path& dbPath, const char* key, int fallback) {
  auto db = engine::json::Parse(ReadFile(dbPath));
  const engine::json::Value* general = db ? engine::json::Member(*db, "General") : nullptr;
  if (!general) return fallback;
  return IntOf(Sub(*general, "generalData"), key, fallback);
}

const char* const kLevelsList = "Main/Screens/LevelsScreen/LevelsScrollRect/content/Cell";
const char* const kGrid = "Main/Screens/CelebScreen/scroll/content/Cell";
const char* const kRound = "Main/Screens/Gameplay/completionArea";

// A fresh install to the levels screen, then `levelCount` levels played (0: look at the list).
std::string PlayScript(const fs::path& dbPath, int levelCount, const std::string& shots) {
  std::vector<Level> levels = ReadLevels(dbPath);
  const int prizeInterval = SettingOf(dbPath, "prizeInterval", 6);
  const int ratingAfter = SettingOf(dbPath, "ratingDialogQuestions", 3);
  std::ostringstream s;
  s << "frames 10\n"
       "tap Loading/LoaderController/safeArea/accept_/card/acceptButton\nidle\nwait 0.8\n"
       "tap Loading/PopUpManager/PopUpLanguages/window/okButton\nwait 5.5\nidle\nwait 1\n";
  if (levelCount == 0) s << "wait 2\n";
  int stars = 0;
  // The first locked level, as the game last looked it up (at the start and at each announcement).
  auto nextLocked = [&]() -> Level* {
    for (Level& l : levels)
      if (!l.open) return &l;
    return nullptr;
  };
  Level* next = nextLocked();
  const int played = std::min<int>(levelCount, int(levels.size()));
  for (int li = 0; li < played; ++li) {
    Level& level = levels[size_t(li)];
    if (!level.open) throw std::runtime_error("level " + std::to_string(li) + " would still be locked");
    // The first start points a finger at the first level, which then stands in the finger holder.
    s << "tap " << (li == 0 ? std::string("Main/Screens/LevelsScreen/fingerHolder/Cell0") : kLevelsList + std::to_string(li))
      << "\nwait 1\n";
    s << "tap " << kGrid << "0\nwait 1.2\n";
    if (!shots.empty()) s << "screenshot " << shots << "/level" << li << ".png\n";
    const int total = int(level.answers.size());
    for (int qi = 0; qi < total; ++qi) {
      s << "type " << level.answers[size_t(qi)] << "\nwait 4.5\n";
      ++stars;
      const bool gift = stars % prizeInterval == 0;
      if (gift) s << "wait 7\ntap " << kRound << "/claimPanel/noThanksButton\nwait 2\n";
      // The rating window's way out shows 2.5 s after it opens; after a gift it opens only once the
      // coins have landed (1 s after "no thanks") and 1.8 s more.
      if (stars >= ratingAfter && (stars - ratingAfter) % 15 == 0)
        s << "wait " << (gift ? "4.5" : "1.5") << "\ntap Main/PopUpManager/PopUpRateUs/window/notThanksButton\nwait 1\n";
      bool announced = false;
      if (next && stars >= next->price) {
        next->open = true;
        announced = true;
      }
      const bool last = qi + 1 == total;
      s << "tap " << kRound << "/nextButtons/nextButton\nwait 1.5\n";
      if (last) s << "wait 3.6\ntap Main/PopUpManager/PopUpLevelCompleted/window/noThanksButton\nwait 2.5\n";
      if (announced) {
        s << "tap Main/PopUpManager/PopUpNewLevel/window/letsGoButton\nwait 3.5\n";
        next = nextLocked();
        if (!last) {
          // Back into the level at its next question.
          s << "tap " << kLevelsList << li << "\nwait 1\ntap " << kGrid << qi + 1 << "\nwait 1.2\n";
        }
      }
    }
  }
  s << "wait 1\nquit\n";
  return s.str();
}

struct Run {
  double peakMb = 0;
  double seconds = 0;
  double cpuSeconds = 0;  // every thread of the game
};

Run PlayOnce(const std::string& binary, const std::string& script, const std::string& assets, const std::string& tag) {
  const fs::path work = fs::temp_directory_path() / ("zintora-play-memory-" + std::to_string(getpid()) + "-" + tag);
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string scriptPath = (work / "play.script").string(), log = (work / "game.log").string();
  std::ofstream(scriptPath) << script;
  std::vector<std::string> args = {binary, "--data-dir", (work / "data").string(), "--assets-dir", assets,
                                   "--script", scriptPath, "--device-language", "en", "--window", "540x3000",
                                   "--server", "http://127.0.0.1:9", "--frame-time", "0.05"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0) env.emplace_back(*e);
  env.emplace_back("SDL_VIDEODRIVER=offscreen");
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawn shares the parent's memory until exec: the child's peak is the game's own.
  const int spawned = posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) throw std::runtime_error("cannot start " + binary + ": " + std::strerror(spawned));
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("lost the game process");
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMb = double(usage.ru_maxrss) / 1024.0;  // KiB
  run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string text = ReadFile(log);
    throw std::runtime_error("the game ended badly (" + std::to_string(status) + "); its log ends:\n" +
                             text.substr(text.size() > 3000 ? text.size() - 3000 : 0));
  }
  fs::remove_all(work);
  return run;
}

struct Options {
  int levels = 2;
  int rounds = 1;
  std::string reference;
  std::string game;  // the game to measure; default: this build's
  std::string shots;
  bool print = false;  // only print the script of --levels (0: the levels screen)
};

// A play that went wrong fails the whole run, so the tests notice a script the game no longer follows.
bool anyFailed = false;

void Measure(benchmark::State& state, const std::string& binary, int levelCount, const std::string& shots) {
  const fs::path assets = fs::path(ZINTORA_BINARY_DIR) / "assets";
  try {
    const std::string script = PlayScript(assets / "db.json", levelCount, shots);
    for (auto _ : state) {
      Run run = PlayOnce(binary, script, assets.string(), std::to_string(levelCount));
      state.SetIterationTime(run.seconds);
      state.counters["peak_rss_mb"] = run.peakMb;
      state.counters["game_cpu_s"] = run.cpuSeconds;
    }
  } catch (const std::exception& e) {
    anyFailed = true;
    state.SkipWithError(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--levels") o.levels = std::max(0, std::atoi(next().c_str()));
    else if (a == "--rounds") o.rounds = std::max(1, std::atoi(next().c_str()));
    else if (a == "--reference") o.reference = next();
    else if (a == "--game") o.game = next();
    else if (a == "--shots") o.shots = next();
    else if (a == "--print-script") o.print = true;
    else rest.push_back(argv[i]);
  }
  if (o.print) {
    try {
      std::fputs(PlayScript(fs::path(ZINTORA_BINARY_DIR) / "assets" / "db.json", o.levels, o.shots).c_str(), stdout);
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  int restCount = int(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  const std::string game = o.game.empty() ? std::string(ZINTORA_BINARY_DIR) + "/zintora" : o.game;
  std::vector<std::pair<std::string, std::string>> builds = {{"this", game}};
  if (!o.reference.empty()) builds.push_back({"reference", o.reference});
  std::vector<int> counts = {0, 1};
  if (o.levels > 1) counts.push_back(o.levels);
  // Round by round, each build in turn, so both see the same machine.
  for (int round = 0; round < o.rounds; ++round)
    for (int count : counts)
      for (const auto& [name, binary] : builds) {
        std::string label = "BM_PeakRss/" + name + "/" + (count == 0 ? std::string("levels_screen") : "levels:" + std::to_string(count));
        const std::string shots = o.shots.empty() ? "" : o.shots + "/" + name;
        if (!shots.empty()) fs::create_directories(shots);
        benchmark::RegisterBenchmark(label.c_str(), [binary, count, shots](benchmark::State& st) { Measure(st, binary, count, shots); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
      }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return anyFailed ? 1 : 0;
}
