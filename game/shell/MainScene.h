// The main scene, built in code: the six screen slots under "Screens" (inside the safe area, below
// the top bar), the fade overlay, the top bar with its back and settings buttons and the star and
// coin counters, and the pop-up container; MainMenuController on the scene root "Main".
//
// Other subsystems plug in without editing this file: screens through
// MainMenuController::RegisterScreen, pop-ups through PopUpManager::RegisterTemplate, anything
// else (the coin panel, shared overlays) through AddMainSceneStep, which runs after the shell
// is built and before the scene's first frame.
#pragma once
#include <functional>

namespace engine {
class Node;
class World;
}

namespace zintora {

inline constexpr int kPreloadSceneIndex = 0;
inline constexpr int kLoadingSceneIndex = 1;
inline constexpr int kMainSceneIndex = 2;
inline constexpr const char* kMainSceneName = "Main";

void BuildMainScene(engine::Node* root);
void RegisterMainScene(engine::World& world);
void AddMainSceneStep(std::function<void(engine::Node* root)> step);
void ClearMainSceneSteps();
// The pop-up templates of the shell (the language windows register above it).
void RegisterShellPopUps();

// The run-long objects: sound effects and music on a node kept across scene loads ("Audio").
// Created once; later calls return the same node.
engine::Node* EnsureRunObjects();

}  // namespace zintora
