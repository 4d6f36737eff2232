// Reduced motion on the levels screens: with the switch on nothing keeps moving or flashing (the
// first-start hands, the level-completed rays, the inline rating prompt's resizing); with it off
// the same screens do move, which shows the look-out below can see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ScrollRect.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/shell/MainMenuController.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

std::string Joined(const std::vector<std::string>& paths) {
  std::string s;
  for (const auto& p : paths) s += p + "\n";
  return s;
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
  // With the switch on nothing moves; with it off `expected` does.
  void ExpectStill(const std::string& expected) {
    const auto moving = StillMoving();
    if (reduced()) {
      EXPECT_TRUE(moving.empty()) << Joined(moving);
    } else {
      bool found = false;
      for (const auto& p : moving) found |= p.find(expected) != std::string::npos;
      EXPECT_TRUE(found) << expected << " should move; moving:\n" << Joined(moving);
    }
  }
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

std::string SwitchName(const ::testing::TestParamInfo<bool>& p) { return p.param ? "Reduced" : "Full"; }
INSTANTIATE_TEST_SUITE_P(Switch, MotionOnLevels, ::testing::Values(false, true), SwitchName);
INSTANTIATE_TEST_SUITE_P(Switch, FirstStartMotion, ::testing::Values(false, true), SwitchName);

}  // namespace
}  // namespace zintora::testing
