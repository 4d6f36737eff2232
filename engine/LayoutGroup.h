// Layout groups place their active children each layout pass: a grid of equal cells, or a
// horizontal row. Children's anchors are set to the group's top-left corner.
#pragma once
#include "engine/Behaviour.h"
#include "engine/DrawList.h"
#include "engine/Geometry.h"

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup : public Behaviour {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Padding padding;
  int columns = 0;  // 0 = as many as fit the width
  bool centerRows = true;  // centre the block of cells horizontally
  bool rightToLeft = false;  // each row fills from the right
  // Grow the node's height to fit all rows (scroll contents).
  bool fitHeight = false;
  int Columns() const;

 protected:
  void LayoutChildren() override;
};

class HorizontalLayoutGroup : public Behaviour {
 public:
  float spacing = 0;
  Padding padding;
  HAlign alignment = HAlign::Center;
  // Children keep their own widths; with `expandHeight` they fill the group's height.
  bool expandHeight = true;

 protected:
  void LayoutChildren() override;
};

}  // namespace engine
