// The coin panel: the follow cards the remote addresses allow, a prize paid once 0.1 s after the
// page opened with its event, the cards that stay hidden, and opening and closing the panel.
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/rewards/RewardsRegistration.h"
#include "game/rewards/StoreScreen.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "tests/fakes/FakeAnalytics.h"
#include "tests/scene/SceneDriver.h"
#include "tests/scene/shell/TestPopUp.h"

namespace zintora::testing {
namespace {

// Drives the coin panel by tapping node paths and reads the outcome from GameData, the recorded
// web pages, the recorded events and the sounds. BeforeStart supplies the follow addresses and the
// analytics fake, and OpenPanel then brings a test to the visible panel. Addresses and prize flags
// live in shared singletons, so the test that changes them loads the main scene again to get a
// panel built from the new values. Payment runs on simulated time: a test takes the balance, taps,
// steps the time and compares.
constexpr const char* kPanel = "Main/StoreScreen/safeArea/content/";

class Store : public SceneDriver {
 protected:
  Store() { setup = SceneSetup::Shell(); }
  void BeforeStart() override {
    RegisterRewards();
    engine::Services::Get().analytics = analytics_;
    FireStoreData::Instance().socialLinks = OrderedMap<std::string>{{"facebook", "https://pages.example/zintora"},
                                                                   {"instagram", "https://photos.example/zintora"},
                                                                   {"tiktok", "https://shorts.example/zintora"},
                                                                   {"youtube", "https://channel.example/zintora"}};
  }
  // Goes in through the coin counter of the top bar. A failed ASSERT ends this helper alone, so
  // the calling test still runs on after it.
  void OpenPanel() {
    Tap("Main/TopBar/CoinController");
    Seconds(0.4);
    ASSERT_TRUE(Shown("Main/StoreScreen"));
  }
};

TEST_F(Store, AFirstTapOpensThePageAndPaysOnceATenthOfASecondLater) {
  OpenPanel();
  GameData& data = GameData::Instance();
  const int32_t coins = data.coins;
  Tap(std::string(kPanel) + "instagramFollow/instagramFollowButton");
  // Falls inside the 0.1 s in which the first tap's prize is still pending, so it tries to earn
  // the prize twice.
  Tap(std::string(kPanel) + "instagramFollow");  // the card itself, right after
  // Both taps open the page, and the tap on the button opens it once rather than once for the
  // button and once for the card.
  EXPECT_EQ(services_.web->opened, (std::vector<std::string>{"https://photos.example/zintora", "https://photos.example/zintora"}));
  EXPECT_EQ(data.coins, coins);
  Seconds(0.15);
  // A second payment would make this 200 more instead of 100.
  EXPECT_EQ(data.coins, coins + 100);
  EXPECT_TRUE(data.isInstagramPrizeCollect);
  EXPECT_EQ(analytics_->Count(EventsManager::EventClickInstagram), 1);
  EXPECT_FALSE(Shown(std::string(kPanel) + "instagramFollow"));
  // Leaves ample time for a second prize to turn up, had the second tap queued one.
  Seconds(2);
  EXPECT_EQ(Played("Sounds/social_media_reward"), 1u);
  EXPECT_EQ(data.coins, coins + 100);
}

TEST_F(Store, ClosingThePanelAtOnceStillPaysThePrize) {
  OpenPanel();
  const int32_t coins = GameData::Instance().coins;
  Tap(std::string(kPanel) + "facebookLike");
  // Comes before the 0.1 s are over, so the payment must not depend on the panel staying open.
  Key("Escape");
  EXPECT_FALSE(Shown("Main/StoreScreen"));
  Seconds(0.2);
  EXPECT_EQ(GameData::Instance().coins, coins + 100);
}

TEST_F(Store, OnlyNetworksWithAWebAddressAndNoPrizeYetShowACard) {
  struct Case {
    const char* what;
    OrderedMap<std::string> links;
    bool youtubeCollected;
    std::vector<bool> shown;  // facebook, instagram, tiktok, youtube
  };
  // A network missing from the links counts as having no address. In the second row the empty text
  // and the file address both hide their cards and the http one stays; in the third a path
  // starting with a slash is accepted.
  const Case cases[] = {
      {"two networks", {{"facebook", "https://a.example"}, {"youtube", "https://b.example"}}, false,
       {true, false, false, true}},
      {"an empty or non-web address", {{"facebook", ""}, {"instagram", "file:///etc/passwd"}, {"tiktok", "http://c.example"}},
       false, {false, false, true, false}},
      {"a page of the game's server", {{"instagram", "/pages/social/instagram"}}, false, {false, true, false, false}},
      {"every prize paid", {{"youtube", "https://b.example"}}, true, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    FireStoreData::Instance().socialLinks = c.links;
    GameData::Instance().isYoutubePrizeCollect = c.youtubeCollected;
    // A fresh main scene builds a fresh panel.
    world().LoadSceneAsync(kMainSceneIndex);
    Frames(3);
    OpenPanel();
    // Same order as the shown flags of a case, since one index reads both.
    const char* cards[] = {"facebookLike", "instagramFollow", "tikTokFollow", "youtubeSuscribe"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(std::string(kPanel) + cards[i]), c.shown[size_t(i)]) << c.what << " " << cards[i];
    // Title and coin counter stay even in the last case, where no follow card is left.
    EXPECT_TRUE(Shown("Main/StoreScreen/safeArea/store_title")) << c.what;
    EXPECT_TRUE(Shown("Main/StoreScreen/safeArea/CoinController")) << c.what;
  }
}

TEST_F(Store, TheCloseButtonHidesThePanelAndTheVideoCardLeadsToTheOffer) {
  PopUpManager::RegisterTemplate("watch_video", TestPopUp::Create);
  popUps().Register("watch_video", TestPopUp::Create);
  OpenPanel();
  EXPECT_EQ(Find("Main/StoreScreen/safeArea/CoinController/amount")->GetBehaviour<engine::Text>()->text,
            std::to_string(GameData::Instance().coins));
  Tap(std::string(kPanel) + "watchVideoCard/watchButton");
  Seconds(0.4);
  EXPECT_TRUE(Shown("Main/PopUpManager/TestPopUp"));  // above the panel
  // The offer lies above the panel, so it is closed and given time to go before the panel's own
  // button is tapped.
  popUps().CurrentPopUp()->ClosePopUp();
  Seconds(0.4);
  Tap("Main/StoreScreen/safeArea/closeButton");
  // Checked without a wait: the panel hides as the tap is handled.
  EXPECT_FALSE(Shown("Main/StoreScreen"));
}

}  // namespace
}  // namespace zintora::testing
