// The logo jobs of a content build: one per picture name, the brand as the edition that first
// shows it has it. A job paints the partial and full logo, writes them where the game and the
// server read them, the report of how letters were hidden, and the thumbnails the contact sheets
// are laid out from. Its digest covers the brand's design and the painter's version, so a job
// runs again exactly when what it would paint can differ.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/Catalogue.h"
#include "tools/content/LogoPainter.h"

namespace content {

constexpr int kThumbnailSize = 128;

struct LogoJob {
  std::string image, answer;
  LogoDesign design;
  uint32_t seed = 0;
  bool packaged = false;  // ships in assets/Images as well as on the server
  std::string level;      // the level it is shown in ("main set, level 4", "extra_FR, level 102")
  int band = -1;          // the level's band of the difficulty curve
};

// A perceptual hash of a picture: difference hashes (8 x 8) of its brightness and of its two
// colour-opponent channels, so that pictures alike in layout but not in colour still differ.
struct Look {
  uint64_t bits[3] = {0, 0, 0};
  int Distance(const Look& other) const;
};

// What a painted logo's report says: how the partial hides its letters, and its look.
struct LogoReport {
  std::string hiddenBy;
  int letters = 0, hidden = 0, marks = 0, cropPercent = 100;
  Look look;  // of the partial logo
};
bool ReadLogoReport(const std::filesystem::path& out, const LogoJob& job, LogoReport& report);
Look LookOf(const Canvas& picture);

std::vector<LogoJob> CollectLogoJobs(const Catalogue& catalogue);

// The digest of the painter's sources (made by the build), with the versions of the libraries and
// the font files it letters with. Call after SDL_ttf and SDL_image are initialised.
std::string PainterVersion();

std::string LogoDigest(const LogoJob& job, const std::string& painterVersion);
// The stamp's name of a job ("logos/NAME").
std::string LogoStampName(const LogoJob& job);
// The files a job writes, relative to the output folder.
std::vector<std::string> LogoOutputs(const LogoJob& job);
// Where the thumbnail of a picture ("NAME" or "full_NAME") is kept, relative to the output folder.
std::string ThumbnailPath(const std::string& picture);

bool PaintLogo(LogoPainter& painter, const LogoJob& job, const std::filesystem::path& out, std::string& error);

}  // namespace content
