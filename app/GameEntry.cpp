#include "app/GameEntry.h"

#include "engine/App.h"
#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/content/FireStoreData.h"
#include "game/data/SaveManager.h"
#include "game/shell/MainScene.h"

namespace app {
namespace {

// Writes the save records when the app goes to the background and when it quits.
class SaveLifecycle : public engine::Behaviour {
 protected:
  void OnBackground() override {
    if (auto* saves = zintora::SaveManager::Instance()) saves->OnApplicationPause(true);
  }
  void OnForeground() override {
    if (auto* saves = zintora::SaveManager::Instance()) saves->OnApplicationPause(false);
  }
  void OnQuit() override {
    if (auto* saves = zintora::SaveManager::Instance()) saves->OnApplicationQuit();
  }
};

}  // namespace

void StartGame(engine::App& app, const Options& options) {
  engine::World& world = app.world();
  zintora::FireStoreData::SetServerBase(options.server);
  zintora::SaveManager::Create();

  engine::Node* saves = world.CreateRoot("SaveManager", -100);
  world.DontDestroyOnLoad(saves);
  saves->AddBehaviour<SaveLifecycle>();
  zintora::EnsureRunObjects();

  zintora::RegisterMainScene(world);
  // Until the pre-load and loading scenes exist, the run opens on the main scene.
  world.LoadSceneAsync(zintora::kMainSceneIndex);
}

}  // namespace app
