// Scheduling of the game's local reminders through the platform's notification facility
// (engine::Services::Get().notifications). A reminder carries the name of its kind as its data
// text, and pending reminders of a kind are found and cancelled by that text. Quiet hours move a
// time-limited reminder out of the night.
//
// The heart reminder: one "hearts" reminder is pending at a time, for the question whose hearts
// come back last (GameData.heartNotificationObjects keeps one entry per question with a running
// refill; the entry the pending reminder belongs to is marked current). The question round calls
// Update after a lost heart, Decrease after a heart won by video and Remove after a coin refill
// or a solve. Times are Unix seconds. Entries whose moment has passed are dropped whenever the
// list is touched, so no reminder is ever scheduled for hearts that are already back.
//
// Return bonuses: the six retention records of GameData are tied to reminders ("Day0" the 15-minute
// one, "Day1".."Day3" the onboarding series of the first session, "Day7"/"Day30" the return
// reminders); a record whose moment has passed is marked due at the next start and paid by the
// bonus window (PopUpNotification).
//
// All static; every operation does nothing when no notification facility is installed, apart
// from keeping the heart entries and the retention records.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/Utilities.h"

namespace zintora {

enum class notificationId : int32_t {
  retention = 0,
  wheel = 1,
  hearts = 2,
  day0 = 3,
  retentionBoarding = 4,
  forgotWheel = 5,
};

// "retention", "wheel", "hearts", ... — the data text of a reminder of that kind.
std::string_view NotificationKindName(notificationId id);

// The moments of the retention reminders: the 15-minute reminder's delay, and the times of day
// (seconds after local midnight) of the onboarding series.
struct RetentionNotificationTimes {
  static constexpr int64_t day0TimeSpan = 15 * 60;
  static constexpr int64_t day1TimeSpan = 10 * 3600 + 50 * 60;
  static constexpr int64_t day2TimeSpan = 10 * 3600 + 35 * 60;
  static constexpr int64_t day3TimeSpan = 10 * 3600 + 15 * 60;
};

class NotificationController {
 public:
  // Schedules one reminder at a local date and time; `isTimeLimited` applies quiet hours.
  static void CreateNewGameNotification(const DateTimeOffset& time, const std::string& title,
                                        const std::string& body, notificationId id, bool isTimeLimited);
  // The delivery time after quiet hours (hours from the remote settings).
  static engine::DateTime ApplyQuietHours(const engine::DateTime& local, int startHour, int endHour);
  // Cancels every pending reminder of a kind.
  static void CancelPending(notificationId id);

  // After a spin: pending "wheel" and "forgotWheel" reminders give way to one "wheel" reminder
  // when the next free spin is ready, in quiet hours.
  static void CreateWheelNotification(int64_t spinHoursInterval);
  // While a spin is ready (GameData::isSpinAvailable), the "forgotWheel" reminder moves on to
  // resend + forgotten-spin seconds from now, outside quiet hours; repeated every resend, it only
  // fires once the game has stopped running for that long.
  static void ResendForgotWheelNotification(int64_t notificationResendTimeSec);
  // The reminders pushed ahead at the start and every resend period while the game runs: in the
  // first session the 15-minute reminder ("day0"), and the forgotten-spin one while a spin is ready.
  static void ResendedNotifications(int64_t notificationResendTimeSec, bool isFirstSession);
  // Once per start: marks the retention records that fell due (true when one did, so the levels
  // screen opens the bonus window), schedules the onboarding series in the first session and
  // moves the return reminders to 7 and 30 days from now.
  static bool RetentionNotifications(bool isFirstSession);
  // Pays the due retention records: their coins summed, each no longer due, a one-time bonus
  // closed for good. What the bonus window collects.
  static int32_t TakeDueBonuses();
  // Clears the game's shown notifications from the system bar.
  static void CancelNotificationsFromBar();

  static void UpdateHeartNotification(int32_t id, int32_t topicId, int64_t timeToSend);
  static void DecreaseFromHeartNotification(int32_t id, int32_t topicId, int64_t timeToSend);
  static void RemoveFromHeartNotification(int32_t id, int32_t topicId);
  static void DeleteAllHeartsNotifications();
  static void CreateHeartNotification();
  static void DeleteCurrentNotification();

 private:
  static void ScheduleHeartReminder(int64_t timeToSend);
  static void DropPastHeartEntries();
};

}  // namespace zintora
