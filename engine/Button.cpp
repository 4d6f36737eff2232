/*
 * Turns a pressed flag into a tint and a scale on the node, and runs the click listeners only
 * while nothing up the tree forbids it.
 */
#include "engine/Button.h"

#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Node.h"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable || !enabled) return false;
  for (const Node* n = node(); n; n = n->parent())
    if (auto* g = n->GetBehaviour<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void Button::Click() {
  if (!IsInteractable()) return;
  // A listener may remove listeners or destroy the button; run a copy.
  auto copy = listeners_;
  for (auto& fn : copy)
    if (fn) fn();
}

void Button::SetPressed(bool p) {
  pressed_ = p;
  // The factor multiplies the node's current scale, so scaled_ lets it apply once per press: 1
  // becomes 0.96, and release divides it back to 1.
  if (pressedScale != 1 && p != scaled_) {
    float f = p ? pressedScale : 1 / pressedScale;
    node()->rect.scale = node()->rect.scale * f;
    scaled_ = p;
  }
}

void Button::Update(float) {
  Color tint = !IsInteractable() ? disabledTint : pressed_ ? pressedTint : normalTint;
  if (auto* g = node()->GetBehaviour<Graphic>()) g->tint = tint;
}

}  // namespace engine
