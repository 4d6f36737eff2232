#include "tools/content/Flags.h"

namespace content {

std::vector<std::string> FlagCodes() { return {}; }
std::string FlagSvg(const std::string&) { return ""; }

}  // namespace content
