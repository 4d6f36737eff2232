// The Arabic letter shaper. Arabic texts are stored in logical order with the letters of the basic
// Arabic block; a left-to-right text widget can show them only as presentation forms in display
// order. Shape() does both steps: it picks each letter's contextual form (isolated, initial,
// medial, final) from the joining types of its neighbours, joins lam and alef into their ligature,
// and keeps the diacritics (tashkeel) on their letters. The result stays in logical order: the text
// widget's right-to-left flag puts each line in display order, by the same bidirectional algorithm
// as every other right-to-left text.
// Used by Languagecontroller for the Arabic interface and by the level title rule.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zintora {

// A letter of the basic block and its isolated presentation form; the other forms follow it.
struct ArabicMapping {
  int32_t from;
  int32_t to;
};

// A diacritic taken out before shaping: `position` is the number of letters before it, so it goes
// back after letter `position` - 1 (or in front of everything when 0).
struct TashkeelLocation {
  char16_t tashkeel;
  int32_t position;
};

class ArabicShaper {
 public:
  // Contextual forms of logical-order UTF-8, still in logical order.
  static std::string ShapeLogical(std::string_view text);

  // Contextual forms, lam-alef ligatures and tashkeel, still in logical order.
  static std::u32string ShapeLetters(std::u32string_view text);

  // The 41 letters with their isolated forms.
  static std::span<const ArabicMapping> Mappings();
  static bool IsTashkeel(char32_t c);
};

}  // namespace zintora
