// Scales a full-screen picture laid out for the 1080 × 1920 design so that it covers the screen:
// screens up to 16:9 tall match the width, taller ones match the height. Applied once, when the
// picture is first shown (Start).
#pragma once
#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace zintora {

class ResizeTexture : public engine::Behaviour {
 public:
  // The scale for a screen of `screen` pixels under a canvas scale factor of `scaleFactor`.
  static float ScaleFor(engine::Vec2 screen, float scaleFactor);

 protected:
  void Start() override;
};

}  // namespace zintora
