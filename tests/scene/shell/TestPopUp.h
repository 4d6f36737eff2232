// A window for the pop-up queue tests: records the value its opener set, as its set-up saw it.
#pragma once
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "game/shell/PopUp.h"

namespace zintora::testing {

class TestPopUp : public PopUp {
 public:
  int value = 0;
  int shownValue = -1;
  int setUps = 0;
  engine::Button* actionButton = nullptr;
  int actionTaps = 0;

  static PopUp* Create(engine::Node* parent) {
    auto* p = PopUp::CreateWindow<TestPopUp>(parent, "TestPopUp", {800, 600});
    engine::Node* n = p->window->AddChild("actionButton");
    n->rect.Place({0.5f, 0.5f}, {300, 120});
    n->AddBehaviour<engine::Image>();
    p->actionButton = n->AddBehaviour<engine::Button>();
    p->actionButton->AddListener([p] { ++p->actionTaps; });
    return p;
  }

 protected:
  void SetUp() override {
    ++setUps;
    shownValue = value;
  }
};

}  // namespace zintora::testing
