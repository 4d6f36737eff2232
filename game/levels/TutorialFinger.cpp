/*
 * Hangs a hand emoji under a target node and keeps it bobbing with a looped callback.
 */
#include "game/levels/TutorialFinger.h"

#include <cmath>
#include <memory>

#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/shell/Accessibility.h"
#include "game/shell/Ui.h"

namespace zintora {

using engine::Node;

Node* AddTutorialFinger(Node* target, engine::Vec2 offset) {
  Node* finger = target->AddChild("finger");
  finger->rect.Place({0.5f, 0.5f}, {260, 720}, offset);
  finger->rect.scale = {0.7f, 0.7f};
  ui::TextOptions o;
  o.fontSize = 220;
  o.autoSize = false;
  o.wrap = false;
  engine::Text* hand = ui::AddText(finger, "hand", {0.5f, 1}, {260, 260}, "👆", o, {0, -130});
  // A gentle tap-tap bob draws the eye; it stops with the hand.
  Node* handNode = hand->node();
  // The elapsed time is held on the heap because the callback outlives this function.
  auto t = std::make_shared<float>(0.f);
  Accessibility::Loop(handNode, [handNode, t](float dt) {
    *t += dt;
    // The phase runs from 0 to 1 every 0.9 seconds, and half a sine wave moves y from -130 to -160
    // at 0.45 seconds and back.
    const float phase = std::fmod(*t / 0.9f, 1.f);
    handNode->rect.anchoredPosition.y = -130 - 30 * std::sin(phase * 3.14159265f);
    return true;
  });
  return finger;
}

}  // namespace zintora
