// The arithmetic of the daily watch-video offer: every video pays 25 coins, and the day's videos
// fill stages of 3, 5, 7 and 9 videos in a repeating cycle; completing stage n pays n × 50 coins
// and n free hints. The day's count starts again on a new calendar day in UTC, compared as a
// whole date (year and day of the year), so 31 December → 1 January and the same day a year later
// both count as new. The countdown runs to the next midnight UTC.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace zintora {

class GameData;

struct WatchVideoOffer {
  static constexpr int32_t kCoinsPerVideo = 25;
  static constexpr std::array<int32_t, 4> kStageSizes = {3, 5, 7, 9};

  struct Stage {
    int32_t size = 3;    // currentAmountPrize
    int32_t amount = 0;  // currentAmount: videos counted in this stage
    int32_t index = 1;   // currentIndex: the stage's number in the cycle, 1 to 4
  };
  struct Prize {
    int32_t coins = 0;
    int32_t hints = 0;
  };

  static Stage StageOf(int32_t watched);
  // The bonus of a completed stage by its size (3 → 50 and 1 … 9 → 200 and 4); none otherwise.
  static Prize PrizeOfStage(int32_t size);
  // Resets the day's count when `unixSeconds` falls on another UTC date than the last reset;
  // true when it did.
  static bool ResetIfNewDay(GameData& data, int64_t unixSeconds);
  // Seconds from `unixSeconds` to the next midnight UTC (86400 at midnight itself).
  static int64_t SecondsToMidnightUtc(int64_t unixSeconds);
  // "{0:D2}:{1:D2}:{2:D2}" of hours, minutes and seconds.
  static std::string FormatCountdown(int64_t seconds);
};

}  // namespace zintora
