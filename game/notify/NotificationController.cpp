#include "game/notify/NotificationController.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"

namespace zintora {
namespace {

engine::ILocalNotifications* Facility() { return engine::Services::Get().notifications.get(); }

std::vector<HeartNotificationObject>& Hearts() { return GameData::Instance().heartNotificationObjects; }

HeartNotificationObject* FindEntry(int32_t id, int32_t topicId) {
  for (auto& e : Hearts())
    if (e.id == id && e.topicId == topicId) return &e;
  return nullptr;
}

HeartNotificationObject* CurrentEntry() {
  for (auto& e : Hearts())
    if (e.isCurrentNotification) return &e;
  return nullptr;
}

DateTimeOffset LocalMoment(int64_t unixSeconds) {
  const int offset = engine::Clock::Get().UtcOffsetMinutes();
  return {engine::DateTime::FromUnixMillis((unixSeconds + int64_t(offset) * 60) * 1000), offset};
}

}  // namespace

std::string_view NotificationKindName(notificationId id) {
  switch (id) {
    case notificationId::retention: return "retention";
    case notificationId::wheel: return "wheel";
    case notificationId::hearts: return "hearts";
    case notificationId::day0: return "day0";
    case notificationId::retentionBoarding: return "retentionBoarding";
    case notificationId::forgotWheel: return "forgotWheel";
  }
  return "";
}

engine::DateTime NotificationController::ApplyQuietHours(const engine::DateTime& local, int startHour, int endHour) {
  const int64_t ms = local.ToUnixMillis();
  if (local.hour < startHour) return engine::DateTime::FromUnixMillis(ms + int64_t(startHour - local.hour) * 3600000);
  if (local.hour > endHour) {
    // The next day at the start hour, keeping the minutes.
    engine::DateTime next = engine::DateTime::FromUnixMillis(ms + 24LL * 3600000);
    next.hour = startHour;
    return engine::DateTime::FromUnixMillis(next.ToUnixMillis());
  }
  return local;
}

void NotificationController::CreateNewGameNotification(const DateTimeOffset& time, const std::string& title,
                                                       const std::string& body, notificationId id,
                                                       bool isTimeLimited) {
  auto* facility = Facility();
  if (!facility) return;
  engine::DateTime when = time.dateTime;
  if (isTimeLimited) {
    const auto& settings = FireStoreData::Instance();
    when = ApplyQuietHours(when, static_cast<int>(settings.notificationTimeoutStart),
                           static_cast<int>(settings.notificationTimeoutEnd));
  }
  engine::LocalNotification n;
  // Ids only need to be unique among the pending reminders; kinds are told apart by the data.
  for (const auto& p : facility->Pending()) n.id = std::max(n.id, p.id);
  n.id += 1;
  n.title = title;
  n.text = body;
  n.fireUnixSeconds = DateTimeOffset{when, time.offsetMinutes}.ToUnixSeconds();
  n.data = std::string(NotificationKindName(id));
  facility->Schedule(n);
}

void NotificationController::CancelPending(notificationId id) {
  auto* facility = Facility();
  if (!facility) return;
  const std::string_view kind = NotificationKindName(id);
  for (const auto& p : facility->Pending())
    if (p.data == kind) facility->Cancel(p.id);
}

void NotificationController::CreateWheelNotification(int64_t spinHoursInterval) {
  using L = Languagecontroller;
  CancelPending(notificationId::forgotWheel);
  CancelPending(notificationId::wheel);
  CreateNewGameNotification(LocalMoment(engine::Clock::UnixSeconds() + spinHoursInterval),
                            std::string(L::Text(L::notification_lucky_wheel_title)),
                            std::string(L::Text(L::notification_lucky_wheel_description)), notificationId::wheel, true);
}

void NotificationController::ResendForgotWheelNotification(int64_t notificationResendTimeSec) {
  using L = Languagecontroller;
  if (!GameData::Instance().isSpinAvailable) return;
  CancelPending(notificationId::forgotWheel);
  const int64_t wait = notificationResendTimeSec + FireStoreData::Instance().notificationForgotSpinTimer;
  CreateNewGameNotification(LocalMoment(engine::Clock::UnixSeconds() + wait),
                            std::string(L::Text(L::notification_lucky_wheel_reminder_title)),
                            std::string(L::Text(L::notification_lucky_wheel_reminder_description)),
                            notificationId::forgotWheel, false);
}

void NotificationController::ResendedNotifications(int64_t notificationResendTimeSec) {
  ResendForgotWheelNotification(notificationResendTimeSec);
}

void NotificationController::ScheduleHeartReminder(int64_t timeToSend) {
  CreateNewGameNotification(LocalMoment(timeToSend),
                            std::string(Languagecontroller::Text(Languagecontroller::notification_hearts_refill_title)),
                            std::string(Languagecontroller::Text(Languagecontroller::notification_hearts_refill_description)),
                            notificationId::hearts, true);
}

void NotificationController::UpdateHeartNotification(int32_t id, int32_t topicId, int64_t timeToSend) {
  auto& list = Hearts();
  HeartNotificationObject* current = CurrentEntry();
  if (!list.empty() && !current) list.clear();
  if (list.empty()) {
    list.push_back({id, topicId, timeToSend, true});
    ScheduleHeartReminder(timeToSend);
    return;
  }
  if (current->timeToSend >= timeToSend) {
    // The pending reminder already comes later: only remember this question's moment.
    if (auto* e = FindEntry(id, topicId)) e->timeToSend = timeToSend;
    else list.push_back({id, topicId, timeToSend, false});
    return;
  }
  DeleteCurrentNotification();
  current->isCurrentNotification = false;
  HeartNotificationObject* entry = FindEntry(id, topicId);
  if (!entry) {
    list.push_back({id, topicId, timeToSend, false});
    entry = &list.back();
  }
  entry->timeToSend = timeToSend;
  entry->isCurrentNotification = true;
  ScheduleHeartReminder(timeToSend);
}

void NotificationController::DecreaseFromHeartNotification(int32_t id, int32_t topicId, int64_t timeToSend) {
  HeartNotificationObject* entry = FindEntry(id, topicId);
  if (!entry) {
    Hearts().push_back({id, topicId, timeToSend, false});
    return;
  }
  entry->timeToSend = timeToSend;
  if (entry->isCurrentNotification) {
    DeleteCurrentNotification();
    CreateHeartNotification();
  }
}

void NotificationController::RemoveFromHeartNotification(int32_t id, int32_t topicId) {
  auto& list = Hearts();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const HeartNotificationObject& e) { return e.id == id && e.topicId == topicId; });
  if (it == list.end()) return;
  const bool wasCurrent = it->isCurrentNotification;
  list.erase(it);
  if (wasCurrent) {
    DeleteCurrentNotification();
    CreateHeartNotification();
  }
}

void NotificationController::CreateHeartNotification() {
  auto& list = Hearts();
  if (list.empty()) return;
  size_t latest = 0;
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i].timeToSend > list[latest].timeToSend) latest = i;
  for (size_t i = 0; i < list.size(); ++i) list[i].isCurrentNotification = i == latest;
  ScheduleHeartReminder(list[latest].timeToSend);
}

void NotificationController::DeleteAllHeartsNotifications() {
  Hearts().clear();
  DeleteCurrentNotification();
}

void NotificationController::DeleteCurrentNotification() { CancelPending(notificationId::hearts); }

}  // namespace zintora
