/*
 * Hands LuckyWheelController::Build to the main menu as the builder for the Screens::luckyWheel
 * slot.
 */
#include "game/rewards/wheel/LuckyWheelRegistration.h"

#include "game/rewards/wheel/LuckyWheelController.h"
#include "game/shell/MainMenuController.h"

namespace zintora {

void RegisterLuckyWheel() {
  MainMenuController::RegisterScreen(Screens::luckyWheel, LuckyWheelController::Build);
}

}  // namespace zintora
