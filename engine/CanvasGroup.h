// Groups a subtree: multiplies its alpha, and can stop its taps or make its buttons inert.
#pragma once
#include "engine/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;  // false: nothing in the subtree catches taps
  bool interactable = true;    // false: buttons in the subtree do not click
};

}  // namespace engine
