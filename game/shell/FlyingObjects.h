// The flying coin and star: each carries an amount and reports its arrival, which plays a sound
// and a haptic, lets every counter of its kind add the amount, and shrinks the object away.
#pragma once
#include <cstdint>

#include "engine/Behaviour.h"

namespace zintora {

class CoinAnim : public engine::Behaviour {
 public:
  int64_t amount = 0;
  void OnMoveComplete(int64_t n);
};

class StarAnim : public engine::Behaviour {
 public:
  int64_t amount = 0;
  void OnMoveComplete(int64_t n);
};

// Shrinks a flown object to nothing over 0.15 s and destroys it after 0.2 s.
void ShrinkAway(engine::Node* node);

}  // namespace zintora
