// The question round driven through taps: restoring a half-played question, judging, hearts
// running out, typing on the desktop, and the right-to-left and Arabic layouts.
#include "game/analytics/EventsManager.h"
#include "game/data/TextCodec.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayRound.h"
#include "game/play/Letter.h"
#include "game/play/PopUpOutOfHearts.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

using players::Question;

class RoundTest : public SceneDriver {
 protected:
  RoundTest() { setup = SceneSetup::Round(); }
};

TEST_F(RoundTest, LeavingWithThreeLettersAndComingBackRestoresThem) {
  Open(0, 0);
  ASSERT_TRUE(Shown(kRound));
  const std::vector<char16_t> keyboard = *question().letters;
  TapLetters(u"ABC");
  EXPECT_EQ(Word(), u"ABC_");

  Leave();
  EXPECT_FALSE(Shown(kRound));
  EXPECT_TRUE(round().round().keyboardObjects.empty());
  Open(0, 0);

  EXPECT_EQ(Word(), u"ABC_");
  EXPECT_EQ(*question().letters, keyboard);
  ASSERT_EQ(round().round().keyboardObjects.size(), keyboard.size());
  for (Letter* k : round().round().keyboardObjects) EXPECT_EQ(k->GetLetter(), keyboard[size_t(k->GetKeyBoardIndex())]);
  // Keys 2 (A), 5 (B) and 3 (C) sit in tiles 0, 1 and 2, drawn inside them.
  for (auto [key, tile] : {std::pair{2, 0}, std::pair{5, 1}, std::pair{3, 2}}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(KeyAt(key)->IsKeyBoard());
    EXPECT_EQ(KeyAt(key)->GetTileIndex(), tile);
    EXPECT_EQ(KeyAt(key)->node()->parent(), round().round().tilesObjects[size_t(tile)]);
  }
  EXPECT_TRUE(Find(RoundPath("tileArea/tileRow2/Tile0/letter")) != nullptr);
  EXPECT_TRUE(Find(RoundPath("keyboardArea/keyboard/Key0/letter")) != nullptr);
}

TEST_F(RoundTest, WrongLettersReturnYellowOrGreyAfterOneSecond) {
  struct Case {
    const char16_t* typed;
    std::vector<int> greenKeys;    // stay in their tiles
    std::vector<int> yellowKeys;   // back on the keyboard, tappable
    std::vector<int> greyKeys;     // back on the keyboard, not tappable
  };
  // Keyboard of "ABCD": D X A C Y B Z Q W V.
  const Case cases[] = {
      {u"ABXD", {2, 5, 0}, {}, {1}},
      {u"ABDC", {2, 5}, {0, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.typed));
    Record(0, 0) = Question(1, "ABCD", u"DXACYBZQWV");
    Open(0, 0);
    TapLetters(c.typed);
    // Judged at once; the wrong keys are still drawn in their tiles for a second.
    EXPECT_EQ(question().lifeNum, 7);
    EXPECT_TRUE(Shown(RoundPath("inputBlocker")));
    for (int k : c.yellowKeys) EXPECT_EQ(KeyAt(k)->node()->parent()->name().rfind("Tile", 0), 0u);
    Seconds(1.05);
    EXPECT_FALSE(Shown(RoundPath("inputBlocker")));
    for (int k : c.greenKeys) {
      EXPECT_FALSE(KeyAt(k)->IsKeyBoard());
      EXPECT_EQ(KeyAt(k)->GetColorState(), ColorLetterState::green);
      EXPECT_FALSE(KeyAt(k)->button->interactable);
    }
    for (int k : c.yellowKeys) {
      EXPECT_TRUE(KeyAt(k)->IsKeyBoard());
      EXPECT_EQ(KeyAt(k)->node()->parent()->name(), "Key" + std::to_string(k));
      EXPECT_EQ((*question().lettersColorState)[size_t(k)], ColorLetterState::yellow);
      EXPECT_TRUE(KeyAt(k)->button->IsInteractable());
    }
    for (int k : c.greyKeys) {
      EXPECT_TRUE(KeyAt(k)->IsKeyBoard());
      EXPECT_EQ((*question().lettersColorState)[size_t(k)], ColorLetterState::disable);
      EXPECT_FALSE(KeyAt(k)->button->IsInteractable());
    }
    EXPECT_EQ(GameData::Instance().totalFails, int(&c - cases) + 1);
    EXPECT_EQ(backend_.recordingAudio().clips.back(), "Sounds/error");
    Leave();
  }
}

TEST_F(RoundTest, AYellowKeyPlacedAgainStaysYellow) {
  Open(0, 0);
  TapLetters(u"ABDC");
  Seconds(1.05);
  TapLetter(u'C');  // into tile 2, where it belongs
  EXPECT_EQ((*question().wordColorState)[2], ColorLetterState::yellow);
  EXPECT_EQ(KeyAt(3)->GetColorState(), ColorLetterState::yellow);
}

TEST_F(RoundTest, TheLastHeartLostOpensTheOutOfHeartsWindowOnce) {
  Record(0, 0).lifeNum = 1;
  Open(0, 0);
  TapLetters(u"ABXD");
  Seconds(1.05);
  EXPECT_EQ(question().lifeNum, 0);
  EXPECT_EQ(analytics_->Count(EventsManager::EventFailedIn5Tries), 1);
  EXPECT_EQ(analytics_->Last(EventsManager::EventFailedIn5Tries)->ParamText().at(0), "answer=ABCD");

  // The first time a question runs out, the explanation covers the screen; a tap closes it.
  ASSERT_TRUE(Shown(RoundPath("lifeBubble")));
  EXPECT_TRUE(GameData::Instance().isLifeTutorial);
  Tap(RoundPath("lifeBubble"));
  EXPECT_FALSE(Shown(RoundPath("lifeBubble")));

  Tap(KeyAt(3)->node());  // C, still on the keyboard
  Seconds(0.3);
  EXPECT_TRUE(KeyAt(3)->IsKeyBoard()) << "the tap is refused";
  EXPECT_EQ(PopUpsNamed("PopUpOutOfHearts"), 1);
  EXPECT_TRUE(controller().isOutOfHeartsOpen);
  EXPECT_EQ(analytics_->Count(EventsManager::EventFailedIn5Tries), 1);

  // Closing it lets the next tap open it again.
  Find("Main/PopUpManager/PopUpOutOfHearts")->GetBehaviour<PopUpOutOfHearts>()->ClosePopUp();
  Seconds(0.5);
  EXPECT_FALSE(controller().isOutOfHeartsOpen);
  Tap(KeyAt(3)->node());
  Seconds(0.3);
  EXPECT_EQ(PopUpsNamed("PopUpOutOfHearts"), 1);
}

TEST_F(RoundTest, StepBackAndClearSkipGreenLetters) {
  Open(0, 1);  // BALL: L Q B W L A E K R T
  EXPECT_FALSE(round().round().view.stepBackButton->interactable);
  TapLetters(u"BAQW");
  Seconds(1.05);  // B and A green
  EXPECT_FALSE(round().round().view.stepBackButton->interactable);
  TapLetter(u'L');
  EXPECT_TRUE(round().round().view.stepBackButton->interactable);
  Tap(RoundPath("bottomGroup/stepBackButton"));
  EXPECT_EQ(Word(), u"BA__");
  EXPECT_FALSE(round().round().view.stepBackButton->interactable) << "only green letters are left";
  Tap(RoundPath("bottomGroup/stepBackButton"));
  EXPECT_EQ(Word(), u"BA__");

  TapLetter(u'L');
  EXPECT_TRUE(round().round().view.clearButton->interactable);
  Tap(RoundPath("bottomGroup/clearButton"));
  EXPECT_EQ(Word(), u"BA__");
  EXPECT_TRUE(KeyAt(0)->IsKeyBoard());
}

TEST_F(RoundTest, EscapeShrinksTheEnlargedLogoBeforeLeaving) {
  Open(0, 0);
  Tap(RoundPath("mainArea/logoHolder"));
  ASSERT_TRUE(round().round().isBigImageMode);
  Key("Escape");
  EXPECT_FALSE(round().round().isBigImageMode);
  Seconds(0.5);
  EXPECT_TRUE(Shown(kRound));
  EXPECT_EQ(Find(RoundPath("mainArea/logoHolder"))->parent(), Find(RoundPath("mainArea")));
  Key("Escape");
  Seconds(0.5);
  EXPECT_FALSE(Shown(kRound));
}

TEST_F(RoundTest, TypingTapsTheFirstMatchingKey) {
  Open(0, 0);
  Type("a");
  Type("B");
  EXPECT_EQ(Word(), u"AB__");
  Key("Backspace");
  EXPECT_EQ(Word(), u"A___");
  Type("q");  // a decoy key
  Type("xz");
  // A full row is judged at once; while the wrong attempt shows nothing can be typed.
  EXPECT_EQ(question().lifeNum, 7);
  EXPECT_EQ(Word(), u"A___");
  Type("c");
  Type("%");  // on no key
  EXPECT_EQ(Word(), u"A___");
  Seconds(1.05);
  Type("c");
  EXPECT_EQ(Word(), u"AC__");
}

TEST_F(RoundTest, ASolvedQuestionOpensInItsSolvedLayout) {
  Open(0, 0);
  Solve();
  Seconds(10);
  Leave();
  Open(0, 0);
  EXPECT_TRUE(Shown(RoundPath("tileArea/tileRow2/Tile3/letter")));
  for (const char* hidden : {"keyboardArea/keyboard", "heartDisplayHome/heartDisplay", "bottomGroup", "wheelButton",
                             "videoButton"})
    EXPECT_FALSE(Shown(RoundPath(hidden))) << hidden;
  EXPECT_TRUE(Shown(RoundPath("backButton")));
  EXPECT_TRUE(Shown(RoundPath("shareButton")));
  EXPECT_EQ(Text(RoundPath("backButton/label")), "BACK");
}

TEST_F(RoundTest, TheFingerPointsAtTheFirstLetterOnAFreshStart) {
  Session().roundFingerTutorialDone = false;
  GameData::Instance().isFingerTutorial = false;
  Open(0, 0);
  ASSERT_TRUE(Shown(RoundPath("finger")));
  EXPECT_TRUE(GameData::Instance().isFingerTutorial);
  // Over the key of the answer's first letter (key 2, A), offset below it.
  const engine::Vec2 finger = Find(RoundPath("finger"))->WorldCenter(), key = KeyAt(2)->node()->WorldCenter();
  EXPECT_NEAR(finger.x - key.x, 38.6f, 1);
  EXPECT_NEAR(finger.y - key.y, -166.4f, 1);
  TapLetter(u'B');
  EXPECT_FALSE(Shown(RoundPath("finger")));
  Leave();
  Open(0, 1);
  EXPECT_FALSE(Shown(RoundPath("finger"))) << "once per run";
}

class RightToLeftTest : public SceneDriver {
 protected:
  RightToLeftTest() { setup = SceneSetup::Round(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    QuestionProgress he = Question(1, "שלום", u"םולשאבגדהו");
    he.keyboardLang = "he";
    QuestionProgress ar = Question(2, "سلام", u"مالستبثجحخ");
    ar.keyboardLang = "ar";
    data.levelsDataBase[0].levelProgresses.EditAll()[0].levels = {he, ar};
  }
};

TEST_F(RightToLeftTest, HebrewTilesFillFromTheRight) {
  Open(0, 0);
  TapLetter(u'ש');
  EXPECT_EQ(Word(), u"ש___");
  Frames();
  engine::Vec2 first = round().round().tilesObjects[0]->WorldCenter(), last = round().round().tilesObjects[3]->WorldCenter();
  EXPECT_GT(first.x, last.x);
  EXPECT_EQ(round().round().tilesObjects[0]->SiblingIndex(), 3);
}

TEST_F(RightToLeftTest, ArabicLettersAreSmallerInTiles) {
  Open(0, 1);
  Letter* key = KeyAt(0);
  EXPECT_FLOAT_EQ(key->label->maxSize, GameplayRound::kArabicKeyFont);
  TapLetter(key->GetLetter());
  EXPECT_FALSE(key->IsKeyBoard());
  EXPECT_FLOAT_EQ(key->label->maxSize, GameplayRound::kArabicTileFont);
}

}  // namespace
}  // namespace zintora::testing
