// A time zone with daylight saving for the manual clock: Central European rules (UTC+1, and
// UTC+2 from the last Sunday of March to the last Sunday of October, changing at 01:00 UTC).
#pragma once
#include <cstdint>

#include "engine/Clock.h"

namespace fakes {

inline int CentralEuropeOffsetMinutes(int64_t unixMillis) {
  const int year = engine::DateTime::FromUnixMillis(unixMillis).year;
  auto lastSundayAt1Utc = [year](int month) {
    engine::DateTime last{year, month, 31, 1};
    last.day -= last.DayOfWeek();
    return last.ToUnixMillis();
  };
  return unixMillis >= lastSundayAt1Utc(3) && unixMillis < lastSundayAt1Utc(10) ? 120 : 60;
}

}  // namespace fakes
