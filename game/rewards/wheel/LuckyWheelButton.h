// The levels screen's wheel entry: a "ready" badge while a free spin waits, and under the label a
// countdown (its own LuckyWheelTimer) while it does not. Attach adds both to the entry's node.
//
// Lifecycle: Start follows the timer's getSpin and localises the label; every OnShow and every
// getSpin shows the badge exactly when a spin is ready.
#pragma once
#include "game/data/GameSession.h"
#include "engine/Behaviour.h"
#include "game/content/GameHelper.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class LuckyWheelTimer;

class LuckyWheelButton : public engine::Behaviour {
 public:

  engine::Node* spinObj = nullptr;
  LuckyWheelTimer* luckyWheelTimer = nullptr;
  engine::Text* spinText = nullptr;

  // Adds the badge ("spinObj"), the countdown ("luckyWheelTimer") and the behaviour to an entry
  // whose label is its child "label".
  static LuckyWheelButton* Attach(engine::Button* entry);
  void UpdateSpinButton();

 protected:
  void Awake() override;
  void Start() override;
  void OnShow() override { UpdateSpinButton(); }
  void OnDestroy() override;

 private:
  GameEvent::Id subscription_ = 0;
};

}  // namespace zintora
