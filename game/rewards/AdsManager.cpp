#include "game/rewards/AdsManager.h"

#include "game/rewards/AdServiceController.h"
#include "game/shell/PopUpManager.h"

namespace zintora {

void AdsManager::ShowRewardedAd(std::function<void()> actionGetReward, std::function<void()> actionNoAds) {
  AdServiceController& ads = AdServiceController::Get();
  if (ads.ShowRewardedAd(actionGetReward)) return;
  if (rewardedNotWorkCount >= 2 && ads.ShowInterstitialAd(actionGetReward)) {
    rewardedNotWorkCount = 0;
    return;
  }
  rewardedNotWorkCount += 1;
  if (Session().popUpManager) Session().popUpManager->OpenNoAds();
  if (actionNoAds) actionNoAds();
}

}  // namespace zintora
