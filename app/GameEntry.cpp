#include "app/GameEntry.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/App.h"
#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/Game.h"
#include "game/data/GameSession.h"
#include "game/data/FireStoreData.h"
#include "engine/Services.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/locale/LanguageChoice.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/UiEffects.h"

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

// A look-and-screenshot aid for any window: ZINTORA_OPEN_POPUPS lists window
// ids ("no_internet,languages") opened, in that order, when the main scene first starts.
void OpenRequestedPopUps(engine::Node* root) {
  const char* list = std::getenv("ZINTORA_OPEN_POPUPS");
  if (!list || !*list) return;
  static bool done = false;
  if (done) return;
  done = true;
  std::string ids(list);
  zintora::Utilities::WaitFrameFunction(root, [ids] {
    auto* manager = zintora::Session().popUpManager;
    if (!manager) return;
    std::stringstream stream(ids);
    std::string id;
    while (std::getline(stream, id, ','))
      if (!id.empty()) manager->Show(id);
  });
}

}  // namespace

void StartGame(engine::App& app, const Options& options) {
  engine::World& world = app.world();
  zintora::GameSession::Start(world);
  zintora::FireStoreData::SetServerBase(options.server);
  zintora::ConnectSubsystems();
  zintora::SaveManager::Create();
  // Until the player picks a language, the game speaks the device's.
  zintora::GameData& data = zintora::GameData::Instance();
  if (!data.isChangeLanguage && engine::Services::Get().device)
    data.currentLanguage = zintora::LanguageChoice::GetPlayerPhoneSystemLanguage(engine::Services::Get().device->Language());

  engine::Node* saves = world.CreateRoot("SaveManager", -100);
  world.DontDestroyOnLoad(saves);
  saves->AddBehaviour<SaveLifecycle>();
  zintora::EnsureRunObjects();

  zintora::AddMainSceneStep(OpenRequestedPopUps);
  // Every scene, screen and window; the run starts at the pre-load scene.
  zintora::RegisterGame(app, options.server);
}

}  // namespace app
