// The content tool after a change: a run with nothing changed, and a run after one catalogue
// entry changed, timed in turns with the reference, a run that paints every logo again (what any
// change cost before the stamps, and what a change of the painter's code costs now). Runs the
// built zintora-content on a copy of the build's own content, so the first round starts from
// current stamps.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kBinary = ZINTORA_BINARY_DIR;
const fs::path kSource = ZINTORA_SOURCE_DIR;
const fs::path kTool = kBinary / "tools" / "content" / "zintora-content";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The copy of the build's content the runs work on, and the two versions of the catalogue that
// differ in one brand's primary colour.
struct Scratch {
  fs::path out = kBinary / "bench" / "content-build-scratch";
  fs::path catalogue[2];
  std::string image;       // the brand whose entry changes
  std::string painter;     // the painter's version the stamps hold; empty: the tool's own
  int side = 0;            // which catalogue the stamps hold
  int repaints = 0;
  bool ready = false;
  std::string error;

  Scratch() {
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string copy = "cp -a '" + (kBinary / "assets").string() + "' '" + (kBinary / "server-content").string() + "' '" +
                             (kBinary / "logo-report").string() + "' '" + (kBinary / "content-sheets").string() + "' '" +
                             (kBinary / "content-stamps").string() + "' '" + out.string() + "/'";
    if (std::system(copy.c_str()) != 0) {
      error = "cannot copy the build's content (build the target zintora_content_assets first)";
      return;
    }
    rapidjson::Document d;
    const std::string text = ReadFile(kSource / "assets" / "catalogue.json");
    d.Parse(text.c_str(), text.size());
    if (d.HasParseError() || !d.HasMember("levels")) {
      error = "cannot read the catalogue";
      return;
    }
    rapidjson::Value& q = d["levels"][0]["questions"][0];
    image = q["image"].GetString();
    const std::string original = q["logo"]["colors"][0].GetString();
    for (int i = 0; i < 2; ++i) {
      catalogue[i] = out / ("catalogue-" + std::to_string(i) + ".json");
      const std::string colour = i == 0 ? original : (original == "#123456" ? "#654321" : "#123456");
      q["logo"]["colors"][0].SetString(colour.c_str(), static_cast<rapidjson::SizeType>(colour.size()), d.GetAllocator());
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      d.Accept(writer);
      std::ofstream(catalogue[i], std::ios::binary) << buffer.GetString();
    }
    ready = true;
  }
  ~Scratch() { fs::remove_all(out); }

  // One run of the tool on catalogue `which`; false (with `error`) when it fails.
  bool Run(int which, const std::string& painterVersion) {
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + kTool.string() + "' --catalogue '" +
                      catalogue[which].string() + "' --names '" + (kSource / "assets" / "names.json").string() + "' --out '" +
                      out.string() + "'";
    if (!painterVersion.empty()) cmd += " --painter-version '" + painterVersion + "'";
    cmd += " > '" + (out / "run.log").string() + "' 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      error = "zintora-content failed: " + ReadFile(out / "run.log");
      return false;
    }
    side = which;
    painter = painterVersion;
    return true;
  }

  std::set<std::string> Made() const {
    std::set<std::string> made;
    std::istringstream lines(ReadFile(out / "content-stamps" / "made.txt"));
    for (std::string line; std::getline(lines, line);) made.insert(line);
    return made;
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_NothingChanged(benchmark::State& state) {
  Scratch& s = TheScratch();
  if (!s.ready) return state.SkipWithError(s.error.c_str());
  // Brings the stamps up to the catalogue this benchmark runs on.
  if (!s.Run(s.side, s.painter)) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) {
    if (!s.Run(s.side, s.painter)) return state.SkipWithError(s.error.c_str());
    if (!s.Made().empty()) return state.SkipWithError("a run with nothing changed made something");
  }
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMillisecond);

// The reported time is the one-entry run's; "repaint_all_s" and "ratio" compare it with the
// reference run that follows it in each round.
void BM_OneEntryChanged(benchmark::State& state) {
  Scratch& s = TheScratch();
  if (!s.ready) return state.SkipWithError(s.error.c_str());
  double oneEntry = 0, repaintAll = 0;
  size_t repainted = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!s.Run(1 - s.side, s.painter)) return state.SkipWithError(s.error.c_str());
    const auto t1 = Clock::now();
    const std::set<std::string> expected = {"logos/" + s.image, "sheets/full", "sheets/partial"};
    if (s.Made() != expected) return state.SkipWithError("a one-entry change made more or less than its logo and the sheets");
    if (!s.Run(s.side, "bench-" + std::to_string(++s.repaints))) return state.SkipWithError(s.error.c_str());
    const auto t2 = Clock::now();
    repainted = s.Made().size();
    state.SetIterationTime(Seconds(t1 - t0));
    oneEntry += Seconds(t1 - t0);
    repaintAll += Seconds(t2 - t1);
  }
  const double n = double(state.iterations());
  state.counters["one_entry_s"] = oneEntry / n;
  state.counters["repaint_all_s"] = repaintAll / n;
  state.counters["ratio"] = oneEntry / repaintAll;
  state.counters["repainted"] = double(repainted);
}
BENCHMARK(BM_OneEntryChanged)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
