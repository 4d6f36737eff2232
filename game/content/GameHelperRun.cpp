/*
 * Carries the once-per-run start-up, the day change and the return to the foreground, with the
 * session's `gameHelperRun` slot naming the instance in charge. StartServices calls its hooks in a
 * fixed order and then sets `isGameInit`, which turns later calls away. HandleDayPass stores the
 * next day boundary in `nextDayAt_`; Update compares the time estimate with it through
 * CheckDayPass, which does nothing until a first HandleDayPass has set it.
 */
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

GameHelperRun& GameHelperRun::Get() {
  if (!Session().gameHelperRun) {
    engine::Node* node = GameHelper::Get().node();
    auto* run = node->AddBehaviour<GameHelperRun>();
    // When Awake has not filled the slot during AddBehaviour it is filled here, so the dereference
    // below has an instance either way.
    if (!Session().gameHelperRun) Session().gameHelperRun = run;
  }
  return *Session().gameHelperRun;
}

void GameHelperRun::Awake() {
  // A second instance leaves the slot and the retry hook to the first.
  if (Session().gameHelperRun && Session().gameHelperRun != this) return;
  Session().gameHelperRun = this;
  auto& services = engine::Services::Get();
  if (services.device) {
    if (engine::App* app = engine::App::Current()) {
      const int rate = services.device->RefreshRate();
      if (rate > 0) app->targetFrameRate = rate;
    }
    deviceUdid = services.device->DeviceId();
  }
  // The run's time check is what the no-internet pop-up's retry asks for.
  ShellHooks::Get().getInternetTime = [] {
    if (Session().gameHelper) Session().gameHelper->GetInternetTime();
  };
}

void GameHelperRun::OnDestroy() {
  if (Session().gameHelperRun == this) Session().gameHelperRun = nullptr;
}

void GameHelperRun::InitGameHelper() {
  GameData& data = GameData::Instance();
  // Latched: it is not cleared here, so it stays true when `isFirstEnter` changes later in the
  // run.
  if (data.isFirstEnter) isFirstSession = true;
  if (RunServiceHooks::Get().keepScreenOn) RunServiceHooks::Get().keepScreenOn(true);
  // Haptics follow GameData::isVibrationOn at every use (Utilities::Haptic), so nothing to switch.
  Call(RunServiceHooks::Get().cancelWaitingNotifications);
  Call(RunServiceHooks::Get().retentionNotifications);
  Call(RunServiceHooks::Get().scheduleReminders);
  Call(RunServiceHooks::Get().examineChampionQuiz);
}

void GameHelperRun::StartServices() {
  if (isGameInit) return;
  InitGameHelper();
  Call(RunServiceHooks::Get().initializeAds);
  GameHelper::Get().GetInternetTime();
  Call(RunServiceHooks::Get().initializeLinks);
  Call(RunServiceHooks::Get().initializePush);
  Call(RunServiceHooks::Get().checkIfNeedsToTakePrize);
  Call(RunServiceHooks::Get().initImagesData);
  isGameInit = true;
  GameData& data = GameData::Instance();
  if (data.gameFirstVersion == "none") data.gameFirstVersion = Utilities::AppVersion();
  EventsManager::LogEventUserStatus();
}

void GameHelperRun::HandleDayPass() {
  GameHelper& helper = GameHelper::Get();
  // The estimate, not the last answer: a game left open past midnight has had no answer since.
  const int64_t nowSeconds = helper.ServerNowUnixSeconds();
  // Moved on before the early return below, or CheckDayPass would come back every frame. With
  // 200000 seconds the remainder is 27200, the day began at 172800 and the next begins at 259200.
  // Adding a day and taking the remainder again keeps it within 0 to 86399 for negative times too.
  nextDayAt_ = nowSeconds - ((nowSeconds % kDaySeconds) + kDaySeconds) % kDaySeconds + kDaySeconds;
  const engine::DateTime now = engine::DateTime::FromUnixMillis(nowSeconds * 1000);
  const int32_t day = now.DayOfYear();
  const int32_t year = now.year;
  GameData& data = GameData::Instance();
  // The year test covers New Year: going from day 365 to day 1 fails the first comparison and
  // passes the second.
  if (!(data.dayOfYear < day || data.year < year)) return;
  data.dayOfYear = day;
  data.year = year;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) return;
  set->championQuestionSolvedDay = 0;
  if (set->championObject) {
    const MainMenuController* menu = Session().mainMenuController;
    // During a round the quiz is just marked, and GameHelper::CheckDeleteChampion drops it later.
    const bool roundOnScreen = menu && menu->currentScreen == Screens::gamePlay;
    if (roundOnScreen)
      set->championObject->needsToDelete = true;
    else
      GameHelper::DropChampionQuiz(*set);
  }
  Call(RunServiceHooks::Get().dayPassed);
}

void GameHelperRun::CheckDayPass() {
  // Before the run's first time answer there is no estimate to go by; that answer checks the day.
  if (!Session().gameHelperRun || Session().gameHelperRun->nextDayAt_ <= 0) return;
  const GameHelper* helper = Session().gameHelper;
  // A boundary passed while offline is not lost: `nextDayAt_` stays behind the estimate until the
  // state is yesApi again.
  if (!helper || helper->internetState != InternetState::yesApi) return;
  if (helper->ServerNowUnixSeconds() >= Session().gameHelperRun->nextDayAt_) Session().gameHelperRun->HandleDayPass();
}

void GameHelperRun::Update(float dt) {
  CheckDayPass();
  notificationCoolDown -= dt;
  if (notificationCoolDown <= 0) {
    Call(RunServiceHooks::Get().scheduleReminders);
    // Restarted in full, so one very long frame causes a single rescheduling.
    notificationCoolDown = notificationResendTimeSec;
  }
}

void GameHelperRun::OnForeground() {
  if (!ShellHooks::Get().isStartSessionMainMenu) return;
  GameHelper& helper = GameHelper::Get();
  Connectivity::ResetBackoff();
  // After an advert the listeners are told without a new request. The branch is chosen now because
  // the flag is cleared below, before the end-of-frame step runs.
  if (helper.pauseFromAds) {
    engine::World::Get().scheduler().EndOfFrame(node(), [] {
      if (Session().gameHelper) Session().gameHelper->takeInternetTime.Raise();
    });
  } else {
    engine::World::Get().scheduler().EndOfFrame(node(), [] {
      if (Session().gameHelper) Session().gameHelper->GetInternetTime();
      Call(RunServiceHooks::Get().cancelWaitingNotifications);
      Call(RunServiceHooks::Get().refreshPush);
    });
  }
  helper.pauseFromAds = false;
}

}  // namespace zintora
