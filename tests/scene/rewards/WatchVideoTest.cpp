// The watch-video offer: the stage arithmetic over the cycle, the daily reset by whole UTC dates,
// the countdown to midnight, and the window as a player uses it — 25 coins a video, stage bonuses
// with their hints (also on the round's badge), the no-video replacement and a new day's window.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/data/Utilities.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayHints.h"
#include "game/rewards/PopUpWatchVideo.h"
#include "game/rewards/WatchVideoOffer.h"
#include "game/shell/PopUpManager.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

using Offer = WatchVideoOffer;

// The cycle is 3 + 5 + 7 + 9 = 24 videos long. StageOf takes the total watched and gives the
// stage's size, the videos already watched in it and its number from 1.
TEST(WatchVideoStages, WalkTheCycleOfThreeFiveSevenNine) {
  struct Case {
    int32_t watched, size, amount, index;
  };
  // For 14 watched, 14 - 3 - 5 leaves 6 of the 7 in stage 3. For 27, one whole cycle of 24 comes
  // off and the 3 left fill the first stage, so stage 2 starts at 0. A negative count is treated
  // as nothing watched.
  const Case cases[] = {{0, 3, 0, 1},  {2, 3, 2, 1},  {3, 5, 0, 2},  {7, 5, 4, 2},  {8, 7, 0, 3}, {14, 7, 6, 3},
                        {15, 9, 0, 4}, {23, 9, 8, 4}, {24, 3, 0, 1}, {26, 3, 2, 1}, {27, 5, 0, 2}, {-4, 3, 0, 1}};
  for (const Case& c : cases) {
    const Offer::Stage s = Offer::StageOf(c.watched);
    EXPECT_EQ(s.size, c.size) << c.watched;
    EXPECT_EQ(s.amount, c.amount) << c.watched;
    EXPECT_EQ(s.index, c.index) << c.watched;
  }
  // Each stage adds 50 coins and one hint to the prize of the one before. 4 is no stage size, so
  // it earns nothing.
  const std::pair<int32_t, Offer::Prize> prizes[] = {{3, {50, 1}}, {5, {100, 2}}, {7, {150, 3}}, {9, {200, 4}}, {4, {0, 0}}};
  for (auto [size, prize] : prizes) {
    EXPECT_EQ(Offer::PrizeOfStage(size).coins, prize.coins) << size;
    EXPECT_EQ(Offer::PrizeOfStage(size).hints, prize.hints) << size;
  }
}

// Gives Unix seconds for a UTC date, at noon unless a time is passed. The last field of DateTime,
// the milliseconds, is 0.
int64_t Utc(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  engine::DateTime t{year, month, day, hour, minute, second, 0};
  return t.ToUnixMillis() / 1000;
}

TEST(WatchVideoDay, ANewUtcDateResetsTheCountEvenAcrossAYear) {
  struct Case {
    const char* what;
    int32_t lastYear, lastDay;
    int64_t now;
    bool reset;
  };
  // Day 358 is 24 December in a common year. Day 60 is 29 February in 2028 but 1 March in 2029, so
  // comparing the day number alone would miss the new date. A stored year of 0 never matches, so
  // such a save is reset once.
  const Case cases[] = {
      {"same date, later hour", 2026, 358, Utc(2026, 12, 24, 23, 59, 59), false},
      {"next day", 2026, 358, Utc(2026, 12, 25, 0, 0, 0), true},
      {"31 December to 1 January", 2026, 365, Utc(2027, 1, 1, 0, 0, 5), true},
      {"the same day a year later", 2026, 358, Utc(2027, 12, 24), true},
      {"leap day's number a year on", 2028, 60, Utc(2029, 3, 1), true},
      {"a save from before the year was kept", 0, 358, Utc(2026, 12, 24), true},
  };
  for (const Case& c : cases) {
    // Fresh data for each case, so a reset in one row can't leak into the next.
    GameData data;
    data.watchVideoAmount = 5;
    data.watchVideoLastConnectYear = c.lastYear;
    data.watchVideoLastConnectDay = c.lastDay;
    EXPECT_EQ(Offer::ResetIfNewDay(data, c.now), c.reset) << c.what;
    EXPECT_EQ(data.watchVideoAmount, c.reset ? 0 : 5) << c.what;
    // A reset must also store the date it was made for; otherwise the next call on the same day
    // would clear the count again.
    if (c.reset) {
      const engine::DateTime utc = engine::DateTime::FromUnixMillis(c.now * 1000);
      EXPECT_EQ(data.watchVideoLastConnectDay, utc.DayOfYear()) << c.what;
      EXPECT_EQ(data.watchVideoLastConnectYear, utc.year) << c.what;
    }
  }
}

// At midnight exactly a whole day is left, so the text is 24:00:00 and not zero. For 09:05:07 the
// rest of the day is 14:54:53.
TEST(WatchVideoDay, CountdownToMidnightUtc) {
  EXPECT_EQ(Offer::FormatCountdown(Offer::SecondsToMidnightUtc(Utc(2026, 12, 24, 23, 0, 0))), "01:00:00");
  EXPECT_EQ(Offer::FormatCountdown(Offer::SecondsToMidnightUtc(Utc(2026, 12, 24, 23, 59, 59))), "00:00:01");
  EXPECT_EQ(Offer::FormatCountdown(Offer::SecondsToMidnightUtc(Utc(2026, 12, 24, 0, 0, 0))), "24:00:00");
  EXPECT_EQ(Offer::FormatCountdown(Offer::SecondsToMidnightUtc(Utc(2026, 12, 24, 9, 5, 7))), "14:54:53");
}

class WatchVideo : public SceneDriver {
 protected:
  WatchVideo() { setup = SceneSetup::Round(); }
  static constexpr const char* kWindow = "Main/PopUpManager/PopUpWatchVideo";
  // The base SetUp goes first because it builds the session that holds the window manager. The
  // advert is loaded last, so each test starts with a video ready unless it takes it away.
  void SetUp() override {
    SceneDriver::SetUp();
    Session().popUpManager->Register(std::string(PopUpManager::kWatchVideo), PopUpWatchVideo::Create);
    LoadAds();
  }
  // Looks the window up anew each time and gives null when it isn't there. That lets a test tell a
  // fresh window from one it saw earlier.
  PopUpWatchVideo* Window() {
    engine::Node* n = Find(kWindow);
    return n ? n->GetBehaviour<PopUpWatchVideo>() : nullptr;
  }
  std::string Text(const std::string& path) {
    engine::Node* n = Find(path);
    auto* t = n ? n->GetBehaviour<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  void OpenWindow() {
    Session().popUpManager->OpenWatchVideo();
    Seconds(0.4);
    ASSERT_NE(Window(), nullptr);
  }
  // One whole video from the watch button, and the bar's step after it.
  void WatchOne() {
    Tap(std::string(kWindow) + "/window/watchButton");
    ASSERT_TRUE(services_.ads->CompleteVideo());
    Frames(3);  // the next video loads
    Seconds(1.1);
  }
};

TEST_F(WatchVideo, VideosPayAndCompletedStagesPayTheirBonus) {
  GameData& data = GameData::Instance();
  OpenWindow();
  // Balances are kept as a starting point, so the checks don't depend on what a new player owns.
  const int32_t coins = data.coins, hints = data.freeHintsAmount;
  WatchOne();
  EXPECT_EQ(data.coins, coins + 25);
  EXPECT_EQ(Text(std::string(kWindow) + "/window/bar/videoText"), "1/3");
  WatchOne();
  WatchOne();
  // Three videos at 25 make 75, and the third one fills the stage of three, which adds 50 coins
  // and one hint. The bar then starts again at 0/5.
  EXPECT_EQ(data.coins, coins + 3 * 25 + 50);
  EXPECT_EQ(data.freeHintsAmount, hints + 1);
  EXPECT_EQ(Text(std::string(kWindow) + "/window/bar/videoText"), "0/5");
  // Videos 4 to 8 fill the stage of five. That makes 200 coins for eight videos and 150 for the
  // two bonuses, with three hints in all.
  for (int i = 4; i <= 8; ++i) WatchOne();
  EXPECT_EQ(data.coins, coins + 8 * 25 + 50 + 100);
  EXPECT_EQ(data.freeHintsAmount, hints + 1 + 2);
  EXPECT_EQ(Text(std::string(kWindow) + "/window/bar/videoText"), "0/7");
  EXPECT_EQ(data.watchVideoAmount, 8);
  EXPECT_EQ(analytics_->Count(EventsManager::EventRewardedFinish), 8);
}

TEST_F(WatchVideo, ABonusWonOverAQuestionUpdatesItsHintBadgeAtOnce) {
  // A question has to be open, because the badge under test belongs to the running round.
  Open(0, 0);
  GameData& data = GameData::Instance();
  // Stores today's date before the count is set. Without it, opening the window would find an
  // older date and put the 2 back to 0.
  Offer::ResetIfNewDay(data, Utilities::GetDateTimeNow().ToUnixSeconds());  // today's offer
  data.watchVideoAmount = 2;
  OpenWindow();
  // The third video completes the first stage and brings one hint, so the 3 free hints become 4,
  // on the badge as well as in the data.
  WatchOne();
  EXPECT_EQ(data.freeHintsAmount, 3 + 1);
  EXPECT_EQ(Session().gameplay->hints().view.freeBadgeText->text, "4");
}

TEST_F(WatchVideo, ClosingWhileTheBarMovesStillPaysTheStage) {
  GameData& data = GameData::Instance();
  Offer::ResetIfNewDay(data, Utilities::GetDateTimeNow().ToUnixSeconds());  // today's offer
  data.watchVideoAmount = 2;
  OpenWindow();
  const int32_t coins = data.coins;
  Tap(std::string(kWindow) + "/window/watchButton");
  ASSERT_TRUE(services_.ads->CompleteVideo());
  // Five frames are enough to start the bar but not to finish it, so the window is closed with the
  // stage bonus still to come.
  Frames(5);
  ASSERT_TRUE(Window()->progressRunning());
  Key("Escape");
  // 25 for the video and 50 for the stage: closing must settle the bonus that the bar would have
  // led to.
  EXPECT_EQ(data.coins, coins + 25 + 50);
}

TEST_F(WatchVideo, WithoutAVideoTheNoVideoWindowComesThenAFreshOffer) {
  // Both are needed: the video already loaded is taken away, and a new load can't replace it.
  services_.ads->rewardedReady = false;
  services_.ads->loadSucceeds = false;
  OpenWindow();
  // Kept to compare with the window that comes later. Once the first window is gone, only the
  // address may be used.
  PopUpWatchVideo* first = Window();
  Tap(std::string(kWindow) + "/window/watchButton");
  // Asked now: once its hide animation is over the window is gone.
  EXPECT_TRUE(first->isClosing());
  Seconds(0.4);
  EXPECT_TRUE(Shown("Main/PopUpManager/PopUpNoAds"));
  // Closing the no-video window is what brings the offer back, as a new window with its button
  // enabled.
  Session().popUpManager->CurrentPopUp()->ClosePopUp();
  Seconds(0.4);
  ASSERT_NE(Window(), nullptr);
  EXPECT_NE(Window(), first);
  EXPECT_TRUE(Window()->watchButton->IsInteractable());
}

TEST_F(WatchVideo, ALaterDayOpensAtTheFirstStageWithItsBubble) {
  GameData& data = GameData::Instance();
  // 11 videos would put the bar in the third stage. The stored date lies years back, so opening
  // the window clears the count first and shows 0/3.
  data.watchVideoAmount = 11;
  data.watchVideoLastConnectYear = 2000;
  data.watchVideoLastConnectDay = 1;
  OpenWindow();
  EXPECT_EQ(data.watchVideoAmount, 0);
  EXPECT_EQ(Text(std::string(kWindow) + "/window/bar/videoText"), "0/3");
  EXPECT_TRUE(Shown(std::string(kWindow) + "/window/bubble"));
  EXPECT_EQ(Text(std::string(kWindow) + "/window/bubble/bubbleCoinText"), "+50");
  EXPECT_EQ(Text(std::string(kWindow) + "/window/bubble/bubbleHintText"), "+1");
  // The bubble goes away by itself, without a tap.
  Seconds(2.5);
  EXPECT_FALSE(Shown(std::string(kWindow) + "/window/bubble"));
}

TEST_F(WatchVideo, TheTimerStartsANewCountdownAtMidnight) {
  // The clock is set before the window opens, one second before midnight, so the countdown crosses
  // into the new day while the window is showing.
  clock_->SetUnixMillis(Utc(2026, 12, 24, 23, 59, 59) * 1000);
  OpenWindow();
  const std::string timer = std::string(kWindow) + "/window/WatchVideoTimer/timerText";
  EXPECT_EQ(Text(timer), "00:00:01");
  Seconds(1.05);
  // The timer goes straight on to a full day, neither stopping at zero nor going negative, and the
  // next second counts down from there.
  EXPECT_EQ(Text(timer), "24:00:00");
  Seconds(1);
  EXPECT_EQ(Text(timer), "23:59:59");
}

}  // namespace
}  // namespace zintora::testing
