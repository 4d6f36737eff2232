#include "engine/Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

// Proleptic Gregorian calendar arithmetic on day counts from 1970-01-01 (valid far beyond any
// date the game meets, negative days included).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;                                   // [0, 399]
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(era * 400 + yoe + (month <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Months outside 1..12 roll into the neighbouring years, so "month + 1" arithmetic works.
void NormaliseMonth(int64_t& year, int& month) {
  const int64_t m0 = month - 1;
  year += FloorDiv(m0, 12);
  month = static_cast<int>(m0 - FloorDiv(m0, 12) * 12) + 1;
}

constexpr int64_t kMillisPerDay = 86400000;

}  // namespace

DateTime DateTime::FromUnixMillis(int64_t ms) {
  const int64_t days = FloorDiv(ms, kMillisPerDay);
  int64_t rest = ms - days * kMillisPerDay;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600000);
  rest %= 3600000;
  t.minute = static_cast<int>(rest / 60000);
  rest %= 60000;
  t.second = static_cast<int>(rest / 1000);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

int64_t DateTime::ToUnixMillis() const {
  int64_t y = year;
  int m = month;
  NormaliseMonth(y, m);
  // Day, hour, minute and second overflow carry linearly (day 0 = last day of the month before).
  const int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
  return days * kMillisPerDay + int64_t(hour) * 3600000 + int64_t(minute) * 60000 +
         int64_t(second) * 1000 + millisecond;
}

int DateTime::DayOfYear() const {
  int64_t y = year;
  int m = month;
  NormaliseMonth(y, m);
  return static_cast<int>(DaysFromCivil(y, m, day) - DaysFromCivil(y, 1, 1) + 1);
}

int DateTime::DayOfWeek() const {
  int64_t y = year;
  int m = month;
  NormaliseMonth(y, m);
  const int64_t days = DaysFromCivil(y, m, day);
  // 1970-01-01 was a Thursday.
  return static_cast<int>(days + 4 - FloorDiv(days + 4, 7) * 7);
}

// ---- SystemClock ----

namespace {
int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SystemClock::SystemClock() : startNanos_(SteadyNanos()) {}

int64_t SystemClock::UnixMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int SystemClock::UtcOffsetMinutes() const {
  // Asked every time: the offset changes with daylight saving time and when the device travels.
  // tzset re-reads the zone (localtime_r alone may keep the one read at start-up).
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

int SystemClock::UtcOffsetMinutesAt(int64_t unixMillis) const {
  tzset();
  const std::time_t at = static_cast<std::time_t>(FloorDiv(unixMillis, 1000));
  std::tm local{};
  if (!localtime_r(&at, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

double SystemClock::RealtimeSeconds() const { return double(SteadyNanos() - startNanos_) * 1e-9; }

// ---- Clock ----

namespace {
struct ClockSlot {
  std::mutex mutex;
  std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
};
ClockSlot& Slot() {
  // Never destroyed: background threads may still ask for the time while statics go away.
  static ClockSlot* slot = new ClockSlot;
  return *slot;
}
}  // namespace

IClock& Clock::Get() {
  ClockSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  return *slot.clock;
}

int64_t Clock::UnixMillisOfLocal(const DateTime& local) {
  const IClock& clock = Get();
  const int64_t wall = local.ToUnixMillis();
  // The offsets a few hours either side cover any change that could touch this wall time.
  const int64_t kSpan = 14 * 3600000LL;
  const int before = clock.UtcOffsetMinutesAt(wall - kSpan);
  const int after = clock.UtcOffsetMinutesAt(wall + kSpan);
  const int64_t early = wall - int64_t(std::max(before, after)) * 60000;
  const int64_t late = wall - int64_t(std::min(before, after)) * 60000;
  // Shown twice (or once when both offsets agree): the first moment that shows it.
  for (int64_t t : {early, late})
    if (t + int64_t(clock.UtcOffsetMinutesAt(t)) * 60000 == wall) return t;
  // Skipped: read with the offset from before the jump, it lands just after it.
  return wall - int64_t(before) * 60000;
}

void Clock::Set(std::shared_ptr<IClock> clock) {
  ClockSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  slot.clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

}  // namespace engine
