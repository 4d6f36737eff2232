// The run-long duties of GameHelper: the day change seen through the server time, the return to
// the foreground and the periodic rescheduling of the reminders.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "game/data/Utilities.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/shell/MainMenuController.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// Starts as a returning player and drives the helpers through the scripted server time, held
// requests and pause events. Tests that need a particular first answer or hook set it before
// ReachMainScene, because start-up already asks for the time and schedules the reminders.
class RunHelper : public SceneDriver {
 protected:
  RunHelper() { setup = SceneSetup::Returning(); }
  // Returns void because ASSERT_TRUE leaves the function with a plain return.
  void ReachMainScene() {
    ASSERT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
    Frames(2);
  }
  GameHelperRun& run() { return *Session().gameHelperRun; }
  GameHelper& helper() { return *Session().gameHelper; }
  // Seconds, as AnswerTime takes them, at nine o'clock of the given day. Consecutive dates are
  // thus exactly 86400 apart.
  static int64_t Unix(int year, int month, int day) {
    engine::DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = 9;
    return d.ToUnixMillis() / 1000;
  }
};

TEST_F(RunHelper, TheFirstAnswerOfTheNewYearIsANewDay) {
  GameData& data = GameData::Instance();
  // The stored day 365 is greater than the answered day 1, so the change must be recognised
  // without the day number growing.
  data.dayOfYear = 365;
  data.year = 2025;
  AnswerTime(Unix(2026, 1, 1));
  ReachMainScene();
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(helper().internetState, InternetState::yesApi);
  EXPECT_EQ(data.dayOfYear, 1);
  EXPECT_EQ(data.year, 2026);

  // A later answer of the same day changes nothing; a champions quiz in progress survives it.
  set->championQuestionSolvedDay = 4;
  set->championObject = ChampionObject{};
  helper().GetInternetTime();
  Frames(2);
  EXPECT_EQ(set->championQuestionSolvedDay, 4);
  EXPECT_TRUE(set->championObject.has_value());

  // The next day resets the day's champion count and ends the quiz in progress.
  AnswerTime(Unix(2026, 1, 2));
  helper().GetInternetTime();
  Frames(2);
  EXPECT_EQ(data.dayOfYear, 2);
  EXPECT_EQ(set->championQuestionSolvedDay, 0);
  EXPECT_FALSE(set->championObject.has_value());
}

TEST_F(RunHelper, ANewDayDuringAChampionQuestionMarksItForDeletion) {
  ReachMainScene();
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  set->championObject = ChampionObject{};
  // Set directly, without navigating, to stand for a question being played. February 1 is day 32
  // against the stored 10, so a new day is seen, but the quiz is only marked instead of removed
  // under the player.
  Session().mainMenuController->currentScreen = Screens::gamePlay;
  GameData::Instance().dayOfYear = 10;
  GameData::Instance().year = 2026;
  AnswerTime(Unix(2026, 2, 1));
  helper().GetInternetTime();
  Frames(2);
  ASSERT_TRUE(set->championObject.has_value());
  EXPECT_TRUE(set->championObject->needsToDelete);
}

TEST_F(RunHelper, TimeRequestsDoNotOverlapAndFailuresAskTheReachabilityAddress) {
  ReachMainScene();
  http_->ClearRequests();
  // Held requests wait for Answer, which keeps the first one open while the second call is made.
  http_->SetHeld(true);
  int raised = 0;
  helper().takeInternetTime.Subscribe([&] { ++raised; });
  helper().GetInternetTime();
  helper().GetInternetTime();
  EXPECT_EQ(Requests(kTimePath), 1);
  http_->Answer(0, fakes::FakeHttp::NetworkError());
  EXPECT_EQ(Requests("/ping"), 1);
  // Index 0 again: the time request has been answered, so the ping is now the first one waiting.
  // Subscribers hear once, after this fallback, and not for the failed request as well.
  http_->Answer(0, fakes::FakeHttp::Status(200, "pong"));
  EXPECT_EQ(helper().internetState, InternetState::noApiYeaInternet);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(analytics_->Count(EventsManager::EventAPIClockFailInternetSuccess), 1);
}

TEST_F(RunHelper, ReturningFromAVideoSkipsTheTimeRequest) {
  ReachMainScene();
  int raised = 0;
  helper().takeInternetTime.Subscribe([&] { ++raised; });
  const int before = Requests(kTimePath);
  // Good for one return only. That return still raises takeInternetTime, so its listeners are not
  // left waiting, and the flag is cleared for the next pause.
  helper().pauseFromAds = true;
  app_->SetPaused(true);
  app_->SetPaused(false);
  Frames(2);
  EXPECT_EQ(Requests(kTimePath), before);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(helper().pauseFromAds);

  app_->SetPaused(true);
  app_->SetPaused(false);
  Frames(2);
  EXPECT_EQ(Requests(kTimePath), before + 1) << "any other return asks for the time again";
}

TEST_F(RunHelper, RemindersAreRescheduledEveryPeriod) {
  int scheduled = 0;
  // Installed before the main scene is reached, or the first scheduling would be missed.
  RunServiceHooks::Get().scheduleReminders = [&] { ++scheduled; };
  ReachMainScene();
  EXPECT_EQ(scheduled, 1) << "scheduled when the services start";
  // The cool-down runs out at 2 seconds and the resend time then sets the next period. The checks
  // fall at 2.1, 4.6 and 5.2 seconds, and the third scheduling is due shortly after 5.
  run().notificationCoolDown = 2;
  run().notificationResendTimeSec = 3;
  Seconds(2.1);
  EXPECT_EQ(scheduled, 2);
  Seconds(2.5);
  EXPECT_EQ(scheduled, 2);
  Seconds(0.6);
  EXPECT_EQ(scheduled, 3);
}

TEST_F(RunHelper, TheDeviceIdIsTakenAtCreation) {
  ReachMainScene();
  // Compared with the fake device service, so the id must come from there and not from saved data.
  EXPECT_EQ(run().deviceUdid, services_.device->deviceId);
  EXPECT_TRUE(run().isGameInit);
}

}  // namespace
}  // namespace zintora::testing
