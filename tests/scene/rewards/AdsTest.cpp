// Rewarded videos: the fallback full-screen advert from the third failure in a row, the no-video
// window, revenue and counters, and the desktop stand-in's fill rate and presenter.
#include "game/analytics/EventsManager.h"
#include "game/rewards/AdServiceController.h"
#include "game/rewards/AdsManager.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// Each test gets its own fixture, so both counters start at zero: rewards counts payouts and noAds
// counts the calls that say no video could be shown.
class AdsTest : public SceneDriver {
 protected:
  AdsTest() { setup = SceneSetup::Round(); }
  int rewards = 0, noAds = 0;
  // Both callbacks only count. The frames after the call let a window or an advert come up before
  // the test looks for it.
  void Request() {
    AdsManager::ShowRewardedAd([this] { ++rewards; }, [this] { ++noAds; });
    Frames();
  }
  // A closed window takes a moment to leave, so the loop waits after each close and ends only when
  // the manager reports no current window. Without this, the next request would start over an old
  // one.
  void CloseWindows() {
    while (Session().popUpManager->CurrentPopUp()) {
      Session().popUpManager->CurrentPopUp()->ClosePopUp();
      Seconds(0.3);
    }
  }
};

TEST_F(AdsTest, TheThirdFailureInARowFallsBackToAFullScreenAdvert) {
  // Set before LoadAds, so the very first load already fails.
  services_.ads->loadSucceeds = false;
  LoadAds();
  EXPECT_TRUE(AdServiceController::Get().rewardedIsFailedToLoad);
  EXPECT_EQ(analytics_->Count(EventsManager::EventRewardedFail), 1);

  Request();
  EXPECT_EQ(Session().rewardedNotWorkCount, 1);
  EXPECT_EQ(PopUpsNamed("PopUpNoAds"), 1);
  EXPECT_EQ(Text("Main/PopUpManager/PopUpNoAds/window/title"), "NO VIDEO AVAILABLE");
  CloseWindows();
  Request();
  EXPECT_EQ(Session().rewardedNotWorkCount, 2);
  EXPECT_EQ(noAds, 2);
  CloseWindows();

  // A full-screen advert is ready now, no rewarded video still.
  services_.ads->loadSucceeds = true;
  // The order matters: the full-screen advert is requested while loads succeed, two frames let it
  // arrive, and loads fail again before the third request.
  AdServiceController::Get().RequestInterstitialAd();
  Frames(2);
  services_.ads->loadSucceeds = false;
  // The count stands at 2 here, so this is the third failure. The advert shows at once, but the
  // reward waits for its close, which also sets the count back to 0.
  Request();
  ASSERT_TRUE(services_.ads->interstitialShowing);
  EXPECT_EQ(rewards, 0);
  services_.ads->CloseInterstitial();
  EXPECT_EQ(rewards, 1) << "paid when it closes";
  EXPECT_EQ(Session().rewardedNotWorkCount, 0);
  EXPECT_EQ(GameData::Instance().interstitialCounter, 1);
  EXPECT_EQ(analytics_->Count(EventsManager::EventFirstInterstital), 1);
  EXPECT_EQ(PopUpsNamed("PopUpNoAds"), 0);
}

TEST_F(AdsTest, WithNeitherReadyTheCountKeepsRising) {
  services_.ads->loadSucceeds = false;
  LoadAds();
  // With no full-screen advert loaded, the third request gets the same answer as the first two,
  // and the count reaches 3 instead of returning to 0.
  for (int i = 1; i <= 3; ++i) {
    Request();
    EXPECT_EQ(Session().rewardedNotWorkCount, i);
    CloseWindows();
  }
  EXPECT_EQ(noAds, 3);
  EXPECT_EQ(services_.ads->interstitialShows, 0);
}

TEST_F(AdsTest, AVideoPaysOnlyWhenWatchedAndKeepsTheCount) {
  LoadAds();
  // Set by hand to a value other than zero, so the check after the watched video shows that it
  // neither raises nor clears the count.
  Session().rewardedNotWorkCount = 1;
  Request();
  ASSERT_TRUE(services_.ads->videoShowing);
  EXPECT_TRUE(Shown("LoadingHelper"));
  services_.ads->SkipVideo();
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(Shown("LoadingHelper"));
  Frames(2);  // the next one loads
  Request();
  services_.ads->Pay({0.0125, "USD", "TestAdapter"});
  services_.ads->CompleteVideo();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Session().rewardedNotWorkCount, 1);
  GameData& data = GameData::Instance();
  // The skipped video and the finished one both count as shown, which gives 2, although only one
  // was paid.
  EXPECT_EQ(data.rewardedCounter, 2);
  EXPECT_FLOAT_EQ(data.totalAdRevenue, 0.0125f);
  EXPECT_FLOAT_EQ(data.totalLTV, 0.0125f);
  EXPECT_EQ(analytics_->Count(EventsManager::EventFirstRewarded), 1);
  EXPECT_EQ(analytics_->Last(EventsManager::EventAdSource)->ParamText().at(0), "source=TestAdapter");
}

TEST_F(AdsTest, TheVideoPanelCountsDownAndCanBeClosedEarly) {
  std::vector<bool> outcomes;
  // With 1.5 of 2 seconds gone the text reads 1, so the half second left is rounded up. At 2.1
  // seconds the panel is gone and has reported true.
  ShowAdVideoPanel(true, 2, [&](bool completed) { outcomes.push_back(completed); });
  Frames();
  ASSERT_TRUE(Shown("AdVideoPanel"));
  EXPECT_EQ(Text("AdVideoPanel/countdown"), "2");
  Seconds(1.5);
  EXPECT_EQ(Text("AdVideoPanel/countdown"), "1");
  EXPECT_TRUE(outcomes.empty());
  Seconds(0.6);
  EXPECT_FALSE(Shown("AdVideoPanel"));
  EXPECT_EQ(outcomes, std::vector<bool>{true});

  // Closing early reports false, and the outcome list grows by just one entry for each panel.
  ShowAdVideoPanel(true, 5, [&](bool completed) { outcomes.push_back(completed); });
  Frames();
  Tap("AdVideoPanel/closeButton");
  Frames();
  EXPECT_FALSE(Shown("AdVideoPanel"));
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace zintora::testing
