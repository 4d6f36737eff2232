#include "engine/DrawDamage.h"

#include <cmath>

namespace engine {

namespace {

// Rectangles closer than this are painted as one: a second clipped pass over the list costs more
// than the few pixels between them.
constexpr float kJoinDistance = 8;

// A drawing command as it paints: with the clip in force around it.
struct Item {
  const DrawCommand* command = nullptr;
  bool clipped = false;
  Rect clip;
  bool operator==(const Item& o) const {
    return clipped == o.clipped && (!clipped || clip == o.clip) && *command == *o.command;
  }
};

std::vector<Item> Items(const DrawList& list) {
  std::vector<Item> items;
  items.reserve(list.Size());
  std::vector<Rect> clips;
  for (const DrawCommand& c : list.Commands()) {
    switch (c.kind) {
      case DrawCommand::Kind::PushClip:
        clips.push_back(clips.empty() ? c.rect : clips.back().Intersect(c.rect));
        break;
      case DrawCommand::Kind::PopClip:
        if (!clips.empty()) clips.pop_back();
        break;
      default:
        items.push_back({&c, !clips.empty(), clips.empty() ? Rect{} : clips.back()});
        break;
    }
  }
  return items;
}

bool Near(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width + kJoinDistance && b.x < a.x + a.width + kJoinDistance &&
         a.y < b.y + b.height + kJoinDistance && b.y < a.y + a.height + kJoinDistance;
}

class Collector {
 public:
  Collector(const PaintedBounds& bounds, Vec2 window) : bounds_(bounds), window_{0, 0, window.x, window.y} {}

  void Add(const Item& item) {
    Rect r = bounds_(*item.command);
    if (item.clipped) r = r.Intersect(item.clip);
    r = r.Intersect(window_);
    if (r.Empty()) return;
    // Whole pixels, outwards: a pixel partly covered is painted.
    float l = std::floor(r.x), t = std::floor(r.y);
    r = {l, t, std::ceil(r.x + r.width) - l, std::ceil(r.y + r.height) - t};
    // Joined with every rect it comes near, until it comes near none: the rects never overlap.
    for (size_t i = 0; i < rects_.size();) {
      if (Near(rects_[i], r)) {
        r = Union(rects_[i], r);
        rects_.erase(rects_.begin() + long(i));
        i = 0;
      } else {
        ++i;
      }
    }
    rects_.push_back(r);
    if (rects_.size() > 4 * kMaxDamageRects) Collapse();
  }

  Damage Take() {
    Damage d;
    if (rects_.empty()) return d;
    if (rects_.size() > kMaxDamageRects) Collapse();
    float area = 0;
    for (const Rect& r : rects_) area += r.width * r.height;
    if (area > kFullDamageShare * window_.width * window_.height) {
      d.full = true;
      d.rects = {window_};
    } else {
      d.rects = std::move(rects_);
    }
    return d;
  }

 private:
  void Collapse() {
    Rect all;
    for (const Rect& r : rects_) all = Union(all, r);
    rects_ = {all};
  }

  const PaintedBounds& bounds_;
  Rect window_;
  std::vector<Rect> rects_;
};

}  // namespace

Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  float r = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
  return {l, t, r - l, bottom - t};
}

Damage FindDamage(const DrawList& shown, const DrawList& next, const PaintedBounds& bounds, Vec2 window) {
  const std::vector<Item> before = Items(shown), after = Items(next);
  // The commands both lists start and end with paint the same; what lies between is compared
  // one to one when both have as many (a thing moved or changed colour), else all of it counts.
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  Collector damage(bounds, window);
  const size_t oldEnd = before.size() - tail, newEnd = after.size() - tail;
  if (oldEnd - head == newEnd - head) {
    for (size_t i = head; i < oldEnd; ++i) {
      if (before[i] == after[i]) continue;
      damage.Add(before[i]);
      damage.Add(after[i]);
    }
  } else {
    for (size_t i = head; i < oldEnd; ++i) damage.Add(before[i]);
    for (size_t i = head; i < newEnd; ++i) damage.Add(after[i]);
  }
  return damage.Take();
}

}  // namespace engine
