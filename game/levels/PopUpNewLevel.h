// The new-level window ("new_level_open"): it announces the level the player's stars have just
// opened and, on "let's go", scrolls the levels list to it.
#pragma once
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

struct LevelProgress;

class PopUpNewLevel : public PopUp {
 public:
  static PopUp* Create(engine::Node* popUpParent);

  const LevelProgress* levelProgress = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* titleText = nullptr;
  engine::Text* description1 = nullptr;
  engine::Text* description2 = nullptr;
  engine::Text* buttonText = nullptr;
  engine::Image* levelImage = nullptr;
  engine::Button* letsGoButton = nullptr;

  void LetsGoClick();

 protected:
  void SetUp() override;
};

}  // namespace zintora
