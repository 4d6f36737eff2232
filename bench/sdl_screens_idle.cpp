// Idle CPU of the real game on two screens whose only motion is a small endless animation: the
// levels screen at the first start (the finger bobbing over the dimmed list) and the leaderboard
// (the shine over the player's gold name, against a local zintora-server). The zintora binary
// runs in real time (60 frames a second) under the offscreen driver and the software renderer;
// a script brings it to the screen and takes a screenshot as a mark, and the counter
// `core_pct` is the share of one core all its threads used over the following seconds, read
// from /proc. Each screen is measured painting only the damage and painting every changed frame
// whole (ZINTORA_FULL_REPAINT=1), in the same run.
//
//   bench_sdl_screens_idle                 one second each (what the tests run)
//   bench_sdl_screens_idle --seconds 10 [--game OTHER_ZINTORA]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

double seconds = 1;
std::string game;
std::string serverUrl;  // empty: no server could be started, the leaderboard is left out
bool anyFailed = false;

const char* kToLevels =
    "frames 10\n"
    "tap Loading/LoaderController/safeArea/accept_/card/acceptButton\n"
    "idle\nwait 0.8\n"
    "tap Loading/PopUpManager/PopUpLanguages/window/okButton\n"
    "wait 5\nidle\n";
const char* kToLeaderboard =
    "tap Main/Screens/LevelsScreen/fingerHolder/Cell0\nwait 0.8\nback\nwait 1\n"
    "tap Main/Screens/LevelsScreen/leaderBoardEntry\nwait 1\ntype BENCH\n"
    "tap Main/PopUpManager/PopUpUserName/window/okButton\nwait 4\nidle\n";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// CPU seconds of every thread of `pid` so far.
double CpuSeconds(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) throw std::runtime_error("cannot read the game's CPU time");
  std::istringstream fields(stat.substr(close + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // state … cmajflt
  long long user = 0, system = 0;
  fields >> user >> system;
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

double MeasureIdle(bool leaderboard, bool fullRepaint) {
  const fs::path work = fs::temp_directory_path() / ("zintora-screens-idle-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path mark = work / "mark.png", script = work / "idle.script", log = work / "game.log";
  std::ofstream(script) << kToLevels << (leaderboard ? kToLeaderboard : "") << "wait 1\nscreenshot " << mark.string()
                        << "\nwait " << seconds + 3 << "\nquit\n";
  std::vector<std::string> args = {game, "--data-dir", (work / "data").string(), "--script", script.string(),
                                   "--device-language", "en", "--window", "540x960",
                                   "--server", leaderboard ? serverUrl : "http://127.0.0.1:9"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SDL_", 4) != 0 && std::strncmp(*e, "ZINTORA_FULL_REPAINT=", 21) != 0) env.emplace_back(*e);
  env.emplace_back("SDL_VIDEODRIVER=offscreen");
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  if (fullRepaint) env.emplace_back("ZINTORA_FULL_REPAINT=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, game.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) throw std::runtime_error("cannot start " + game + ": " + std::strerror(spawned));
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(90);
  int status = 0;
  double share = -1;
  while (Clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (share < 0 && fs::exists(mark)) {
      // The mark's own encoding is over well within this.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const double cpu0 = CpuSeconds(pid);
      const auto t0 = Clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      const double cpu1 = CpuSeconds(pid);
      share = (cpu1 - cpu0) / std::chrono::duration<double>(Clock::now() - t0).count() * 100;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    throw std::runtime_error("the game did not finish its script");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || share < 0) {
    std::string text = ReadFile(log);
    throw std::runtime_error("the game ended badly (" + std::to_string(status) + "); its log ends:\n" +
                             text.substr(text.size() > 3000 ? text.size() - 3000 : 0));
  }
  fs::remove_all(work);
  return share;
}

void BM_ScreenIdle(benchmark::State& state, bool leaderboard, bool fullRepaint) {
  if (leaderboard && serverUrl.empty()) {
    state.SkipWithError("no local zintora-server");
    return;
  }
  try {
    for (auto _ : state) state.counters["core_pct"] = MeasureIdle(leaderboard, fullRepaint);
  } catch (const std::exception& e) {
    anyFailed = true;
    state.SkipWithError(e.what());
  }
}

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    if (pclose(p) != 0) out.clear();
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) seconds = std::max(0.2, std::atof(argv[++i]));
    else if (a == "--game" && i + 1 < argc) game = argv[++i];
    else rest.push_back(argv[i]);
  }
  if (game.empty()) game = std::string(ZINTORA_BINARY_DIR) + "/zintora";
  int restCount = int(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  const std::string serverDir = (fs::temp_directory_path() / ("zintora-screens-server-" + std::to_string(getpid()))).string();
  const std::string tool = std::string(ZINTORA_SOURCE_DIR) + "/tools/server.sh";
  serverUrl = Run("'" + tool + "' start '" + ZINTORA_BINARY_DIR + "' '" + serverDir + "' 2>/dev/null");
  for (bool full : {false, true}) {
    const std::string mode = full ? "full_repaint" : "damage";
    benchmark::RegisterBenchmark(("BM_ScreenIdle/levels_first_start/" + mode).c_str(),
                                 [full](benchmark::State& s) { BM_ScreenIdle(s, false, full); })
        ->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark(("BM_ScreenIdle/leaderboard/" + mode).c_str(),
                                 [full](benchmark::State& s) { BM_ScreenIdle(s, true, full); })
        ->Iterations(1)->Unit(benchmark::kSecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!serverUrl.empty()) Run("'" + tool + "' stop '" + serverDir + "' >/dev/null 2>&1");
  std::error_code ec;
  fs::remove_all(serverDir, ec);
  return anyFailed ? 1 : 0;
}
