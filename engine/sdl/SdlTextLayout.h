// Lays a UTF-8 text out for the SDL backend: picks a font per character (with fallback), breaks
// the logical text into lines within the wrap width (engine/TextLines), puts each line in display
// order for the style's direction, splits it into runs of one font and places every run in whole
// pixels. MeasureText and drawing both use this one layout, so they always agree. Lines sit on the
// primary font's metrics; runs of other fonts share its baseline.
#pragma once
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/sdl/SdlFontSet.h"

namespace engine::sdl {

struct TextPiece {
  int line = 0;
  int face = -1;
  std::string utf8;
  int x = 0;                  // from the line's left edge
  int y = 0;                  // top of the run's bitmap, from the block's top
  int width = 0, height = 0;  // as drawn
};

struct TextLayout {
  int pixelSize = 0;
  int width = 0, height = 0;  // the block: widest line × the lines' height
  std::vector<int> lineWidths;
  std::vector<TextPiece> pieces;
};

// `wrapWidth` <= 0 (or !style.wrap): lines break only at '\n'.
TextLayout LayOutText(SdlFontSet& fonts, const std::string& utf8, const TextStyle& style, float wrapWidth);

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& utf8);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine::sdl
