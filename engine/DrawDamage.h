// Where two draw lists paint differently: the rectangles a backend that keeps its last frame must
// paint again to show the next list. Each drawing command counts with the clip it is drawn in, so
// opening, closing or moving a clip damages what it holds. A pixel outside the damage is touched by
// the same commands, in the same order and the same clips, in both lists, so painting only the
// damage (clipped to it, over what is kept) gives the picture a full paint gives.
#pragma once
#include <functional>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Geometry.h"

namespace engine {

struct Damage {
  // Whole-pixel rectangles inside the window that never overlap; empty when nothing changed.
  std::vector<Rect> rects;
  bool full = false;  // most of the window changed: one rect, the whole window
};

// Every pixel a command may change, before any clip (anti-aliased edges and text overhang included).
using PaintedBounds = std::function<Rect(const DrawCommand&)>;

// Above this share of the window's area the damage becomes the whole window: one paint of
// everything costs less than many clipped passes over the list.
inline constexpr float kFullDamageShare = 0.5f;
// More separate rectangles than this are joined into their bounding box.
inline constexpr size_t kMaxDamageRects = 8;

Damage FindDamage(const DrawList& shown, const DrawList& next, const PaintedBounds& bounds, Vec2 window);

// The smallest rectangle holding both (either may be empty).
Rect Union(const Rect& a, const Rect& b);

}  // namespace engine
