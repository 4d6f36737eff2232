/*
 * Both groups place children by writing into their rects, with no state kept between passes. Each
 * gathers the active, undestroyed children in sibling order, so a hidden child leaves no gap, then
 * overwrites their anchors, pivot and anchoredPosition. The group's own LocalRect must be computed
 * first, since widths come from it.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

int GridLayoutGroup::Columns() const {
  if (columns > 0) return columns;
  float width = node()->LocalRect().width - padding.left - padding.right;
  // A row of n cells has n - 1 gaps, so one gap is added to the width: 320 wide with cells of 100
  // and spacing 10 gives 330 / 110 = 3.
  return std::max(1, int(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

void GridLayoutGroup::LayoutChildren() {
  int cols = Columns();
  std::vector<Node*> items;
  for (auto& c : node()->children())
    if (c->activeSelf() && !c->IsDestroyed()) items.push_back(c.get());
  // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
  int rows = int((items.size() + cols - 1) / cols);
  float width = node()->LocalRect().width - padding.left - padding.right;
  float used = cols * cellSize.x + (cols - 1) * spacing.x;
  float startX = padding.left + (centerRows ? std::max(0.f, (width - used) / 2) : 0);
  for (size_t i = 0; i < items.size(); ++i) {
    int col = int(i) % cols, row = int(i) / cols;
    if (rightToLeft) col = cols - 1 - col;
    auto& t = items[i]->rect;
    t.anchorMin = t.anchorMax = {0, 1};
    t.pivot = {0, 1};
    t.sizeDelta = cellSize;
    t.anchoredPosition = {startX + col * (cellSize.x + spacing.x), -(padding.top + row * (cellSize.y + spacing.y))};
  }
  if (fitHeight) {
    float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    node()->rect.sizeDelta.y = h;
  }
}

void HorizontalLayoutGroup::LayoutChildren() {
  std::vector<Node*> items;
  for (auto& c : node()->children())
    if (c->activeSelf() && !c->IsDestroyed()) items.push_back(c.get());
  float total = 0;
  for (Node* n : items) total += n->rect.sizeDelta.x * n->rect.scale.x;
  total += spacing * std::max(0, int(items.size()) - 1);
  const Rect& r = node()->LocalRect();
  float inner = r.width - padding.left - padding.right;
  float x = padding.left;
  if (alignment == HAlign::Center) x += (inner - total) / 2;
  if (alignment == HAlign::Right) x += inner - total;
  for (Node* n : items) {
    auto& t = n->rect;
    float w = t.sizeDelta.x;
    if (expandHeight) {
      t.anchorMin = {0, 0};
      t.anchorMax = {0, 1};
      t.sizeDelta = {w, -(padding.top + padding.bottom)};
    } else {
      t.anchorMin = t.anchorMax = {0, 0.5f};
    }
    t.pivot = {0, 0.5f};
    // Recentres between unequal paddings: bottom 20 and top 10 lift the child by 5.
    t.anchoredPosition = {x, expandHeight ? (padding.bottom - padding.top) / 2 : 0};
    x += w * t.scale.x + spacing;
  }
}

}  // namespace engine
