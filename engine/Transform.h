// Rect transforms: where a node sits inside its parent, in the Unity-like convention the game's
// layout numbers are written in — anchors and pivots in 0..1 of the parent's rect, y pointing up,
// positions in reference units. Affine is the 2-D matrix that maps local points to screen pixels.
#pragma once
#include <cmath>

#include "engine/Geometry.h"

namespace engine {

struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // pivot offset from the anchor reference point
  Vec2 sizeDelta{100, 100};     // size beyond the anchors' span (the size when anchors meet)
  Vec2 scale{1, 1};
  float rotation = 0;           // degrees, counter-clockwise

  // Stretch to fill the parent, with insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
  }
  // Fixed size at a point of the parent (anchor), offset from it.
  void Place(Vec2 anchor, Vec2 size, Vec2 offset = {0, 0}, Vec2 pivotAt = {0.5f, 0.5f}) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = size;
    anchoredPosition = offset;
  }
};

// Row-major 2x3 affine matrix: [a b tx; c d ty].
struct Affine {
  float a = 1, b = 0, tx = 0;
  float c = 0, d = 1, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, a * o.tx + b * o.ty + tx,
            c * o.a + d * o.c, c * o.b + d * o.d, c * o.tx + d * o.ty + ty};
  }
  Affine Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, -(ia * tx + ib * ty), ic, id, -(ic * tx + id * ty)};
  }
  static Affine Translate(Vec2 t) { return {1, 0, t.x, 0, 1, t.y}; }
  static Affine Scale(Vec2 s) { return {s.x, 0, 0, 0, s.y, 0}; }
  static Affine Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, -sn, 0, sn, cs, 0};
  }
  float RotationDegrees() const { return std::atan2(c, a) * 180.f / 3.14159265358979f; }
  float ScaleX() const { return std::sqrt(a * a + c * c); }
  float ScaleY() const { return std::sqrt(b * b + d * d); }
};

}  // namespace engine
