// The answer-cleaning rule, one for the content tool, the content reader and the round: the
// characters an answer may hold that are never typed and get no tile, and the answer without
// them. Header-only, so the content tool uses it without linking the game.
#pragma once
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace zintora::answer {

// In their fixed order: apostrophe, hyphen, space, the line-break mark, full stop, double quote,
// the Hebrew double yod, gershayim and geresh, backquote.
inline constexpr char16_t kSpecialSymbols[10] = {u'\'', u'-', u' ', u'|', u'.', u'"', u'\u05F2', u'\u05F4',
                                                 u'\u05F3', u'`'};

constexpr bool IsSpecialSymbol(char32_t c) {
  return std::find(std::begin(kSpecialSymbols), std::end(kSpecialSymbols), c) != std::end(kSpecialSymbols);
}

// The answer without its special symbols: one character per tile.
template <class Char>
std::basic_string<Char> Clean(std::basic_string_view<Char> answer) {
  std::basic_string<Char> out;
  for (Char c : answer)
    if (!IsSpecialSymbol(static_cast<char32_t>(c))) out.push_back(c);
  return out;
}

}  // namespace zintora::answer
