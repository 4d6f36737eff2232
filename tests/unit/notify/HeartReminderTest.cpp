// The heart reminder: one pending "hearts" reminder, at the latest full-refill moment of all
// questions, in quiet hours.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Clock.h"
#include "engine/Services.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/notify/NotificationController.h"
#include "tests/fakes/FakeServices.h"

namespace zintora {
namespace {

// Checks that the separate refill moments of several questions lead to one scheduled "hearts"
// reminder. NotificationController keeps an entry per question in GameData, marks one as current,
// and schedules that one with the notification service, here a fake whose pending list the tests
// read. A manual clock holds the time still, so Now() gives the same value throughout a test.
// TearDown destroys the singletons so that entries do not reach the next test.
class HeartReminderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 2026-01-01 10:00 UTC, device at UTC+2 (12:00 local).
    clock_ = std::make_shared<engine::ManualClock>(1767261600000, 120);
    engine::Clock::Set(clock_);
    engine::Services::Get().notifications = facility_;
    GameData::Instance().heartNotificationObjects.clear();
  }
  void TearDown() override {
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    engine::Services::Get().notifications.reset();
    engine::Clock::Set(nullptr);
  }
  int64_t Now() const { return engine::Clock::UnixSeconds(); }
  // Filters by the data tag, so reminders of other kinds do not disturb the counts.
  std::vector<engine::LocalNotification> HeartsPending() const {
    std::vector<engine::LocalNotification> out;
    for (auto& n : facility_->pending)
      if (n.data == "hearts") out.push_back(n);
    return out;
  }
  // Points into the list in GameData, which controller calls may change, so ask again after each
  // call instead of keeping the pointer. Null means that no entry is current.
  const HeartNotificationObject* Current() const {
    for (auto& e : GameData::Instance().heartNotificationObjects)
      if (e.isCurrentNotification) return &e;
    return nullptr;
  }

  std::shared_ptr<engine::ManualClock> clock_;
  std::shared_ptr<fakes::FakeLocalNotifications> facility_ = std::make_shared<fakes::FakeLocalNotifications>();
};

TEST_F(HeartReminderTest, TwoQuestionsGiveOneReminderAtTheLaterMoment) {
  NotificationController::UpdateHeartNotification(1, 10, Now() + 600);
  NotificationController::UpdateHeartNotification(2, 10, Now() + 1800);
  // Question 1 moves from +600 to +1200, which is still before question 2 at +1800, so the
  // scheduled reminder must stay.
  NotificationController::UpdateHeartNotification(1, 10, Now() + 1200);  // earlier than the current one

  auto pending = HeartsPending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireUnixSeconds, Now() + 1800);
  EXPECT_EQ(pending[0].title, "❤️ Hearts Refilled! ❤️");
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->id, 2);
  // Three updates leave two entries, because the second one for question 1 changed its entry
  // instead of adding another.
  EXPECT_EQ(GameData::Instance().heartNotificationObjects.size(), 2u);

  // Solving the question it was for moves it to the other question's moment.
  NotificationController::RemoveFromHeartNotification(2, 10);
  pending = HeartsPending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireUnixSeconds, Now() + 1200);
  EXPECT_EQ(Current()->id, 1);
}

TEST_F(HeartReminderTest, DecreaseMovesTheCurrentReminder) {
  NotificationController::UpdateHeartNotification(1, 10, Now() + 3000);
  // The current entry moves to an earlier moment, and the old reminder at +3000 must be gone, not
  // left beside the new one.
  NotificationController::DecreaseFromHeartNotification(1, 10, Now() + 2000);
  auto pending = HeartsPending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireUnixSeconds, Now() + 2000);

  // An unknown question only gets an entry; nothing is scheduled for it.
  NotificationController::DecreaseFromHeartNotification(5, 10, Now() + 9000);
  EXPECT_EQ(HeartsPending().size(), 1u);
  // The +9000 moment is later than the current one, yet the new entry does not take over.
  EXPECT_FALSE(GameData::Instance().heartNotificationObjects.back().isCurrentNotification);
}

TEST_F(HeartReminderTest, AListWithoutCurrentEntryStartsOver) {
  // The entry has the later moment but is not marked as current. It is dropped with the list, so
  // it cannot outrank the new one.
  GameData::Instance().heartNotificationObjects = {{7, 1, Now() + 99999, false}};
  NotificationController::UpdateHeartNotification(1, 10, Now() + 60);
  ASSERT_EQ(GameData::Instance().heartNotificationObjects.size(), 1u);
  EXPECT_EQ(HeartsPending().at(0).fireUnixSeconds, Now() + 60);
}

TEST_F(HeartReminderTest, DeleteAllAndOtherKindsStay) {
  // A reminder of another kind, there to show that the deletion below goes by kind and does not
  // empty the whole list.
  facility_->pending.push_back({99, "wheel", "", Now() + 5, "wheel"});
  NotificationController::UpdateHeartNotification(1, 10, Now() + 60);
  NotificationController::DeleteAllHeartsNotifications();
  EXPECT_TRUE(HeartsPending().empty());
  EXPECT_TRUE(GameData::Instance().heartNotificationObjects.empty());
  EXPECT_EQ(facility_->pending.size(), 1u);
}

TEST_F(HeartReminderTest, HeartsThatAreBackNeverGetTheReminder) {
  auto& list = GameData::Instance().heartNotificationObjects;
  // Question 2's hearts come back on their own while question 1 still waits.
  NotificationController::UpdateHeartNotification(1, 10, Now() + 600);
  NotificationController::UpdateHeartNotification(2, 10, Now() + 300);
  clock_->Advance(400);
  // Solving question 1 leaves nothing to announce.
  NotificationController::RemoveFromHeartNotification(1, 10);
  EXPECT_TRUE(HeartsPending().empty());
  EXPECT_TRUE(list.empty());

  // A past entry is dropped when a later one takes over, so a solve cannot fall back to it.
  NotificationController::UpdateHeartNotification(3, 10, Now() + 100);
  clock_->Advance(200);
  NotificationController::UpdateHeartNotification(4, 10, Now() + 900);
  NotificationController::UpdateHeartNotification(5, 10, Now() + 50);
  clock_->Advance(100);
  NotificationController::RemoveFromHeartNotification(4, 10);
  EXPECT_TRUE(HeartsPending().empty());
  EXPECT_TRUE(list.empty());

  // A video that brings every heart back takes the reminder with it.
  NotificationController::UpdateHeartNotification(6, 10, Now() + 60);
  NotificationController::DecreaseFromHeartNotification(6, 10, Now());
  EXPECT_TRUE(HeartsPending().empty());
  EXPECT_TRUE(list.empty());
}

TEST_F(HeartReminderTest, QuietHours) {
  struct Case {
    int hour, minute;
    int wantDay, wantHour, wantMinute;
  };
  // Quiet from 22:00 (end hour 22) to 08:00.
  for (Case c : {Case{6, 30, 10, 8, 30}, Case{0, 10, 10, 8, 10}, Case{12, 0, 10, 12, 0}, Case{22, 59, 10, 22, 59},
                 Case{23, 45, 11, 8, 45}}) {
    SCOPED_TRACE(c.hour);
    engine::DateTime got = NotificationController::ApplyQuietHours({2026, 3, 10, c.hour, c.minute}, 8, 22);
    EXPECT_EQ(got.day, c.wantDay);
    EXPECT_EQ(got.hour, c.wantHour);
    EXPECT_EQ(got.minute, c.wantMinute);
  }
  // A heart reminder due at 04:30 local (UTC+2) tomorrow is delivered at 08:30 local.
  const int64_t at0430Local = 1767249000 - 4 * 3600 + 86400;
  NotificationController::UpdateHeartNotification(3, 1, at0430Local);
  EXPECT_EQ(HeartsPending().at(0).fireUnixSeconds, at0430Local + 4 * 3600);
}

}  // namespace
}  // namespace zintora
