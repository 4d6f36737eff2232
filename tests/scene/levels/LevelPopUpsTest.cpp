// The three level windows: the level reward (plain and multiplied by a video), unlocking a level
// for coins, and what a short purse does.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/levels/PopUpLevelCompleted.h"
#include "game/levels/PopUpLevelUnlocked.h"
#include "game/analytics/EventsManager.h"
#include "game/levels/LevelCell.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

class LevelWindows : public SceneDriver {
 protected:
  LevelWindows() { setup = SceneSetup::Browsing(); }
  static constexpr const char* kCompleted = "Main/PopUpManager/PopUpLevelCompleted";
  static constexpr const char* kUnlock = "Main/PopUpManager/PopUpLevelUnlocked";
  // Leaves for the question grid first, so that coming back is a real switch to the levels screen,
  // which is what announces the level.
  void AnnounceCompletedLevel() {
    GameData::Instance().levelCompleted = 1;
    Go(Screens::celebs);
    // Go would run another half second, and the reward would already be counting when the test
    // looks for "+0".
    controller().GoToScreen(Screens::levels);
    Frames(2);  // the window opens with the screen and sets up in the next frame
  }
  // Looks the window up anew on each call, because it is gone after closing; a kept pointer would
  // dangle.
  PopUpLevelCompleted* completed() {
    engine::Node* n = Find(kCompleted);
    return n ? n->GetBehaviour<PopUpLevelCompleted>() : nullptr;
  }
};

TEST_F(LevelWindows, ACompletedLevelIsAnnouncedOnceAndPaysItsReward) {
  AnnounceCompletedLevel();
  ASSERT_NE(completed(), nullptr);
  // The pending level is cleared as soon as the window opens, not when it is claimed, so a second
  // visit finds nothing to announce.
  EXPECT_EQ(GameData::Instance().levelCompleted, -1);
  auto& clips = backend_.recordingAudio().clips;
  clips.clear();
  // The reward line is there from the start and counts up, so the card is never blank.
  EXPECT_TRUE(Shown(std::string(kCompleted) + "/window/claimPanel"));
  EXPECT_EQ(Text(std::string(kCompleted) + "/window/claimPanel/coinAmount"), "+0");
  // One second in, the count must lie strictly between its ends, which tells a running count from
  // a jump.
  Seconds(1);
  const std::string counting = Text(std::string(kCompleted) + "/window/claimPanel/coinAmount");
  EXPECT_NE(counting, "+0");
  EXPECT_NE(counting, "+15");
  // The steps add up from the opening: the count has ended by 3.1 seconds, the claim buttons show
  // by 3.6 and the decline button by 4.65.
  Seconds(2.1);
  EXPECT_EQ(Text(std::string(kCompleted) + "/window/claimPanel/coinAmount"), "+15");
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "Sounds/reward_anim"), 0)
      << "that sound is a coin reaching the counter, and no coin has flown yet";
  EXPECT_FALSE(Shown(std::string(kCompleted) + "/window/claimButtons"));
  Seconds(0.5);
  EXPECT_TRUE(Shown(std::string(kCompleted) + "/window/claimButtons"));
  EXPECT_EQ(Text(std::string(kCompleted) + "/window/claimButtons/claimButton/label"), "COLLECT x3");
  EXPECT_FALSE(Shown(std::string(kCompleted) + "/window/noThanksButton"));
  Seconds(1.05);
  ASSERT_TRUE(Shown(std::string(kCompleted) + "/window/noThanksButton"));

  const int coins = GameData::Instance().coins;
  Tap(std::string(kCompleted) + "/window/noThanksButton");
  EXPECT_EQ(GameData::Instance().coins, coins + 15);
  Seconds(3);
  EXPECT_EQ(Find(kCompleted), nullptr);
  Go(Screens::celebs);
  Go(Screens::levels);
  EXPECT_EQ(Find(kCompleted), nullptr) << "once per completed level";
}

TEST_F(LevelWindows, AVideoMultipliesTheReward) {
  LoadAds();
  AnnounceCompletedLevel();
  // The same 3.6 seconds as 1 + 2.1 + 0.5 in the test above, when the claim button is up.
  Seconds(3.6);
  const int coins = GameData::Instance().coins;
  Tap(std::string(kCompleted) + "/window/claimButtons/claimButton");
  ASSERT_TRUE(services_.ads->CompleteVideo());
  Frames(3);
  // The factor is read from the window rather than fixed here; with the "x3" label it makes 45
  // coins.
  EXPECT_EQ(GameData::Instance().coins, coins + 15 * completed()->claimAmountMultipy);
  EXPECT_EQ(analytics_->Count(EventsManager::EventRewardedFinish), 1);
}

// The level reward is announced once, so a run that ends on its window pays the plain reward.
TEST_F(LevelWindows, QuittingOnTheRewardPaysThePlainAmountOnce) {
  AnnounceCompletedLevel();
  ASSERT_NE(completed(), nullptr);
  const int coins = GameData::Instance().coins;
  app_->Quit();
  Frames();
  EXPECT_EQ(GameData::Instance().coins, coins + 15);
  // The window is still there after quitting, so its button is pressed as well to show that the
  // reward is not paid twice.
  completed()->NoThanksClick();
  EXPECT_EQ(GameData::Instance().coins, coins + 15);
}

TEST_F(LevelWindows, UnlockingForCoinsOpensTheLevelAtOnce) {
  GameData& data = GameData::Instance();
  data.coins = 250;
  // The next level is looked up again for the records as they stand. Index 1 is the finished bonus
  // level, so index 2 is the first locked one.
  controller().CheckNextUnlockedLevel();
  ASSERT_EQ(controller().nextUnlockedLevel, &set().levelProgresses[2]);
  Tap(std::string(kList) + "Cell2");
  Seconds(0.5);
  Tap(std::string(kUnlock) + "/window/unlockButton");
  EXPECT_EQ(data.coins, 150);
  EXPECT_EQ(data.totalCoinsSpend, 100);
  EXPECT_EQ(set().levelProgresses[2].levelState, LevelState::progress);
  EXPECT_TRUE(Cell(2)->progressStrip->activeSelf()) << "the row turns open at once";
  EXPECT_FALSE(Cell(2)->lockGroup->activeSelf());
  // The next target moves on although the 150 coins left do not cover its price of 300; it is the
  // next locked level, not the next affordable one.
  EXPECT_EQ(controller().nextUnlockedLevel, &set().levelProgresses[3]);
  Seconds(0.5);
  EXPECT_EQ(Find(kUnlock), nullptr);
}

TEST_F(LevelWindows, AShortPurseOpensTheCoinPanelAndSpendsNothing) {
  GameData& data = GameData::Instance();
  // Half of the 100 coins that level 3 costs.
  data.coins = 50;
  Tap(std::string(kList) + "Cell2");
  Seconds(0.5);
  Tap(std::string(kUnlock) + "/window/unlockButton");
  EXPECT_EQ(data.coins, 50);
  EXPECT_EQ(set().levelProgresses[2].levelState, LevelState::locked);
  EXPECT_TRUE(store_->activeSelf());
}

TEST_F(LevelWindows, TheCoinsButtonOpensTheCoinPanel) {
  Tap(std::string(kList) + "Cell2");
  Seconds(0.5);
  Tap(std::string(kUnlock) + "/topBar/coinsButton");
  EXPECT_TRUE(store_->activeSelf());
  Seconds(0.5);
  EXPECT_EQ(Find(kUnlock), nullptr);
}

// Needs no scene, only an app whose world supplies the screen size, scale and safe area.
TEST(UnlockTopBar, SitsBelowTheSafeArea) {
  engine::HeadlessBackend backend{{1080, 1920}};
  engine::App app(backend);
  engine::World& w = app.world();
  w.screenSize = {1080, 1920};
  w.scaleFactor = 1;
  w.safeArea = {0, 0, 1080, 1920};
  EXPECT_FLOAT_EQ(PopUpLevelUnlocked::TopBarOffset(), 0);
  // The area is measured from the bottom: it starts at 60 and ends at 60 + 1780 = 1840, leaving
  // 1920 - 1840 = 80 at the top. At scale 1 the bar moves down by the same 80.
  w.safeArea = {0, 60, 1080, 1780};  // 80 pixels of notch at the top
  EXPECT_NEAR(PopUpLevelUnlocked::TopBarOffset(), -80, 1e-3);
}

}  // namespace
}  // namespace zintora::testing
