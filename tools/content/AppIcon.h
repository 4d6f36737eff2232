// The game's icon for desktop menus: the top bar's blue, the star the player earns and a row of
// judged tiles, drawn from the same shapes and colours the game uses.
#pragma once
#include <string>
#include <vector>

namespace content {

// The icon as an SVG document, drawn at size x size pixels.
std::string AppIconSvg(int size);
// The hicolor sizes a menu asks for.
const std::vector<int>& AppIconSizes();
// Writes OUT/icons/hicolor/<n>x<n>/apps/zintora.png for every size and the scalable SVG.
bool WriteAppIcons(const std::string& out, std::string& error);

}  // namespace content
