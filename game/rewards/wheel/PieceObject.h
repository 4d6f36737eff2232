// One drawn piece of the lucky wheel: its coloured sector, its reward's icon and amount, and a
// light that shows when the piece is won. A piece stands at rotation index × 45 degrees inside the
// wheel, so at the wheel angle of its entry in LuckyWheelSpin::kSectorsAngles it is under the
// pointer at the top.
#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "game/rewards/LuckyWheelSpin.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PieceObject : public engine::Behaviour {
 public:
  engine::Image* backgroundImage = nullptr;
  engine::Image* rewardIcon = nullptr;
  engine::Text* rewardAmount = nullptr;
  engine::Image* light = nullptr;
  RewardEnum rewardCategory = RewardEnum::Coins;
  int32_t index = 0;

  // Builds piece `index` ("Piece <index + 1>") inside the wheel, `diameter` units across.
  static PieceObject* Create(engine::Node* wheelParent, int32_t index, float diameter);
  void SetValues(int32_t pieceNo, const PieceFeatures& features);
  // The amount text in the current language (the hearts piece has a word, not a number).
  void Localize();
  // Lights the piece up (0 off .. 1 full).
  void SetLight(float amount);

 private:
  PieceFeatures features_;
};

}  // namespace zintora
