// Keeps its panel inside the screen's safe area: the panel's anchors become the safe area's
// corners as fractions of the screen (its parent must cover the whole screen). Set when created
// and again whenever the screen or its safe area changes.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `SafeAreaFiltter`.
#pragma once
#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace zintora {

class SafeAreaFiltter : public engine::Behaviour {
 public:
  void SetSafeArea();

 protected:
  void Awake() override { SetSafeArea(); }
  void Update(float) override;

 private:
  engine::Vec2 screen_;
  engine::Rect safe_;
};

}  // namespace zintora
