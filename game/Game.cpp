#include "game/Game.h"

#include "engine/App.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelperRun.h"
#include "game/content/ImagesData.h"
#include "game/content/LoaderController.h"
#include "game/content/PreLoadScene.h"
#include "game/data/FireStoreData.h"
#include "game/levels/LevelsRegistration.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/play/PlayRegistration.h"
#include "game/rewards/AdServiceController.h"
#include "game/shell/MainScene.h"
#include "game/social/SocialRegistration.h"

namespace zintora {

void ConnectSubsystems() { EventsManager::ConnectSaveReports(); }

void RegisterGame(engine::App& app, const std::string& serverBase, bool start) {
  if (!serverBase.empty()) FireStoreData::SetServerBase(serverBase);
  engine::World& world = app.world();
  RegisterQuestionRound();
  world.RegisterScene(kPreloadSceneIndex, kPreloadSceneName, PreLoadScene::BuildScene);
  world.RegisterScene(kLoadingSceneIndex, kLoadingSceneName, LoaderController::BuildScene);
  RegisterLevelBrowsing();
  RegisterLeaderboards();
  RegisterLanguagePopUps();
  RegisterMainScene(world);
  if (!RunServiceHooks::initializeAds)
    RunServiceHooks::initializeAds = [] { AdServiceController::Get().InitializeAdService(); };
  if (!RunServiceHooks::initImagesData) RunServiceHooks::initImagesData = ImagesData::InitImagesData;
  if (start) world.LoadSceneAsync(kPreloadSceneIndex);
}

}  // namespace zintora
