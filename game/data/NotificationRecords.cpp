/*
 * Builds the starting return-bonus records from a short table of name, coins and repeat flag.
 */
#include "game/data/NotificationRecords.h"

namespace zintora {

RetentionNotifications DefaultRetentionNotifications() {
  auto make = [](const char* name, int32_t coins, bool repeat) {
    // Fields not set here keep their defaults, so timeToTake stays at max.
    RetentionNotificationObject r;
    r.notificationName = name;
    r.bonusCoins = coins;
    r.isRepeat = repeat;
    return r;
  };
  return {make("Day0", 50, false), make("Day1", 100, false), make("Day2", 100, false),
          make("Day3", 150, false), make("Day7", 100, true),  make("Day30", 200, true)};
}

}  // namespace zintora
