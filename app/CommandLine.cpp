/*
 * Turns the argument list into an Options value, or into one line of error text. ParseCommandLine
 * fills in the default folders first, then walks the arguments once from left to right; each
 * branch stores its setting, and the first refused value ends the parse. A check that needs two
 * options together waits until the walk is over. The default folders are worked out from the
 * environment and the binary's place at each call, so the help text shows the paths a run without
 * those options would use.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <system_error>

#ifndef ZINTORA_DEFAULT_ASSETS
#define ZINTORA_DEFAULT_ASSETS "assets"
#endif

namespace app {

std::string Usage() {
  // The two folders are computed here, but the server address and window size are plain text and
  // must be kept in step with the defaults in Options.
  return "usage: zintora [options]\n"
         "  --headless              no window; fixed frame time\n"
         "  --data-dir DIR          where the player's files live (default " + DefaultDataDir() + ")\n"
         "  --assets-dir DIR        packaged resources (default " + DefaultAssetsDir() + ")\n"
         "  --server URL            base address of zintora-server (default http://127.0.0.1:8080)\n"
         "  --window WxH            window size in pixels (default 540x960)\n"
         "  --safe-area X,Y,W,H     the screen's safe area in pixels, from the bottom-left corner\n"
         "  --device-language CODE  the device language (en, he, ar, ja, ... or English, Hebrew, ...)\n"
         "  --run-seconds S         quit after S seconds\n"
         "  --frame-time S          every frame advances the game by S seconds, drawn as fast as it can\n"
         "                          (scripted runs faster than real time)\n"
         "  --script FILE           run the steps of FILE (wait, frames, tap, type, key, back, screenshot, quit)\n"
         "  --open-link URL         open the game through an invitation link (a zintora:// address may\n"
         "                          also be given alone, as a desktop URL handler passes it)\n"
         "  --demo                  show the engine's test scene\n"
         "  --report-times FILE     write the moments of the start-up to FILE (monotonic clock, ns)\n"
         "  --verbose               show the engine's messages, not only warnings and errors\n"
         "  --deliver-reminders     show the reminders that fell due while the game was closed, and exit\n"
         "  --list-reminders        print the pending reminders with their moments, and exit\n";
}

std::string DefaultAssetsDir() {
  // Beside the binary in a build folder, under share/ in an installed tree (bin/ or games/ next
  // to share/), so a moved or packaged install finds its own content rather than the build's.
  std::error_code ec;
  // The error_code overload reports failure instead of throwing, so without a readable link the
  // built-in path is used.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path dir = exe.parent_path();
    // For /usr/bin/zintora this tries /usr/bin/assets, then /usr/share/zintora/assets; the first
    // that is a directory wins.
    for (const auto& candidate : {dir / "assets", dir.parent_path() / "share" / "zintora" / "assets"})
      if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return ZINTORA_DEFAULT_ASSETS;
}

std::string DefaultDataDir() {
  // An empty variable counts as unset; otherwise the path would start at the filesystem root, as
  // /zintora.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zintora";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zintora";
  return "zintora-data";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
  Options o;
  o.dataDir = DefaultDataDir();
  o.assetsDir = DefaultAssetsDir();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop doesn't read a value as an option.
    // A missing value or one starting with -- is refused with i and out unchanged: --window
    // --headless is an error, while -5 gets through to the option's own check.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--deliver-reminders") {
      o.deliverReminders = true;
    } else if (a == "--list-reminders") {
      o.listReminders = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--assets-dir") {
      if (!value(o.assetsDir)) return fail("--assets-dir needs a folder");
    } else if (a == "--server") {
      // The pattern demands a character other than a slash after the scheme, so the trimming below
      // stops at the host at the latest.
      if (!value(o.server) || !std::regex_match(o.server, std::regex(R"(https?://[^\s/]+(/[^\s]*)?)")))
        return fail("--server needs a URL such as http://127.0.0.1:8080");
      while (!o.server.empty() && o.server.back() == '/') o.server.pop_back();
    } else if (a == "--window") {
      std::smatch m;
      // Five digits at most a side keep the std::stoi calls below within int's range.
      if (!value(v) || !std::regex_match(v, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
        return fail("--window needs WIDTHxHEIGHT, such as 540x960");
      o.windowWidth = std::stoi(m[1]);
      o.windowHeight = std::stoi(m[2]);
    } else if (a == "--safe-area") {
      std::smatch m;
      std::string num = R"((\d+(?:\.\d+)?))";
      // The pattern takes no sign or exponent, so no number is negative; zero still passes, hence
      // the size check below.
      if (!value(v) || !std::regex_match(v, m, std::regex(num + "," + num + "," + num + "," + num)))
        return fail("--safe-area needs X,Y,W,H in pixels, such as 0,40,540,880");
      o.hasSafeArea = true;
      o.safeX = std::stof(m[1]), o.safeY = std::stof(m[2]), o.safeW = std::stof(m[3]), o.safeH = std::stof(m[4]);
      if (o.safeW <= 0 || o.safeH <= 0) return fail("--safe-area needs a positive width and height");
    } else if (a == "--device-language") {
      if (!value(o.deviceLanguage) || !std::regex_match(o.deviceLanguage, std::regex(R"([A-Za-z_-]{2,24})")))
        return fail("--device-language needs a language code such as en or he");
    } else if (a == "--run-seconds") {
      char* end = nullptr;
      if (!value(v)) return fail("--run-seconds needs a number of seconds");
      o.runSeconds = std::strtod(v.c_str(), &end);
      if (*end != '\0' || o.runSeconds <= 0) return fail("--run-seconds needs a positive number of seconds");
    } else if (a == "--frame-time") {
      char* end = nullptr;
      if (!value(v)) return fail("--frame-time needs a number of seconds");
      o.frameTime = std::strtod(v.c_str(), &end);
      // Written as a negated range so that NaN, which strtod accepts, is refused too; an empty
      // value gives 0 and fails the same way.
      if (*end != '\0' || !(o.frameTime > 0 && o.frameTime <= 0.1)) return fail("--frame-time needs seconds above 0, at most 0.1");
    } else if (a == "--script") {
      if (!value(o.scriptPath)) return fail("--script needs a file");
    } else if (a == "--report-times") {
      if (!value(o.reportTimesPath)) return fail("--report-times needs a file");
    } else if (a == "--open-link") {
      if (!value(o.openLink)) return fail("--open-link needs a link");
    } else if (a.rfind("zintora://", 0) == 0) {
      o.openLink = a;
    } else {
      return fail("unknown argument '" + a + "' (see --help)");
    }
  }
  // Checked after the loop because --window may follow --safe-area. The half pixel allows for
  // rounded fractions: in a window 960 high, 40 + 920.4 passes and 40 + 921 does not.
  if (o.hasSafeArea && (o.safeX + o.safeW > o.windowWidth + 0.5f || o.safeY + o.safeH > o.windowHeight + 0.5f))
    return fail("--safe-area must lie inside the window");
  return o;
}

}  // namespace app
