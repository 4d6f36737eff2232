/*
 * Joins the subsystems to each other and to the engine. ConnectSubsystems attaches listeners that
 * act on reports from below, RegisterGame installs the scene builders, screens and service hooks,
 * and GameBusyReason inspects the live objects to tell whether something is still moving. The
 * listeners and the busy check fetch screens through Session() at the moment they run and test
 * them for null, so no screen pointer is kept across a scene load.
 */
#include "game/Game.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelperRun.h"
#include "game/content/ImagesData.h"
#include "game/content/LoaderController.h"
#include "game/content/PreLoadScene.h"
#include "game/content/SceneController.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameSession.h"
#include "game/levels/LevelsRegistration.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/notify/FirebaseNotificationController.h"
#include "game/notify/NotifyRegistration.h"
#include "game/notify/PopUpNotification.h"
#include "game/levels/LevelsScreen.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayHints.h"
#include "game/play/PlayRegistration.h"
#include "game/rating/RatingRegistration.h"
#include "game/rewards/AdServiceController.h"
#include "game/rewards/wheel/LuckyWheelRegistration.h"
#include "game/rewards/RewardsRegistration.h"
#include "game/settings/SettingsRegistration.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/social/ChampionRegistration.h"
#include "game/social/InviteRegistration.h"
#include "game/social/LeaderBoardScreen.h"
#include "game/social/SocialRegistration.h"

namespace zintora {

// The listeners look up their target when the signal arrives, not when they are connected, so
// connecting before any screen exists is fine. A paid hint that arrives with no gameplay on the
// session does nothing.
void ConnectSubsystems() {
  EventsManager::ConnectSaveReports();
  PopUpNotification::HintsPaid().Connect(nullptr, [] {
    if (Session().gameplay) Session().gameplay->hints().HintHandle();
  });
  // A grant that arrives while the levels screen is on show opens the bonus window there and then.
  FirebaseNotificationController::GrantArrived().Connect(nullptr, [] {
    // The menu and the levels screen are separate pointers and either may be null. On any other
    // screen this handler leaves the grant alone.
    MainMenuController* menu = Session().mainMenuController;
    if (menu && menu->currentScreen == Screens::levels && Session().levelsScreen)
      Session().levelsScreen->CheckIfNeedsToOpenNotificationPopUp();
  });
}

// The order matters at both ends: the session exists before anything registers, and the scene load
// comes last, when the builders and hooks it may need are in place.
void RegisterGame(engine::App& app, const std::string& serverBase, bool start) {
  engine::World& world = app.world();
  // A world that already has run state keeps it, so a caller may start the session itself before
  // registering.
  if (!world.runState()) GameSession::Start(world);
  if (!serverBase.empty()) FireStoreData::SetServerBase(serverBase);
  RegisterQuestionRound();
  world.RegisterScene(kPreloadSceneIndex, kPreloadSceneName, PreLoadScene::BuildScene);
  world.RegisterScene(kLoadingSceneIndex, kLoadingSceneName, LoaderController::BuildScene);
  RegisterLevelBrowsing();
  RegisterLuckyWheel();
  RegisterNotifications();
  RegisterChampionsQuiz();
  RegisterLeaderboards();
  RegisterInvitations();
  RegisterLanguagePopUps();
  RegisterSettingsPopUps();
  RegisterRatingPopUps();
  RegisterRewards();
  RegisterMainScene(world);
  ShellHooks::Get().loadScene = [](int sceneIndex) { SceneController::Get().Load(sceneIndex); };
  // Filled only when empty, so a hook installed before this call wins. The loadScene hook above is
  // overwritten each time.
  if (!RunServiceHooks::Get().initializeAds)
    RunServiceHooks::Get().initializeAds = [] { AdServiceController::Get().InitializeAdService(); };
  if (!RunServiceHooks::Get().initImagesData) RunServiceHooks::Get().initImagesData = ImagesData::InitImagesData;
  if (start) world.LoadSceneAsync(kPreloadSceneIndex);
}

// The checks run in order and the first match is the answer: with a fade and an unsettled window
// together, the result is "the scene fade". An object absent from the session counts as at rest.
// For the leaderboard, an active no-internet notice ends the wait even if the loading dots still
// show.
std::string GameBusyReason() {
  if (SceneController* fader = Session().sceneController; fader && fader->node()->ActiveInHierarchy())
    return "the scene fade";
  if (PopUpManager* popUps = Session().popUpManager; popUps && !popUps->IsSettled()) return "a window on its way";
  // The lists follow the score uploads, with steps between the requests: the loading dots say
  // one is still to come (unless a window, such as the name window, holds the screen).
  if (LeaderBoardScreen* board = Session().leaderBoardScreen;
      board && board->node()->ActiveInHierarchy() && board->imageBlock && board->imageBlock->ActiveInHierarchy() &&
      !(board->noInternetObject && board->noInternetObject->ActiveInHierarchy()) &&
      !(Session().popUpManager && Session().popUpManager->CurrentPopUp()))
    return "a leaderboard list on its way";
  return "";
}

}  // namespace zintora
