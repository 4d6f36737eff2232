// The accessibility switches in play: judged keys in colour-blind colours with their shapes
// (the usual colours go without), flights that become a short cross-fade, and the bigger text
// of keys and windows.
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
  // A node's rect on the screen.
  static engine::Rect OnScreen(engine::Node* n) {
    const engine::Rect r = n->LocalRect();
    const engine::Vec2 a = n->WorldMatrix().Apply({r.x, r.y});
    const engine::Vec2 b = n->WorldMatrix().Apply({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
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
    if (!colorBlind) {
      // The usual colours go without shapes.
      EXPECT_TRUE(!dot || !dot->activeSelf());
      EXPECT_TRUE(!ring || !ring->activeSelf());
      Leave();
      continue;
    }
    ASSERT_TRUE(dot && ring);
    EXPECT_TRUE(dot->activeSelf());
    EXPECT_FALSE(dot->Find("hole")->activeSelf());
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(ring->Find("hole")->activeSelf());
    // Readable at arm's length: at least 12 px on a 540-wide screen (24 of the 1080 units here),
    // centred past the letter's box, on the tile's corner.
    EXPECT_GE(ring->LocalRect().width * ring->WorldMatrix().a, 24.f);
    const engine::Rect key = right->node()->LocalRect();
    const engine::Vec2 corner = right->node()->WorldMatrix().Apply({key.x + key.width, key.y + key.height});
    const engine::Vec2 c = dot->WorldCenter();
    EXPECT_GT(c.x, corner.x - dot->LocalRect().width * 0.5f);
    EXPECT_GT(c.y, corner.y - dot->LocalRect().height * 0.5f);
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
    // Brings the counter up to date first, so that before is a settled starting value.
    counter->UpdateCoins();
    const int64_t before = counter->coinTextAmount;
    MainMenuController& mm = controller();
    auto coins = Utilities::Animation(mm.coinAnimPrefab, mm.mainCanvas, mm.mainCanvas, mm.coinAnimTarget, 5);
    ASSERT_EQ(coins.size(), 5u);
    Frames(1);
    const engine::Vec2 target = mm.coinAnimTarget->WorldCenter();
    // The horizontal and vertical distances added together, which is enough to tell a coin at the
    // target from one still far off.
    const float away = std::abs(coins[0]->WorldCenter().x - target.x) + std::abs(coins[0]->WorldCenter().y - target.y);
    if (reduced)
      EXPECT_LT(away, 2.f);  // already where it ends, fading in
    else
      EXPECT_GT(away, 20.f);
    Seconds(Accessibility::kCrossFadeTime + 0.05);
    // After the cross-fade time the reduced flight has added its 5 coins, while the ordinary one
    // has added none and needs the further two seconds.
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

// The letters as drawn (their auto-sized font) on a key and in a tile, with the switch off and
// on: for an answer whose tiles have room to grow, one that already fills its row, and one of
// two full rows. However long the answer, every letter stays on its face and every tile on the
// screen, apart from the others and above the keyboard.
TEST_F(AccessibilityTest, BiggerTextGrowsTheLettersOnKeysAndInTilesOfEveryLength) {
  struct Case {
    std::string answer;
    std::u16string keyboard;
  };
  const Case cases[] = {
      {"BALL", u"LQBWLAEKRT"},
      {"SNORKELOPOLIS", u"SNORKELOPOLISXWZ"},
      {"THE GRAND OTTER OPERA", u"THEGRANDOTTEROPERAXZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    float keyFont[2] = {}, tileFont[2] = {};
    for (bool big : {false, true}) {
      SCOPED_TRACE(big ? "bigger text" : "usual text");
      GameData::Instance().isBigTextOn = big;
      Record(0, 0) = players::Question(1, c.answer, c.keyboard);
      Open(0, 0);
      TapLetters(c.keyboard.substr(0, 3));
      Seconds(0.5);
      GameplayRound& r = round().round();
      Letter* inTile = nullptr;
      for (Letter* key : r.keyboardObjects)
        if (!key->IsKeyBoard() && key->GetTileIndex() == 0) inTile = key;
      Letter* onKeyboard = KeyAt(int(c.keyboard.size()) - 1);
      ASSERT_TRUE(inTile && onKeyboard->IsKeyBoard());
      keyFont[big] = onKeyboard->label->ResolvedFontSize();
      tileFont[big] = inTile->label->ResolvedFontSize();
      for (Letter* key : {inTile, onKeyboard}) {
        // The letter's em square (which holds a capital and a kana) lies on the face.
        const engine::Rect face = OnScreen(key->image->node());
        const float em = key->label->ResolvedFontSize();
        EXPECT_LE(em, face.height);
        EXPECT_LE(em * 0.6f, face.width) << "a bold capital's width";
      }
      float keyboardTop = 0;
      for (Letter* key : r.keyboardObjects)
        if (key->IsKeyBoard()) keyboardTop = std::max(keyboardTop, OnScreen(key->node()).y + OnScreen(key->node()).height);
      std::vector<engine::Rect> cells;
      for (engine::Node* row : {r.view.tileRow1, r.view.tileRow2})
        for (auto& cell : row->children()) cells.push_back(OnScreen(cell.get()));
      for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GE(cells[i].x, 0);
        EXPECT_LE(cells[i].x + cells[i].width, 1080);
        EXPECT_GT(cells[i].y, keyboardTop) << "above the keyboard (y up)";
        for (size_t j = i + 1; j < cells.size(); ++j) EXPECT_TRUE(cells[i].Intersect(cells[j]).Empty()) << i << " " << j;
      }
      Leave();
    }
    EXPECT_GE(keyFont[1], keyFont[0] * 1.15f) << keyFont[0] << " -> " << keyFont[1];
    EXPECT_GE(tileFont[1], tileFont[0] * 1.15f) << tileFont[0] << " -> " << tileFont[1];
  }
  GameData::Instance().isBigTextOn = false;
}

}  // namespace
}  // namespace zintora::testing
