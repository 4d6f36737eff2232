#include "game/content/GameHelperRun.h"

#include <charconv>

#include "engine/App.h"
#include "engine/Console.h"
#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/FireStoreData.h"
#include "game/content/GameHelper.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/ShellHooks.h"

namespace zintora {
using engine::Console;

namespace {
void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

// A decimal signed 32-bit number and nothing else (surrounding blanks allowed).
bool ParseUnixSeconds(const std::string& body, int32_t& out) {
  size_t b = body.find_first_not_of(" \t\r\n");
  size_t e = body.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  const char* first = body.data() + b;
  const char* last = body.data() + e + 1;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}
}  // namespace

void RunServiceHooks::Reset() {
  initializeAds = nullptr;
  initializeLinks = nullptr;
  initializePush = nullptr;
  checkIfNeedsToTakePrize = nullptr;
  initImagesData = nullptr;
  scheduleReminders = nullptr;
  cancelWaitingNotifications = nullptr;
  examineChampionQuiz = nullptr;
  keepScreenOn = nullptr;
}

GameHelperRun& GameHelperRun::Get() {
  if (!instance) {
    engine::Node* node = GameHelper::Get().node();
    auto* run = node->AddBehaviour<GameHelperRun>();
    if (!instance) instance = run;
  }
  return *instance;
}

void GameHelperRun::Awake() {
  if (instance && instance != this) return;
  instance = this;
  auto& services = engine::Services::Get();
  if (services.device) {
    if (engine::App* app = engine::App::Current()) {
      const int rate = services.device->RefreshRate();
      if (rate > 0) app->targetFrameRate = rate;
    }
    deviceUdid = services.device->DeviceId();
  }
  if (reachabilityUrl.empty()) reachabilityUrl = FireStoreData::ServerBase() + "/ping";
  // The run's time check is what the no-internet pop-up's retry asks for.
  ShellHooks::getInternetTime = [] {
    if (instance) instance->GetInternetTime();
  };
}

void GameHelperRun::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameHelperRun::InitGameHelper() {
  GameData& data = GameData::Instance();
  if (data.isFirstEnter) isFirstSession = true;
  if (RunServiceHooks::keepScreenOn) RunServiceHooks::keepScreenOn(true);
  // Haptics follow GameData::isVibrationOn at every use (Utilities::Haptic), so nothing to switch.
  Call(RunServiceHooks::cancelWaitingNotifications);
  Call(RunServiceHooks::scheduleReminders);
  Call(RunServiceHooks::examineChampionQuiz);
}

void GameHelperRun::StartServices() {
  if (isGameInit) return;
  InitGameHelper();
  Call(RunServiceHooks::initializeAds);
  GetInternetTime();
  Call(RunServiceHooks::initializeLinks);
  Call(RunServiceHooks::initializePush);
  Call(RunServiceHooks::checkIfNeedsToTakePrize);
  Call(RunServiceHooks::initImagesData);
  isGameInit = true;
  GameData& data = GameData::Instance();
  if (data.gameFirstVersion == "none") data.gameFirstVersion = Utilities::AppVersion();
  EventsManager::LogEventUserStatus();
}

void GameHelperRun::GetInternetTime() {
  GameHelper& helper = GameHelper::Get();
  if (helper.isInInternetProcces) return;
  helper.isInInternetProcces = true;
  helper.internetState = InternetState::noInternet;
  ++timeRequests_;
  const std::string url = FireStoreData::Instance().timerURL;
  engine::Http::Get(url, {}, kTimeRequestSeconds, [](const engine::HttpResponse& response) {
    GameHelper* h = GameHelper::instance;
    if (!h) return;
    int32_t seconds = 0;
    if (!response.Ok() || !ParseUnixSeconds(response.body, seconds)) {
      if (response.Ok()) Console::Warning("The server time answer is not a number; the device clock is used");
      h->isInInternetProcces = false;
      if (instance) instance->CheckReachability();
      return;
    }
    h->internetState = InternetState::yesApi;
    h->SetServerTime(seconds);
    if (instance) instance->HandleDayPass();
    h->takeInternetTime.Raise();
    h->isInInternetProcces = false;
  });
}

void GameHelperRun::CheckReachability() {
  engine::Http::Get(reachabilityUrl, {}, 0, [](const engine::HttpResponse& response) {
    GameHelper* h = GameHelper::instance;
    if (!h) return;
    if (response.Ok()) {
      h->internetState = InternetState::noApiYeaInternet;
      EventsManager::LogEventWithLanguageParameter(EventsManager::EventAPIClockFailInternetSuccess);
    } else {
      h->internetState = InternetState::noInternet;
      EventsManager::LogEventWithLanguageParameter(EventsManager::EventAPIClockFailInternetFail);
    }
    h->takeInternetTime.Raise();
  });
}

void GameHelperRun::HandleDayPass() {
  GameHelper& helper = GameHelper::Get();
  const engine::DateTime& now = helper.currentDate.dateTime;
  const int32_t day = now.DayOfYear();
  const int32_t year = now.year;
  GameData& data = GameData::Instance();
  if (!(data.dayOfYear < day || data.year < year)) return;
  data.dayOfYear = day;
  data.year = year;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) return;
  set->championQuestionSolvedDay = 0;
  if (!set->championObject) return;
  const MainMenuController* menu = MainMenuController::instance;
  const bool roundOnScreen = menu && menu->currentScreen == Screens::gamePlay;
  if (roundOnScreen)
    set->championObject->needsToDelete = true;
  else
    set->championObject.reset();
}

void GameHelperRun::Update(float dt) {
  notificationCoolDown -= dt;
  if (notificationCoolDown <= 0) {
    Call(RunServiceHooks::scheduleReminders);
    notificationCoolDown = notificationResendTimeSec;
  }
}

void GameHelperRun::OnForeground() {
  if (!ShellHooks::isStartSessionMainMenu) return;
  GameHelper& helper = GameHelper::Get();
  if (helper.pauseFromAds) {
    engine::World::Get().scheduler().EndOfFrame(node(), [] {
      if (GameHelper::instance) GameHelper::instance->takeInternetTime.Raise();
    });
  } else {
    engine::World::Get().scheduler().EndOfFrame(node(), [] {
      if (instance) instance->GetInternetTime();
      Call(RunServiceHooks::cancelWaitingNotifications);
    });
  }
  helper.pauseFromAds = false;
}

}  // namespace zintora
