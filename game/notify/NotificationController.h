// Scheduling of the game's local reminders through the platform's notification facility
// (engine::Services::Get().notifications). A reminder carries the name of its kind as its data
// text, and pending reminders of a kind are found and cancelled by that text. Quiet hours move a
// time-limited reminder out of the night.
//
// The heart reminder: one "hearts" reminder is pending at a time, for the question whose hearts
// come back last (GameData.heartNotificationObjects keeps one entry per question with a running
// refill; the entry the pending reminder belongs to is marked current). The question round calls
// Update after a lost heart, Decrease after a heart won by video and Remove after a coin refill
// or a solve. Times are Unix seconds.
//
// All static; every operation does nothing when no notification facility is installed, apart
// from keeping the heart entries.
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
  // The reminders pushed ahead at the start and every resend period while the game runs.
  static void ResendedNotifications(int64_t notificationResendTimeSec);

  static void UpdateHeartNotification(int32_t id, int32_t topicId, int64_t timeToSend);
  static void DecreaseFromHeartNotification(int32_t id, int32_t topicId, int64_t timeToSend);
  static void RemoveFromHeartNotification(int32_t id, int32_t topicId);
  static void DeleteAllHeartsNotifications();
  static void CreateHeartNotification();
  static void DeleteCurrentNotification();

 private:
  static void ScheduleHeartReminder(int64_t timeToSend);
};

}  // namespace zintora
