/*
 * Hands the notification code to the rest of the game as callbacks: a factory for the bonus window
 * goes to the popup manager, and five hooks go into RunServiceHooks. Three hooks are plain static
 * functions. The two lambdas look up the session's run when they are called, so they cope with a
 * run that was replaced or is absent.
 */
#include "game/notify/NotifyRegistration.h"

#include <string>

#include "game/content/GameHelperRun.h"
#include "game/notify/FirebaseNotificationController.h"
#include "game/notify/NotificationController.h"
#include "game/notify/PopUpNotification.h"
#include "game/shell/PopUpManager.h"

namespace zintora {

void RegisterNotifications() {
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kNotifications), PopUpNotification::Create);
  RunServiceHooks::Get().cancelWaitingNotifications = NotificationController::CancelNotificationsFromBar;
  RunServiceHooks::Get().retentionNotifications = [] {
    GameHelperRun* run = Session().gameHelperRun;
    // RetentionNotifications is called even when there is no run, with false as its argument; only
    // the flag needs a run to hold it.
    if (NotificationController::RetentionNotifications(run && run->isFirstSession) && run)
      run->isNeedToOpenNotification = true;
  };
  RunServiceHooks::Get().scheduleReminders = [] {
    GameHelperRun* run = Session().gameHelperRun;
    // 900 seconds stands in when there is no run; the cast below drops any fraction of a second.
    const float resend = run ? run->notificationResendTimeSec : 900;
    NotificationController::ResendedNotifications(static_cast<int64_t>(resend), run && run->isFirstSession);
  };
  RunServiceHooks::Get().initializePush = FirebaseNotificationController::InitializeNotification;
  RunServiceHooks::Get().refreshPush = FirebaseNotificationController::Refresh;
}

}  // namespace zintora
