// The Arabic letter shaper on real words: contextual forms, lam-alef, tashkeel; the display order
// a right-to-left widget gives its result; and an outside shaper's forms for the same texts.
#include "game/locale/ArabicShaper.h"

#include <gtest/gtest.h>
#include <unicode/ushape.h>

#include <cstdio>

#include "engine/TextLines.h"
#include "engine/Utf8.h"

namespace zintora {
namespace {

// Code points as "U+FE91 U+FEF4", so a failure shows which form went wrong.
std::string Hex(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    char buf[16];
    std::snprintf(buf, sizeof buf, c < 0x80 && c > 0x20 ? "%c" : "U+%04X", static_cast<unsigned>(c));
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

// As a widget with the right-to-left flag shows the shaped text.
std::string Shaped(std::string_view text) {
  return Hex(engine::utf8::Decode(
      engine::text::DisplayOrder(ArabicShaper::ShapeLogical(text), engine::TextDirection::RightToLeft)));
}

struct WordCase {
  const char* name;
  const char* word;
  std::u32string logical;  // forms in reading order
};
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class ArabicWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(ArabicWordTest, FormsInLogicalOrderAndReversedForDisplay) {
  const WordCase& c = GetParam();
  EXPECT_EQ(Hex(ArabicShaper::ShapeLetters(engine::utf8::Decode(c.word))), Hex(c.logical));
  // One word has no left-to-right runs: display order is the clusters reversed, marks kept after
  // their letter.
  std::u32string display;
  for (size_t end = c.logical.size(); end > 0;) {
    size_t begin = end - 1;
    while (begin > 0 && ArabicShaper::IsTashkeel(c.logical[begin])) --begin;
    display += c.logical.substr(begin, end - begin);
    end = begin;
  }
  EXPECT_EQ(Shaped(c.word), Hex(display));
}

INSTANTIATE_TEST_SUITE_P(
    Words, ArabicWordTest,
    ::testing::Values(
        // beh, yeh, teh: initial, medial, final.
        WordCase{"Connecting", "بيت", U"\uFE91\uFEF4\uFE96"},
        // meem joins dal; dal and reh never join forwards, so reh stands alone and seen starts anew.
        WordCase{"NonConnectingInside", "مدرسة", U"\uFEE3\uFEAA\uFEAD\uFEB3\uFE94"},
        // Lam after a joining letter takes the final lam-alef ligature; meem after alef is isolated.
        WordCase{"LamAlefFinal", "سلام", U"\uFEB3\uFEFC\uFEE1"},
        WordCase{"LamAlefIsolated", "لا", U"\uFEFB"},
        // After the ligature nothing joins: alef never joins forwards.
        WordCase{"LamAlefHamza", "الأرض", U"\uFE8D\uFEF7\uFEAD\uFEBD"},
        // Hamza joins nothing; the alef before it is final.
        WordCase{"Hamza", "سماء", U"\uFEB3\uFEE4\uFE8E\uFE80"},
        // Diacritics do not break joining and come back after their letter.
        WordCase{"Tashkeel", "كَتَبَ", U"\uFEDB\u064E\uFE98\u064E\uFE90\u064E"},
        // Marks of lam and of meem: lam's fatha rides on the ligature.
        WordCase{"TashkeelOnLamAlef", "سَلَامٌ", U"\uFEB3\u064E\uFEFC\u064E\uFEE1\u064C"},
        WordCase{"Shadda", "قيّم", U"\uFED7\uFEF4\u0651\uFEE2"},
        // Alef maksura uses the dotless yeh family, so it can also join both ways.
        WordCase{"AlefMaksuraMedial", "بىت", U"\uFE91\uFBFF\uFE96"},
        WordCase{"Persian", "پگاه", U"\uFB58\uFB95\uFE8E\uFEE9"},
        // Tatweel joins on both sides and stays itself.
        WordCase{"Tatweel", "بـب", U"\uFE91\u0640\uFE90"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ArabicShaperTest, IsolatedFormsOfTheLetterTable) {
  const auto mappings = ArabicShaper::Mappings();
  ASSERT_EQ(mappings.size(), 41u);
  for (const auto& m : mappings) {
    const std::u32string letter(1, static_cast<char32_t>(m.from));
    EXPECT_EQ(Hex(ArabicShaper::ShapeLetters(letter)), Hex(std::u32string(1, static_cast<char32_t>(m.to))));
  }
  const struct {
    char32_t from, to;
  } given[] = {{0x0621, 0xFE80}, {0x0627, 0xFE8D}, {0x064A, 0xFEF1}, {0x0649, 0xFBFC}, {0x067E, 0xFB56},
               {0x0686, 0xFB7A}, {0x0698, 0xFB8A}, {0x06A9, 0xFB8E}, {0x06AF, 0xFB92}};
  for (const auto& g : given)
    EXPECT_EQ(Hex(ArabicShaper::ShapeLetters(std::u32string(1, g.from))), Hex(std::u32string(1, g.to)));
}

TEST(ArabicShaperTest, ShownRightToLeftNumbersAndLatinStayReadable) {
  const struct {
    const char* text;
    std::u32string display;
  } cases[] = {
      // "in 12 days": the words swap, the number keeps its digit order.
      {"في 12 يوم", U"\uFEE1\uFEEE\uFEF3 12 \uFEF2\uFED3"},
      // Brackets at right-to-left level are mirrored.
      {"ب (1)", U"(1) \uFE8F"},
      {"ب 12.5", U"12.5 \uFE8F"},
      {"ZINTORA؟", U"\u061FZINTORA"},
      {"العب ZINTORA 2", U"ZINTORA 2 \uFE90\uFECC\uFEDF\uFE8D"},
      {"LEVEL 3", U"LEVEL 3"},
      {"!لا", U"\uFEFB!"},
      // Lines keep their order; each is reordered on its own.
      {"بيت\nلا", U"\uFE96\uFEF4\uFE91\n\uFEFB"},
      {"", U""},
  };
  for (const auto& c : cases) EXPECT_EQ(Shaped(c.text), Hex(c.display)) << c.text;
}

TEST(ArabicShaperTest, OtherScriptsPassThrough) {
  EXPECT_EQ(ArabicShaper::ShapeLogical("PLAY 3 MORE"), "PLAY 3 MORE");
  EXPECT_EQ(ArabicShaper::ShapeLogical("🎰 🎰"), "🎰 🎰");
}

// ICU's shaper, an implementation of its own, picks the same forms and ligatures on texts without
// tashkeel and alef maksura (which it treats differently: it joins alef maksura like alef, where
// ours gives it the dual-joining forms of the letter table). It also leaves a letter standing alone
// unchanged, where ours writes the isolated form.
TEST(ArabicShaperTest, FormsAgreeWithAnOutsideShaper) {
  auto outside = [](std::u32string_view text) {
    std::u16string in;
    for (char32_t c : text) in.push_back(static_cast<char16_t>(c));
    std::u16string out(in.size() * 2 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_shapeArabic(in.data(), static_cast<int32_t>(in.size()), out.data(),
                                    static_cast<int32_t>(out.size()),
                                    U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL |
                                        U_SHAPE_LAMALEF_RESIZE,
                                    &status);
    EXPECT_TRUE(U_SUCCESS(status));
    std::u32string result;
    for (int32_t i = 0; i < n && U_SUCCESS(status); ++i) {
      char32_t c = out[static_cast<size_t>(i)];
      for (const auto& m : ArabicShaper::Mappings())
        if (static_cast<char32_t>(m.from) == c) c = static_cast<char32_t>(m.to);
      result.push_back(c);
    }
    return result;
  };
  for (const char* text : {"بيت", "مدرسة", "سلام", "لا", "الأرض", "سماء", "پگاه", "چتر", "ژاله", "بـب", "ء",
                           "العب 12 أسئلة اليوم!", "في 12 يوم", "مرحبا بكم في ZINTORA", "تحدي الأبطال"}) {
    const std::u32string logical = engine::utf8::Decode(text);
    EXPECT_EQ(Hex(ArabicShaper::ShapeLetters(logical)), Hex(outside(logical))) << text;
  }
}

}  // namespace
}  // namespace zintora
