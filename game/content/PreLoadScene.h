// The pre-load scene's only object: it loads the loading scene (without the fade) as soon as it is
// created, so the first frame the player sees is cheap to build.
#pragma once
#include "engine/Behaviour.h"

namespace engine {
class Node;
}

namespace zintora {

class PreLoadScene : public engine::Behaviour {
 public:
  static void BuildScene(engine::Node* root);

 protected:
  void Awake() override;
};

}  // namespace zintora
