// One row of the levels list: the level's logo with its loading indicator, the card behind it,
// the title, the progress strip (fill, icon, text), the lock group (stars needed), the coin price
// and the bonus badge. Cells are pooled by the recycling list and reconfigured whenever they show
// another level; they always reload from the level record, so progress shows without a rebuild.
#pragma once
#include "engine/Behaviour.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

struct LevelProgress;
class LevelsScrollRect;

class LevelCell : public engine::Behaviour {
 public:
  static constexpr float kDimmedAlpha = 127.f / 255.f;
  static constexpr float kOpenTitleMinSize = 45;
  static constexpr float kLockedTitleMinSize = 18;

  // Builds a cell's nodes under a pooled list cell.
  static LevelCell* Build(engine::Node* cell, LevelsScrollRect* list);

  engine::Image* levelImage = nullptr;
  engine::Node* loader = nullptr;
  engine::Image* background = nullptr;
  engine::Text* title = nullptr;
  engine::Node* progressStrip = nullptr;
  engine::Image* progressFill = nullptr;
  engine::Image* progressIcon = nullptr;
  engine::Text* progressText = nullptr;
  engine::Node* lockGroup = nullptr;
  engine::Text* starCount = nullptr;
  engine::Node* starIcon = nullptr;
  engine::Node* coinGroup = nullptr;
  engine::Text* coinAmount = nullptr;
  engine::Node* badge = nullptr;
  engine::Button* button = nullptr;
  const LevelProgress* levelProgress = nullptr;
  LevelsScrollRect* list = nullptr;

  void ConfigureCell(const LevelProgress& level);
  void LoadCell();
};

}  // namespace zintora
