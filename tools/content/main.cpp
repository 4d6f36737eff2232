// zintora-content: builds the game's content from the brand catalogue.
//
//   zintora-content --catalogue assets/catalogue.json --names assets/names.json --out BUILD
//                   [--server-url URL] [--country-key KEY] [--jobs N]
//
// Writes BUILD/assets (db.json, names.json, Images/, flags/, Sounds/), BUILD/server-content
// (the newer edition of the "General" documents and every picture) and BUILD/content-sheets.
// The same inputs always give the same bytes.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tools/content/Catalogue.h"
#include "tools/content/Documents.h"
#include "tools/content/Flags.h"
#include "tools/content/LogoPainter.h"
#include "tools/content/Sheets.h"
#include "tools/content/Sounds.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

struct Options {
  std::string catalogue, names, out;
  // Empty: addresses stay relative to the server base, which the game resolves against the
  // server it is started with.
  std::string serverUrl;
  std::string countryKey;
  int jobs = 0;
};

int Usage() {
  std::cerr << "usage: zintora-content --catalogue FILE --names FILE --out DIR [--server-url URL] [--country-key KEY] [--jobs N]\n";
  return 2;
}

bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One picture pair to paint: a brand as some edition shows it.
struct PaintTask {
  std::string image, answer;
  LogoDesign design;
  uint32_t seed = 0;
  bool packaged = false;  // ships in assets/Images as well as on the server
};

std::vector<PaintTask> CollectTasks(const Catalogue& c) {
  std::vector<PaintTask> tasks;
  std::map<std::string, size_t> byImage;
  for (bool server : {false, true}) {
    for (const QuestionRef& ref : AllQuestions(c, server)) {
      const Question& q = ref.question;
      auto it = byImage.find(q.image);
      if (it != byImage.end()) continue;
      byImage[q.image] = tasks.size();
      tasks.push_back(PaintTask{q.image, q.answer, q.logo, static_cast<uint32_t>(q.id), !server});
    }
  }
  return tasks;
}

bool StartSdl(std::string& error) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool PaintSome(const std::vector<PaintTask>& tasks, int worker, int workers, const Options& o, std::string& error) {
  if (!StartSdl(error)) return false;
  Fonts fonts;
  LogoPainter painter(fonts);
  const fs::path images = fs::path(o.out) / "assets" / "Images";
  const fs::path server = fs::path(o.out) / "server-content" / "images";
  for (size_t i = worker; i < tasks.size(); i += workers) {
    const PaintTask& t = tasks[i];
    PaintedLogo logo;
    if (!painter.Paint(t.answer, t.design, t.seed, logo, error)) {
      error = t.image + ": " + error;
      return false;
    }
    // How the partial hides its letters, for the tests that look at every logo.
    const fs::path report = fs::path(o.out) / "logo-report" / (t.image + ".txt");
    fs::create_directories(report.parent_path());
    if (!WriteText(report, logo.hiddenBy + " " + std::to_string(logo.letters) + " " + std::to_string(logo.hidden) + " " +
                               std::to_string(logo.marks) + "\n", error))
      return false;
    const std::pair<const Canvas*, std::string> pictures[] = {{&logo.partial, t.image}, {&logo.full, "full_" + t.image}};
    for (const auto& [canvas, name] : pictures) {
      const fs::path first = (t.packaged ? images : server) / name;
      if (!canvas->SavePng(first.string(), true, error)) return false;
      if (t.packaged) fs::copy_file(first, server / name, fs::copy_options::overwrite_existing);
    }
  }
  return true;
}

bool WriteSounds(const Options& o, std::string& error) {
  const fs::path dir = fs::path(o.out) / "assets" / "Sounds";
  fs::create_directories(dir);
  for (const SoundFile& s : SynthesiseSounds())
    if (!WriteWav((dir / s.name).string(), s.samples, error)) return false;
  return true;
}

// Paints the logos and synthesises the sounds in worker processes (SDL_ttf's font engine is
// not shared across threads). Each file is written by exactly one worker, so the result does
// not depend on the number of workers.
bool PaintAllAndSound(const std::vector<PaintTask>& tasks, const Options& o, std::string& error) {
  const int workers = std::max(1, o.jobs);
  std::vector<pid_t> children;
  for (int w = 0; w <= workers; ++w) {
    const pid_t pid = fork();
    if (pid < 0) {
      error = "cannot start a worker process";
      return false;
    }
    if (pid == 0) {
      std::string e;
      const bool ok = w == workers ? WriteSounds(o, e) : PaintSome(tasks, w, workers, o, e);
      if (!ok) std::cerr << "zintora-content: " << e << "\n";
      std::fflush(nullptr);
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  bool ok = true;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  if (!ok) error = "painting the logos or writing the sounds failed";
  return ok;
}

bool WriteDocuments(const Catalogue& c, const Options& o, std::string& error) {
  for (bool server : {false, true}) {
    NamedDocuments docs;
    if (!BuildDocuments(c, DocumentOptions{server, o.serverUrl, o.countryKey}, docs, error)) return false;
    if (server) {
      for (const auto& [name, doc] : docs)
        if (!WriteText(fs::path(o.out) / "server-content" / "General" / (name + ".json"), ToJsonText(doc), error)) return false;
    } else {
      auto db = BuildOfflineCopy(docs);
      if (!WriteText(fs::path(o.out) / "assets" / "db.json", ToJsonText(db), error)) return false;
    }
  }
  return true;
}

bool WriteNames(const Options& o, std::string& error) {
  const std::string text = ReadText(o.names);
  rapidjson::Document d;
  d.Parse(text.c_str(), text.size());
  if (d.HasParseError() || !d.IsObject()) {
    error = o.names + " is not valid JSON";
    return false;
  }
  for (const char* key : {"first_word", "second_word"}) {
    if (!d.HasMember(key) || !d[key].IsArray() || d[key].Size() < 60) {
      error = o.names + ": \"" + key + "\" must list at least 60 words";
      return false;
    }
    for (const auto& w : d[key].GetArray()) {
      const std::string s = w.IsString() ? w.GetString() : "";
      const bool plain = !s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
      if (!plain) {
        error = o.names + ": \"" + s + "\" is not a plain lower-case word";
        return false;
      }
    }
  }
  return WriteText(fs::path(o.out) / "assets" / "names.json", ToJsonText(d), error);
}

bool WriteFlags(const Options& o, std::string& error) {
  const fs::path dir = fs::path(o.out) / "assets" / "flags";
  fs::create_directories(dir);
  for (const std::string& code : FlagCodes()) {
    Canvas flag(kFlagWidth, kFlagHeight);
    if (!flag.DrawSvg(FlagSvg(code), error)) {
      error = "flag " + code + ": " + error;
      return false;
    }
    if (!flag.SavePng((dir / (code + ".png")).string(), true, error)) return false;
  }
  return true;
}

bool WriteSheets(const std::vector<PaintTask>& tasks, const Options& o, std::string& error) {
  std::vector<std::string> full, partial;
  const fs::path server = fs::path(o.out) / "server-content" / "images";
  for (const PaintTask& t : tasks) {
    partial.push_back((server / t.image).string());
    full.push_back((server / ("full_" + t.image)).string());
  }
  const fs::path dir = fs::path(o.out) / "content-sheets";
  return WriteContactSheet(full, 18, 128, (dir / "full.png").string(), error) &&
         WriteContactSheet(partial, 18, 128, (dir / "partial.png").string(), error);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--catalogue") o.catalogue = next();
    else if (a == "--names") o.names = next();
    else if (a == "--out") o.out = next();
    else if (a == "--server-url") o.serverUrl = next();
    else if (a == "--country-key") o.countryKey = next();
    else if (a == "--jobs") o.jobs = std::atoi(next().c_str());
    else return Usage();
  }
  if (o.catalogue.empty() || o.names.empty() || o.out.empty()) return Usage();
  if (o.jobs <= 0) o.jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  while (!o.serverUrl.empty() && o.serverUrl.back() == '/') o.serverUrl.pop_back();

  std::string error;
  auto catalogue = LoadCatalogue(o.catalogue, error);
  if (!catalogue) {
    std::cerr << "zintora-content: " << error << "\n";
    return 1;
  }
  // Start from empty picture folders so a renamed brand leaves no stale file behind.
  const fs::path out(o.out);
  for (const fs::path& dir : {out / "assets" / "Images", out / "assets" / "flags", out / "assets" / "Sounds", out / "server-content",
                              out / "content-sheets"}) {
    fs::remove_all(dir);
  }
  fs::create_directories(out / "assets" / "Images");
  fs::create_directories(out / "server-content" / "images");
  fs::create_directories(out / "content-sheets");

  const auto tasks = CollectTasks(*catalogue);
  const bool ok = WriteDocuments(*catalogue, o, error) && WriteNames(o, error) && PaintAllAndSound(tasks, o, error) &&
                  StartSdl(error) && WriteFlags(o, error) && WriteSheets(tasks, o, error) &&
                  WriteText(out / "content-sheets" / "content.stamp", std::to_string(tasks.size()) + " brands\n", error);
  if (!ok) {
    std::cerr << "zintora-content: " << error << "\n";
    return 1;
  }
  return 0;
}
