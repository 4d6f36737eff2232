// The zintora command line: what a run is asked to do, parsed and checked before anything starts.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool demo = false;           // the engine's test scene instead of the game
  std::string dataDir;
  std::string assetsDir;
  std::string server = "http://127.0.0.1:8080";
  int windowWidth = 540, windowHeight = 960;
  bool hasSafeArea = false;
  float safeX = 0, safeY = 0, safeW = 0, safeH = 0;  // pixels, from the bottom-left corner
  std::string deviceLanguage;  // empty: from the environment
  double runSeconds = 0;       // 0: until quit
  double frameTime = 0;        // seconds every frame advances the game; 0: real time (headless: 1/60)
  std::string scriptPath;
  bool help = false;
  bool verbose = false;        // the engine's plain messages on stderr too
  bool deliverReminders = false;  // show the reminders that fell due while the game was closed, then exit
  bool listReminders = false;     // print the pending reminders, then exit
  std::string reportTimesPath;  // --report-times: moments of the start-up for the benchmarks
  std::string openLink;        // the link the game was opened through (--open-link, or a zintora:// argument)
};

// Parses argv; on error returns nullopt with a one-line message in `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
std::string Usage();
// The default data folder ($XDG_DATA_HOME/zintora or ~/.local/share/zintora).
std::string DefaultDataDir();
// The packaged content: found from the running binary's place, else the build's own folder.
std::string DefaultAssetsDir();

}  // namespace app
