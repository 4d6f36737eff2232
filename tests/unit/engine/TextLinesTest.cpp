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

// One logical line and how it reads in each paragraph direction.
struct OrderCase {
  const char* name;
  std::string logical, leftToRight, rightToLeft;
};

TEST(TextLines, EachLineInDisplayOrderForBothParagraphDirections) {
  const OrderCase cases[] = {
      {"latin only", "LEVEL 3", "LEVEL 3", "LEVEL 3"},
      // The question mark takes the paragraph's side: left end of a right-to-left line.
      {"latin word ending in a question mark", "ZINTORA?", "ZINTORA?", "?ZINTORA"},
      {"hebrew then a latin question", "השם ZINTORA?", "םשה ZINTORA?", "?ZINTORA םשה"},
      {"hebrew question", "שלום?", "םולש?", "?םולש"},
      {"place and hebrew country", "#3 צרפת", "#3 תפרצ", "תפרצ #3"},
      {"place and arabic country", "#3 فرنسا", "#3 اسنرف", "اسنرف #3"},
      {"isolated multiplier after hebrew", "אסוף \u2066x3\u2069", "ףוסא x3", "x3 ףוסא"},
      {"multiplier after arabic", "اجمع x3", "عمجا x3", "x3 عمجا"},
      {"isolated signed number", "קבל \u2066+25\u2069", "לבק +25", "+25 לבק"},
      {"time alone", "12:05", "12:05", "12:05"},
      {"time after hebrew", "הגלגל בעוד 12:05", "12:05 דועב לגלגה", "12:05 דועב לגלגה"},
      {"number then full stop", "שלב 12.", "12 בלש.", ".12 בלש"},
      {"two numbers", "12 מתוך 305", "12 305 ךותמ", "305 ךותמ 12"},
      {"number after arabic letters", "فز 3 مرات", "تارم 3 زف", "تارم 3 زف"},
      {"arabic-indic digits", "١٢ سؤال", "لاؤس ١٢", "لاؤس ١٢"},
      {"hebrew name in an english line", "PLAYER דנה 12", "PLAYER 12 הנד", "12 הנד PLAYER"},
      // Brackets of a right-to-left run are mirrored, so they still open towards the inside.
      {"brackets around hebrew and a digit", "(שלב 3)", "(3 בלש)", "(3 בלש)"},
      {"hebrew brackets in an english line", "A אב (גד)", "A (דג) בא", "(דג) בא A"},
      {"latin and digits inside hebrew", "שלב 12 של LOGO", "לש 12 בלש LOGO", "LOGO לש 12 בלש"},
      {"paragraphs keep their order", "שלום?\nZINTORA?", "םולש?\nZINTORA?", "?םולש\n?ZINTORA"},
      {"empty", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayOrder(c.logical, TextDirection::LeftToRight), c.leftToRight) << c.name << ", left to right";
    EXPECT_EQ(DisplayOrder(c.logical, TextDirection::RightToLeft), c.rightToLeft) << c.name << ", right to left";
  }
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
