// Text encodings the save file needs: UTF-8 <-> UTF-16 for the one-character tile and key
// letters and for the wrapped file form, and standard Base64 with padding. Decoders are lenient
// where the platform's own are (bad sequences become U+FFFD) and strict where a wrong answer
// would pass for data (Base64 with a stray character fails).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zintora::text {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD, so the result is always valid UTF-8.
std::string Utf16ToUtf8(std::u16string_view utf16);

std::string Base64Encode(std::string_view bytes);
// Whitespace is skipped; any other character outside the alphabet, or bad padding, fails.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace zintora::text
