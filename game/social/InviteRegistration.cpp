/*
 * Hooks the invitation window, the start-up services and the levels screen's button into
 * registries that the rest of the game runs from; the work itself happens later, when those call
 * back.
 */
#include "game/social/InviteRegistration.h"

#include <string>

#include "engine/Node.h"
#include "game/content/GameHelperRun.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/social/FireBaseDynamicLink.h"
#include "game/social/FireStoreInvites.h"
#include "game/social/InviteFriendsButton.h"
#include "game/social/PopUpInviteFriends.h"

namespace zintora {

void RegisterInvitations() {
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kInviteFriends), PopUpInviteFriends::Create);
  RunServiceHooks::Get().initializeLinks = FireBaseDynamicLink::Initialize;
  RunServiceHooks::Get().checkIfNeedsToTakePrize = [] {
    FireStoreInvites::ResumeJoin();
    FireStoreInvites::CheckIfNeedsToTakePrize();
  };
  if (const ScreenBuilder* levels = MainMenuController::RegisteredScreen(Screens::levels)) {
    // Copied, because registering under the same key below may replace the builder the pointer
    // leads to. The new builder wraps this one, so running the registration twice would attach two
    // buttons.
    ScreenBuilder inner = *levels;
    MainMenuController::RegisterScreen(Screens::levels, [inner](engine::Node* parent) {
      engine::Node* screen = inner(parent);
      InviteFriendsButton::Attach(screen);
      return screen;
    });
  }
}

}  // namespace zintora
