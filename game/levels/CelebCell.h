// One cell of the question grid: the question's logo with its loading indicator and the done
// mark. Tapping it opens the question.
#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace zintora {

class CelebCell : public engine::Behaviour {
 public:
  // Builds a cell named `name` under the grid's content.
  static CelebCell* Build(engine::Node* content, const std::string& name);

  engine::Image* logo = nullptr;
  engine::Node* loader = nullptr;
  engine::Node* doneMark = nullptr;
  engine::Image* frame = nullptr;
  engine::Button* button = nullptr;
};

}  // namespace zintora
