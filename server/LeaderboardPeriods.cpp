/*
 * Derives period ids by calendar arithmetic on whole UTC days, so the machine's time zone has no
 * effect.
 */
#include "server/LeaderboardPeriods.h"

#include <chrono>
#include <cstdio>

namespace server {
namespace {

// Rounds down, not toward zero: -1 falls on 1969-12-31, where truncation would give 1970-01-01.
std::chrono::sys_days DayOf(int64_t unixSeconds) {
  return std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(unixSeconds)));
}

std::string TwoDigits(unsigned n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02u", n);
  return buf;
}

}  // namespace

std::string WeekId(int64_t unixSeconds) {
  using namespace std::chrono;
  const sys_days day = DayOf(unixSeconds);
  // The ISO year is the year of the week's Thursday.
  const unsigned isoWeekday = weekday(day).iso_encoding();  // Monday 1 .. Sunday 7
  // Back to Monday, then on to Thursday. Friday 2027-01-01 has weekday 5, so its Monday is
  // 2026-12-28 and its Thursday 2026-12-31; that is 364 days into 2026, and 364 / 7 + 1 gives
  // "w2026-53".
  const sys_days thursday = day - days(isoWeekday - 1) + days(3);
  const year_month_day ymd(thursday);
  const sys_days firstOfYear = sys_days(ymd.year() / January / 1);
  const auto week = static_cast<unsigned>((thursday - firstOfYear).count() / 7 + 1);
  return "w" + std::to_string(static_cast<int>(ymd.year())) + "-" + TwoDigits(week);
}

std::string MonthId(int64_t unixSeconds) {
  const std::chrono::year_month_day ymd(DayOf(unixSeconds));
  return "m" + std::to_string(static_cast<int>(ymd.year())) + "-" + TwoDigits(static_cast<unsigned>(ymd.month()));
}

std::string SeasonId(int64_t season) { return "s" + std::to_string(season); }

CurrentPeriods PeriodsAt(int64_t unixSeconds, int64_t season) {
  return {WeekId(unixSeconds), MonthId(unixSeconds), SeasonId(season)};
}

}  // namespace server
