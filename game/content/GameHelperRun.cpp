#include "game/content/GameHelperRun.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/Connectivity.h"
#include "game/content/GameHelper.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/ShellHooks.h"

namespace zintora {
namespace {
constexpr int64_t kDaySeconds = 86400;

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}
}  // namespace

void RunServiceHooks::Reset() {
  initializeAds = nullptr;
  initializeLinks = nullptr;
  initializePush = nullptr;
  checkIfNeedsToTakePrize = nullptr;
  initImagesData = nullptr;
  retentionNotifications = nullptr;
  scheduleReminders = nullptr;
  refreshPush = nullptr;
  cancelWaitingNotifications = nullptr;
  examineChampionQuiz = nullptr;
  dayPassed = nullptr;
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
  // The run's time check is what the no-internet pop-up's retry asks for.
  ShellHooks::getInternetTime = [] {
    if (GameHelper::instance) GameHelper::instance->GetInternetTime();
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
  Call(RunServiceHooks::retentionNotifications);
  Call(RunServiceHooks::scheduleReminders);
  Call(RunServiceHooks::examineChampionQuiz);
}

void GameHelperRun::StartServices() {
  if (isGameInit) return;
  InitGameHelper();
  Call(RunServiceHooks::initializeAds);
  GameHelper::Get().GetInternetTime();
  Call(RunServiceHooks::initializeLinks);
  Call(RunServiceHooks::initializePush);
  Call(RunServiceHooks::checkIfNeedsToTakePrize);
  Call(RunServiceHooks::initImagesData);
  isGameInit = true;
  GameData& data = GameData::Instance();
  if (data.gameFirstVersion == "none") data.gameFirstVersion = Utilities::AppVersion();
  EventsManager::LogEventUserStatus();
}

void GameHelperRun::HandleDayPass() {
  GameHelper& helper = GameHelper::Get();
  // The estimate, not the last answer: a game left open past midnight has had no answer since.
  const int64_t nowSeconds = helper.ServerNowUnixSeconds();
  nextDayAt_ = nowSeconds - ((nowSeconds % kDaySeconds) + kDaySeconds) % kDaySeconds + kDaySeconds;
  const engine::DateTime now = engine::DateTime::FromUnixMillis(nowSeconds * 1000);
  const int32_t day = now.DayOfYear();
  const int32_t year = now.year;
  GameData& data = GameData::Instance();
  if (!(data.dayOfYear < day || data.year < year)) return;
  data.dayOfYear = day;
  data.year = year;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) return;
  set->championQuestionSolvedDay = 0;
  if (set->championObject) {
    const MainMenuController* menu = MainMenuController::instance;
    const bool roundOnScreen = menu && menu->currentScreen == Screens::gamePlay;
    if (roundOnScreen)
      set->championObject->needsToDelete = true;
    else
      GameHelper::DropChampionQuiz(*set);
  }
  Call(RunServiceHooks::dayPassed);
}

void GameHelperRun::CheckDayPass() {
  // Before the run's first time answer there is no estimate to go by; that answer checks the day.
  if (!instance || instance->nextDayAt_ <= 0) return;
  const GameHelper* helper = GameHelper::instance;
  if (!helper || helper->internetState != InternetState::yesApi) return;
  if (helper->ServerNowUnixSeconds() >= instance->nextDayAt_) instance->HandleDayPass();
}

void GameHelperRun::Update(float dt) {
  CheckDayPass();
  notificationCoolDown -= dt;
  if (notificationCoolDown <= 0) {
    Call(RunServiceHooks::scheduleReminders);
    notificationCoolDown = notificationResendTimeSec;
  }
}

void GameHelperRun::OnForeground() {
  if (!ShellHooks::isStartSessionMainMenu) return;
  GameHelper& helper = GameHelper::Get();
  Connectivity::ResetBackoff();
  if (helper.pauseFromAds) {
    engine::World::Get().scheduler().EndOfFrame(node(), [] {
      if (GameHelper::instance) GameHelper::instance->takeInternetTime.Raise();
    });
  } else {
    engine::World::Get().scheduler().EndOfFrame(node(), [] {
      if (GameHelper::instance) GameHelper::instance->GetInternetTime();
      Call(RunServiceHooks::cancelWaitingNotifications);
      Call(RunServiceHooks::refreshPush);
    });
  }
  helper.pauseFromAds = false;
}

}  // namespace zintora
