#include "game/rewards/wheel/LuckyWheelRegistration.h"

#include "game/content/GameHelperRun.h"
#include "game/notify/NotificationController.h"
#include "game/rewards/wheel/LuckyWheelController.h"
#include "game/shell/MainMenuController.h"

namespace zintora {

void RegisterLuckyWheel() {
  MainMenuController::RegisterScreen(Screens::luckyWheel, LuckyWheelController::Build);
  if (!RunServiceHooks::scheduleReminders)
    RunServiceHooks::scheduleReminders = [] {
      const float resend = GameHelperRun::instance ? GameHelperRun::instance->notificationResendTimeSec : 900;
      NotificationController::ResendedNotifications(static_cast<int64_t>(resend));
    };
}

}  // namespace zintora
