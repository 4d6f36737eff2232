/*
 * Clears what one run leaves behind in class statics, so that a second run in the same process
 * does not inherit its hooks, caches or settings. The one function goes through the subsystems in
 * turn, emptying most of this state and writing built-in defaults back where a setting has them.
 * Nothing collects these statics automatically, so a new one needs its own line here.
 */
#include "game/GameStatics.h"

#include <string>

#include "game/analytics/EventsManager.h"
#include "game/content/Connectivity.h"
#include "game/content/FireStoreInit.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/content/ImageStore.h"
#include "game/content/LoaderCallbacks.h"
#include "game/content/LoaderController.h"
#include "game/content/SceneController.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "game/levels/CelebScreen.h"
#include "game/levels/LevelsScreen.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/notify/FirebaseNotificationController.h"
#include "game/notify/PopUpNotification.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayRound.h"
#include "game/play/LifeTimerController.h"
#include "game/play/PopUpOutOfHearts.h"
#include "game/rewards/AdServiceController.h"
#include "game/rewards/AdsManager.h"
#include "game/rewards/wheel/LuckyWheelButton.h"
#include "game/rewards/wheel/LuckyWheelController.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/MusicBackround.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/social/ChampionButton.h"
#include "game/social/ChampionScreen.h"
#include "game/social/FireBaseDynamicLink.h"
#include "game/social/FireStoreInvites.h"
#include "game/social/InviteFriendsButton.h"
#include "game/social/LeaderBoardButton.h"
#include "game/social/LeaderBoardScreen.h"
#include "game/social/TavrixApi.h"
#include "game/social/UserNamesData.h"

namespace zintora {

// Has to run before RegisterGame: a server base passed there would be overwritten by the default
// set below.
void ResetRunStatics() {
  AdServiceController::Reset();
  LoaderCallbacks::Set(nullptr);

  // Flags of one app run.
  EventsManager::SetAnalyticsReady(false);
  FirebaseNotificationController::Reset();

  // What the subsystems register and hook in.
  SaveManager::reports = {};
      // Replaces the whole set with an empty one, so no handler from the earlier run stays
      // installed.
      FireStoreInit::SetHooks({});

  // Caches and settings of the run.
  ImageStore::Reset();
  Connectivity::ClearFlags();
  Connectivity::reachabilityUrl.clear();
  ui::ClearIconCache();
  UserNamesData::userData = {};
  // Goes together with the line above: an emptied table must not stay marked as loaded.
  UserNamesData::loaded = false;
  FireBaseDynamicLink::Reset();
  FireStoreInvites::Reset();
  Utilities::SetAppVersion(std::nullopt);
  // RegisterGame leaves the base alone when it is given an empty one, so without this line a base
  // chosen for an earlier run would carry over into the next.
  FireStoreData::SetServerBase(std::string(FireStoreDefaults::kServerBase));
  FireStoreData::SetCountryServiceKey(std::string(FireStoreDefaults::kCountryServiceKey));

}

}  // namespace zintora
