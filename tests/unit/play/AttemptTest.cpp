// Judging a row against the open question's answer, and the predicates over the record's tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/ContentRecords.h"
#include "game/data/TextCodec.h"
#include "game/play/Attempt.h"

namespace zintora {
namespace {

// One letter per tile; '_' is an empty tile. Colours: G green, Y yellow, X grey (disable), . white.
std::vector<char16_t> Row(const char* letters) {
  std::vector<char16_t> row;
  for (char16_t c : text::Utf8ToUtf16(letters)) row.push_back(c == u'_' ? WordleGame::kEmpty : c);
  return row;
}

std::string Colours(const std::vector<ColorLetterState>& states) {
  std::string out;
  for (ColorLetterState s : states) {
    switch (s) {
      case ColorLetterState::green: out += 'G'; break;
      case ColorLetterState::yellow: out += 'Y'; break;
      case ColorLetterState::disable: out += 'X'; break;
      case ColorLetterState::white: out += '.'; break;
    }
  }
  return out;
}

TEST(Attempt, JudgesEachTile) {
  struct Case {
    const char* answer;
    const char* row;
    const char* colours;
  };
  const Case cases[] = {
      {"ZINTORA", "ZINTORA", "GGGGGGG"},
      {"ZINTORA", "ARONTIZ", "YYYYYYY"},
      {"ZINTORA", "QWQWQWQ", "XXXXXXX"},
      {"ZINTORA", "ZIQ_ORA", "GGX.GGG"},  // an empty tile is not judged
      // Repeated letters: a letter of the answer is yellow anywhere else, however often it is
      // typed and however often the answer has it.
      {"ALLA", "LALA", "YYGG"},
      {"ALLA", "LLLL", "YGGY"},
      {"ALLA", "AAAA", "GYYG"},
      {"BALLOON", "LLLLLLL", "YYGGYYY"},
      {"BALLOON", "OOBALLN", "YYYYYYG"},
      {"AB", "ab", "XX"},  // letters are compared exactly, case included
      {"שלום", "שלומ", "GGGX"},  // a final letter is not its plain form
      {"ソニー", "ーニソ", "YGY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " / " + c.row);
    EXPECT_EQ(Colours(Attempt(c.answer).Judge(Row(c.row))), c.colours);
  }
}

TEST(Attempt, LettersOfTheCleanAnswer) {
  Attempt a("AB-C D");
  EXPECT_EQ(a.length(), 4);
  EXPECT_EQ(a.GetLetterInIndex(2), u'C');
  EXPECT_EQ(a.GetLetterInIndex(4), WordleGame::kEmpty);
  EXPECT_EQ(a.GetLetterInIndex(-1), WordleGame::kEmpty);
  EXPECT_TRUE(a.LetterExists(u'D'));
  EXPECT_FALSE(a.LetterExists(u'-'));
  EXPECT_FALSE(a.LetterExists(WordleGame::kEmpty));
  EXPECT_TRUE(a.LetterCorrent(Row("AB__"), 1));
  EXPECT_FALSE(a.LetterCorrent(Row("AB__"), 2));
  EXPECT_FALSE(a.LetterCorrent(Row("AB"), 3)) << "a row shorter than the answer";
  EXPECT_TRUE(Attempt().Judge({}).empty());
}

TEST(Attempt, PredicatesOverTheRecordsTiles) {
  QuestionProgress q;
  EXPECT_EQ(WordleGame::NextEmptyIndex(q), -1) << "no tiles yet";
  EXPECT_FALSE(WordleGame::IsFinishTry(q));
  EXPECT_FALSE(WordleGame::IsFinishLevel(q));
  q.word = Row("A_");
  q.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white};
  EXPECT_EQ(WordleGame::NextEmptyIndex(q), 1);
  EXPECT_FALSE(WordleGame::IsFinishTry(q));
  (*q.word)[1] = u'A';
  EXPECT_TRUE(WordleGame::IsFinishTry(q));
  EXPECT_FALSE(WordleGame::IsFinishLevel(q));
  (*q.wordColorState)[1] = ColorLetterState::green;
  EXPECT_TRUE(WordleGame::IsFinishLevel(q));
}

}  // namespace
}  // namespace zintora
