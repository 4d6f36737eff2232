// The connection window ("no_internet"): says the game could not reach the internet and offers
// to try again, which starts a new connectivity check, runs the opener's action (if any) and
// closes the window without waiting for the check.
#pragma once
#include <functional>

#include "game/shell/PopUp.h"

namespace engine {
class Node;
class Text;
}

namespace zintora {

class PopUpNoInternet : public PopUp {
 public:
  engine::Text* title = nullptr;
  engine::Text* mainText = nullptr;
  engine::Text* tryAgainText = nullptr;
  engine::Button* tryAgainButton = nullptr;
  std::function<void()> action;

  void TryAgainNotLoading();

  // The registered template.
  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;
};

}  // namespace zintora
