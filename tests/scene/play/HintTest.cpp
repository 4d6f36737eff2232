// Hints: free hints before coins, too few coins, repeated letters, and a hint that fills the
// last tile beside a wrong letter.
#include "game/data/Random.h"
#include "game/play/Letter.h"
#include "engine/Button.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

using players::Keys;

class HintTest : public SceneDriver {
 protected:
  HintTest() { setup = SceneSetup::Round(); }
  void Hint() { Tap(RoundPath("bottomGroup/hintButton")); }
  // Seeds the game's random numbers so that the hint's first tile draw (of `tiles`) is `tile`.
  static void SeedFirstDraw(int tiles, int tile) {
    for (uint32_t seed = 1;; ++seed) {
      Random::Seed(seed);
      if (Random::Range(0, tiles) == tile) {
        Random::Seed(seed);
        return;
      }
    }
  }
  // A restored question with green tiles where `green` has a letter.
  static void Restore(QuestionProgress& q, const std::u16string& word, const std::vector<int>& greenKeys) {
    q.word = Keys(word);
    for (auto& c : *q.word)
      if (c == u'_') c = 0;
    q.wordColorState = std::vector<ColorLetterState>(word.size(), ColorLetterState::white);
    for (size_t i = 0; i < word.size(); ++i)
      if (word[i] != u'_') (*q.wordColorState)[i] = ColorLetterState::green;
    for (int k : greenKeys) (*q.lettersColorState)[size_t(k)] = ColorLetterState::green;
  }
};

TEST_F(HintTest, ThreeFreeHintsThenCoins) {
  GameData& data = GameData::Instance();
  data.coins = 0;
  Open(0, 0);
  EXPECT_TRUE(Shown(RoundPath("bottomGroup/hintButton/freeBadge")));
  EXPECT_EQ(Text(RoundPath("bottomGroup/hintButton/freeBadge/amount")), "3");
  for (int i = 0; i < 3; ++i) Hint();
  EXPECT_EQ(data.freeHintsAmount, 0);
  EXPECT_EQ(data.totalHintUsed, 3);
  EXPECT_EQ(std::count(question().wordColorState->begin(), question().wordColorState->end(), ColorLetterState::green),
            3);
  EXPECT_FALSE(Shown(RoundPath("bottomGroup/hintButton/freeBadge")));
  EXPECT_TRUE(Shown(RoundPath("bottomGroup/hintButton/coinBadge")));
  EXPECT_EQ(Text(RoundPath("bottomGroup/hintButton/coinBadge/amount")), "50");

  EXPECT_EQ(Played("Sounds/click"), 3u);

  // Too few coins: nothing changes, no sound, the coin panel opens.
  const auto before = *question().word;
  Hint();
  EXPECT_EQ(*question().word, before);
  EXPECT_EQ(data.coins, 0);
  EXPECT_EQ(data.totalHintUsed, 3);
  EXPECT_TRUE(store_->activeSelf());
  EXPECT_EQ(Played("Sounds/click"), 3u);

  store_->SetActive(false);
  data.coins = 120;
  Hint();  // the last tile: the question is solved
  EXPECT_EQ(Played("Sounds/click"), 4u);
  EXPECT_EQ(data.coins, 70);
  EXPECT_EQ(data.totalCoinsSpend, 50);
  EXPECT_TRUE(question().isDone);
}

TEST_F(HintTest, ARepeatedLetterPlacedCorrectlyIsNotTakenOut) {
  // BALL with B and A green and the first L (key 0) placed, not yet judged, in tile 2.
  QuestionProgress& q = Record(0, 1);
  Restore(q, u"BA__", {2, 5});
  (*q.word)[2] = u'L';
  for (int tile : {2, 3}) {
    SCOPED_TRACE(tile);
    Open(0, 1);
    ASSERT_EQ(KeyAt(0)->GetTileIndex(), 2);
    SeedFirstDraw(4, tile);  // tiles 0 and 1 are green: the draw repeats until it lands on 2 or 3
    Hint();
    EXPECT_FALSE(KeyAt(0)->IsKeyBoard());
    EXPECT_EQ(KeyAt(0)->GetTileIndex(), 2) << "the placed L stays";
    EXPECT_EQ((*question().wordColorState)[size_t(tile)], ColorLetterState::green);
    if (tile == 3) {
      EXPECT_EQ(KeyAt(4)->GetTileIndex(), 3) << "the other L comes from the keyboard";
      EXPECT_TRUE(question().isDone);
    }
    Leave();
    Restore(q, u"BA__", {2, 5});
    (*q.word)[2] = u'L';
    q.isDone = false;
    (*q.lettersColorState)[0] = (*q.lettersColorState)[4] = ColorLetterState::white;
  }
}

TEST_F(HintTest, AHintOnAWrongLetterReturnsItFirst) {
  QuestionProgress& q = Record(0, 0);
  Restore(q, u"AB__", {2, 5});
  Open(0, 0);
  TapLetter(u'X');  // tile 2 holds a wrong letter
  SeedFirstDraw(4, 2);
  Hint();
  EXPECT_TRUE(KeyAt(1)->IsKeyBoard()) << "X is back on the keyboard";
  EXPECT_EQ(Word(), u"ABC_");
  EXPECT_EQ(question().lifeNum, 8);
}

TEST_F(HintTest, AHintThatFillsTheLastTileJudgesTheAttempt) {
  QuestionProgress& q = Record(0, 0);
  Restore(q, u"AB__", {2, 5});
  Open(0, 0);
  TapLetter(u'X');
  SeedFirstDraw(4, 3);
  Hint();
  // Full row: X is wrong and returns after a second, one heart goes, the hinted D stays green.
  EXPECT_EQ(question().lifeNum, 7);
  Seconds(1.05);
  EXPECT_TRUE(KeyAt(1)->IsKeyBoard());
  EXPECT_FALSE(KeyAt(1)->button->IsInteractable());
  EXPECT_EQ(KeyAt(0)->GetTileIndex(), 3);
  EXPECT_EQ(KeyAt(0)->GetColorState(), ColorLetterState::green);
  EXPECT_EQ(Word(), u"AB_D");
  EXPECT_FALSE(question().isDone);
}

}  // namespace
}  // namespace zintora::testing
