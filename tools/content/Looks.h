// The checks over the painted logos as a whole, read from their reports: each level's band of the
// difficulty curve (how many letters a partial hides, how much a crop keeps), and the variety of
// the looks (no two logos of a level, and no two logos anywhere, alike).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/Catalogue.h"
#include "tools/content/LogoJobs.h"

namespace content {

// Bits (of 192) of the look two logos of one level must differ in at least, and two logos anywhere.
constexpr int kLevelLookDistance = 16;
constexpr int kLookDistance = 6;

// On success `summary` names the closest pairs; on failure `error` names the logos at fault.
bool CheckPaintedLogos(const Catalogue& catalogue, const std::vector<LogoJob>& jobs, const std::filesystem::path& out,
                       std::string& summary, std::string& error);

}  // namespace content
