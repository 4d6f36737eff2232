// Loads the game's scenes by build index, behind a full-screen fade when `activeFader` is set:
// the fade covers the screen ("fade_out"), the scene loads underneath, and the fade uncovers the
// new scene ("fade_in"). The fade screen carries the loading text. One for the run, on a root
// of its own that survives scene loads and is drawn above everything.
//
// Lifecycle: created on first use of Get(); the fade's "animator" is the node's tween, taken one
// frame after creation like the other scene objects that settle first.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class SceneController : public engine::Behaviour {
 public:
  static SceneController& Get();

  bool activeFader = true;
  float fadeTime = 0.35f;  // each half of the fade
  engine::Image* faderImage = nullptr;
  engine::Text* faderText = nullptr;
  int32_t faderSceneIndex = 0;
  bool asyncOperation = false;  // a scene load is in progress

  void Load(int32_t sceneNum);
  void LoadLoader();
  void LoadMainMenu();
  // The end of the fade-out: the load of `faderSceneIndex` starts.
  void LoadSceneFader();
  void FadeIn();
  void LoadingFaderTranslate();
  // The fade's triggers, "fade_out" and "fade_in".
  void SetTrigger(const std::string& trigger);
  const std::string& lastTrigger() const { return lastTrigger_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string lastTrigger_;
  uint64_t tween_ = 0;
};

}  // namespace zintora
