// The onboarding, return and periodic reminders with their bonuses, and quiet hours at the
// built-in settings (08 to 23).
#include <gtest/gtest.h>

#include <memory>

#include "engine/Clock.h"
#include "engine/Services.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/notify/NotificationController.h"
#include "tests/fakes/FakeServices.h"
#include "tests/fakes/Zones.h"

namespace zintora {
namespace {

constexpr int64_t kDay = 86400;
// 2026-03-10 00:00 local; the device is at UTC+3.
constexpr int64_t kMidnightLocal = 1773100800;
constexpr int kOffsetMinutes = 180;

class RetentionReminderTest : public ::testing::Test {
 protected:
  // Clock and facility are fixture members, and gtest builds a new fixture for each test, so no
  // time or pending reminder carries over.
  void SetUp() override {
    engine::Clock::Set(clock_);
    engine::Services::Get().notifications = facility_;
  }
  // The data singletons outlive a fixture, so they are destroyed here; otherwise records, bonuses
  // and the chosen language would leak into the next test. The clock and the facility stay
  // installed until that is done.
  void TearDown() override {
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    engine::Services::Get().notifications.reset();
    engine::Clock::Set(nullptr);
  }
  // Moves the device clock to a local time of day, `days` after 2026-03-10.
  void At(int days, int hour, int minute) {
    clock_->SetUnixMillis((UnixAt(days, hour, minute)) * 1000);
  }
  // The midnight constant is the local date read as if it were UTC, so the offset is subtracted to
  // get the real instant: UnixAt(0, 9, 0) is 06:00 UTC. The offset is fixed, which is why the
  // tests around a clock change use another fixture.
  static int64_t UnixAt(int days, int hour, int minute) {
    return kMidnightLocal + days * kDay + hour * 3600 + minute * 60 - kOffsetMinutes * 60;
  }
  // Returns copies in the order in which the facility holds them. Callers rely on that order when
  // they index the result, and a copy taken earlier does not follow later scheduling.
  std::vector<engine::LocalNotification> Pending(const std::string& kind) const {
    std::vector<engine::LocalNotification> out;
    for (auto& n : facility_->pending)
      if (n.data == kind) out.push_back(n);
    return out;
  }
  // Slot 0 belongs to "day0", slots 1 to 3 to the onboarding series and slot 4 to the seven-day
  // return reminder. The reference goes straight into the singleton, so it shows the current state
  // after each call.
  RetentionNotifications& Records() { return GameData::Instance().retentionNotificationObjects; }

  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>(0, kOffsetMinutes);
  std::shared_ptr<fakes::FakeLocalNotifications> facility_ = std::make_shared<fakes::FakeLocalNotifications>();
};

TEST_F(RetentionReminderTest, QuietHoursMoveOnlyTimeLimitedReminders) {
  struct Case {
    const char* what;
    int hour, minute;
    bool timeLimited;
    int wantDays, wantHour, wantMinute;
  };
  // A move replaces the hour and keeps the minute: 06:30 becomes 08:30 and 00:05 becomes 08:05 on
  // the same day. The end hour itself still counts as daytime, so 23:45 stays.
  const Case cases[] = {
      {"early morning", 6, 30, true, 0, 8, 30},
      {"late evening stays", 23, 45, true, 0, 23, 45},
      {"just after midnight", 0, 5, true, 0, 8, 5},
      {"daytime", 14, 0, true, 0, 14, 0},
      {"not time-limited", 6, 30, false, 0, 6, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case adds a reminder with the same id and kind, so the list is emptied to make the
    // single entry below the one from this case.
    facility_->pending.clear();
    const engine::DateTime local{2026, 3, 10, c.hour, c.minute};
    NotificationController::CreateNewGameNotification({local, kOffsetMinutes}, "t", "b", notificationId::day0,
                                                      c.timeLimited);
    ASSERT_EQ(facility_->pending.size(), 1u);
    EXPECT_EQ(facility_->pending[0].fireUnixSeconds, UnixAt(c.wantDays, c.wantHour, c.wantMinute));
    EXPECT_EQ(facility_->pending[0].data, "day0");
    EXPECT_TRUE(facility_->pending[0].reschedule);
  }
}

TEST_F(RetentionReminderTest, FirstSessionSchedulesTheOnboardingSeriesWithoutQuietHours) {
  struct Case {
    int hour, minute;
    // A reminder moves one day on when its time of day has already passed at the start. At 10:40
    // the 10:35 and 10:15 ones have passed, giving days 2 and 3 instead of 1 and 2, while 10:50 is
    // still ahead and stays on day 0.
    int day1, day2, day3;  // days ahead of the start
  };
  // Before 10:15 all three come at their first day; 10:50 itself is no longer "before 10:50".
  for (Case c : {Case{9, 0, 0, 1, 2}, Case{20, 0, 1, 2, 3}, Case{10, 40, 0, 2, 3}, Case{10, 50, 1, 2, 3},
                 Case{5, 0, 0, 1, 2}}) {
    SCOPED_TRACE(c.hour * 100 + c.minute);
    facility_->pending.clear();
    At(0, c.hour, c.minute);
    // The records of the previous case are still in GameData, so a first-session call also has to
    // overwrite them for the timeToTake check below to hold.
    NotificationController::RetentionNotifications(true);
    auto series = Pending("retentionBoarding");
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].fireUnixSeconds, UnixAt(c.day1, 10, 50));
    EXPECT_EQ(series[1].fireUnixSeconds, UnixAt(c.day2, 10, 35));
    EXPECT_EQ(series[2].fireUnixSeconds, UnixAt(c.day3, 10, 15));
    EXPECT_EQ(series[0].title, "Ready, Set, Go!");
    // The record index is one higher than the series index because slot 0 is not part of the
    // series.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Records()[size_t(i) + 1].timeToTake, series[size_t(i)].fireUnixSeconds);
    // The return reminders come at the same time of day, even at night.
    auto back = Pending("retention");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].fireUnixSeconds, UnixAt(7, c.hour, c.minute));
    EXPECT_EQ(back[1].fireUnixSeconds, UnixAt(30, c.hour, c.minute));
    EXPECT_EQ(back[1].title, "We Miss You! 💔");
  }
}

TEST_F(RetentionReminderTest, LaterStartsKeepTheSeriesAndRenewTheReturnReminders) {
  At(0, 9, 0);
  NotificationController::RetentionNotifications(true);
  const int64_t day1 = Records()[1].timeToTake;
  At(2, 12, 0);
  // Set before the call, since the renewed reminders take their titles from the language current
  // at that moment.
  GameData::Instance().currentLanguage = Languagecontroller::kJapanese;
  EXPECT_TRUE(NotificationController::RetentionNotifications(false));  // Day1 and Day2 have passed
  EXPECT_EQ(Records()[1].timeToTake, day1);
  // The fake keeps reminders in its list after their time has passed. Three, not six, shows that a
  // later start adds no second series.
  EXPECT_EQ(Pending("retentionBoarding").size(), 3u);  // the first session's, left to the facility
  auto back = Pending("retention");
  // Still two and not four: the renewed return reminders replace the earlier ones, and their days
  // now count from this start, so 2 + 7 gives day 9.
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].fireUnixSeconds, UnixAt(9, 12, 0));
  EXPECT_EQ(back[0].title, std::string(Languagecontroller::Text(Languagecontroller::notification_day7ghost_title)));
  // The comparison above would also pass if Text gave the English title on both sides; this line
  // rules that out.
  EXPECT_NE(back[0].title, "🧠 Can You Guess The Logo? 🔍");
}

TEST_F(RetentionReminderTest, ReturnBonusesArePaidAgainAndOnboardingBonusesOnce) {
  At(0, 9, 0);
  // The result tells whether a bonus has fallen due; the amount is collected separately by
  // TakeDueBonuses.
  EXPECT_FALSE(NotificationController::RetentionNotifications(true));
  EXPECT_EQ(NotificationController::TakeDueBonuses(), 0);

  At(8, 9, 0);  // Day1, Day2, Day3 and Day7 have passed
  EXPECT_TRUE(NotificationController::RetentionNotifications(false));
  // The same call that finds Day7 due also renews it for a week later, so the bonus has to survive
  // that renewal until it is collected here.
  EXPECT_EQ(NotificationController::TakeDueBonuses(), 100 + 100 + 150 + 100);
  EXPECT_TRUE(Records()[3].isTookBonus);
  // The flag stays clear on the repeating record, which lets it pay again; the onboarding record
  // above is marked as taken for good.
  EXPECT_FALSE(Records()[4].isTookBonus);

  // The start on day 8 moved Day7 to day 15, which has now passed. This start moves it on to day
  // 23, so nothing is due on day 17.
  At(16, 9, 0);  // only the repeating Day7 again
  EXPECT_TRUE(NotificationController::RetentionNotifications(false));
  EXPECT_EQ(NotificationController::TakeDueBonuses(), 100);

  At(17, 9, 0);  // a day later nothing is due
  EXPECT_FALSE(NotificationController::RetentionNotifications(false));
  EXPECT_EQ(NotificationController::TakeDueBonuses(), 0);
}

TEST_F(RetentionReminderTest, ResendsArePushedAheadWhileTheGameRuns) {
  const int64_t resend = 900;
  FireStoreData::Instance().notificationForgotSpinTimer = 180;
  GameData::Instance().isSpinAvailable = true;
  // Noon keeps all moments of this test well inside the daytime, so quiet hours do not shift the
  // expected values.
  At(0, 12, 0);
  const int64_t start = engine::Clock::UnixSeconds();
  for (int round = 0; round < 3; ++round) {
    NotificationController::ResendedNotifications(resend, true);
    auto day0 = Pending("day0"), forgot = Pending("forgotWheel");
    ASSERT_EQ(day0.size(), 1u);
    ASSERT_EQ(forgot.size(), 1u);
    const int64_t now = start + round * resend;
    // The first round at 12:00 plans "day0" for 12:30 and the wheel reminder for 12:18. The next
    // call at 12:15 replaces them with 12:45 and 12:33, so neither arrives as long as the calls
    // keep coming.
    EXPECT_EQ(day0[0].fireUnixSeconds, now + 900 + resend);
    EXPECT_EQ(Records()[0].timeToTake, now + 900 + resend);
    EXPECT_EQ(forgot[0].fireUnixSeconds, now + resend + 180);
    clock_->Advance(double(resend));
  }

  // After the first session no "day0"; without a ready spin no "forgotWheel".
  facility_->pending.clear();
  // Both conditions are switched off together: the spin here and the first session through the
  // second argument.
  GameData::Instance().isSpinAvailable = false;
  NotificationController::ResendedNotifications(resend, false);
  EXPECT_TRUE(facility_->pending.empty());
}

TEST_F(RetentionReminderTest, Day0KeepsItsBonusMomentWhenQuietHoursDelayIt) {
  At(0, 23, 50);  // 15 + 15 minutes later is 00:20, delivered at 08:20
  NotificationController::ResendedNotifications(900, true);
  ASSERT_EQ(Pending("day0").size(), 1u);
  // Only the delivery moves. The record keeps 00:20, so the bonus falls due eight hours before the
  // reminder is shown.
  EXPECT_EQ(Pending("day0")[0].fireUnixSeconds, UnixAt(1, 8, 20));
  EXPECT_EQ(Records()[0].timeToTake, UnixAt(1, 0, 20));
}

TEST_F(RetentionReminderTest, TheBarIsClearedThroughTheFacility) {
  NotificationController::CancelNotificationsFromBar();
  EXPECT_EQ(facility_->barClears, 1);
}

// Central European time: the clock goes from 02:00 to 03:00 in the night to 2026-03-29.
class DaylightSavingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The offset comes from a zone function instead of a fixed number, so it can differ between
    // the moment of scheduling and the moment of delivery.
    clock_->SetZone(fakes::CentralEuropeOffsetMinutes);
    engine::Clock::Set(clock_);
    engine::Services::Get().notifications = facility_;
  }
  void TearDown() override {
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    engine::Services::Get().notifications.reset();
    engine::Clock::Set(nullptr);
  }
  // Reads the fields as UTC without applying the device's zone, so expected values do not depend
  // on the conversion under test.
  static int64_t Utc(const engine::DateTime& t) { return t.ToUnixMillis() / 1000; }
  // Gives -1 when there are too few reminders of the kind, so a missing one fails the comparison
  // instead of reading past the end.
  int64_t Fire(const std::string& kind, size_t i = 0) const {
    std::vector<int64_t> out;
    for (auto& n : facility_->pending)
      if (n.data == kind) out.push_back(n.fireUnixSeconds);
    return i < out.size() ? out[i] : -1;
  }

  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  std::shared_ptr<fakes::FakeLocalNotifications> facility_ = std::make_shared<fakes::FakeLocalNotifications>();
};

TEST_F(DaylightSavingTest, TimesOfDayAreKeptAcrossTheChange) {
  // A first start on Friday 2026-03-27 at 09:00 (UTC+1).
  clock_->SetUnixMillis((engine::DateTime{2026, 3, 27, 8, 0}).ToUnixMillis());
  NotificationController::RetentionNotifications(true);
  EXPECT_EQ(Fire("retentionBoarding", 0), Utc({2026, 3, 27, 9, 50}));  // 10:50 UTC+1
  EXPECT_EQ(Fire("retentionBoarding", 1), Utc({2026, 3, 28, 9, 35}));  // 10:35 UTC+1
  // With the offset of the start, UTC+1, this would be 09:15 UTC, and the device would show 11:15
  // instead of 10:15.
  EXPECT_EQ(Fire("retentionBoarding", 2), Utc({2026, 3, 29, 8, 15}));  // 10:15 UTC+2
  // Seven calendar days, not 168 hours: the night of the change is an hour short, so adding 7 *
  // 86400 seconds would give 08:00 UTC, which is 10:00 local.
  EXPECT_EQ(Fire("retention", 0), Utc({2026, 4, 3, 7, 0}));            // 09:00 UTC+2
  EXPECT_EQ(GameData::Instance().retentionNotificationObjects[4].timeToTake, Utc({2026, 4, 3, 7, 0}));
}

TEST_F(DaylightSavingTest, QuietHoursAreTheNightOfTheReminder) {
  struct Case {
    const char* what;
    engine::DateTime due, want;  // UTC
  };
  // The clock changes at 01:00 UTC. In the second case 00:30 UTC is still 01:30 at UTC+1, but
  // 08:30 is already at UTC+2, so the delay is six real hours although the clock face moves by
  // seven.
  const Case cases[] = {
      {"05:30 after the change comes at 08:30 summer time", {2026, 3, 29, 3, 30}, {2026, 3, 29, 6, 30}},
      {"01:30 before the change comes at 08:30 summer time", {2026, 3, 29, 0, 30}, {2026, 3, 29, 6, 30}},
      {"an afternoon after the change stays", {2026, 3, 29, 13, 0}, {2026, 3, 29, 13, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    facility_->pending.clear();
    // The cases share one question id, so an entry left from the previous case would take part in
    // choosing the reminder's moment.
    GameData::Instance().heartNotificationObjects.clear();
    // The evening before, still at UTC+1.
    clock_->SetUnixMillis((engine::DateTime{2026, 3, 28, 19, 0}).ToUnixMillis());
    NotificationController::UpdateHeartNotification(1, 1, Utc(c.due));
    EXPECT_EQ(Fire("hearts"), Utc(c.want));
  }
}

}  // namespace
}  // namespace zintora
