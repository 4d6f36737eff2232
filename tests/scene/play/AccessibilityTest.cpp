// The accessibility switches in play: judged keys in colour-blind colours and with their shapes
// (in both modes), flights that become a short cross-fade, and the bigger text of keys and
// windows.
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayRound.h"
#include "game/play/Letter.h"
#include "game/shell/Accessibility.h"
#include "game/shell/CoinController.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

class AccessibilityTest : public SceneDriver {
 protected:
  AccessibilityTest() { setup = SceneSetup::Round(); }
  Letter* KeyOf(char16_t c) {
    for (Letter* k : round().round().keyboardObjects)
      if (k->GetLetter() == c) return k;
    return nullptr;
  }
  static bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
  }
};

TEST_F(AccessibilityTest, JudgedKeysCarryTheirShapeAndColourBlindColours) {
  for (bool colorBlind : {false, true}) {
    SCOPED_TRACE(colorBlind);
    GameData::Instance().isColorBlindOn = colorBlind;
    Record(0, 0) = players::Question(1, "ABCD", u"DXACYBZQWV");
    Open(0, 0);
    TapLetters(u"ABDC");
    Seconds(1.05);
    Letter* right = KeyOf(u'A');
    Letter* wrong = KeyOf(u'D');
    ASSERT_EQ(right->GetColorState(), ColorLetterState::green);
    ASSERT_EQ(wrong->GetColorState(), ColorLetterState::yellow);
    EXPECT_TRUE(Near(right->image->color, colorBlind ? Accessibility::RightPlaceColor() : ui::kTileGreen));
    EXPECT_TRUE(Near(wrong->image->color, colorBlind ? Accessibility::WrongPlaceColor() : ui::kTileYellow));
    if (colorBlind) {
      EXPECT_FALSE(Near(Accessibility::RightPlaceColor(), ui::kTileGreen));
    }
    engine::Node* dot = right->node()->Find("judgedMark");
    engine::Node* ring = wrong->node()->Find("judgedMark");
    ASSERT_TRUE(dot && ring);
    EXPECT_TRUE(dot->activeSelf());
    EXPECT_FALSE(dot->Find("hole")->activeSelf());
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(ring->Find("hole")->activeSelf());
    // An unjudged key has no shape.
    engine::Node* plain = KeyOf(u'Q')->node()->Find("judgedMark");
    EXPECT_TRUE(!plain || !plain->activeSelf());
    Leave();
  }
}

TEST_F(AccessibilityTest, WithReducedMotionAFlightIsAShortCrossFadeAtTheCounter) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    GameData::Instance().isReducedMotionOn = reduced;
    CoinController* counter = Find("Main/TopBar/CoinController")->GetBehaviour<CoinController>();
    counter->UpdateCoins();
    const int64_t before = counter->coinTextAmount;
    MainMenuController& mm = controller();
    auto coins = Utilities::Animation(mm.coinAnimPrefab, mm.mainCanvas, mm.mainCanvas, mm.coinAnimTarget, 5);
    ASSERT_EQ(coins.size(), 5u);
    Frames(1);
    const engine::Vec2 target = mm.coinAnimTarget->WorldCenter();
    const float away = std::abs(coins[0]->WorldCenter().x - target.x) + std::abs(coins[0]->WorldCenter().y - target.y);
    if (reduced)
      EXPECT_LT(away, 2.f);  // already where it ends, fading in
    else
      EXPECT_GT(away, 20.f);
    Seconds(Accessibility::kCrossFadeTime + 0.05);
    EXPECT_EQ(counter->coinTextAmount, before + (reduced ? 5 : 0));
    Seconds(2);
    EXPECT_EQ(counter->coinTextAmount, before + 5);
  }
}

TEST_F(AccessibilityTest, BiggerTextScalesKeysAndWindowBodiesButNotTitles) {
  GameData::Instance().isBigTextOn = true;
  Open(0, 0);
  EXPECT_FLOAT_EQ(KeyAt(0)->label->maxSize, Letter::kLabelMaxSize * Accessibility::kBigTextScale);
  Leave();
  Session().popUpManager->OpenNoInternetPopUp();
  Seconds(0.4);
  auto* body = Find("Main/PopUpManager/PopUpNoInternet/window/mainText")->GetBehaviour<engine::Text>();
  auto* title = Find("Main/PopUpManager/PopUpNoInternet/window/header/title")->GetBehaviour<engine::Text>();
  auto* button = Find("Main/PopUpManager/PopUpNoInternet/window/tryAgainButton/label")->GetBehaviour<engine::Text>();
  EXPECT_FLOAT_EQ(body->fontSize, 50 * Accessibility::kBigTextScale);
  EXPECT_FLOAT_EQ(title->fontSize, ui::kTitleSize);
  EXPECT_FLOAT_EQ(button->fontSize, ui::kButtonTextSize);
  // Off again: the next question's keys are back to their size.
  GameData::Instance().isBigTextOn = false;
  Session().popUpManager->CurrentPopUp()->ClosePopUp();
  Seconds(0.4);
  Open(0, 1);
  EXPECT_FLOAT_EQ(KeyAt(0)->label->maxSize, Letter::kLabelMaxSize);
}

}  // namespace
}  // namespace zintora::testing
