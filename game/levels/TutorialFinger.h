// The first-start finger of the levels screen and the question grid: a pointing hand that bobs
// over the thing to tap, as a child of it, until that child is destroyed.
#pragma once
#include "engine/Geometry.h"

namespace engine {
class Node;
}

namespace zintora {

// Adds the finger (node "finger", its hand "finger/hand") to `target`, placed at `offset` from
// the target's centre, and starts its tap-tap bob. Returns the finger's node.
engine::Node* AddTutorialFinger(engine::Node* target, engine::Vec2 offset);

}  // namespace zintora
