// Desktop stand-in of the advertising service. Implements
//   [x] consent (a form only when the settings ask for one; it is accepted at once)
//   [x] loads of a rewarded video and a full-screen advert that honour a fill rate, so "no video"
//       happens for real; answers are posted to the main thread like a network's
//   [x] showing: a presenter supplied by the game draws a full-screen "video" that counts down;
//       a rewarded video pays when it has run and nothing when closed early; a full-screen
//       advert only reports its closing
//   [x] paid events with a value and a mediation adapter name from the settings, at each show
//   [ ] real adverts, mediation networks
// Without a presenter a shown advert runs to its end at once.
#pragma once
#include <functional>
#include <random>
#include <string>

#include "engine/Services.h"

namespace desktop {

struct DesktopAdsSettings {
  double fillRate = 1.0;          // chance that a load finds an advert, 0..1
  double paidValue = 0.0125;      // per shown advert, in `currency`
  std::string currency = "USD";
  std::string adapter = "DesktopStandInAdapter";
  float videoSeconds = 5;
  float interstitialSeconds = 3;
  bool consentRequired = false;

  // The settings file (JSON object with these keys); missing keys keep their defaults.
  static DesktopAdsSettings Load(const std::string& path);
  static DesktopAdsSettings Parse(const std::string& json);
};

class DesktopAds final : public engine::IAds {
 public:
  // Shows an advert; calls `finished(true)` when it ran to its end, `finished(false)` when closed early.
  using Presenter = std::function<void(bool rewarded, float seconds, std::function<void(bool completed)> finished)>;

  explicit DesktopAds(DesktopAdsSettings settings = {}, uint32_t seed = std::random_device{}());
  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
  const DesktopAdsSettings& settings() const { return settings_; }

  void Initialize(std::function<void()> done) override;
  bool ConsentRequired() override { return settings_.consentRequired && !consentGiven_; }
  void ShowConsentForm(std::function<void()> done) override;
  void LoadRewarded(std::function<void(bool loaded)> done) override;
  bool RewardedReady() override { return rewardedReady_; }
  void ShowRewarded(std::function<void()> earned, std::function<void()> closed) override;
  void LoadInterstitial(std::function<void(bool loaded)> done) override;
  bool InterstitialReady() override { return interstitialReady_; }
  void ShowInterstitial(std::function<void()> closed) override;
  void SetPaidHandler(std::function<void(const engine::AdPaidValue&)> onPaid) override { paid_ = std::move(onPaid); }

 private:
  bool Fill();
  void Pay();
  DesktopAdsSettings settings_;
  std::mt19937 random_;
  Presenter presenter_;
  std::function<void(const engine::AdPaidValue&)> paid_;
  bool consentGiven_ = false;
  bool rewardedReady_ = false;
  bool interstitialReady_ = false;
};

}  // namespace desktop
