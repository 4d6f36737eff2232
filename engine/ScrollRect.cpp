/*
 * Moves a content node inside its viewport along one axis and, given a source, fills it with
 * pooled cells. The state behind it is offset_, the distance scrolled from the start: dragging,
 * coasting and the setters change it, and ApplyOffset turns it into the content's rect. ReloadData
 * measures the cells into starts_, from which UpdateCells works out the indices that need a node.
 * pool_ and poolIndex_ run in parallel, with -1 for a slot that shows nothing. Drag and Update may
 * carry offset_ past an end, and later Update calls bring it back.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/World.h"

namespace engine {

float ScrollRect::ViewportLength() const {
  const Rect& r = node()->LocalRect();
  return vertical ? r.height : r.width;
}

float ScrollRect::ContentLength() const {
  // The last entry includes a gap after the last cell, taken off here: three cells of 100 with
  // spacing 10 give starts 0, 110, 220, 330 and a length of 320.
  if (source_) return starts_.empty() ? 0 : std::max(0.f, starts_.back() - spacing);
  if (!content) return 0;
  return vertical ? content->rect.sizeDelta.y : content->rect.sizeDelta.x;
}

float ScrollRect::MaxOffset() const { return std::max(0.f, ContentLength() - ViewportLength()); }

void ScrollRect::SetOffset(float offset) {
  offset_ = std::clamp(offset, 0.f, MaxOffset());
  velocity_ = 0;
  ApplyOffset();
}

float ScrollRect::VerticalNormalizedPosition() const {
  float max = MaxOffset();
  // Offset grows downwards while this position falls: offset 30 of 120 gives 0.75. Content that
  // fits counts as being at the top, and past an edge the result leaves 0..1.
  return max <= 0 ? 1 : 1 - offset_ / max;
}
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetOffset((1 - std::clamp(v, 0.f, 1.f)) * MaxOffset()); }
float ScrollRect::HorizontalNormalizedPosition() const {
  float max = MaxOffset();
  return max <= 0 ? 0 : offset_ / max;
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetOffset(std::clamp(v, 0.f, 1.f) * MaxOffset()); }

void ScrollRect::ApplyOffset() {
  if (!content) return;
  if (vertical) {
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    // The content hangs from the viewport's top edge, so raising it by offset_ brings lower cells
    // into view.
    content->rect.anchoredPosition = {content->rect.anchoredPosition.x, offset_};
    if (source_) content->rect.sizeDelta = {0, ContentLength()};
  } else {
    content->rect.anchorMin = {0, 0};
    content->rect.anchorMax = {0, 1};
    content->rect.pivot = {0, 0.5f};
    content->rect.anchoredPosition = {-offset_, content->rect.anchoredPosition.y};
    if (source_) content->rect.sizeDelta = {ContentLength(), 0};
  }
}

void ScrollRect::SetSource(RecyclingListSource source) {
  // Nodes already pooled are kept and createCell is not run on them again, so a new source must be
  // able to configure cells the old one built.
  source_ = std::make_unique<RecyclingListSource>(std::move(source));
  ReloadData();
}

void ScrollRect::ReloadData() {
  if (!source_) return;
  int n = source_->count ? source_->count() : 0;
  starts_.assign(size_t(n) + 1, 0);
  for (int i = 0; i < n; ++i) starts_[i + 1] = starts_[i] + source_->cellSize(i) + spacing;
  // Forgetting the indices makes UpdateCells configure each cell it shows again, even where the
  // index has not changed.
  std::fill(poolIndex_.begin(), poolIndex_.end(), -1);
  offset_ = std::clamp(offset_, 0.f, MaxOffset());
  ApplyOffset();
  UpdateCells();
}

void ScrollRect::RefreshVisibleCells() {
  if (!source_) return;
  for (size_t i = 0; i < pool_.size(); ++i)
    if (poolIndex_[i] >= 0) source_->configureCell(pool_[i], poolIndex_[i]);
}

float ScrollRect::CellStart(int index) const {
  if (index < 0 || size_t(index) >= starts_.size()) return 0;
  return starts_[index];
}

void ScrollRect::ScrollToIndex(int index, float alignment) {
  if (!source_ || starts_.size() < 2) return;
  index = std::clamp(index, 0, int(starts_.size()) - 2);
  float size = source_->cellSize(index);
  // Alignment shares out the free room around the cell: with a viewport of 200 and a cell of 100
  // starting at 220, 0 asks for offset 220 and 1 for 120. SetOffset clamps the result.
  SetOffset(starts_[index] - alignment * (ViewportLength() - size));
  UpdateCells();
}

int ScrollRect::IndexOfCell(const Node* cell) const {
  for (size_t i = 0; i < pool_.size(); ++i)
    if (pool_[i] == cell) return poolIndex_[i];
  return -1;
}

Node* ScrollRect::CellForIndex(int index) const {
  for (size_t i = 0; i < pool_.size(); ++i)
    if (poolIndex_[i] == index && pool_[i]->activeSelf()) return pool_[i];
  return nullptr;
}

void ScrollRect::UpdateCells() {
  if (!source_ || !content) return;
  int n = int(starts_.size()) - 1;
  float view = ViewportLength();
  if (view <= 0) return;  // not laid out yet: the layout pass fills the cells
  // Visible range, with one cell of margin on each side for smooth scrolling.
  int first = int(std::upper_bound(starts_.begin(), starts_.end(), offset_) - starts_.begin()) - 2;
  // With starts 0, 110, 220, 330, offset 115 and a view of 200, cells 1 and 2 are in view. The
  // searches give first = 0 and last = 3, and the clamp to the last index makes that 2.
  int last = int(std::upper_bound(starts_.begin(), starts_.end(), offset_ + view) - starts_.begin());
  first = std::max(0, first);
  last = std::min(n - 1, last);
  std::vector<bool> covered(size_t(std::max(0, last - first + 1)), false);
  std::vector<size_t> free;
  for (size_t i = 0; i < pool_.size(); ++i) {
    int idx = poolIndex_[i];
    if (idx >= first && idx <= last && !covered[idx - first])
      covered[idx - first] = true;
    else
      free.push_back(i);
  }
  for (int idx = first; idx <= last; ++idx) {
    if (covered[idx - first]) continue;
    size_t slot;
    if (!free.empty()) {
      slot = free.back();
      free.pop_back();
    } else {
      Node* cell = content->AddChild("Cell");
      pool_.push_back(cell);
      poolIndex_.push_back(-1);
      slot = pool_.size() - 1;
      if (source_->createCell) source_->createCell(cell);
    }
    Node* cell = pool_[slot];
    poolIndex_[slot] = idx;
    cell->SetName("Cell" + std::to_string(idx));
    cell->SetActive(true);
    float size = source_->cellSize(idx);
    if (vertical)
      cell->rect = RectTransform{{0, 1}, {1, 1}, {0.5f, 1}, {0, -starts_[idx]}, {0, size}, cell->rect.scale, 0};
    else
      cell->rect = RectTransform{{0, 0}, {0, 1}, {0, 0.5f}, {starts_[idx], 0}, {size, 0}, cell->rect.scale, 0};
    source_->configureCell(cell, idx);
  }
  // Slots left over are hidden rather than destroyed, ready for the next index that scrolls in.
  for (size_t slot : free) {
    poolIndex_[slot] = -1;
    pool_[slot]->SetName("Cell");
    pool_[slot]->SetActive(false);
  }
}

void ScrollRect::LayoutChildren() {
  ApplyOffset();
  if (source_) UpdateCells();
}

void ScrollRect::BeginDrag(Vec2 screen) {
  dragging_ = true;
  velocity_ = 0;
  lastDrag_ = screen;
  lastDragTime_ = World::Get().time();
}

void ScrollRect::Drag(Vec2 screen) {
  if (!dragging_) return;
  float scale = node()->WorldMatrix().ScaleY();
  if (scale <= 0) return;
  // Screen distance is divided by the node's scale to get reference units, the unit of offset_.
  Vec2 d = (screen - lastDrag_) * (1 / scale);
  float delta = vertical ? d.y : -d.x;
  float max = MaxOffset();
  // Past either end the content follows at half speed (elastic edge).
  if (offset_ < 0 || offset_ > max) delta *= 0.5f;
  offset_ += delta;
  double now = World::Get().time();
  // The floor of 1 ms avoids a division by zero when two drag events arrive within one frame.
  double dt = std::max(1e-3, now - lastDragTime_);
  // Blending evens out jerky events: 10 units in 0.02 s is 500 per second, so from rest the
  // velocity becomes 400, and after a second such event 480.
  velocity_ = float(delta / dt) * 0.8f + velocity_ * 0.2f;
  lastDrag_ = screen;
  lastDragTime_ = now;
  ApplyOffset();
}

void ScrollRect::EndDrag() {
  dragging_ = false;
  if (!inertia) velocity_ = 0;
}

void ScrollRect::Update(float dt) {
  if (dragging_) return;
  float max = MaxOffset();
  if (offset_ < 0 || offset_ > max) {
    float target = offset_ < 0 ? 0 : max;
    velocity_ = 0;
    // The share of the overshoot removed in this frame: with dt 0.016 and elasticity 0.1 it is
    // 0.16, so an offset of -50 moves to -42. The cap at 1 keeps a long frame from overshooting
    // the edge.
    float k = std::min(1.f, dt / std::max(0.01f, elasticity));
    offset_ += (target - offset_) * k;
    if (std::fabs(offset_ - target) < 0.5f) offset_ = target;
    ApplyOffset();
  } else if (velocity_ != 0) {
    offset_ += velocity_ * dt;
    // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a velocity of
    // 1000 is 135 after one second, however many frames that took.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1) velocity_ = 0;
    ApplyOffset();
  }
}

}  // namespace engine
