// The window "quit_champion": asked by a back tap in a champion question that can still be played.
// Quitting costs the question one heart, shared by every question of the quiz, and leaves the quiz
// in place, so the levels screen's entry offers to continue it. Closing the window keeps playing.
#pragma once
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpQuitChampion : public PopUp {
 public:
  static PopUp* Create(engine::Node* popUpParent);

  engine::Text* titleText = nullptr;
  engine::Text* subtitleText = nullptr;
  engine::Button* quitButton = nullptr;

  void QuitChampion();

 protected:
  void SetUp() override;
};

}  // namespace zintora
