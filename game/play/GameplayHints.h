// The hint button of the round: its badge (free hints left or the coin price) and the hint, one
// correct letter placed for a free hint or for coins. Part of Gameplay, on the same node.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class Gameplay;
class Letter;

struct GameplayHintsView {
  engine::Button* hintButton = nullptr;
  engine::Node* freeBadge = nullptr;
  engine::Text* freeBadgeText = nullptr;
  engine::Node* coinBadge = nullptr;
  engine::Text* coinBadgeText = nullptr;
};

class GameplayHints : public engine::Behaviour {
 public:
  GameplayHintsView view;
  // Shows the free hints left, or the price when there are none.
  void HintHandle();
  void Hint();

 private:
  Gameplay& game() const;
  Letter* HintFewLetterLogic(const std::vector<Letter*>& candidates, int32_t tileIndex);
};

}  // namespace zintora
