/*
 * Runs start-up as a few flags that Update polls: startloader lets the bar move, startloadData
 * marks that the content step was asked for, and finishLoadingData that it ended.
 * InitLoaderContoller or AcceptButton raises the first, a country lookup or a known country leads
 * to SecondInit, and that defers PlatformStep, which starts the cloud reads or the offline copy.
 * Results come back through the ILoaderCallbacks overrides. The main scene is requested once the
 * bar is full and the end was signalled, in whichever order these happen.
 */
#include "game/content/LoaderController.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/FireStoreInit.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/content/OfflineData.h"
#include "game/content/SceneController.h"
#include "game/data/DataEnums.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/locale/LanguageChoice.h"
#include "game/locale/Languagecontroller.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/SoundController.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using engine::Console;
using L = Languagecontroller;

void LoaderController::Awake() {
  Session().loaderController = this;
  LoaderCallbacks::Set(this);
  // The country pop-up's confirmation at start-up continues here.
  ShellHooks::Get().secondInit = [] {
    // Finds the controller at call time instead of capturing this, so a call made after the scene
    // is gone does nothing.
    if (Session().loaderController) Session().loaderController->SecondInit();
  };
}

void LoaderController::OnDestroy() {
  // Each registration is cleared only if it still belongs to this controller. When a new loading
  // scene has registered itself before this one is destroyed, its entries must survive.
  if (LoaderCallbacks::Get() == this) LoaderCallbacks::Set(nullptr);
  if (Session().loaderController == this) {
    Session().loaderController = nullptr;
    ShellHooks::Get().secondInit = nullptr;
  }
}

void LoaderController::Start() { InitLoaderContoller(); }

void LoaderController::InitLoaderContoller() {
  GameData& data = GameData::Instance();
  auto& services = engine::Services::Get();
  // With isChangeLanguage set, or without a device service, currentLanguage stays as it was.
  if (!data.isChangeLanguage && services.device)
    data.currentLanguage = LanguageChoice::GetPlayerPhoneSystemLanguage(services.device->Language());

  // Content already held is enough to skip the terms panel, even if isFirstEnter is still set.
  if (!data.isFirstEnter || !data.levelsDataBase.empty()) {
    // Derives the extra country from a known one: "FR" gives "FR" and "IL" gives "WW". A
    // countryCode of "WW" leaves "NONE" in place and goes through the lookup below.
    if (data.extraCountryCode == "NONE" && data.countryCode != "WW")
      data.extraCountryCode = data.countryCode == "IL" ? "WW" : data.countryCode;
    startloader = true;
    if (loading) loading->SetActive(true);
    if (accept_) accept_->SetActive(false);
    LocalizeLoadingText();
    if (data.countryCode == "WW")
      HandleCountryFlag();
    else
      SecondInit();
    return;
  }
  if (accept_) accept_->SetActive(true);
  if (loading) loading->SetActive(false);
  LocalizeAcceptance();
  // Zero means not recorded yet, so showing the terms again on a later start keeps the first time.
  if (data.firstOpenInUnixTime == 0) data.firstOpenInUnixTime = engine::Clock::UnixSeconds();
}

void LoaderController::AcceptButton() {
  if (startloader) return;  // a second tap while the panel hides
  SoundController::PlaySound(SoundController::kClick);
  if (loading) loading->SetActive(true);
  if (accept_) accept_->SetActive(false);
  startloader = true;
  HandleCountryFlag();
  LocalizeLoadingText();
}

void LoaderController::OpenTermOfUse() {
  SoundController::PlaySound(SoundController::kClick);
  Utilities::OpenTermOfUse();
}

void LoaderController::OpenPrivacyPolicy() {
  SoundController::PlaySound(SoundController::kClick);
  Utilities::OpenPrivacyPolicy();
}

void LoaderController::HandleCountryFlag() {
  // The node serves only as an identity to compare in the answer and is not dereferenced there,
  // since it may be gone by then.
  engine::Node* owner = node();
  // The answer may outlive this scene (a reset reloads it); only the live controller goes on.
  GameHelper::HandleCountryFlag([owner] {
    if (Session().loaderController && Session().loaderController->node() == owner) Session().loaderController->CountryLookupEnded();
  });
}

// Goes on at once when an extra country is set. Otherwise the player has to choose, and the bar
// waits at half until the window's confirmation reaches SecondInit through the secondInit hook.
void LoaderController::CountryLookupEnded() {
  if (GameData::Instance().extraCountryCode != "NONE") {
    SecondInit();
    return;
  }
  PopUpManager* manager = Session().popUpManager;
  PopUpLanguages* popUp = manager ? manager->OpenLanguagesPopup() : nullptr;
  if (!popUp) {
    // Without the window the world's levels are the only sensible choice.
    Console::Warning("The country window is missing; the world's levels are used");
    GameData::Instance().extraCountryCode = "WW";
    SecondInit();
    return;
  }
  popUp->isFromSettings = false;
  // Nothing on this path calls SecondInit, so a window dismissed without a choice would leave the
  // loading waiting.
  popUp->canClosePopUp = false;
}

void LoaderController::SecondInit() {
  // The loading starts once per start-up, however many ways ask for it.
  if (startloadData) return;
  startloadData = true;
  // The flag is raised before the deferred step runs, so a second request within the same frame
  // schedules nothing.
  engine::World::Get().scheduler().EndOfFrame(node(), [this] { PlatformStep(); });
}

void LoaderController::PlatformStep() {
  LocalizeLoadingText();
  GameHelperRun& run = GameHelperRun::Get();
  // With isGameInit set, the dependency check and the collection switches are passed over and the
  // content reading starts directly.
  if (run.isGameInit) {
    FireStoreInit::Initialize();
    return;
  }
  auto platform = engine::Services::Get().cloudPlatform;
  if (!platform) {
    // A desktop build has no platform of its own to start; the documents client is all there is.
    EventsManager::SetAnalyticsReady(true);
    FireStoreInit::Initialize();
    return;
  }
  engine::Node* owner = node();
  platform->CheckDependencies([owner, platform](bool available, const std::string& status) {
    // The check can answer after the scene was reloaded; the answer is then dropped, because the
    // new controller makes its own request.
    if (!Session().loaderController || Session().loaderController->node() != owner) return;
    if (!available) {
      GameHelperRun::Get().isCloudPlatformAvailable = false;
      Console::Error("The cloud platform is not available (" + status + "); the offline content is used");
      OfflineData::OfflineMode(DataBaseName(GameData::Instance().currentDataBase));
      return;
    }
    platform->SetCrashCollection(true);
    platform->SetAnalyticsCollection(true);
    FireStoreInit::Initialize();
    EventsManager::SetAnalyticsReady(true);
  });
}

// Logs one of two events, depending on whether a set for currentDataBase is already held. The test
// has to come before OfflineMode, which adds a set when it finds none and would make the answer
// true every time.
void LoaderController::FailedRead() {
  GameData& data = GameData::Instance();
  const bool hasSet = std::any_of(data.levelsDataBase.begin(), data.levelsDataBase.end(), [&](const LevelsDataBase& s) {
    return static_cast<int32_t>(s.dataBase) == data.currentDataBase;
  });
  EventsManager::LogEventWithLanguageParameter(hasSet ? EventsManager::EventFirebaseConnectionFailed
                                                      : EventsManager::EventFirebaseFailBeforeLogin);
  OfflineData::OfflineMode(DataBaseName(data.currentDataBase));
}

void LoaderController::FirestoreFaulted() { FailedRead(); }
void LoaderController::FirestoreCanceled() { FailedRead(); }
void LoaderController::FirestoreDataFailed() { FailedRead(); }

// Leaves the scene change to Update, so the signal may arrive before or after the bar is full.
void LoaderController::FinishLoadingFirestoreData() {
  ++finishSignals;
  GameHelperRun::Get().StartServices();
  finishLoadingData = true;
}

// The fill starts one full width to the left and slides to 0. With a width of 760 and a
// loadingTime of 3, it stands at -760 at 0 seconds, -380 at 1.5 and 0 at 3. A missing image or a
// loadingTime of zero or less gives 0, which also avoids the division.
float LoaderController::FillPosition() const {
  if (!loadingImage || loadingTime <= 0 || currentTime >= loadingTime) return 0;
  const float width = loadingImage->rect.sizeDelta.x;
  return -(width * (1 - currentTime / loadingTime));
}

void LoaderController::Redraw() {
  if (loadingImage) loadingImage->rect.anchoredPosition.x = FillPosition();
}

void LoaderController::Update(float dt) {
  if (!startloader) return;
  if (!startloadData) {
    // Until SecondInit has been called the bar stops at half, 1.5 of 3 seconds, so a pending
    // lookup or choice never shows a full bar. Afterwards the time runs on from where it stood.
    const float half = loadingTime / 2;
    if (currentTime < half) {
      currentTime = std::min(half, currentTime + dt);
      Redraw();
    }
    return;
  }
  if (currentTime < loadingTime) {
    // Clamped so that one long frame cannot push the time past loadingTime.
    currentTime = std::min(loadingTime, currentTime + dt);
    Redraw();
  }
  if (currentTime >= loadingTime && finishLoadingData && !mainRequested_) {
    // Clearing startloader ends the updates, and mainRequested_ keeps the request single even if
    // startloader is raised again.
    startloader = false;
    mainRequested_ = true;
    SceneController::Get().LoadMainMenu();
  }
}

void LoaderController::LocalizeLoadingText() {
  if (loaderText) L::Localize(*loaderText, L::loading_splash_screen);
}

}  // namespace zintora
