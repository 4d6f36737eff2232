/*
 * Turns the catalogue's questions into painting jobs, decides through digests what a job's result
 * depends on, and paints each job into the output folder. CollectLogoJobs makes the jobs.
 * LogoDigest combines a job's design with the string from PainterVersion, so a change in either
 * gives a new digest. PaintLogo has the painter draw both pictures, then writes a one-line report,
 * the pictures and their thumbnails. ReadLogoReport parses that line, and LogoOutputs lists the
 * same files, so these three must change together.
 */
#include "tools/content/LogoJobs.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <map>

#include "tools/content/Digest.h"
#include "tools/content/SourceVersions.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Packs the three bytes into one number, so two different colours cannot add the same value: (255,
// 128, 0) becomes 0xFF8000.
void AddColor(Digest& d, Color c) { d.Add(int64_t(c.r) << 16 | int64_t(c.g) << 8 | c.b); }

// A null version adds -1, which no packed version can equal. Version 2.20.1 adds 2 * 65536 + 20 *
// 256 + 1 = 136193.
void AddVersion(Digest& d, const SDL_version* v) { d.Add(v ? int64_t(v->major) << 16 | int64_t(v->minor) << 8 | v->patch : -1); }

bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::vector<LogoJob> CollectLogoJobs(const Catalogue& c) {
  std::vector<LogoJob> jobs;
  std::map<std::string, size_t> byImage;
  // The packaged edition goes first, so a picture found in both editions is painted with the
  // packaged design and marked as packaged. A name that first turns up in the server edition gets
  // packaged = false.
  for (bool server : {false, true}) {
    for (const QuestionRef& ref : AllQuestions(c, server)) {
      const Question& q = ref.question;
      // The first question with an image name wins; later ones with that name add no job, whatever
      // their design says.
      if (byImage.count(q.image)) continue;
      byImage[q.image] = jobs.size();
      const std::string level = (ref.country ? "extra_" + ref.country->code : std::string("main set")) + ", level " +
                                std::to_string(ref.level->id);
      // The question's id is the seed, so the same letters are hidden each time the logo is
      // painted.
      jobs.push_back(LogoJob{q.image, q.answer, q.logo, static_cast<uint32_t>(q.id), !server, level, ref.level->band});
    }
  }
  return jobs;
}

std::string PainterVersion() {
  Digest d;
  d.Add(kPainterSources).Add(kBuildSettings);
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  AddVersion(d, &sdl);
  AddVersion(d, TTF_Linked_Version());
  AddVersion(d, IMG_Linked_Version());
  int major = 0, minor = 0, patch = 0;
  TTF_GetFreeTypeVersion(&major, &minor, &patch);
  // Packs three decimal groups, so 2.13.2 adds 2013002. Versions stay distinct while minor and
  // patch are below 1000.
  d.Add(major * 1000000 + minor * 1000 + patch);
  TTF_GetHarfBuzzVersion(&major, &minor, &patch);
  d.Add(major * 1000000 + minor * 1000 + patch);
  // A font package update re-letters every logo.
  for (const std::string& file : Fonts::Files()) {
    // A font file that cannot be read is no error here: it adds size -1, so the digest changes
    // once the file appears.
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    const auto time = ec ? fs::file_time_type{} : fs::last_write_time(file, ec);
    d.Add(file).Add(ec ? -1 : static_cast<int64_t>(size)).Add(static_cast<int64_t>(time.time_since_epoch().count()));
  }
  return d.Hex();
}

std::string LogoDigest(const LogoJob& job, const std::string& painterVersion) {
  // Every field of LogoDesign: a field the painter reads and the digest misses would leave old
  // pictures in place when only that field changes.
  const LogoDesign& l = job.design;
  Digest d;
  // The packaged flag is part of the digest because it decides whether the copy under assets is
  // written. The job's level and band are left out, as PaintLogo reads neither.
  d.Add(painterVersion).Add(job.image).Add(job.answer).Add(int64_t(job.seed)).Add(job.packaged ? 1 : 0);
  d.Add(l.layout).Add(l.mark).Add(l.font).Add(l.textCase).Add(l.hide).Add(l.text).Add(l.glyph);
  d.Add(l.hidePercent).Add(l.cropSidePercent);
  for (Color c : {l.primary, l.accent, l.ink, l.background}) AddColor(d, c);
  return d.Hex();
}

// Counts the differing bits over the three hashes: 0 for equal looks, at most 3 * 64 = 192.
int Look::Distance(const Look& other) const {
  return std::popcount(bits[0] ^ other.bits[0]) + std::popcount(bits[1] ^ other.bits[1]) + std::popcount(bits[2] ^ other.bits[2]);
}

Look LookOf(const Canvas& picture) {
  // Nine columns give eight left-right comparisons in each of the eight rows, which is 64 bits per
  // channel.
  const Canvas small = picture.Opaque().Resample(0, 0, picture.Width(), picture.Height(), 9, 8);
  SDL_Surface* s = small.Surface();
  auto channel = [&](int c, int x, int y) {
    // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels.
    const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    // Brightness is weighted in thousandths to stay in integers. The other two channels are red
    // against green and yellow against blue; both are 0 for any grey.
    return c == 0 ? 299 * r + 587 * g + 114 * b : c == 1 ? r - g : r + g - 2 * b;
  };
  Look look;
  // A bit is 1 only where the left pixel is strictly greater, so a flat area gives zeros. The
  // first comparison ends up in the highest bit after 64 shifts.
  for (int c = 0; c < 3; ++c)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) look.bits[c] = look.bits[c] << 1 | (channel(c, x, y) > channel(c, x + 1, y) ? 1u : 0u);
  return look;
}

bool ReadLogoReport(const fs::path& out, const LogoJob& job, LogoReport& r) {
  std::ifstream in(out / "logo-report" / (job.image + ".txt"));
  std::string look;
  // The length and digit checks come before the conversion, so std::stoull below gets 16 valid hex
  // digits each time and cannot throw. On false, the report may already be partly filled.
  if (!(in >> r.hiddenBy >> r.letters >> r.hidden >> r.marks >> r.cropPercent >> look) || look.size() != 48 ||
      look.find_first_not_of("0123456789abcdef") != std::string::npos)
    return false;
  for (int c = 0; c < 3; ++c) r.look.bits[c] = std::stoull(look.substr(16 * static_cast<size_t>(c), 16), nullptr, 16);
  return true;
}

std::string LogoStampName(const LogoJob& job) { return "logos/" + job.image; }

std::string ThumbnailPath(const std::string& picture) { return "content-stamps/thumbnails/" + picture; }

// A packaged job lists seven files, three for each of its two pictures and the report; a
// server-only job lists five.
std::vector<std::string> LogoOutputs(const LogoJob& job) {
  std::vector<std::string> out;
  for (const std::string& name : {job.image, "full_" + job.image}) {
    if (job.packaged) out.push_back("assets/Images/" + name);
    out.push_back("server-content/images/" + name);
    out.push_back(ThumbnailPath(name));
  }
  out.push_back("logo-report/" + job.image + ".txt");
  return out;
}

bool PaintLogo(LogoPainter& painter, const LogoJob& job, const fs::path& out, std::string& error) {
  PaintedLogo logo;
  if (!painter.Paint(job.answer, job.design, job.seed, logo, error)) {
    error = job.image + ": " + error;
    return false;
  }
  // How the partial hides its letters and what it looks like, for the checks over every logo.
  const Look l = LookOf(logo.partial);
  char look[64];
  // The zero padding matters: ReadLogoReport cuts the text into three pieces of 16 digits by
  // position. The 48 digits and the terminator fit the buffer.
  std::snprintf(look, sizeof look, "%016llx%016llx%016llx", static_cast<unsigned long long>(l.bits[0]),
                static_cast<unsigned long long>(l.bits[1]), static_cast<unsigned long long>(l.bits[2]));
  // The fields stand in the order ReadLogoReport extracts them, separated by blanks, so hiddenBy
  // must remain a single word.
  if (!WriteText(out / "logo-report" / (job.image + ".txt"),
                 logo.hiddenBy + " " + std::to_string(logo.letters) + " " + std::to_string(logo.hidden) + " " +
                     std::to_string(logo.marks) + " " + std::to_string(logo.cropPercent) + " " + look + "\n",
                 error))
    return false;
  const std::pair<const Canvas*, std::string> pictures[] = {{&logo.partial, job.image}, {&logo.full, "full_" + job.image}};
  for (const auto& [canvas, name] : pictures) {
    const fs::path server = out / "server-content" / "images" / name;
    if (!canvas->SavePng(server.string(), true, error)) return false;
    if (job.packaged) {
      std::error_code ec;
      // Copying the finished server file keeps both pictures byte for byte the same. Without
      // overwrite_existing, a picture left by an earlier run would make the copy fail.
      fs::copy_file(server, out / "assets" / "Images" / name, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        error = "cannot write " + (out / "assets" / "Images" / name).string() + ": " + ec.message();
        return false;
      }
    }
    // From the opaque picture, as a PNG reader would see the file.
    const Canvas opaque = canvas->Opaque();
    const Canvas thumbnail = opaque.Resample(0, 0, opaque.Width(), opaque.Height(), kThumbnailSize, kThumbnailSize);
    if (!thumbnail.SavePng((out / ThumbnailPath(name)).string(), true, error)) return false;
  }
  return true;
}

}  // namespace content
