/*
 * Hands the shell the factory functions of two screens and three pop-ups; they are passed on here,
 * not called, so registering does not itself run a builder.
 */
#include "game/levels/LevelsRegistration.h"

#include <string>

#include "game/levels/CelebScreen.h"
#include "game/levels/LevelsScreen.h"
#include "game/levels/PopUpLevelCompleted.h"
#include "game/levels/PopUpLevelUnlocked.h"
#include "game/levels/PopUpNewLevel.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"

namespace zintora {

void RegisterLevelBrowsing() {
  MainMenuController::RegisterScreen(Screens::levels, LevelsScreen::Build);
  MainMenuController::RegisterScreen(Screens::celebs, CelebScreen::Build);
  // The id decides which window a later request opens, so it must stay paired with the matching
  // Create.
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kLevelCompleted), PopUpLevelCompleted::Create);
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kLevelUnlocked), PopUpLevelUnlocked::Create);
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kNewLevelOpen), PopUpNewLevel::Create);
}

}  // namespace zintora
