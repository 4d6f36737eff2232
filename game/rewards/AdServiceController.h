// The advertising service of the run (engine::Services::Get().ads): consent, initialisation,
// one rewarded video and one full-screen advert kept loaded and reloaded after each show, the
// revenue sums and counters of GameData, first-time events and the ad source. One instance for
// the run (a part of the session, made by Get()); it holds no scene objects, so it outlives scene loads.
//
// Paid events arrive in currency units (the service interface converts), and the advert source
// is logged from the adapter name of the paid event of each shown advert.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Services.h"

namespace engine {
class Node;
}

namespace zintora {

class AdServiceController {
 public:
  static AdServiceController& Get();

  // A loaded advert of each kind is held.
  bool rewardedAd = false;
  bool interstitialAd = false;
  // Unit ids of the service (settings of the service object; the desktop stand-in ignores them).
  std::string rewardAdsIdAndroid = "rewarded-android";
  std::string rewardAdsIdIOS = "rewarded-ios";
  std::string interstitialAdsIdAndroid = "interstitial-android";
  std::string interstitialAdsIdIOS = "interstitial-ios";
  bool rewardedIsFailedToLoad = false;
  bool interstitialIsFailedToLoad = false;

  // Once, by the start-up sequence.
  void InitializeAdService();
  void OnConsentInfoUpdated(const std::string& error);
  void HandleInitCompleteAction();
  void RequestRewardedAd();
  bool ShowRewardedAd(std::function<void()> actionGetReward);
  void RewardedAdClosed();
  void RequestInterstitialAd();
  bool ShowInterstitialAd(std::function<void()> actionGetReward);
  void InterstitialAdClosed();
  void OnPaid(const engine::AdPaidValue& value);

 private:
  engine::IAds* Ads() const;
  bool paidHandlerSet_ = false;
  bool logSourceOnPaid_ = false;
};

// Presents an advert of the desktop stand-in: a full-screen "video" panel above everything that
// counts down `seconds`; `finished(true)` when it has run, `finished(false)` when closed early.
// Built with engine widgets on a root of its own ("AdVideoPanel"). Installed by the app.
void ShowAdVideoPanel(bool rewarded, float seconds, std::function<void(bool completed)> finished);

}  // namespace zintora
