#include "game/social/SocialRegistration.h"

#include <string>

#include "engine/Node.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/social/LeaderBoardButton.h"
#include "game/social/LeaderBoardScreen.h"
#include "game/social/PopUpUserName.h"

namespace zintora {

void RegisterLeaderboards() {
  MainMenuController::RegisterScreen(Screens::leaderBoard, LeaderBoardScreen::Build);
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kUserName), PopUpUserName::Create);
  ShellHooks::Get().mainSceneStarted.Connect(nullptr, leaderboard::UpdateLeaderBoard);
  // The entry belongs to the levels screen; its look is the leaderboard's, so it is put on the
  // entry as that screen is built.
  if (const ScreenBuilder* levels = MainMenuController::RegisteredScreen(Screens::levels)) {
    ScreenBuilder inner = *levels;
    MainMenuController::RegisterScreen(Screens::levels, [inner](engine::Node* parent) {
      engine::Node* screen = inner(parent);
      if (screen) LeaderBoardButton::Attach(screen->Find("leaderBoardEntry"));
      return screen;
    });
  }
}

}  // namespace zintora
