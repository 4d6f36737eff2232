// Small value types shared by layout, drawing and input.
#pragma once
#include <algorithm>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2&) const = default;
};

// Axis-aligned rectangle; in screen space the origin is the top-left corner and y grows down.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Rect Intersect(const Rect& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(x + width, o.x + o.width), b = std::min(y + height, o.y + o.height);
    return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
  }
  bool Empty() const { return width <= 0 || height <= 0; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool operator==(const Rect&) const = default;
};

// Colour with components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color Rgb(int r8, int g8, int b8, float alpha = 1) {
    return {r8 / 255.f, g8 / 255.f, b8 / 255.f, alpha};
  }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

}  // namespace engine
