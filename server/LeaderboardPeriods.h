// The periods a score counts for and the ids the clients hold for them: the ISO week in UTC
// (from Monday 00:00), the calendar month in UTC, and the all-time season an operator opens.
// Ids are derived from the period itself, so every server process on one store names the same
// period alike; none is "0" and none comes back once its period is over.
#pragma once
#include <cstdint>
#include <string>

namespace server {

enum class PeriodKind { allTime = 4, week = 5, month = 6 };

std::string WeekId(int64_t unixSeconds);   // "w2026-52"
std::string MonthId(int64_t unixSeconds);  // "m2026-12"
std::string SeasonId(int64_t season);      // "s1"

struct CurrentPeriods {
  std::string week, month, allTime;
  const std::string& Of(PeriodKind kind) const {
    return kind == PeriodKind::week ? week : kind == PeriodKind::month ? month : allTime;
  }
};
CurrentPeriods PeriodsAt(int64_t unixSeconds, int64_t season);

}  // namespace server
