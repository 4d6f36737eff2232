// zintora-content: builds the game's content from the brand catalogue.
//
//   zintora-content --catalogue assets/catalogue.json --names assets/names.json --out BUILD
//                   [--server-url URL] [--country-key KEY] [--jobs N] [--painter-version TEXT]
//
// Writes BUILD/assets (db.json, names.json, Images/, flags/, Sounds/), BUILD/server-content
// (the newer edition of the "General" documents and every picture) and BUILD/content-sheets.
// The same inputs always give the same bytes. A run re-renders only the pictures and sounds whose
// stamps (BUILD/content-stamps) are stale, and removes the files no job writes any more.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "tools/content/AppIcon.h"
#include "tools/content/Catalogue.h"
#include "tools/content/Digest.h"
#include "tools/content/Documents.h"
#include "tools/content/Flags.h"
#include "tools/content/LogoJobs.h"
#include "tools/content/LogoPainter.h"
#include "tools/content/Looks.h"
#include "tools/content/BrandNames.h"
#include "tools/content/Sheets.h"
#include "tools/content/Sounds.h"
#include "tools/content/SourceVersions.h"
#include "tools/content/Stamps.h"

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
  std::string painterVersion;  // empty: the digest of the painter's sources and libraries
};

int Usage() {
  std::cerr << "usage: zintora-content --catalogue FILE --names FILE --out DIR [--server-url URL] [--country-key KEY] [--jobs N]"
               " [--painter-version TEXT]\n       zintora-content --hash-mark NAME\n";
  return 2;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Leaves a file with the same bytes alone, so its time tells when its content last changed.
bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
  std::error_code ec;
  if (fs::file_size(path, ec) == text.size() && !ec && ReadText(path) == text) return true;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool StartSdl(std::string& error) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return false;
  }
  return true;
}

// The rasteriser's part of a flag's or a sheet's digest: its code and SDL_image's version.
Digest CanvasDigest(const char* sources) {
  Digest d;
  d.Add(sources).Add(kBuildSettings);
  const SDL_version* image = IMG_Linked_Version();
  d.Add(int64_t(image->major) << 16 | int64_t(image->minor) << 8 | image->patch);
  return d;
}

// Everything a run makes, as stamp jobs: what to write, under which digest, and whether the stamp
// already shows it current.
struct Plan {
  std::vector<LogoJob> logos;
  std::vector<std::string> logoDigests;
  std::vector<size_t> staleLogos;  // indexes into logos
  std::vector<std::string> flagCodes, staleFlags;
  std::string soundsDigest;
  bool soundsStale = false;
  std::vector<std::string> soundFiles;
};

std::string FlagDigest(const std::string& code) {
  return CanvasDigest(kCanvasSources).Add(code).Add(FlagSvg(code)).Hex();
}
std::string FlagOutput(const std::string& code) { return "assets/flags/" + code + ".png"; }

bool PaintSome(const Plan& plan, int worker, int workers, const Options& o, const StampBook& stamps, std::string& error) {
  if (!StartSdl(error)) return false;
  Fonts fonts;
  LogoPainter painter(fonts);
  for (size_t i = worker; i < plan.staleLogos.size(); i += workers) {
    const size_t k = plan.staleLogos[i];
    const LogoJob& job = plan.logos[k];
    std::error_code ec;
    fs::remove(stamps.PathOf(LogoStampName(job)), ec);
    if (!PaintLogo(painter, job, o.out, error) || !stamps.Record(LogoStampName(job), plan.logoDigests[k], LogoOutputs(job), error))
      return false;
  }
  return true;
}

bool WriteSounds(const Plan& plan, const Options& o, const StampBook& stamps, std::string& error) {
  const fs::path dir = fs::path(o.out) / "assets" / "Sounds";
  std::error_code ec;
  fs::remove(stamps.PathOf("sounds"), ec);
  for (const SoundFile& s : SynthesiseSounds())
    if (!WriteWav((dir / s.name).string(), s.samples, error)) return false;
  return stamps.Record("sounds", plan.soundsDigest, plan.soundFiles, error);
}

// Paints the stale logos and synthesises the sounds in worker processes (SDL_ttf's font engine is
// not shared across threads). Each file is written by exactly one worker, so the result does
// not depend on the number of workers.
bool PaintAndSound(const Plan& plan, const Options& o, const StampBook& stamps, std::string& error) {
  const int painters = static_cast<int>(std::min<size_t>(std::max(1, o.jobs), plan.staleLogos.size()));
  std::vector<pid_t> children;
  std::fflush(nullptr);
  for (int w = 0; w < painters + (plan.soundsStale ? 1 : 0); ++w) {
    const pid_t pid = fork();
    if (pid < 0) {
      error = "cannot start a worker process";
      return false;
    }
    if (pid == 0) {
      std::string e;
      const bool ok = w == painters ? WriteSounds(plan, o, stamps, e) : PaintSome(plan, w, painters, o, stamps, e);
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

// `written`: the server edition's files, relative to the output folder.
bool WriteDocuments(const Catalogue& c, const Options& o, std::vector<std::string>& written, std::string& error) {
  for (bool server : {false, true}) {
    NamedDocuments docs;
    if (!BuildDocuments(c, DocumentOptions{server, o.serverUrl, o.countryKey}, docs, error)) return false;
    if (server) {
      for (const auto& [name, doc] : docs) {
        written.push_back("server-content/General/" + name + ".json");
        if (!WriteText(fs::path(o.out) / written.back(), ToJsonText(doc), error)) return false;
      }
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

bool WriteFlags(const Plan& plan, const Options& o, const StampBook& stamps, std::string& error) {
  for (const std::string& code : plan.staleFlags) {
    std::error_code ec;
    fs::remove(stamps.PathOf("flags/" + code), ec);
    Canvas flag(kFlagWidth, kFlagHeight);
    if (!flag.DrawSvg(FlagSvg(code), error)) {
      error = "flag " + code + ": " + error;
      return false;
    }
    if (!flag.SavePng((fs::path(o.out) / FlagOutput(code)).string(), true, error) ||
        !stamps.Record("flags/" + code, FlagDigest(code), {FlagOutput(code)}, error))
      return false;
  }
  return true;
}

// The two sheets, each drawn again when a cell's logo or the sheet's code changed; side by side,
// as their compression is most of their time.
bool WriteSheets(const Plan& plan, const Options& o, const StampBook& stamps, std::vector<std::string>& drawn, std::string& error) {
  struct Sheet {
    std::string job, output;
    std::vector<std::string> cells;
    std::string digest, error;
    bool ok = true;
  };
  std::vector<Sheet> sheets(2);
  sheets[0].job = "sheets/full", sheets[0].output = "content-sheets/full.png";
  sheets[1].job = "sheets/partial", sheets[1].output = "content-sheets/partial.png";
  for (Sheet& s : sheets) {
    Digest d = CanvasDigest(kSheetsSources);
    for (size_t i = 0; i < plan.logos.size(); ++i) {
      const std::string picture = (s.job == "sheets/full" ? "full_" : "") + plan.logos[i].image;
      s.cells.push_back((fs::path(o.out) / ThumbnailPath(picture)).string());
      d.Add(picture).Add(plan.logoDigests[i]);
    }
    s.digest = d.Hex();
  }
  std::vector<std::thread> threads;
  for (Sheet& s : sheets) {
    if (stamps.Fresh(s.job, s.digest)) continue;
    drawn.push_back(s.job);
    threads.emplace_back([&s, &o, &stamps] {
      std::error_code ec;
      fs::remove(stamps.PathOf(s.job), ec);
      s.ok = WriteContactSheet(s.cells, 18, kThumbnailSize, (fs::path(o.out) / s.output).string(), s.error) &&
             stamps.Record(s.job, s.digest, {s.output}, s.error);
    });
  }
  for (std::thread& t : threads) t.join();
  for (const Sheet& s : sheets) {
    if (!s.ok) {
      error = s.error;
      return false;
    }
  }
  return true;
}

Plan MakePlan(const Catalogue& catalogue, const std::string& painterVersion, const StampBook& stamps) {
  Plan plan;
  plan.logos = CollectLogoJobs(catalogue);
  for (size_t i = 0; i < plan.logos.size(); ++i) {
    plan.logoDigests.push_back(LogoDigest(plan.logos[i], painterVersion));
    if (!stamps.Fresh(LogoStampName(plan.logos[i]), plan.logoDigests.back())) plan.staleLogos.push_back(i);
  }
  plan.flagCodes = FlagCodes();
  for (const std::string& code : plan.flagCodes)
    if (!stamps.Fresh("flags/" + code, FlagDigest(code))) plan.staleFlags.push_back(code);
  plan.soundsDigest = Digest().Add(kSoundsSources).Add(kBuildSettings).Hex();
  for (const std::string& name : SoundNames()) plan.soundFiles.push_back("assets/Sounds/" + name);
  plan.soundsStale = !stamps.Fresh("sounds", plan.soundsDigest);
  return plan;
}

// Removes what no job of this run writes: the pictures of a renamed or removed brand and their
// stamps, a flag no longer made, the document of a country no longer listed.
void RemoveStale(const Plan& plan, const std::vector<std::string>& documents, const fs::path& out, const StampBook& stamps) {
  std::set<fs::path> keep;
  auto add = [&](const std::string& name) { keep.insert((out / name).lexically_normal()); };
  for (const std::string& name : documents) add(name);
  for (const LogoJob& job : plan.logos) {
    for (const std::string& name : LogoOutputs(job)) add(name);
    keep.insert(stamps.PathOf(LogoStampName(job)).lexically_normal());
  }
  for (const std::string& code : plan.flagCodes) {
    add(FlagOutput(code));
    keep.insert(stamps.PathOf("flags/" + code).lexically_normal());
  }
  for (const std::string& name : plan.soundFiles) add(name);
  for (const char* job : {"sounds", "sheets/full", "sheets/partial"}) keep.insert(stamps.PathOf(job).lexically_normal());
  for (const char* name : {"content-sheets/full.png", "content-sheets/partial.png", "content-sheets/content.stamp",
                           "content-stamps/made.txt"})
    add(name);
  for (const char* dir : {"assets/Images", "assets/flags", "assets/Sounds", "server-content", "logo-report", "content-sheets",
                          "content-stamps"}) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(out / dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && !keep.count(it->path().lexically_normal())) stale.push_back(it->path());
    for (const fs::path& p : stale) fs::remove(p, ec);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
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
    else if (a == "--painter-version") o.painterVersion = next();
    else if (a == "--hash-mark") {
      // For adding a mark to the guard lists without spelling it in the sources.
      std::cout << MarkListLines(next());
      return 0;
    } else return Usage();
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
  const fs::path out(o.out);
  for (const char* dir : {"assets/Images", "assets/flags", "assets/Sounds", "server-content/images", "server-content/General",
                          "logo-report", "content-sheets", "content-stamps/thumbnails"})
    fs::create_directories(out / dir);
  if (!StartSdl(error)) {
    std::cerr << "zintora-content: " << error << "\n";
    return 1;
  }
  const StampBook stamps(out);
  const std::string painterVersion = o.painterVersion.empty() ? PainterVersion() : o.painterVersion;
  const Plan plan = MakePlan(*catalogue, painterVersion, stamps);

  std::vector<std::string> documents, sheets;
  std::string looks;
  const bool ok = WriteDocuments(*catalogue, o, documents, error) && WriteNames(o, error) && PaintAndSound(plan, o, stamps, error) &&
                  CheckPaintedLogos(*catalogue, plan.logos, out, looks, error) && WriteFlags(plan, o, stamps, error) &&
                  WriteSheets(plan, o, stamps, sheets, error) && WriteAppIcons(o.out, error);
  if (!ok) {
    std::cerr << "zintora-content: " << error << "\n";
    return 1;
  }
  RemoveStale(plan, documents, out, stamps);
  // What this run made, by stamp name, for whoever wonders why a build took long.
  std::string made;
  for (size_t k : plan.staleLogos) made += LogoStampName(plan.logos[k]) + "\n";
  for (const std::string& code : plan.staleFlags) made += "flags/" + code + "\n";
  if (plan.soundsStale) made += "sounds\n";
  for (const std::string& sheet : sheets) made += sheet + "\n";
  std::ofstream(out / "content-stamps" / "made.txt", std::ios::binary | std::ios::trunc) << made;
  // The build's own stamp: always touched, so the build sees the content as newer than its inputs.
  std::ofstream(out / "content-sheets" / "content.stamp", std::ios::binary | std::ios::trunc) << plan.logos.size() << " brands\n";

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char summary[256];
  std::snprintf(summary, sizeof summary, "zintora-content: painted %zu of %zu logos, %zu of %zu flags, %s, %d of 2 sheets (%.2f s)\n",
                plan.staleLogos.size(), plan.logos.size(), plan.staleFlags.size(), plan.flagCodes.size(),
                plan.soundsStale ? "the sounds" : "no sound", static_cast<int>(sheets.size()), seconds);
  std::cout << looks << "\n" << summary;
  return 0;
}
