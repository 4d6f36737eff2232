// The reminder records saved with the game data: one heart entry per question with a running
// refill, and the six return-bonus records. Their scheduling lives with the notifications.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

#include "game/data/FieldCodec.h"

namespace zintora {

struct HeartNotificationObject {
  int32_t id = 0;
  int32_t topicId = 0;
  int64_t timeToSend = 0;  // Unix seconds
  bool isCurrentNotification = false;

  static constexpr auto Fields() {
    using fields::F;
    using H = HeartNotificationObject;
    return std::tuple{F("id", &H::id), F("topicId", &H::topicId), F("timeToSend", &H::timeToSend),
                      F("isCurrentNotification", &H::isCurrentNotification)};
  }
  bool operator==(const HeartNotificationObject&) const = default;
};

struct RetentionNotificationObject {
  std::string notificationName;
  int32_t bonusCoins = 0;
  bool isRepeat = false;
  bool isNeedToTake = false;
  bool isTookBonus = false;
  int64_t timeToTake = std::numeric_limits<int64_t>::max();  // Unix seconds; max = not scheduled

  static constexpr auto Fields() {
    using fields::F;
    using R = RetentionNotificationObject;
    return std::tuple{F("notificationName", &R::notificationName), F("bonusCoins", &R::bonusCoins),
                      F("isRepeat", &R::isRepeat), F("isNeedToTake", &R::isNeedToTake),
                      F("isTookBonus", &R::isTookBonus), F("timeToTake", &R::timeToTake)};
  }
  bool operator==(const RetentionNotificationObject&) const = default;
};

// Always six, in this order: Day0, Day1, Day2, Day3, Day7, Day30.
using RetentionNotifications = std::array<RetentionNotificationObject, 6>;
RetentionNotifications DefaultRetentionNotifications();

}  // namespace zintora
