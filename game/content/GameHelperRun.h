// The run-long duties of GameHelper that belong to the start-up: the device id, the flags of the
// current app run, starting the run's services once, the day change, the return to the foreground
// and the periodic rescheduling of the reminders. The server time request itself is
// GameHelper::GetInternetTime, which runs HandleDayPass on a good answer. It is a second behaviour on the GameHelper node (which survives scene loads), so it
// lives exactly as long as GameHelper and shares its the session's `gameHelperRun` lifetime.
//
// Services of the layers above (adverts, links, push, pictures, reminders, champions quiz) are
// called through RunServiceHooks (a part of the session), which those layers set; an empty hook is skipped.
//
// Lifecycle: Awake (on creation) sets the frame rate and takes the device id; Update counts the
// reminder countdown and watches for the day boundary; OnForeground asks for the server time again once the main scene has run.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace zintora {

struct RunServiceHooks {
  static RunServiceHooks& Get() { return Session().Part<RunServiceHooks>(); }
  std::function<void()> initializeAds;           // advertising service
  std::function<void()> initializeLinks;         // invitation links
  std::function<void()> initializePush;          // push messaging
  std::function<void()> checkIfNeedsToTakePrize; // invitation reward check
  std::function<void()> initImagesData;          // image store
  std::function<void()> retentionNotifications;  // return bonuses and reminders, once a start
  std::function<void()> scheduleReminders;       // reminders (re)scheduled
  std::function<void()> refreshPush;             // back in the foreground: waiting push messages
  std::function<void()> cancelWaitingNotifications;
  std::function<void()> examineChampionQuiz;     // delete a stale champions quiz
  std::function<void()> dayPassed;               // a new server day was seen
  std::function<void(bool on)> keepScreenOn;
};

class GameHelperRun : public engine::Behaviour {
 public:
  // The instance, attached to GameHelper's node when there is none yet.
  static GameHelperRun& Get();

  bool isGameInit = false;
  bool isFingerTutorial = false;
  bool isNeedToOpenNotification = false;
  bool isFirstSession = false;
  // False once the cloud platform said it cannot run here: nothing asks the cloud in this run.
  bool isCloudPlatformAvailable = true;
  std::string deviceUdid;
  float notificationCoolDown = 900;
  float notificationResendTimeSec = 900;

  void InitGameHelper();
  // Starts the run's services in their order, once per run.
  void StartServices();
  // The day change on the server time estimate: a new UTC day resets the day's champion count
  // and ends yesterday's champions quiz. Runs on every good time answer, at the day boundary while
  // the game stays open, and from CheckDayPass.
  void HandleDayPass();
  // HandleDayPass once the estimate has reached the next day's start (every frame, and the quiz
  // entry and screen before they show).
  static void CheckDayPass();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;
  void OnForeground() override;

 private:
  // The server time estimate at which the next UTC day begins; 0 before the first day check.
  int64_t nextDayAt_ = 0;
};

}  // namespace zintora
