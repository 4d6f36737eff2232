// The no-video window ("no_ads"): tells the player that no video is available now; its button
// closes it.
#pragma once
#include "game/shell/PopUp.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpNoAds : public PopUp {
 public:
  engine::Text* title = nullptr;
  engine::Text* buttonText = nullptr;
  engine::Button* button = nullptr;

  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;
};

// Registers the windows of the rewarded videos.
void RegisterRewardedVideoPopUps();

}  // namespace zintora
