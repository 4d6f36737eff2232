// Country flags for the leaderboards: simple geometric drawings (stripes, crosses, discs,
// stars) of each supported country, and a globe for the worldwide code "WW".
#pragma once
#include <string>
#include <vector>

namespace content {

constexpr int kFlagWidth = 150, kFlagHeight = 100;

std::vector<std::string> FlagCodes();
// The flag as an SVG document of kFlagWidth x kFlagHeight; empty for an unknown code.
std::string FlagSvg(const std::string& code);

}  // namespace content
