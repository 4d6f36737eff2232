#include "game/rewards/RewardsRegistration.h"

#include "game/rewards/PopUpWatchVideo.h"
#include "game/rewards/StoreScreen.h"
#include "game/data/GameSession.h"
#include "game/shell/MainScene.h"

namespace zintora {

void RegisterRewards() {
  RegisterWatchVideoPopUp();
  // Once per run: the main scene's steps are the run's.
  if (Session().storeBuilt) return;
  Session().storeBuilt = true;
  AddMainSceneStep(StoreScreen::Build);
}

}  // namespace zintora
