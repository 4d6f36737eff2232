// UTF-8 decoding of damaged input: every bad byte becomes one replacement character.
#include "engine/Utf8.h"

#include <gtest/gtest.h>

namespace zintora {
namespace {

TEST(Utf8Test, RoundTripsEveryLength) {
  const std::string text = "aé€🎰";
  EXPECT_EQ(engine::utf8::Decode(text), U"aé€🎰");
  EXPECT_EQ(engine::utf8::Encode(engine::utf8::Decode(text)), text);
}

TEST(Utf8Test, MalformedBytesBecomeReplacements) {
  const struct {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"\x80", U"\uFFFD"},                      // stray continuation
      {"a\xC3", U"a\uFFFD"},                    // cut short at the end
      {"\xC3" "a", U"\uFFFDa"},                 // lead without continuation
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong "/"
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF", U"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::utf8::Decode(c.in), c.out);
}

}  // namespace
}  // namespace zintora
