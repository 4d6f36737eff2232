// Line breaking on the logical text and the display order of each line.
#include "engine/TextLines.h"

#include <gtest/gtest.h>

#include "engine/Utf8.h"

namespace engine::text {
namespace {

// Every character one unit wide, so a limit is a number of characters.
std::vector<std::string> Wrap(const std::string& utf8, float limit) {
  // Decoding first makes every index below a code point and not a byte; a kana takes three bytes
  // in UTF-8 but must count as one unit.
  const std::u32string cps = utf8::Decode(utf8);
  const std::vector<Break> breaks = LineBreaks(cps);
  LineUnits u;
  u.count = cps.size();
  // These callbacks refer to the local cps and breaks, so u may be used only while both are alive.
  u.breakBefore = [&](size_t i) { return breaks[i]; };
  u.isSpace = [&](size_t i) { return cps[i] == U' '; };
  u.isNewline = [&](size_t i) { return cps[i] == U'\n'; };
  // The width of the units from a up to, but not including, b.
  u.width = [](size_t a, size_t b) { return float(b - a); };
  std::vector<std::string> out;
  // A line covers begin up to but not including end. The space or newline at which a line was
  // broken lies outside it, as the expected lines show.
  for (const Line& l : FillLines(u, limit)) out.push_back(utf8::Encode(cps.substr(l.begin, l.end - l.begin)));
  return out;
}

struct WrapCase {
  const char* name;
  std::string text;
  // In characters; 0 means no limit, so "one two" stays on one line.
  float limit;
  std::vector<std::string> lines;
};

TEST(TextLines, BreaksAtOpportunitiesWithinTheLimit) {
  // "one two" is exactly 7 wide and still fits a limit of 7. In the full stop case ten kana would
  // fill the line, but the mark would then start the next one, so the cut comes after nine. The
  // seven kana before コンピューター leave room for three more, yet the seven-character word moves down
  // whole; the 13-character run fits no line and is cut at 10.
  const WrapCase cases[] = {
      {"words", "one two three", 7, {"one two", "three"}},
      {"fits", "one two", 0, {"one two"}},
      {"word wider than the line is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"newlines kept, empty line too", "a\n\nb", 10, {"a", "", "b"}},
      {"hyphen is a break", "well-made game", 6, {"well-", "made", "game"}},
      // "。" closes the sentence: it never starts a line, the character before it moves down.
      {"no line starts with a full stop", "あいうえおかきくけこ。さしす", 10, {"あいうえおかきくけ", "こ。さしす"}},
      {"brackets stay with their word", "あいうえおかきく「け」こ", 10, {"あいうえおかきく", "「け」こ"}},
      {"no line starts with a small kana", "あいうえおかきくけこッた", 10, {"あいうえおかきくけ", "こッた"}},
      {"no line starts with the prolonged mark", "あいうえおかきくけラーメン", 10,
       {"あいうえおかきくけ", "ラーメン"}},
      // A katakana word stays whole when the line can break before it.
      {"katakana word kept whole", "あいうえおかきコンピューター", 10, {"あいうえおかき", "コンピューター"}},
      {"katakana run longer than a line", "コンピューターゲームソフト", 10, {"コンピューターゲーム", "ソフト"}},
      {"hebrew breaks at spaces", "אחת שתיים שלוש", 9, {"אחת שתיים", "שלוש"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.limit), c.lines) << c.name;
}

struct OrderCase {
  const char* name;
  // Reversed flips every character, digits included, so 12 becomes 21, whereas RightToLeft applies
  // the bidi rules and keeps 12 readable.
  TextDirection direction;
  std::string logical, display;
};

TEST(TextLines, EachLineInDisplayOrder) {
  const OrderCase cases[] = {
      {"left to right as given", TextDirection::LeftToRight, "abc שלום", "abc שלום"},
      {"reversed: every character", TextDirection::Reversed, "שלום 12", "21 םולש"},
      {"bidi: digits keep their order", TextDirection::RightToLeft, "שלב 12", "12 בלש"},
      {"bidi: brackets mirrored", TextDirection::RightToLeft, "(אב)", "(בא)"},
      {"bidi: latin word inside", TextDirection::RightToLeft, "كلمة ABC هنا", "انه ABC ةملك"},
      {"bidi: isolated signed number, controls dropped", TextDirection::RightToLeft, "اجمع \u2066x3\u2069",
       "x3 عمجا"},
      {"paragraphs keep their order", TextDirection::RightToLeft, "אב\nגד", "בא\nדג"},
      {"reversed paragraphs keep their order", TextDirection::Reversed, "אב\nגד", "בא\nדג"},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayOrder(c.logical, c.direction), c.display) << c.name;
}

TEST(TextLines, VisualOrderReversesRunsFromTheHighestLevel) {
  // "AB 12 CD" in a right-to-left paragraph: levels 1 1 1 2 2 1 1 1.
  const uint8_t levels[] = {1, 1, 1, 2, 2, 1, 1, 1};
  // Each entry is the logical index shown at that place, from left to right. Reversing the level 2
  // run swaps 3 and 4, giving 0 1 2 4 3 5 6 7; reversing everything of level 1 and above then
  // gives 7 6 5 3 4 2 1 0, with the digits back in reading order.
  EXPECT_EQ(VisualOrder(levels), (std::vector<size_t>{7, 6, 5, 3, 4, 2, 1, 0}));
  // No levels give an empty order.
  EXPECT_TRUE(VisualOrder({}).empty());
}

}  // namespace
}  // namespace engine::text
