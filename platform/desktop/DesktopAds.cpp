/*
 * Imitates an advert service from its settings. A load draws against the fill rate, sets a ready
 * flag and posts the answer to the main thread; a show clears that flag, reports the payment and
 * gives the presenter a function to call at the end. Without a presenter that function runs inside
 * the show call, so the callbacks come before it returns.
 */
#include "platform/desktop/DesktopAds.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/MainThread.h"

namespace desktop {

DesktopAdsSettings DesktopAdsSettings::Parse(const std::string& text) {
  DesktopAdsSettings s;
  auto doc = engine::json::Parse(text);
  if (!doc || !doc->IsObject()) {
    engine::Console::Warning("The desktop advert settings are not a JSON object; the defaults are used");
    return s;
  }
  // Values from the settings are forced into range: a fillRate of 1.5 becomes 1, a negative
  // paidValue 0, and a duration of 0 becomes 0.1 seconds.
  if (auto v = engine::json::GetNumber(*doc, "fillRate")) s.fillRate = std::clamp(*v, 0.0, 1.0);
  if (auto v = engine::json::GetNumber(*doc, "paidValue")) s.paidValue = std::max(0.0, *v);
  if (auto v = engine::json::GetString(*doc, "currency")) s.currency = *v;
  if (auto v = engine::json::GetString(*doc, "adapter")) s.adapter = *v;
  if (auto v = engine::json::GetNumber(*doc, "videoSeconds")) s.videoSeconds = float(std::max(0.1, *v));
  if (auto v = engine::json::GetNumber(*doc, "interstitialSeconds")) s.interstitialSeconds = float(std::max(0.1, *v));
  if (auto v = engine::json::GetBool(*doc, "consentRequired")) s.consentRequired = *v;
  return s;
}

DesktopAdsSettings DesktopAdsSettings::Load(const std::string& path) {
  auto text = engine::Files::Get().ReadFile(path);
  // An unreadable path gives the defaults silently; only text that is not a JSON object brings a
  // warning.
  if (!text) return {};
  return Parse(*text);
}

DesktopAds::DesktopAds(DesktopAdsSettings settings, uint32_t seed) : settings_(std::move(settings)), random_(seed) {}

void DesktopAds::Initialize(std::function<void()> done) {
  if (done) engine::MainThread::Post(std::move(done));
}

void DesktopAds::ShowConsentForm(std::function<void()> done) {
  // Set before the answer is posted, so ConsentRequired is already false when the callback runs.
  // It is kept in memory only, and a new object asks again.
  consentGiven_ = true;
  if (done) engine::MainThread::Post(std::move(done));
}

// The draw lies from 0 up to but not including 1, so with the strict comparison a rate of 0 never
// fills and a rate of 1 always does.
bool DesktopAds::Fill() { return std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate; }

void DesktopAds::LoadRewarded(std::function<void(bool loaded)> done) {
  rewardedReady_ = Fill();
  // The result is copied into the task, so a show or another load before it runs does not change
  // this answer.
  if (done) engine::MainThread::Post([done = std::move(done), ok = rewardedReady_] { done(ok); });
}

void DesktopAds::LoadInterstitial(std::function<void(bool loaded)> done) {
  interstitialReady_ = Fill();
  if (done) engine::MainThread::Post([done = std::move(done), ok = interstitialReady_] { done(ok); });
}

void DesktopAds::Pay() {
  if (paid_) paid_({settings_.paidValue, settings_.currency, settings_.adapter});
}

void DesktopAds::ShowRewarded(std::function<void()> earned, std::function<void()> closed) {
  // Cleared before any callback runs; clearing it later could wipe out the result of a load
  // started from one of them.
  rewardedReady_ = false;
  Pay();
  // The reward comes before the closing, and closing is reported in both cases. A presenter must
  // call this once, or the caller waits forever.
  auto finish = [earned = std::move(earned), closed = std::move(closed)](bool completed) {
    if (completed && earned) earned();
    if (closed) closed();
  };
  if (presenter_) presenter_(true, settings_.videoSeconds, std::move(finish));
  else finish(true);
}

void DesktopAds::ShowInterstitial(std::function<void()> closed) {
  interstitialReady_ = false;
  Pay();
  auto finish = [closed = std::move(closed)](bool) {
    if (closed) closed();
  };
  if (presenter_) presenter_(false, settings_.interstitialSeconds, std::move(finish));
  else finish(true);
}

}  // namespace desktop
