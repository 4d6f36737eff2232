// The UI scale of the main canvas for a 1080 × 1920 portrait layout: screens taller than 16:9
// scale by their width, all others by the safe area's height. When created it makes the world use
// this rule for every frame.
#pragma once
#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace zintora {

class CanvasAdjust : public engine::Behaviour {
 public:
  // Pixels per reference unit for a screen of `screen` pixels with its safe area.
  static float CalculateCanvas(engine::Vec2 screen, engine::Rect safeArea);
  // Applies the rule to the world now.
  void CalculateCanvas();

 protected:
  void Awake() override;
};

}  // namespace zintora
