// The answer layout rules: line split, tile and symbol cells, the keyboard's size and contents,
// the shrink factor of the tile rows and the keyboard grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/data/Random.h"
#include "game/data/TextCodec.h"
#include "game/play/AnswerLayout.h"
#include "game/play/Attempt.h"
#include "game/play/WordleGame.h"

namespace zintora {
namespace {

// Answers and keys are UTF-16 while the expected values are UTF-8 literals, so rows and clean
// answers are converted here before they are compared.
std::string U8(const std::u16string& s) { return text::Utf16ToUtf8(s); }

struct SplitCase {
  const char* answer;
  const char* formated;
  // Index of the space at which the answer breaks, -1 for one line. In "AB CDE FGHIJ" the spaces
  // are at 2 and 6, and the break takes 6.
  int splitIndex;
  const char* firstRow;   // tiles and symbols of the first row, in order
  // An unbroken answer lies wholly in the second row and leaves the first one empty.
  const char* secondRow;
};

TEST(AnswerLayout, SplitsAnswersIntoRows) {
  const SplitCase cases[] = {
      {"ABCD EFGH", "ABCD EFGH", -1, "", "ABCD EFGH"},            // 9 characters: one line
      {"ABCDEF GHIJ", "ABCDEF|GHIJ", 6, "ABCDEF", "GHIJ"},
      {"AB CDE FGHIJ", "AB CDE|FGHIJ", 6, "AB CDE", "FGHIJ"},     // short first word joins the second
      {"ABCDE FG HI", "ABCDE|FG HI", 5, "ABCDE", "FG HI"},
      {"AB CD EF GH", "AB CD|EF GH", 5, "AB CD", "EF GH"},        // four words: two per line
      {"AB-CD", "AB-CD", -1, "", "AB-CD"},
      {"A B C D E", "A B C D E", -1, "", "A B C D E"},            // five words stay on one line
      {"ZINTORA", "ZINTORA", -1, "", "ZINTORA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    SplitString split = WordleGame::SetWord(c.answer);
    EXPECT_EQ(U8(split.formatedStr), c.formated);
    EXPECT_EQ(split.splitIndex, c.splitIndex);
    std::u16string first, second;
    // Cells come in reading order and each names its row. The space at the break yields no cell,
    // while a space inside a row does: "AB CDE" keeps its blank.
    for (const AnswerCell& cell : PlanAnswerCells(split)) (cell.firstRow ? first : second).push_back(cell.character);
    EXPECT_EQ(U8(first), c.firstRow);
    EXPECT_EQ(U8(second), c.secondRow);
  }
}

TEST(AnswerLayout, SymbolsAreCellsButNotTiles) {
  SplitString split = WordleGame::SetWord("AB-CD");
  EXPECT_EQ(U8(split.cleanStr), "ABCD");
  auto cells = PlanAnswerCells(split);
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_TRUE(cells[2].symbol);
  EXPECT_EQ(cells[2].tileIndex, -1);
  EXPECT_EQ(cells[3].tileIndex, 2);  // tile k stands for answerArray[k]
  EXPECT_EQ(cells[4].tileIndex, 3);

  // Every one of the ten symbols is dropped from the clean answer.
  EXPECT_EQ(U8(Attempt("A'B-C D|E.F\"G\u05F2H\u05F4I\u05F3J`K").answer()), "ABCDEFGHIJK");
}

TEST(AnswerLayout, KeyboardSizeAndDecoys) {
  struct Case {
    int length;
    int keys;
  };
  for (Case c : {Case{4, 10}, Case{9, 12}, Case{16, 18}, Case{17, 18}, Case{20, 20}, Case{1, 10}, Case{8, 10}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(WordleGame::KeyboardSize(c.length), c.keys);
    Attempt attempt(std::string(size_t(c.length), 'Q'));
    EXPECT_EQ(int(attempt.Keyboard("en").size()), c.keys);
  }
}

TEST(AnswerLayout, KeyboardHoldsEachAnswerLetterAsOftenAsTheAnswer) {
  Random::Seed(7);
  for (const char* answer : {"BALLOON", "ZZTOP", "AAAA"}) {
    SCOPED_TRACE(answer);
    Attempt attempt(answer);
    auto keys = attempt.Keyboard("en");
    std::map<char16_t, int> inAnswer, onKeys;
    for (char16_t c : attempt.answer()) ++inAnswer[c];
    for (char16_t c : keys) ++onKeys[c];
    for (auto [c, n] : inAnswer) EXPECT_EQ(onKeys[c], n);
    EXPECT_EQ(keys, attempt.Keyboard("en")) << "drawn once per question";
  }
}

TEST(AnswerLayout, DecoysComeFromTheQuestionsAlphabet) {
  Random::Seed(3);
  struct Case {
    const char* lang;
    const char* answer;
  };
  for (Case c : {Case{"he", "שלום"}, Case{"ar", "سلام"}, Case{"jp", "ソニー"}, Case{"ru", "МИР"}, Case{"xx", "AB"}}) {
    SCOPED_TRACE(c.lang);
    const std::u16string answer = Attempt(c.answer).answer();
    std::u16string alphabet = WordleGame::Alphabet(c.lang);
    auto decoys = WordleGame::GetLetters(answer, 200, c.lang);
    ASSERT_EQ(decoys.size(), 200u);
    for (char16_t d : decoys) {
      EXPECT_NE(alphabet.find(d), std::u16string::npos);
      EXPECT_EQ(answer.find(d), std::u16string::npos);
    }
  }
  // An answer that uses the whole alphabet leaves nothing to draw decoys from.
  EXPECT_TRUE(WordleGame::GetLetters(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4, "en").empty());
}

TEST(AnswerLayout, TileRowsShrinkOnlyWhenARowOverflows) {
  auto row = [](int tiles, int symbols, float width, float tile = 100) {
    TileRowMetrics m;
    m.width = width;
    m.paddingLeft = m.paddingRight = 10;
    m.spacing = 10;
    for (int i = 0; i < tiles; ++i) m.cellWidths.push_back(tile);
    for (int i = 0; i < symbols; ++i) m.cellWidths.push_back(tile / 2);
    return m;
  };
  EXPECT_FALSE(TileScale(row(6, 0, 1000), row(4, 0, 1000)).has_value());
  // 12 tiles and a blank in a 1000-wide row: (1000 - 20 - 120) / 12.5 / 100.
  auto s = TileScale(row(3, 0, 1000), row(12, 1, 1000));
  ASSERT_TRUE(s.has_value());
  EXPECT_FLOAT_EQ(*s, 860.f / 12.5f / 100.f);
  // The wider row decides, the first on a tie.
  auto tie = TileScale(row(10, 0, 900), row(10, 0, 1200));
  ASSERT_TRUE(tie.has_value());
  EXPECT_FLOAT_EQ(*tie, (900.f - 20 - 90) / 10 / 100);
  // Bigger tiles shrink to the same widths as the usual ones once the row is full.
  auto big = TileScale(row(3, 0, 1000, 120), row(12, 1, 1000, 120));
  ASSERT_TRUE(big.has_value());
  EXPECT_FLOAT_EQ(120 * *big, 100 * *s);
  EXPECT_FALSE(TileScale(row(6, 0, 1000, 120), row(7, 0, 1000, 120)).has_value());
}

TEST(AnswerLayout, KeyboardGridSizing) {
  struct Case {
    int count, columns;
    float width;
    float scale = 1, height = 130;
  };
  // Bigger text grows the keys as far as the columns leave room across the screen.
  for (Case c : {Case{10, 5, 140}, Case{12, 6, 140}, Case{14, 7, 139}, Case{18, 9, 105}, Case{20, 10, 93},
                 Case{10, 5, 168, 1.2f, 156}, Case{12, 6, 165, 1.2f, 156}, Case{20, 10, 93, 1.2f, 156}}) {
    SCOPED_TRACE(c.count);
    SCOPED_TRACE(c.scale);
    KeyboardGrid g = KeyboardGridFor(c.count, c.scale);
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_FLOAT_EQ(g.cellWidth, c.width);
    EXPECT_FLOAT_EQ(g.cellHeight, c.height);
  }
}

}  // namespace
}  // namespace zintora
