// The lucky wheel as a player meets it: a spin with each connectivity, the countdown and the ready
// spin, the payment, the hearts piece, a spin cut short by the back button, a spin for a video and
// the reminders the wheel keeps.
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Text.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/Random.h"
#include "game/notify/NotificationController.h"
#include "game/notify/NotifyRegistration.h"
#include "game/rewards/LuckyWheelSpin.h"
#include "game/rewards/wheel/LuckyWheelController.h"
#include "game/rewards/wheel/LuckyWheelRegistration.h"
#include "game/shell/MainMenuController.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// Ends with a slash so that W can append a child path directly.
constexpr const char* kWheel = "Main/Screens/LuckyWheelController/";

class LuckyWheelTest : public SceneDriver {
 protected:
  LuckyWheelTest() { setup = SceneSetup::Round(); }
  // The wheel and the notification hooks are registered here, ahead of the scene, because the
  // tests open the wheel screen and call scheduleReminders.
  void BeforeStart() override {
    RegisterLuckyWheel();
    RegisterNotifications();  // the resend hook
  }

  LuckyWheelController& wheel() { return *Session().luckyWheelController; }
  std::string W(const std::string& rest) const { return std::string(kWheel) + rest; }
  void Connectivity(InternetState state) { GameHelper::Get().internetState = state; }
  // Returns copies of the reminders whose data equals the given kind. The result doesn't follow
  // later changes, so tests call it again after each step.
  std::vector<engine::LocalNotification> Pending(const std::string& kind) {
    std::vector<engine::LocalNotification> out;
    for (const auto& n : services_.notifications->pending)
      if (n.data == kind) out.push_back(n);
    return out;
  }
  void OpenWheel() {
    Go(Screens::luckyWheel);
    Frames(2);
  }
  // Taps the free spin and waits for the wheel to stop, light its piece and pay it.
  void SpinToTheEnd() {
    Tap(W("spinButton"));
    ASSERT_TRUE(wheel().isStarted);
    // Waits for the longest turn, then for the piece to light, with 0.3 seconds to spare for the
    // payment.
    Seconds(LuckyWheelSpin::kMaxLerpRotationTime + LuckyWheelController::kLightTime + 0.3);
  }
  // Device and Server read the two clocks a spin can be timed by. Tests move them apart to see
  // which one the countdown follows.
  int64_t Device() const { return engine::Clock::UnixSeconds(); }
  int64_t Server() const { return GameHelper::Get().ServerNowUnixSeconds(); }
};

TEST_F(LuckyWheelTest, AServerTimedSpinRestsOnItsPieceAndPaysIt) {
  // 14400 seconds are four hours, which is why the timer reads 04:00:00 right after the spin.
  FireStoreData::Instance().spinHoursInterval = 14400;
  OpenWheel();
  // The big prize shows before the first spin.
  EXPECT_TRUE(Shown(W("rewardHeader")));
  EXPECT_EQ(Text(W("rewardHeader/rewardTextHeader")), "250");
  ASSERT_TRUE(Shown(W("spinButton")));
  EXPECT_FALSE(Shown(W("watchVideoButton")));
  const int32_t coins = GameData::Instance().coins;
  // Both clocks are read just before the tap, so each due time can be compared with its own clock
  // plus the interval.
  const int64_t server = Server(), device = Device();
  Tap(W("spinButton"));
  GameData& data = GameData::Instance();
  // The spin is used up and the next one timed at the tap, not when the wheel stops. Leaving in
  // the middle of a turn therefore can't keep the free spin.
  EXPECT_FALSE(data.isSpinAvailable);
  EXPECT_EQ(data.spinAvailableUnixTime, server + 14400);
  EXPECT_EQ(data.spinAvailableLocalTime, device + 14400);
  EXPECT_EQ(data.totalSpins, 1);
  EXPECT_EQ(Text(W("timerArea/LuckyWheelTimer")), "04:00:00");
  EXPECT_TRUE(Shown(W("rewardHeader")));
  EXPECT_EQ(Text(W("rewardHeader/rewardTextHeader")), "250");
  // The wheel reminder comes when the next spin is free.
  ASSERT_EQ(Pending("wheel").size(), 1u);
  // The reminder is set on the device clock, here with two seconds of tolerance.
  EXPECT_NEAR(double(Pending("wheel")[0].fireUnixSeconds), double(device + 14400), 2);
  // Taps meet the blocker while the wheel turns.
  EXPECT_TRUE(Shown(W("imageBlock")));

  Seconds(LuckyWheelSpin::kMaxLerpRotationTime + LuckyWheelController::kLightTime + 0.3);
  EXPECT_FALSE(wheel().isStarted);
  const int32_t won = wheel().rewardIndex;
  // Checked before the index is cast to size_t, where a negative value would become a huge one.
  ASSERT_GE(won, 0);
  // The stored angle must be the rest angle of the winning piece, and the angle the wheel really
  // shows must lead back to the same piece. Together they prove that the player sees what is paid.
  EXPECT_FLOAT_EQ(wheel().startAngle, LuckyWheelSpin::RestAngle(LuckyWheelSpin::kSectorsAngles[size_t(won)]));
  EXPECT_EQ(LuckyWheelSpin::PieceAtAngle(int32_t(wheel().WheelAngle())), won);
  const PieceFeatures& piece = LuckyWheelSpin::kPiecesOfWheel[size_t(won)];
  // The test doesn't choose where the wheel lands, so the expected balance comes from the piece
  // that won: its reward for a coins piece, no change for another category.
  EXPECT_EQ(data.coins, coins + (piece.rewardCategory == RewardEnum::Coins ? piece.originalReward : 0));
  EXPECT_FALSE(Shown(W("imageBlock")));
  // With the free spin used, the video button takes the place of the spin button.
  EXPECT_TRUE(Shown(W("watchVideoButton")));
  EXPECT_FALSE(Shown(W("spinButton")));
  EXPECT_GE(Played("Sounds/reward"), 1u);
  EXPECT_GE(Played("Sounds/wheel_tick"), 8u);
}

TEST_F(LuckyWheelTest, TheWheelIsSilentWithTheSoundOff) {
  // Switched off before the wheel opens, so the whole spin runs without sound.
  GameData::Instance().isSoundOn = false;
  OpenWheel();
  SpinToTheEnd();
  EXPECT_EQ(Played("Sounds/wheel_tick"), 0u);
}

TEST_F(LuckyWheelTest, WithReducedMotionTheWheelStillTurnsButLandsInOneAndAHalfSeconds) {
  GameData& data = GameData::Instance();
  data.isReducedMotionOn = true;
  OpenWheel();
  const int32_t coins = data.coins;
  Tap(W("spinButton"));
  ASSERT_TRUE(wheel().isStarted);
  // The angle at the start is kept to prove that the wheel really turns halfway through and
  // doesn't jump to its piece.
  const float from = wheel().WheelAngle();
  Seconds(0.75);
  EXPECT_TRUE(wheel().isStarted);
  EXPECT_NE(wheel().WheelAngle(), from);
  // 0.75 and 0.85 make 1.6 seconds, just past the one and a half that the turn may take with
  // reduced motion.
  Seconds(0.85);
  EXPECT_FALSE(wheel().isStarted);
  const int32_t won = wheel().rewardIndex;
  ASSERT_GE(won, 0);
  EXPECT_EQ(LuckyWheelSpin::PieceAtAngle(int32_t(wheel().WheelAngle())), won);
  // The turn is over by now, but the coins come only after the piece has been lit, so the balance
  // is checked after this wait.
  Seconds(LuckyWheelController::kLightTime + 0.3);
  const PieceFeatures& piece = LuckyWheelSpin::kPiecesOfWheel[size_t(won)];
  EXPECT_EQ(data.coins, coins + (piece.rewardCategory == RewardEnum::Coins ? piece.originalReward : 0));
}

TEST_F(LuckyWheelTest, WithTheServerUnreachableTheSpinIsTimedOnTheDeviceOnly) {
  FireStoreData::Instance().spinHoursInterval = 600;
  // In this state there is internet but no server time. The spin is still allowed, only the device
  // due time is written, and the server one stays 0.
  Connectivity(InternetState::noApiYeaInternet);
  OpenWheel();
  const int64_t device = Device();
  SpinToTheEnd();
  GameData& data = GameData::Instance();
  EXPECT_EQ(data.spinAvailableUnixTime, 0);
  EXPECT_EQ(data.spinAvailableLocalTime, device + 600);
  // Back online, the countdown still follows the device due time; a server a day behind the device
  // changes nothing.
  Connectivity(InternetState::yesApi);
  // 86400 seconds are one day. If the countdown used this server time, it would show about a day
  // more than the ten minutes set.
  GameHelper::Get().SetServerTime(Device() - 86400);
  // Going to another screen and back makes the wheel work out its countdown afresh from the saved
  // due times.
  Go(Screens::levels);
  OpenWheel();
  Frames(2);
  // Of the 600 seconds a few have passed during the spin, so the timer is somewhere in 00:09. The
  // seconds are cut off because the test doesn't depend on them.
  EXPECT_EQ(Text(W("timerArea/LuckyWheelTimer")).substr(0, 5), "00:09");
}

TEST_F(LuckyWheelTest, WithoutConnectivityNoSpinIsUsed) {
  Connectivity(InternetState::noInternet);
  OpenWheel();
  // The tap leads to the no-internet window, and the free spin, the spin counter and the wheel all
  // stay as they were.
  Tap(W("spinButton"));
  Frames(2);
  EXPECT_EQ(PopUpsNamed("PopUpNoInternet"), 1);
  EXPECT_TRUE(GameData::Instance().isSpinAvailable);
  EXPECT_EQ(GameData::Instance().totalSpins, 0);
  EXPECT_FALSE(wheel().isStarted);
}

TEST_F(LuckyWheelTest, TheCountdownMakesTheSpinReadyAtItsDueTime) {
  GameData& data = GameData::Instance();
  // A used spin with both due times three seconds ahead, so the countdown can run out within the
  // test.
  data.isSpinAvailable = false;
  data.spinAvailableUnixTime = Server() + 3;
  data.spinAvailableLocalTime = Device() + 3;
  OpenWheel();
  EXPECT_TRUE(Shown(W("watchVideoButton")));
  EXPECT_EQ(Text(W("timerArea/LuckyWheelTimer")), "00:00:03");
  // Just over the three seconds: the running screen itself makes the spin available and swaps the
  // buttons, with no need to open it again.
  Seconds(3.2);
  EXPECT_TRUE(data.isSpinAvailable);
  EXPECT_TRUE(Shown(W("spinButton")));
  EXPECT_FALSE(Shown(W("watchVideoButton")));
}

TEST_F(LuckyWheelTest, AClockMovedADayForwardDoesNotReadyTheSpin) {
  FireStoreData::Instance().spinHoursInterval = 14400;
  OpenWheel();
  SpinToTheEnd();
  // 86,400,000 milliseconds are one day, far past the device due time. The spin stays locked
  // because a due time on the server clock was saved too.
  clock_->SetUnixMillis(clock_->UnixMillis() + 86'400'000);
  Go(Screens::levels);
  OpenWheel();
  Frames(2);
  EXPECT_FALSE(GameData::Instance().isSpinAvailable);
  EXPECT_TRUE(Shown(W("watchVideoButton")));
  // Four hours less the few seconds of the spin give 03:59, so the jump of the device clock took
  // nothing off the wait.
  EXPECT_EQ(Text(W("timerArea/LuckyWheelTimer")).substr(0, 5), "03:59");
}

TEST_F(LuckyWheelTest, TheHeartsPieceRefillsEveryQuestionAndTheRunningQuiz) {
  LevelsDataBase& s = set();
  // One question is short of hearts and waits for a refill on both clocks, so the claim has
  // something to clear in each field.
  s.levelProgresses.EditAll()[0].levels[0].lifeNum = 2;
  s.levelProgresses.EditAll()[0].levels[0].timeNextLifeURL = Server() + 100;
  s.levelProgresses.EditAll()[0].levels[0].timeNextLifeLocal = Device() + 100;
  ChampionObject quiz;
  quiz.levelProgress.levels = {players::Question(9, "ABCD", u"ABCDEFGHIJ", 1)};
  quiz.levelProgress.levels[0].timeNextLifeLocal = Device() + 50;
  s.championObject = quiz;
  // A hearts reminder must be pending first, otherwise its removal below would prove nothing.
  NotificationController::UpdateHeartNotification(1, 0, Device() + 700);
  ASSERT_EQ(Pending("hearts").size(), 1u);
  const int32_t coins = GameData::Instance().coins;
  OpenWheel();
  // Piece 3 is claimed directly, without a spin, because a spin could land on any piece. It pays
  // hearts, so the coins must not change.
  wheel().ClaimReward(3);
  // Goes over every question of every level, not just the one changed above: all must have 8
  // hearts and no refill time left.
  for (const LevelProgress& level : s.levelProgresses)
    for (const QuestionProgress& q : level.levels) {
      EXPECT_EQ(q.lifeNum, 8);
      EXPECT_EQ(q.timeNextLifeURL, 0);
      EXPECT_EQ(q.timeNextLifeLocal, 0);
    }
  EXPECT_EQ(s.championObject->levelProgress.levels[0].lifeNum, 8);
  EXPECT_EQ(s.championObject->levelProgress.levels[0].timeNextLifeLocal, 0);
  EXPECT_TRUE(Pending("hearts").empty());
  EXPECT_TRUE(GameData::Instance().heartNotificationObjects.empty());
  EXPECT_EQ(GameData::Instance().coins, coins);
}

TEST_F(LuckyWheelTest, LeavingDuringASpinStillPaysIt) {
  OpenWheel();
  const int32_t coins = GameData::Instance().coins;
  Tap(W("spinButton"));
  // One second in, the wheel is still turning when the back button is pressed.
  Seconds(1);
  Back();
  Frames(2);
  // Leaving ends the spin at once: the piece is known and paid within two frames, without the
  // usual turn and light, and the button works again for the next visit.
  EXPECT_FALSE(wheel().isStarted);
  const int32_t won = wheel().rewardIndex;
  ASSERT_GE(won, 0);
  const PieceFeatures& piece = LuckyWheelSpin::kPiecesOfWheel[size_t(won)];
  EXPECT_EQ(GameData::Instance().coins, coins + (piece.rewardCategory == RewardEnum::Coins ? piece.originalReward : 0));
  EXPECT_TRUE(wheel().turnButton->interactable);
}

TEST_F(LuckyWheelTest, AVideoGivesASpinAndLeavesTheDueTimes) {
  LoadAds();
  Frames(3);
  GameData& data = GameData::Instance();
  data.isSpinAvailable = false;
  // The due times lie 5000 seconds ahead, so the spin that becomes available can come only from
  // the video.
  data.spinAvailableUnixTime = Server() + 5000;
  data.spinAvailableLocalTime = Device() + 5000;
  const int64_t due = data.spinAvailableUnixTime;
  OpenWheel();
  Tap(W("watchVideoButton"));
  ASSERT_TRUE(services_.ads->CompleteVideo());
  Frames(2);
  EXPECT_TRUE(data.isSpinAvailable);
  // The video grants a spin without touching the countdown, so the next free spin comes no later
  // than it would have.
  EXPECT_EQ(data.spinAvailableUnixTime, due);
  EXPECT_TRUE(Shown(W("spinButton")));
  EXPECT_EQ(analytics_->Count("admob_rewarded_finish"), 1);
}

TEST_F(LuckyWheelTest, TheForgottenSpinReminderMovesOnWhileASpinWaits) {
  auto resend = [] { RunServiceHooks::Get().scheduleReminders(); };
  // Checked before resend is first called, since the lambda calls the hook without looking whether
  // it is set.
  ASSERT_TRUE(RunServiceHooks::Get().scheduleReminders);
  const int64_t device = Device();
  resend();
  ASSERT_EQ(Pending("forgotWheel").size(), 1u);
  // The reminder is due after the resend time and the forgotten-spin timer added together, counted
  // from the moment of the resend.
  const int64_t wait = int64_t(GameHelperRun::Get().notificationResendTimeSec) +
                       FireStoreData::Instance().notificationForgotSpinTimer;
  EXPECT_NEAR(double(Pending("forgotWheel")[0].fireUnixSeconds), double(device + wait), 2);
  // A second resend replaces the reminder and doesn't add another, so the player gets just one.
  resend();
  EXPECT_EQ(Pending("forgotWheel").size(), 1u);
  // A spin replaces it with the wheel reminder; once no spin waits, resends schedule nothing.
  OpenWheel();
  Tap(W("spinButton"));
  EXPECT_TRUE(Pending("forgotWheel").empty());
  EXPECT_EQ(Pending("wheel").size(), 1u);
  resend();
  EXPECT_TRUE(Pending("forgotWheel").empty());
}

}  // namespace
}  // namespace zintora::testing
