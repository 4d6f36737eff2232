// The animated row of five star buttons of both rating prompts (`starAnimator`). Each star's
// first child is its filled picture; until a star is chosen the filled pictures twinkle along the
// row (still, half lit, with reduced motion). On a device whose own language is Hebrew or Arabic
// (the device's, not the game's) the row counts from the right: stars 1 and 5 and stars 2 and 4
// exchange places.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace zintora {

class RateUsStars : public engine::Behaviour {
 public:
  std::array<engine::Button*, 5> stars{};   // star i + 1
  std::array<engine::Image*, 5> filled{};
  std::function<void(int)> onStar;          // a tap on star n (1 to 5)
  bool animating = true;

  // A row named "stars" under `parent`, stars named Star1 … Star5 by their number.
  static RateUsStars* Build(engine::Node* parent, engine::Vec2 offset, float starSize, float spacing);
  // Places the stars for the device's reading direction.
  void MirrorForDevice();
  static bool DeviceReadsRightToLeft();
  // Stops the twinkle and lights stars 1 to n fully, the others not at all.
  void Fill(int n);

 protected:
  void Update(float dt) override;

 private:
  float t_ = 0;
  float spacing_ = 0;
};

}  // namespace zintora
