#include "game/social/ChampionRegistration.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Button.h"
#include "engine/Node.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/Utilities.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/social/ChampionButton.h"
#include "game/social/ChampionScreen.h"
#include "game/social/PopUpQuitChampion.h"

namespace zintora {

void RegisterChampionsQuiz() {
  MainMenuController::RegisterScreen(Screens::championQuiz, ChampionScreen::Build);
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kQuitChampion), PopUpQuitChampion::Create);
  ShellHooks::Get().checkDeleteChampion = [] { GameHelper::CheckDeleteChampion(); };
  RunServiceHooks::Get().examineChampionQuiz = [] { GameHelper::CheckDeleteChampion(); };
  // The entry on screen when the day turns stops offering yesterday's quiz. Only on the levels
  // screen: while it fades out towards the round, the quiz being opened is marked, not dropped.
  RunServiceHooks::Get().dayPassed = [] {
    const MainMenuController* menu = Session().mainMenuController;
    ChampionButton* entry = Session().championButton;
    if (menu && entry && menu->currentScreen == Screens::levels && entry->node()->ActiveInHierarchy())
      entry->InitButton();
  };
  AddMainSceneStep([](engine::Node* root) {
    if (engine::Node* entry = root->Find("Screens/LevelsScreen/championEntry"))
      if (auto* button = entry->GetBehaviour<engine::Button>()) ChampionButton::Attach(button);
  });
  // A look aid: ZINTORA_PLAYER_STARS=N gives the current content set N stars when the main scene
  // is built, so the open quiz can be looked at without playing that far.
  if (const char* stars = std::getenv("ZINTORA_PLAYER_STARS")) {
    const int n = std::atoi(stars);
    AddMainSceneStep([n](engine::Node*) {
      if (LevelsDataBase* set = Utilities::GetCurrentDataBase()) set->stars = std::max(set->stars, n);
    });
  }
}

}  // namespace zintora
