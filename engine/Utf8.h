// UTF-8 <-> code point conversion for the text helpers of the localisation layer. The engine's
// widgets hold UTF-8; shaping and reordering work on code points. Malformed input never throws:
// each bad byte becomes U+FFFD, so a damaged string still shows something.
#pragma once
#include <string>
#include <string_view>

namespace zintora::utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
void Append(std::string& out, char32_t codePoint);

}  // namespace zintora::utf8
