// The one entry point of every reward paid by a video. A rewarded video is shown when one is
// ready; from the third failure in a row on, a full-screen advert stands in and pays the same
// reward when it closes; otherwise the no-video window opens and the caller's no-video action
// runs.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <functional>

namespace zintora {

class AdsManager {
 public:
  // Requests in a row for which no rewarded video could be shown since the last fallback advert.

  static void ShowRewardedAd(std::function<void()> actionGetReward, std::function<void()> actionNoAds = nullptr);
};

}  // namespace zintora
