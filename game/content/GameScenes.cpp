/*
 * Prepares an app run by registering the scene builders and filling the service hooks, then
 * optionally loads the first scene. The load comes last because it refers to a scene by an index
 * that must already be registered.
 */
#include "game/content/GameScenes.h"

#include "engine/App.h"
#include "engine/World.h"
#include "game/content/FireStoreData.h"
#include "game/content/GameHelperRun.h"
#include "game/content/ImagesData.h"
#include "game/content/LoaderController.h"
#include "game/content/PreLoadScene.h"
#include "game/levels/LevelsRegistration.h"
#include "game/rewards/AdServiceController.h"
#include "game/shell/MainScene.h"

namespace zintora {

void RegisterGameScenes(engine::App& app, const std::string& serverBase, bool start) {
  if (!serverBase.empty()) FireStoreData::SetServerBase(serverBase);
  engine::World& world = app.world();
  world.RegisterScene(kPreloadSceneIndex, kPreloadSceneName, PreLoadScene::BuildScene);
  world.RegisterScene(kLoadingSceneIndex, kLoadingSceneName, LoaderController::BuildScene);
  RegisterLevelBrowsing();
  RegisterMainScene(world);
  // Filled only when empty, so a hook that was installed before this call stays in place.
  if (!RunServiceHooks::initializeAds)
    RunServiceHooks::initializeAds = [] { AdServiceController::Get().InitializeAdService(); };
  if (!RunServiceHooks::initImagesData) RunServiceHooks::initImagesData = ImagesData::InitImagesData;
  if (start) world.LoadSceneAsync(kPreloadSceneIndex);
}

}  // namespace zintora
