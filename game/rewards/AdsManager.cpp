/*
 * Tries the rewarded video first, then the full-screen advert, and otherwise counts the miss and
 * tells the player.
 */
#include "game/rewards/AdsManager.h"

#include "game/rewards/AdServiceController.h"
#include "game/shell/PopUpManager.h"

namespace zintora {

void AdsManager::ShowRewardedAd(std::function<void()> actionGetReward, std::function<void()> actionNoAds) {
  AdServiceController& ads = AdServiceController::Get();
  if (ads.ShowRewardedAd(actionGetReward)) return;
  // This miss is not counted yet, so a stored 2 makes it the third.
  if (Session().rewardedNotWorkCount >= 2 && ads.ShowInterstitialAd(actionGetReward)) {
    Session().rewardedNotWorkCount = 0;
    return;
  }
  Session().rewardedNotWorkCount += 1;
  if (Session().popUpManager) Session().popUpManager->OpenNoAds();
  if (actionNoAds) actionNoAds();
}

}  // namespace zintora
