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

TEST(Utf8Test, PrintableDropsHiddenCharactersAndCuts) {
  const struct {
    std::string in;
    size_t max;
    std::string out;
  } cases[] = {
      {"plain", 80, "plain"},
      {"line\r\nFAKE: entry", 80, "lineFAKE: entry"},
      {"\x1b[31mred\x1b[0m", 80, "[31mred[0m"},
      {"a\xC3(b\xFF", 80, "a(b"},
      {"\xE2\x80\xAE" "evil", 80, "evil"},  // right-to-left override
      {"\xC2\x85" "next", 80, "next"},       // C1 line break
      {"abcd", 4, "abcd"},
      {"abcde", 4, "abcd..."},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9..."},  // characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(engine::utf8::Printable(c.in, c.max), c.out) << c.in;
}

TEST(Utf8Test, IsValidRefusesMalformedSequences) {
  const struct {
    std::string in;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ascii text, longer than eight bytes", true},
      {"\xC3\xA9\xD7\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", true},  // é ש 日 😀
      {"abcdefgh\xC3", false},                                // cut after the fast path
      {"\xC3\x28", false},                                    // bad continuation
      {"\xC0\xAF", false},                                    // overlong
      {"\xED\xA0\x80", false},                                // surrogate
      {"\xF4\x90\x80\x80", false},                            // past U+10FFFF
      {"\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::utf8::IsValid(c.in), c.valid) << c.in;
}

TEST(Utf8Test, IsValidFindsASequenceAtEveryPlaceOfALongAsciiText) {
  // The ASCII runs are checked many bytes at a time: what stands at any offset in them counts.
  for (size_t at = 0; at < 100; ++at) {
    std::string text(100, 'a');
    text.replace(at, 1, "\xFF");
    EXPECT_FALSE(engine::utf8::IsValid(text)) << at;
    text = std::string(100, 'a');
    text.insert(at, "\xC3\xA9");
    EXPECT_TRUE(engine::utf8::IsValid(text)) << at;
    text.erase(at + 1, 1);  // the lead byte alone
    EXPECT_FALSE(engine::utf8::IsValid(text)) << at;
  }
}

}  // namespace
}  // namespace zintora
