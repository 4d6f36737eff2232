/*
 * Registers the watch-video window on every call, but adds the coin panel's scene step only on the
 * first.
 */
#include "game/rewards/RewardsRegistration.h"

#include "game/rewards/PopUpWatchVideo.h"
#include "game/rewards/StoreScreen.h"
#include "game/shell/MainScene.h"

namespace zintora {

void RegisterRewards() {
  RegisterWatchVideoPopUp();
  static bool storeBuilt = false;
  if (storeBuilt) return;
  storeBuilt = true;
  AddMainSceneStep(StoreScreen::Build);
}

}  // namespace zintora
