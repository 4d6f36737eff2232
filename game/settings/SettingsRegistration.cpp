/*
 * Hands the pop-up manager a creation function under each of three window names; the functions are
 * only passed on, so no window is built at this point.
 */
#include "game/settings/SettingsRegistration.h"

#include <string>

#include "game/settings/PopUpResetGame.h"
#include "game/settings/PopUpSettings.h"
#include "game/settings/PopUpStatistics.h"
#include "game/shell/PopUpManager.h"

namespace zintora {

void RegisterSettingsPopUps() {
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kSettings), PopUpSettings::Create);
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kStatistics), PopUpStatistics::Create);
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kResetGame), PopUpResetGame::Create);
}

}  // namespace zintora
