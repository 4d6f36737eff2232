/*
 * Works only on the values passed in and never reads the clock itself. ResetIfNewDay alone changes
 * state, in the GameData it is given; the rest are plain calculations.
 */
#include "game/rewards/WatchVideoOffer.h"

#include <cstdio>

#include "engine/Clock.h"
#include "game/data/GameData.h"

namespace zintora {

WatchVideoOffer::Stage WatchVideoOffer::StageOf(int32_t watched) {
  Stage s;
  int32_t a = watched < 0 ? 0 : watched;
  // Whole cycles first, so a large count costs no long walk.
  constexpr int32_t cycle = 3 + 5 + 7 + 9;
  // With 29 videos, 5 remain after one cycle of 24; the first stage takes 3, which leaves 2 of 5
  // in stage 2. Exactly 3 videos give 0 of 5, so a completed stage already reads as the next one.
  a %= cycle;
  for (size_t i = 0;; i = (i + 1) % kStageSizes.size()) {
    if (a < kStageSizes[i]) {
      s.size = kStageSizes[i];
      s.amount = a;
      s.index = int32_t(i) + 1;
      return s;
    }
    a -= kStageSizes[i];
  }
}

WatchVideoOffer::Prize WatchVideoOffer::PrizeOfStage(int32_t size) {
  for (size_t i = 0; i < kStageSizes.size(); ++i)
    if (kStageSizes[i] == size) return {int32_t(i + 1) * 50, int32_t(i + 1)};
  return {};
}

bool WatchVideoOffer::ResetIfNewDay(GameData& data, int64_t unixSeconds) {
  const engine::DateTime utc = engine::DateTime::FromUnixMillis(unixSeconds * 1000);
  const int32_t day = utc.DayOfYear();
  if (day == data.watchVideoLastConnectDay && utc.year == data.watchVideoLastConnectYear) return false;
  data.watchVideoAmount = 0;
  data.watchVideoLastConnectDay = day;
  data.watchVideoLastConnectYear = utc.year;
  return true;
}

int64_t WatchVideoOffer::SecondsToMidnightUtc(int64_t unixSeconds) {
  int64_t sinceMidnight = unixSeconds % 86400;
  // The remainder keeps the sign of a time before 1970: -1 becomes 86399, one second before
  // midnight.
  if (sinceMidnight < 0) sinceMidnight += 86400;
  return 86400 - sinceMidnight;
}

std::string WatchVideoOffer::FormatCountdown(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  // Hours aren't wrapped, so a full day reads "24:00:00".
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)(seconds / 3600), (long long)(seconds / 60 % 60),
                (long long)(seconds % 60));
  return buf;
}

}  // namespace zintora
