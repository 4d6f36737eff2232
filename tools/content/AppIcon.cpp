/*
 * Builds the icon as SVG text and writes it into a hicolor icon tree. The same text feeds every
 * output: each PNG is rasterised from it at its own size through Canvas, and the scalable file
 * stores it directly. Writing stops at the first failure and leaves the files already written in
 * place.
 */
#include "tools/content/AppIcon.h"

#include <filesystem>
#include <fstream>

#include "tools/content/Canvas.h"

namespace content {
namespace fs = std::filesystem;

// Only the width and height attributes follow the size. The viewBox stays 256 units wide, so at 64
// pixels each unit covers a quarter of a pixel.
std::string AppIconSvg(int size) {
  const std::string n = std::to_string(size);
  // Colours of game/shell/Ui.h (top bar, tiles) and the star of its icon set, on a 256 grid.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n +
         "\" viewBox=\"0 0 256 256\">"
         "<rect x='8' y='8' width='240' height='240' rx='52' fill='#2548a0'/>"
         "<rect x='8' y='8' width='240' height='228' rx='52' fill='#3562cc'/>"
         "<g transform='translate(58 18) scale(1.4)'>"
         "<path d='M50 5 L62 36 L95 37 L69 58 L78 91 L50 72 L22 91 L31 58 L5 37 L38 36 Z' fill='#f6c430' "
         "stroke='#d08a00' stroke-width='5' stroke-linejoin='round'/></g>"
         "<rect x='34' y='162' width='56' height='56' rx='10' fill='#54b056'/>"
         "<rect x='100' y='162' width='56' height='56' rx='10' fill='#f6c430'/>"
         "<rect x='166' y='162' width='56' height='56' rx='10' fill='#7e8696'/>"
         "</svg>";
}

const std::vector<int>& AppIconSizes() {
  static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

bool WriteAppIcons(const std::string& out, std::string& error) {
  const fs::path root = fs::path(out) / "icons" / "hicolor";
  // Taking an error code keeps create_directories from throwing; a folder that could not be made
  // surfaces as a failed write into it.
  std::error_code ec;
  for (int size : AppIconSizes()) {
    const fs::path dir = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(dir, ec);
    Canvas icon(size, size);
    if (!icon.Valid() || !icon.DrawSvg(AppIconSvg(size), error) ||
        !icon.SavePng((dir / "zintora.png").string(), /*opaque=*/false, error)) {
      error = "the " + std::to_string(size) + " px icon: " + error;
      return false;
    }
  }
  fs::create_directories(root / "scalable" / "apps", ec);
  std::ofstream svg(root / "scalable" / "apps" / "zintora.svg", std::ios::binary | std::ios::trunc);
  svg << AppIconSvg(256) << "\n";
  // Flushing before the test brings out errors of buffered text, and a failed open also ends here.
  if (!svg.flush()) {
    error = "cannot write " + (root / "scalable" / "apps" / "zintora.svg").string();
    return false;
  }
  return true;
}

}  // namespace content
