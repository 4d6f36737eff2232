// Reduced motion: with the switch on nothing keeps moving or flashing (the first-start hands, the
// level-completed rays, the inline rating prompt's resizing, the coin gift's turning shine and
// shaking box, the lucky wheel's won piece); with it off the same screens do move, which shows
// the look-out below can see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ScrollRect.h"
#include "game/content/GameHelper.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayFinish.h"
#include "game/rewards/wheel/LuckyWheelController.h"
#include "game/rewards/wheel/LuckyWheelRegistration.h"
#include "game/shell/MainMenuController.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

std::string Joined(const std::vector<std::string>& paths) {
  std::string s;
  for (const auto& p : paths) s += p + "\n";
  return s;
}

// With the switch on nothing in `moving` (the nodes that kept changing); with it off each of
// `expected` (a part of a path) is among them.
void ExpectStillWhenReduced(bool reduced, const std::vector<std::string>& moving,
                            const std::vector<std::string>& expected) {
  if (reduced) {
    EXPECT_TRUE(moving.empty()) << Joined(moving);
    return;
  }
  for (const auto& e : expected) {
    bool found = false;
    for (const auto& p : moving) found |= p.find(e) != std::string::npos;
    EXPECT_TRUE(found) << e << " should move; moving:\n" << Joined(moving);
  }
}

class MotionOnLevels : public SceneDriver, public ::testing::WithParamInterface<bool> {
 protected:
  MotionOnLevels() { setup = SceneSetup::Browsing(); }
  bool reduced() const { return GetParam(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    data.isReducedMotionOn = reduced();
  }
  void FreshStart(GameData& data) {
    data.isFinishTutorial = false;
    data.isFingerTutorial = false;
    data.levelsDataBase[0].questionSolved = 0;
    LevelProgress& first = data.levelsDataBase[0].levelProgresses.EditAll()[0];
    first.doneCount = 0;
    for (auto& q : first.levels) q.isDone = false;
  }
  void ExpectStill(const std::string& expected) { ExpectStillWhenReduced(reduced(), StillMoving(), {expected}); }
};

class FirstStartMotion : public MotionOnLevels {
 protected:
  void PrepareData(GameData& data) override {
    MotionOnLevels::PrepareData(data);
    FreshStart(data);
  }
};

TEST_P(FirstStartMotion, TheTutorialHandsBobOnlyWithMotion) {
  Seconds(1);
  ASSERT_TRUE(Shown("Main/Screens/LevelsScreen/fingerHolder/Cell0/finger"));
  ExpectStill("fingerHolder/Cell0/finger/hand");
  Tap("Main/Screens/LevelsScreen/fingerHolder/Cell0");
  Seconds(1);
  ASSERT_TRUE(Shown(std::string(kGrid) + "Cell0/finger"));
  ExpectStill("Cell0/finger/hand");
}

TEST_P(MotionOnLevels, TheLevelCompletedRaysTurnOnlyWithMotion) {
  GameData::Instance().levelCompleted = 1;
  Go(Screens::celebs);
  controller().GoToScreen(Screens::levels);
  Seconds(5);  // past the count-up and the buttons' arrival
  ASSERT_TRUE(Shown("Main/PopUpManager/PopUpLevelCompleted/window/animation/rays"));
  ExpectStill("PopUpLevelCompleted/window/animation/rays");
}

TEST_P(MotionOnLevels, TheRatingPromptResizesAtOnceWithReducedMotion) {
  engine::Node* prompt = Find("Main/Screens/LevelsScreen/rateUs");
  ASSERT_TRUE(prompt && prompt->ActiveInHierarchy());
  Session().levelsScrollRect->scrollRect->SetOffset(300);
  Frames(2);
  if (reduced())
    EXPECT_FLOAT_EQ(prompt->rect.scale.x, 0.7f);
  else
    EXPECT_GT(prompt->rect.scale.x, 0.7f) << "it shrinks over half a second";
  Seconds(1);
  EXPECT_FLOAT_EQ(prompt->rect.scale.x, 0.7f);
}

class MotionInTheRound : public SceneDriver, public ::testing::WithParamInterface<bool> {
 protected:
  MotionInTheRound() { setup = SceneSetup::Round(); }
  bool reduced() const { return GetParam(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    data.isReducedMotionOn = reduced();
  }
  void BeforeStart() override { RegisterLuckyWheel(); }
};

TEST_P(MotionInTheRound, TheGiftsShineAndBoxMoveOnlyWithMotion) {
  set().questionSolved = 5;  // this solve brings the gift
  Open(0, 1);
  Solve();
  ASSERT_TRUE(round().finish().giftPending());
  // The shine turns behind the full gift bar, then the box shakes until it opens.
  engine::Node* shine = round().finish().view.giftShine;
  ASSERT_TRUE(RunUntil([&] { return shine->ActiveInHierarchy(); }, 10));
  Frames(1);
  ExpectStillWhenReduced(reduced(), StillMoving(0.8), {"giftShine"});
  EXPECT_TRUE(shine->ActiveInHierarchy()) << "the shine was looked at while it was shown";
  engine::Node* box = round().finish().view.presentAnim;
  ASSERT_TRUE(RunUntil([&] { return box->ActiveInHierarchy(); }, 10));
  Seconds(0.5);  // past its pop, into its shaking
  ExpectStillWhenReduced(reduced(), StillMoving(1.1), {"presentAnim"});
  EXPECT_TRUE(box->ActiveInHierarchy()) << "the box was looked at while it was shown";
}

TEST_P(MotionInTheRound, TheWheelsWonPieceFlashesOnlyWithMotion) {
  GameHelper::Get().internetState = InternetState::yesApi;
  Go(Screens::luckyWheel);
  LuckyWheelController& wheel = *Session().luckyWheelController;
  Tap("Main/Screens/LuckyWheelController/spinButton");
  ASSERT_TRUE(wheel.isStarted);
  ASSERT_TRUE(RunUntil([&] { return !wheel.isStarted; }, 10));
  Frames(1);  // the piece is lit
  ASSERT_GE(wheel.rewardIndex, 0);
  const std::string piece = "Piece " + std::to_string(wheel.rewardIndex + 1) + "/";
  // Looked at while it is lit, before it pays.
  ExpectStillWhenReduced(reduced(), StillMoving(LuckyWheelController::kLightTime - 0.2), {piece});
}

std::string SwitchName(const ::testing::TestParamInfo<bool>& p) { return p.param ? "Reduced" : "Full"; }
INSTANTIATE_TEST_SUITE_P(Switch, MotionOnLevels, ::testing::Values(false, true), SwitchName);
INSTANTIATE_TEST_SUITE_P(Switch, FirstStartMotion, ::testing::Values(false, true), SwitchName);
INSTANTIATE_TEST_SUITE_P(Switch, MotionInTheRound, ::testing::Values(false, true), SwitchName);

}  // namespace
}  // namespace zintora::testing
