// Base of the visible widgets: a colour and whether the widget catches pointer taps.
#pragma once
#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  Color color;
  // Taps that land on this widget stop here (and reach the nearest button above it).
  bool raycastTarget = true;
  // Tint applied by a button on the same node (disabled / pressed); multiplies `color`.
  Color tint;
};

}  // namespace engine
