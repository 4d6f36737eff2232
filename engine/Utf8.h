// UTF-8 <-> code point conversion, shared by the engine and the game. The engine's
// widgets hold UTF-8; shaping and reordering work on code points. Malformed input never throws:
// each bad byte becomes U+FFFD, so a damaged string still shows something.
#pragma once
#include <string>
#include <string_view>

namespace engine::utf8 {

std::u32string Decode(std::string_view text);
// Bytes of the sequence a lead byte starts (1 for ASCII and for a stray byte).
inline size_t SequenceLength(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}
// Number of code points (counting sequence starts).
inline size_t CountCodePoints(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF). Fast on mostly-ASCII text.
bool IsValid(std::string_view text);
// Past the well-formed sequence of a character of two or more bytes at `p`, which ends before
// `end`; null when it is not one (a stray or cut continuation, an overlong form, a surrogate,
// past U+10FFFF).
const char* PastSequence(const char* p, const char* end);
std::string Encode(std::u32string_view codePoints);
void Append(std::string& out, char32_t codePoint);
// Outside text fit for one log line: control characters (line breaks, terminal escapes) and
// malformed bytes dropped, at most `maxCharacters` code points, "..." when cut.
std::string Printable(std::string_view text, size_t maxCharacters);

}  // namespace engine::utf8
