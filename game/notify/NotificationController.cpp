/*
 * Works out when the local reminders should fire, hands them to the platform and keeps the saved
 * records that belong to them. Reminders of all kinds pass through CreateNewGameNotification,
 * which applies quiet hours on request and tags the reminder with its kind, the text CancelPending
 * later looks for. The heart methods share one saved list: they drop past entries, change the
 * list, then cancel and reschedule if the entry marked current is affected. RetentionNotifications
 * marks the bonuses that are due and then sets new moments, and TakeDueBonuses collects what was
 * marked.
 */
#include "game/notify/NotificationController.h"

#include <algorithm>
#include <climits>

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"

namespace zintora {
namespace {

engine::ILocalNotifications* Facility() { return engine::Services::Get().notifications.get(); }

// The saved list itself, not a copy. Adding or erasing entries can invalidate pointers that
// FindEntry and CurrentEntry returned.
std::vector<HeartNotificationObject>& Hearts() { return GameData::Instance().heartNotificationObjects; }

// A question is identified by both numbers together; the same id under another topic is a
// different entry.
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

// In the offset the zone has at that moment, not today's: a daylight-saving change may lie between.
DateTimeOffset LocalMoment(int64_t unixSeconds) {
  // The moment is shifted by the offset and then broken down as if it were UTC, which yields the
  // local wall clock: 0 with an offset of 120 minutes reads 02:00 on 1 January 1970.
  const int offset = engine::Clock::Get().UtcOffsetMinutesAt(unixSeconds * 1000);
  return {engine::DateTime::FromUnixMillis((unixSeconds + int64_t(offset) * 60) * 1000), offset};
}

int64_t UnixSecondsOfLocal(const engine::DateTime& local) {
  return engine::Clock::UnixMillisOfLocal(local) / 1000;
}

// The same wall-clock time `days` later (a calendar day is 23 or 25 hours across a change).
int64_t DaysLater(const engine::DateTime& local, int days) {
  engine::DateTime later = local;
  // The day may run past the end of the month: 30 January plus 7 is day 37. The round trip through
  // milliseconds below is relied on to turn that into 6 February.
  later.day += days;
  return UnixSecondsOfLocal(engine::DateTime::FromUnixMillis(later.ToUnixMillis()));
}

// Entries whose hearts are already back (a refill that ran on its own leaves its entry behind)
// have nothing left to announce. True when the current entry was among them.
bool DropPastEntries() {
  const int64_t now = engine::Clock::UnixSeconds();
  bool droppedCurrent = false;
  std::erase_if(Hearts(), [&](const HeartNotificationObject& e) {
    // An entry due exactly now counts as past. The mark is read here because the entry is gone
    // once erase_if returns.
    if (e.timeToSend > now) return false;
    droppedCurrent = droppedCurrent || e.isCurrentNotification;
    return true;
  });
  return droppedCurrent;
}

}  // namespace

// Scheduling and cancelling both use this text, so changing a name would leave reminders already
// pending under the old one out of reach of CancelPending. The empty result is for values outside
// the enum.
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

// Compares whole hours and keeps the minutes. With start 9 and end 21, 07:40 becomes 09:40, 22:15
// becomes 09:15 the next day, and 21:30 stays, because the end hour itself is still allowed.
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
  // The exact moment is used unless quiet hours move it; only a changed wall time is converted
  // back to Unix seconds.
  int64_t fire = time.ToUnixSeconds();
  if (isTimeLimited) {
    const auto& settings = FireStoreData::Instance();
    when = ApplyQuietHours(when, static_cast<int>(settings.notificationTimeoutStart),
                           static_cast<int>(settings.notificationTimeoutEnd));
    // The night a clock changes is the night quiet hours move reminders across: the new wall
    // time is read in the zone of its own moment.
    if (when != time.dateTime) fire = UnixSecondsOfLocal(when);
  }
  engine::LocalNotification n;
  // Ids only need to be unique among the pending reminders; kinds are told apart by the data.
  for (const auto& p : facility->Pending()) n.id = std::max(n.id, p.id);
  // One above the highest pending id: with 4 and 7 pending, the new reminder gets 8.
  n.id += 1;
  n.title = title;
  n.text = body;
  n.fireUnixSeconds = fire;
  n.data = std::string(NotificationKindName(id));
  n.reschedule = true;
  facility->Schedule(n);
}

void NotificationController::CancelPending(notificationId id) {
  auto* facility = Facility();
  if (!facility) return;
  // All reminders of the kind go together, so cancelling "retention" removes both the 7-day and
  // the 30-day one.
  facility->CancelByData(std::string(NotificationKindName(id)));
}

// The interval is added to Unix seconds as it is, so it has to be given in seconds, whatever its
// name suggests.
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
  // Returning here cancels nothing; a pending reminder of this kind is withdrawn by
  // CreateWheelNotification.
  if (!GameData::Instance().isSpinAvailable) return;
  CancelPending(notificationId::forgotWheel);
  // The resend period is added so that the next call comes before the reminder does. With a period
  // of 60 and a timer of 3600, it is set 3660 seconds ahead and still has 3600 left when the next
  // call replaces it.
  const int64_t wait = notificationResendTimeSec + FireStoreData::Instance().notificationForgotSpinTimer;
  CreateNewGameNotification(LocalMoment(engine::Clock::UnixSeconds() + wait),
                            std::string(L::Text(L::notification_lucky_wheel_reminder_title)),
                            std::string(L::Text(L::notification_lucky_wheel_reminder_description)),
                            notificationId::forgotWheel, false);
}

void NotificationController::ResendedNotifications(int64_t notificationResendTimeSec, bool isFirstSession) {
  using L = Languagecontroller;
  if (isFirstSession) {
    CancelPending(notificationId::day0);
    // With a resend period of 60 this is 900 + 60 = 960 seconds from now, and each call in the
    // first session moves it on again.
    const int64_t moment = engine::Clock::UnixSeconds() + RetentionNotificationTimes::day0TimeSpan + notificationResendTimeSec;
    CreateNewGameNotification(LocalMoment(moment), std::string(L::Text(L::notification_onboarding_15min_title)),
                              std::string(L::Text(L::notification_onboarding_15min_description)), notificationId::day0,
                              true);
    // The bonus is due from the moment asked for, even when quiet hours deliver it later.
    GameData::Instance().retentionNotificationObjects[0].timeToTake = moment;
  }
  ResendForgotWheelNotification(notificationResendTimeSec);
}

// Record 0 belongs to the 15-minute reminder, 1 to 3 to the onboarding series, 4 and 5 to the
// return reminders. Call it once per start: the onboarding reminders are not cancelled first, so a
// second call in the first session would add them again.
bool NotificationController::RetentionNotifications(bool isFirstSession) {
  using L = Languagecontroller;
  auto& records = GameData::Instance().retentionNotificationObjects;
  const int64_t now = engine::Clock::UnixSeconds();
  bool due = false;
  // Must run before the moments are rewritten below. Records 4 and 5 are moved 7 and 30 days ahead
  // on each call, so a later check would not find them due.
  for (auto& r : records) {
    if (r.timeToTake <= now && !r.isTookBonus) {
      r.isNeedToTake = true;
      due = true;
    }
  }

  struct Onboarding {
    int64_t timeOfDay;  // seconds after midnight
    int daysIfBefore;   // days ahead when now is before that time of day, else one more
    const Languagecontroller::Translation* title;
    const Languagecontroller::Translation* body;
  };
  if (isFirstSession) {
    const engine::DateTime local = engine::Clock::LocalAt(now * 1000);
    const int64_t h = int64_t(local.hour) * 3600 + int64_t(local.minute) * 60;
    const Onboarding series[3] = {
        {RetentionNotificationTimes::day1TimeSpan, 0, &L::notification_onboarding_day1_title, &L::notification_onboarding_day1_description},
        {RetentionNotificationTimes::day2TimeSpan, 1, &L::notification_onboarding_day2_title, &L::notification_onboarding_day2_description},
        {RetentionNotificationTimes::day3TimeSpan, 2, &L::notification_onboarding_day3_title, &L::notification_onboarding_day3_description},
    };
    for (int i = 0; i < 3; ++i) {
      const Onboarding& o = series[i];
      // On a first start at 10:20, the 10:50 reminder is still ahead and comes today, the 10:35
      // one comes tomorrow, and the 10:15 one has passed its time of day and comes in three days.
      // A start at noon gives one, two and three days.
      const int days = h < o.timeOfDay ? o.daysIfBefore : o.daysIfBefore + 1;
      // That day's wall clock at the time of day (seconds kept, as now + (time of day - h)).
      engine::DateTime at = local;
      // For 10:50 the value is 39000 seconds: 39000 / 3600 gives hour 10, and the remaining 3000
      // seconds give minute 50.
      at.hour = int(o.timeOfDay / 3600);
      at.minute = int(o.timeOfDay % 3600 / 60);
      at.millisecond = 0;
      const int64_t moment = DaysLater(at, days);
      CreateNewGameNotification(LocalMoment(moment), std::string(L::Text(*o.title)), std::string(L::Text(*o.body)),
                                notificationId::retentionBoarding, false);
      // The series starts at record 1, since record 0 is the 15-minute bonus.
      records[size_t(i) + 1].timeToTake = moment;
    }
  }

  // Both return reminders are replaced at each start, so they fire only after 7 or 30 days without
  // one.
  CancelPending(notificationId::retention);
  // At the time of day of this start, 7 and 30 calendar days on.
  const engine::DateTime startLocal = engine::Clock::LocalAt(now * 1000);
  const int64_t day7 = DaysLater(startLocal, 7);
  const int64_t day30 = DaysLater(startLocal, 30);
  CreateNewGameNotification(LocalMoment(day7), std::string(L::Text(L::notification_day7ghost_title)),
                            std::string(L::Text(L::notification_day7ghost_description)), notificationId::retention,
                            false);
  CreateNewGameNotification(LocalMoment(day30), std::string(L::Text(L::notification_day30ghost_title)),
                            std::string(L::Text(L::notification_day30ghost_description)), notificationId::retention,
                            false);
  // The records get the moments of their reminders. A bonus marked due above keeps its mark until
  // TakeDueBonuses pays it.
  records[4].timeToTake = day7;
  records[5].timeToTake = day30;
  return due;
}

int32_t NotificationController::TakeDueBonuses() {
  // Summed in 64 bits so that the total can be cut to INT32_MAX instead of overflowing.
  int64_t coins = 0;
  for (auto& r : GameData::Instance().retentionNotificationObjects) {
    if (!r.isNeedToTake) continue;
    coins += r.bonusCoins;
    r.isNeedToTake = false;
    // A repeating record stays open and can fall due again at its next moment; any other is
    // skipped by RetentionNotifications from now on.
    r.isTookBonus = !r.isRepeat;
  }
  return int32_t(std::min<int64_t>(coins, INT32_MAX));
}

void NotificationController::CancelNotificationsFromBar() {
  if (auto* facility = Facility()) facility->RemoveDelivered();
}

// Adds a reminder without cancelling an earlier one, so a caller that replaces one calls
// DeleteCurrentNotification first. Quiet hours may deliver it later than the moment kept in the
// entry.
void NotificationController::ScheduleHeartReminder(int64_t timeToSend) {
  CreateNewGameNotification(LocalMoment(timeToSend),
                            std::string(Languagecontroller::Text(Languagecontroller::notification_hearts_refill_title)),
                            std::string(Languagecontroller::Text(Languagecontroller::notification_hearts_refill_description)),
                            notificationId::hearts, true);
}

void NotificationController::DropPastHeartEntries() {
  // If only entries not marked current were dropped, the pending reminder still stands.
  if (!DropPastEntries()) return;
  // Its reminder is due or shown already; a late one is no news to a player who is playing.
  DeleteCurrentNotification();
  // The current entry is the latest, so others are left only in lists an older game saved.
  CreateHeartNotification();
}

void NotificationController::UpdateHeartNotification(int32_t id, int32_t topicId, int64_t timeToSend) {
  // Comes before any lookup, because it can erase entries and so invalidate pointers into the
  // list.
  DropPastHeartEntries();
  if (timeToSend <= engine::Clock::UnixSeconds()) {
    // All hearts are back already: nothing to wait for.
    RemoveFromHeartNotification(id, topicId);
    return;
  }
  auto& list = Hearts();
  HeartNotificationObject* current = CurrentEntry();
  // Without a marked entry nothing tells which question the reminder belongs to, so the list
  // starts afresh. This also means `current` is not null past the next block.
  if (!list.empty() && !current) list.clear();
  if (list.empty()) {
    list.push_back({id, topicId, timeToSend, true});
    ScheduleHeartReminder(timeToSend);
    return;
  }
  // With the reminder set for 18:00, a question that refills at 17:30 is only noted in the list.
  if (current->timeToSend >= timeToSend) {
    // The pending reminder already comes later: only remember this question's moment.
    if (auto* e = FindEntry(id, topicId)) e->timeToSend = timeToSend;
    else list.push_back({id, topicId, timeToSend, false});
    return;
  }
  DeleteCurrentNotification();
  // Has to precede the push_back below, which may move the list's storage and leave `current`
  // dangling. FindEntry may return this same entry, which is then marked again.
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
  DropPastHeartEntries();
  HeartNotificationObject* entry = FindEntry(id, topicId);
  if (!entry) {
    if (timeToSend > engine::Clock::UnixSeconds()) Hearts().push_back({id, topicId, timeToSend, false});
    return;
  }
  entry->timeToSend = timeToSend;
  // Rescheduling chooses among all entries again. If the current one moves from 18:00 to 17:30
  // while another waits for 17:45, that other becomes current and the reminder is set for 17:45.
  if (entry->isCurrentNotification) {
    DeleteCurrentNotification();
    CreateHeartNotification();
  }
}

void NotificationController::RemoveFromHeartNotification(int32_t id, int32_t topicId) {
  DropPastHeartEntries();
  auto& list = Hearts();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const HeartNotificationObject& e) { return e.id == id && e.topicId == topicId; });
  if (it == list.end()) return;
  // Read before the erase, which invalidates the iterator. Removing an entry that is not current
  // leaves the pending reminder alone.
  const bool wasCurrent = it->isCurrentNotification;
  list.erase(it);
  if (wasCurrent) {
    DeleteCurrentNotification();
    CreateHeartNotification();
  }
}

// Marks the latest entry as current and schedules its reminder. It does not cancel the previous
// one; the callers here do that first.
void NotificationController::CreateHeartNotification() {
  // The plain helper is used because DropPastHeartEntries calls this method. Its result is not
  // needed, as the marks are set anew below.
  DropPastEntries();
  auto& list = Hearts();
  if (list.empty()) return;
  size_t latest = 0;
  // The comparison is strict, so the first of equal moments wins: 100, 300, 300 selects index 1.
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i].timeToSend > list[latest].timeToSend) latest = i;
  // Writes the mark of each entry, which leaves exactly one current.
  for (size_t i = 0; i < list.size(); ++i) list[i].isCurrentNotification = i == latest;
  ScheduleHeartReminder(list[latest].timeToSend);
}

// Empties the list and cancels without choosing a successor, unlike the removal of a single
// question.
void NotificationController::DeleteAllHeartsNotifications() {
  Hearts().clear();
  DeleteCurrentNotification();
}

// Touches only the pending reminder; the entries and their marks are left to the caller.
void NotificationController::DeleteCurrentNotification() { CancelPending(notificationId::hearts); }

}  // namespace zintora
