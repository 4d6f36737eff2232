// The unlock window ("level_unlocked"), opened by a tap on a locked level: it shows the stars
// the level needs and offers to open it at once for its coin price, or to get more coins.
#pragma once
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

struct LevelProgress;

class PopUpLevelUnlocked : public PopUp {
 public:
  static PopUp* Create(engine::Node* popUpParent);
  // Opens the window for a locked level (the pop-up manager's opener with its value).
  static PopUpLevelUnlocked* Open(const LevelProgress& level);

  const LevelProgress* levelProgress = nullptr;
  engine::Text* starAmount = nullptr;
  engine::Text* coinAmount = nullptr;
  engine::Node* topBar = nullptr;
  engine::Text* titleText = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Text* unlockText = nullptr;
  engine::Button* unlockButton = nullptr;

  void UnlockLevelClick();
  void CoinClick();
  // The top bar's offset below the safe area's upper edge.
  static float TopBarOffset();

 protected:
  void SetUp() override;
};

}  // namespace zintora
