// A scroll view: its node is the clipping viewport, `content` the moving child. Dragging scrolls
// with inertia and elastic edges. With a data source it becomes a recycling list: only the cells
// that can be seen exist, created once and reconfigured as they scroll into view.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace engine {

class Node;

struct RecyclingListSource {
  std::function<int()> count;
  // Cell height (vertical list) or width (horizontal list) in reference units, per index.
  std::function<float(int index)> cellSize;
  // Creates a cell's nodes under `cell` (called once per pooled cell).
  std::function<void(Node* cell)> createCell;
  // Fills a cell with the data of `index` (called whenever a cell shows another index).
  std::function<void(Node* cell, int index)> configureCell;
};

class ScrollRect : public Behaviour {
 public:
  Node* content = nullptr;
  bool vertical = true;
  bool horizontal = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float elasticity = 0.1f;
  float spacing = 0;                // recycling list: gap between cells

  // Scroll position 0..1: vertical 1 = top, 0 = bottom; horizontal 0 = left.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  // Content offset in reference units (0 = start).
  float Offset() const { return offset_; }
  void SetOffset(float offset);
  float MaxOffset() const;
  void StopMovement() { velocity_ = 0; }

  // ---- Recycling list ----
  void SetSource(RecyclingListSource source);
  void ReloadData();                       // count or cell contents changed
  void RefreshVisibleCells();              // reconfigure what is shown
  void ScrollToIndex(int index, float alignment = 0);  // 0 = at the start edge
  // The index shown by a pooled cell, or -1.
  int IndexOfCell(const Node* cell) const;
  Node* CellForIndex(int index) const;      // nullptr when not visible
  const std::vector<Node*>& PooledCells() const { return pool_; }
  float CellStart(int index) const;

  // Called by the input system.
  void BeginDrag(Vec2 screen);
  void Drag(Vec2 screen);
  void EndDrag();
  bool dragging() const { return dragging_; }

 protected:
  void Update(float dt) override;
  void LayoutChildren() override;

 private:
  float ViewportLength() const;
  float ContentLength() const;
  void ApplyOffset();
  void UpdateCells();

  float offset_ = 0;
  float velocity_ = 0;
  bool dragging_ = false;
  Vec2 lastDrag_;
  double lastDragTime_ = 0;
  std::unique_ptr<RecyclingListSource> source_;
  std::vector<float> starts_;  // cumulative cell starts, one more than count
  std::vector<Node*> pool_;
  std::vector<int> poolIndex_;
};

}  // namespace engine
