/*
 * Shows a plain coloured root and starts the asynchronous load of the loading scene from Awake.
 */
#include "game/content/PreLoadScene.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/shell/MainScene.h"
#include "game/shell/Ui.h"

namespace zintora {

void PreLoadScene::BuildScene(engine::Node* root) {
  root->rect.Stretch();
  // The splash background's colour, so the scene change brings no colour jump.
  root->AddBehaviour<engine::Image>()->color = ui::kTopBar;
  root->AddChild("PreLoadScene")->AddBehaviour<PreLoadScene>();
}

void PreLoadScene::Awake() { engine::World::Get().LoadSceneAsync(kLoadingSceneIndex); }

}  // namespace zintora
