// Line breaking and line ordering shared by both backends' text layout. Texts arrive in logical
// order; lines are broken there, at the break opportunities of the Unicode line breaking rules (ICU's
// line BreakIterator, strict, so no line starts with closing punctuation or a small kana), and only
// then is each line put in display order, so a wrapped right-to-left sentence starts on the top line.
// A break between two katakana is kept as a last resort: a word written in katakana stays whole
// whenever the line has another place to break.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DrawList.h"

namespace engine::text {

enum class Break : uint8_t {
  None,       // no line may start here
  Allowed,
  Weak,       // inside a katakana run: only when the line has no other break
  Mandatory,  // after a '\n'
};

// For each code point, whether a line may start there (index 0 is always None).
std::vector<Break> LineBreaks(std::u32string_view text);

// Embedding levels of the code points (even: left to right) by the bidirectional algorithm, on a
// paragraph of the given direction; '\n' ends a paragraph.
std::vector<uint8_t> Levels(std::u32string_view text, TextDirection direction);

// Display order of units with the given levels (rule L2): the indices, left to right.
std::vector<size_t> VisualOrder(std::span<const uint8_t> levels);

// A character that a right-to-left run shows mirrored ("(" as ")").
char32_t Mirrored(char32_t c);
// Directional formatting characters, which lay out as nothing.
bool IsBidiControl(char32_t c);

// One line: units [begin, end); `end` excludes the spaces at the break.
struct Line {
  size_t begin = 0, end = 0;
};

// What the line filler asks of a layout, over its units (code points or clusters).
struct LineUnits {
  size_t count = 0;
  std::function<Break(size_t)> breakBefore;
  std::function<bool(size_t)> isSpace;
  std::function<bool(size_t)> isNewline;
  // Width of units [a, b) laid out on one line.
  std::function<float(size_t, size_t)> width;
};

// Greedy filling: each line takes as much as fits in `limit` (<= 0: break only at newlines). A piece
// with no break wider than a line is cut between units.
std::vector<Line> FillLines(const LineUnits& units, float limit);

// The whole text in display order, line by line ('\n' kept): what a widget shows when it fits on
// one line per paragraph. Marks stay after their letters.
std::string DisplayOrder(std::string_view utf8, TextDirection direction);

}  // namespace engine::text
