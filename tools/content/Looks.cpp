/*
 * Checks the finished logos as a set, going by the report stored for each job. One pass loads the
 * reports and holds each banded job to its place on the difficulty curve. Every report is then in
 * memory for the pairwise comparison of looks, and a last pass compares whole levels by mark and
 * colours. The first failed check fills the error and ends the run, so the summary is written only
 * when all have passed.
 */
#include "tools/content/Looks.h"

#include <map>
#include <set>

namespace content {

namespace {

struct Pair {
  // Starts above the 192 bits a look holds, so the first pair compared replaces it.
  int distance = 1000;
  size_t a = 0, b = 0;
};

std::string Describe(const std::vector<LogoJob>& jobs, const Pair& p) {
  return jobs[p.a].image + " and " + jobs[p.b].image + " (" + std::to_string(p.distance) + " bits apart)";
}

}  // namespace

bool CheckPaintedLogos(const Catalogue& catalogue, const std::vector<LogoJob>& jobs, const std::filesystem::path& out,
                       std::string& summary, std::string& error) {
  // Shares its index with jobs, which lets a Pair's a and b address both.
  std::vector<LogoReport> reports(jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (!ReadLogoReport(out, jobs[i], reports[i])) {
      error = jobs[i].image + ": its logo report is missing or unreadable";
      return false;
    }
    // A negative band means no curve limits apply; the logo still takes part in the look
    // comparisons below.
    if (jobs[i].band < 0) continue;
    const Band& band = catalogue.curve[static_cast<size_t>(jobs[i].band)];
    const LogoReport& r = reports[i];
    // Whole percent, rounded down: 3 of 7 letters gives 42. A report without letters counts as 0
    // instead of dividing by zero.
    const int hidden = r.letters > 0 ? 100 * r.hidden / r.letters : 0;
    if (!band.hiddenPercent.Holds(hidden)) {
      error = jobs[i].level + ", " + jobs[i].image + ": the partial hides " + std::to_string(hidden) +
              "% of its letters; its band of the curve wants " + std::to_string(band.hiddenPercent.min) + "% to " +
              std::to_string(band.hiddenPercent.max) + "%";
      return false;
    }
    if (r.hiddenBy == "crop" && !band.cropPercent.Holds(r.cropPercent)) {
      error = jobs[i].level + ", " + jobs[i].image + ": the crop keeps " + std::to_string(r.cropPercent) +
              "% of the logo; its band of the curve wants " + std::to_string(band.cropPercent.min) + "% to " +
              std::to_string(band.cropPercent.max) + "%";
      return false;
    }
  }
  // Two pictures of one brand (the packaged name and its rebrand) are never shown side by side.
  Pair inLevel, anywhere;
  for (size_t a = 0; a < jobs.size(); ++a) {
    for (size_t b = a + 1; b < jobs.size(); ++b) {
      // An equal seed is what marks two jobs as one brand here.
      if (jobs[a].seed == jobs[b].seed) continue;
      const int d = reports[a].look.Distance(reports[b].look);
      if (d < anywhere.distance) anywhere = {d, a, b};
      if (jobs[a].level == jobs[b].level && d < inLevel.distance) inLevel = {d, a, b};
    }
  }
  // The stricter limit goes first: 10 bits apart fails within a level but passes between levels.
  if (inLevel.distance < kLevelLookDistance) {
    error = jobs[inLevel.a].level + ": " + Describe(jobs, inLevel) + " look alike; give one another mark, layout or palette";
    return false;
  }
  if (anywhere.distance < kLookDistance) {
    error = Describe(jobs, anywhere) + " look alike; give one another mark, layout or palette";
    return false;
  }
  // A level's look is its set of marks and palettes: no level may repeat another's.
  std::map<std::string, std::set<std::string>> looks;
  for (const LogoJob& j : jobs) looks[j.level].insert(j.design.mark + j.design.primary.Hex() + j.design.background.Hex());
  std::map<std::set<std::string>, std::string> seen;
  for (const auto& [level, look] : looks) {
    // A level with a single distinct look is exempt, and its look is not remembered for later
    // levels.
    if (look.size() < 2) continue;
    if (auto [it, fresh] = seen.emplace(look, level); !fresh) {
      error = level + " repeats the marks and palettes of " + it->second;
      return false;
    }
  }
  summary = "closest logos: in a level " + Describe(jobs, inLevel) + ", anywhere " + Describe(jobs, anywhere);
  return true;
}

}  // namespace content
