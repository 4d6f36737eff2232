/*
 * Takes adverts from consent through loading to showing, and books each show in the game data.
 * InitializeAdService leads through consent to initialisation, whose completion requests both
 * kinds; a load answer sets that kind's held flag, a show clears it, and the close handler counts
 * the show and requests the next advert. Service callbacks look the controller up again instead of
 * keeping a pointer, as it may have gone by then. The last part builds the panel that plays out a
 * desktop advert and reports its end at most once.
 */
#include "game/rewards/AdServiceController.h"

#include <cmath>
#include <memory>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Console.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
// The run's controller, made by the first Get(); it goes with the session.
struct Owned {
  std::unique_ptr<AdServiceController> controller;
};
// Looks without creating: null before the first Get(), so a late callback does nothing instead of
// bringing a new controller into being.
AdServiceController* Existing() { return Session().Part<Owned>().controller.get(); }
}  // namespace

AdServiceController& AdServiceController::Get() {
  auto& owned = Session().Part<Owned>().controller;
  if (!owned) owned = std::make_unique<AdServiceController>();
  return *owned;
}

// Null when the run has no advert service, so each caller checks the result before using it.
IAds* AdServiceController::Ads() const { return Services::Get().ads.get(); }

void AdServiceController::InitializeAdService() {
  IAds* ads = Ads();
  if (!ads) {
    Console::Warning("There is no advertising service in this run; videos will not be available");
    return;
  }
  // The flag keeps a repeated call from installing the handler a second time.
  if (!paidHandlerSet_) {
    paidHandlerSet_ = true;
    ads->SetPaidHandler([](const AdPaidValue& v) {
      if (Existing()) Existing()->OnPaid(v);
    });
  }
  // The service answers the consent question at once; it reports no update error.
  OnConsentInfoUpdated("");
}

// An empty `error` means success. With an error the chain ends here: nothing is initialised from
// this call and no advert is requested.
void AdServiceController::OnConsentInfoUpdated(const std::string& error) {
  if (!error.empty()) {
    Console::Error("The advert consent information could not be updated: " + error);
    return;
  }
  IAds* ads = Ads();
  if (!ads) return;
  // Both consent paths meet here. The form can answer much later, so the controller and the
  // service are looked up anew.
  auto afterConsent = [] {
    if (!Existing()) return;
    if (IAds* a = Existing()->Ads())
      a->Initialize([] {
        if (Existing()) Existing()->HandleInitCompleteAction();
      });
  };
  if (ads->ConsentRequired()) ads->ShowConsentForm(afterConsent);
  else afterConsent();
  // Runs as soon as the consent branch returns, without waiting for the initialisation to
  // complete; the answer is not used.
  if (auto notifications = Services::Get().notifications; notifications && !notifications->PermissionGranted())
    notifications->RequestPermission(nullptr);
}

void AdServiceController::HandleInitCompleteAction() {
  RequestInterstitialAd();
  RequestRewardedAd();
}

void AdServiceController::RequestRewardedAd() {
  IAds* ads = Ads();
  if (!ads) return;
  // The flag stays false until the load answers, so ShowRewardedAd refuses in the meantime.
  rewardedAd = false;
  // Answers arrive on a later frame; they reach whichever controller the run has then.
  ads->LoadRewarded([](bool loaded) {
    if (!Existing()) return;
    if (!loaded) {
      // The failure is only noted. Requesting again from here could loop for as long as loads
      // fail; the next ShowRewardedAd call does it instead.
      Existing()->rewardedIsFailedToLoad = true;
      EventsManager::LogEventRewardedFail("general");
      return;
    }
    Existing()->rewardedAd = true;
  });
}

// Follows the same path as RequestRewardedAd, except that a failed load logs no event.
void AdServiceController::RequestInterstitialAd() {
  IAds* ads = Ads();
  if (!ads) return;
  interstitialAd = false;
  ads->LoadInterstitial([](bool loaded) {
    if (!Existing()) return;
    if (!loaded) {
      Existing()->interstitialIsFailedToLoad = true;
      return;
    }
    Existing()->interstitialAd = true;
  });
}

void AdServiceController::OnPaid(const AdPaidValue& value) {
  GameData& data = GameData::Instance();
  data.totalAdRevenue += float(value.value);
  data.totalLTV += float(value.value);
  // Each show arms the flag, and the first paid event after it disarms it, even when the adapter
  // name is empty. Further paid events before the next show add revenue but log no source.
  if (logSourceOnPaid_ && !value.adapter.empty()) EventsManager::LogEventAdSource(value.adapter);
  logSourceOnPaid_ = false;
}

// True means a show was started, not that the reward was earned. False leaves the caller free to
// try something else; `actionGetReward` is then dropped.
bool AdServiceController::ShowRewardedAd(std::function<void()> actionGetReward) {
  IAds* ads = Ads();
  if (!ads || !rewardedAd || !ads->RewardedReady()) {
    if (ads && rewardedIsFailedToLoad) RequestRewardedAd();
    return false;
  }
  GameHelper& helper = GameHelper::Get();
  helper.pauseFromAds = true;
  // Armed before the show starts, because the paid event can arrive while the advert is on screen.
  logSourceOnPaid_ = true;
  helper.ShowLoading(true);
  // Cleared before the show, so a second call is refused until the reload after closing has
  // succeeded.
  rewardedAd = false;
  // The reward and the closing arrive separately: `actionGetReward` hangs on the first alone,
  // while the second hides the loading screen, counts and reloads whether or not a reward came.
  ads->ShowRewarded(
      [actionGetReward] {
        if (actionGetReward) actionGetReward();
      },
      [] {
        if (Session().gameHelper) Session().gameHelper->ShowLoading(false);
        if (Existing()) Existing()->RewardedAdClosed();
      });
  return true;
}

// Counts closed videos, not paid rewards. The stored `firstRewarded` flag limits the event to the
// first one.
void AdServiceController::RewardedAdClosed() {
  GameData& data = GameData::Instance();
  data.rewardedCounter += 1;
  if (!data.firstRewarded) {
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstRewarded);
    data.firstRewarded = true;
  }
  RequestRewardedAd();
}

bool AdServiceController::ShowInterstitialAd(std::function<void()> actionGetReward) {
  IAds* ads = Ads();
  if (!ads || !interstitialAd || !ads->InterstitialReady()) {
    if (ads && interstitialIsFailedToLoad) RequestInterstitialAd();
    return false;
  }
  GameHelper& helper = GameHelper::Get();
  helper.pauseFromAds = true;
  logSourceOnPaid_ = true;
  helper.ShowLoading(true);
  interstitialAd = false;
  // The reward is paid when the advert closes, however long it was watched.
  ads->ShowInterstitial([actionGetReward] {
    if (Session().gameHelper) Session().gameHelper->ShowLoading(false);
    if (actionGetReward) actionGetReward();
    if (Existing()) Existing()->InterstitialAdClosed();
  });
  return true;
}

void AdServiceController::InterstitialAdClosed() {
  GameData& data = GameData::Instance();
  data.interstitialCounter += 1;
  if (!data.firstInterstitial) {
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstInterstital);
    data.firstInterstitial = true;
  }
  // Tested after the increment and for equality, so the step from 4 to 5 logs the event and the
  // step from 5 to 6 does not.
  if (data.interstitialCounter == 5)
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventUserShowFiveInterstitial);
  RequestInterstitialAd();
}

// ---------------------------------------------------------------------------------------------
// The desktop stand-in's panel

namespace {

class AdVideoPanel : public Behaviour {
 public:
  float seconds = 5;
  float elapsed = 0;
  bool done = false;
  Text* countdown = nullptr;
  Image* progress = nullptr;
  std::function<void(bool)> finished;

  // The order matters: `done` is set first so that OnDestroy does not report a second time, and
  // the callback is moved to a local so that it can run last, when the panel may already be gone.
  void Finish(bool completed) {
    if (done) return;
    done = true;
    auto cb = std::move(finished);
    node()->Destroy();
    if (cb) cb(completed);
  }

 protected:
  void OnDestroy() override {
    // A panel that goes with its scene still reports, as an advert closed early.
    if (!done && finished) {
      done = true;
      auto cb = std::move(finished);
      cb(false);
    }
  }
  void Update(float dt) override {
    if (done) return;
    elapsed += dt;
    // Rounding up shows a started second as whole: with 5 seconds, 0.2 elapsed shows 5 and 4.2
    // elapsed shows 1. The lower bound covers a long last frame that overshoots the end.
    const int left = std::max(0, int(std::ceil(seconds - elapsed)));
    if (countdown) countdown->text = std::to_string(left);
    if (progress) progress->fillAmount = std::min(1.f, elapsed / seconds);
    if (elapsed >= seconds) Finish(true);
  }
};

}  // namespace

// `rewarded` chooses only the title and the note; the countdown and the close button work alike
// for both kinds.
void ShowAdVideoPanel(bool rewarded, float seconds, std::function<void(bool completed)> finished) {
  World& world = World::Get();
  Node* root = world.CreateRoot("AdVideoPanel", 950);
  world.DontDestroyOnLoad(root);
  auto* bg = root->AddBehaviour<Image>();
  bg->color = ui::Rgb(16, 18, 28);
  Node* screen = ui::Panel(root, "video", {0.5f, 0.55f}, {1000, 620}, ui::Rgb(40, 48, 86), 30);
  ui::Icon(screen, "play", ui::IconKind::Play, {0.5f, 0.5f}, {220, 220}, ui::kTextLight.WithAlpha(0.85f));
  ui::TextOptions title;
  title.fontSize = 58;
  title.color = ui::kTextLight;
  title.wrap = false;
  using L = Languagecontroller;
  L::Localize(*ui::AddText(root, "title", {0.5f, 0.82f}, {1000, 100}, "", title),
              rewarded ? L::ad_stand_in_rewarded_title : L::ad_stand_in_advert_title);
  ui::TextOptions note = title;
  note.fontSize = 38;
  note.color = ui::kTextMuted;
  L::Localize(*ui::AddText(root, "note", {0.5f, 0.76f}, {1000, 70}, "", note),
              rewarded ? L::ad_stand_in_rewarded_note : L::ad_stand_in_advert_note);
  Node* bar = ui::Panel(root, "bar", {0.5f, 0.34f}, {900, 30}, ui::Rgb(70, 76, 100), 15);
  Node* fill = bar->AddChild("fill");
  fill->rect.Stretch();
  auto* fillImage = fill->AddBehaviour<Image>();
  fillImage->color = ui::kGold;
  fillImage->cornerRadius = 15;
  fillImage->filled = true;
  fillImage->fillAmount = 0;
  ui::TextOptions count = title;
  count.fontSize = 90;
  Text* countdown = ui::AddText(root, "countdown", {0.5f, 0.26f}, {300, 120}, "", count);

  auto* panel = root->AddBehaviour<AdVideoPanel>();
  // The minimum keeps Update from dividing by zero when it fills the bar.
  panel->seconds = std::max(0.1f, seconds);
  panel->countdown = countdown;
  panel->progress = fillImage;
  panel->finished = std::move(finished);

  ui::ButtonStyle close;
  close.face = ui::Rgb(90, 96, 120);
  close.cornerRadius = 50;
  close.edgeDepth = 6;
  Button* closeButton = ui::RoundButton(root, "closeButton", {1, 1}, {100, 100}, "", close, {-90, -110});
  ui::Icon(closeButton->node(), "icon", ui::IconKind::Close, {0.5f, 0.5f}, {46, 46}, ui::kTextLight, {0, 3});
  // The raw pointer holds because the button sits under the same root as the panel. A click after
  // the end does nothing, as Finish checks `done`.
  closeButton->AddListener([panel] { panel->Finish(false); });
}

}  // namespace zintora
