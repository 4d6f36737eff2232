/*
 * Computes one uniform scale from the screen size and applies it to the node.
 */
#include "game/content/ResizeTexture.h"

#include "engine/Node.h"
#include "engine/World.h"

namespace zintora {

float ResizeTexture::ScaleFor(engine::Vec2 screen, float scaleFactor) {
  if (screen.x <= 0 || scaleFactor <= 0) return 1;
  // At 1080 × 2400 and factor 1 the ratio is 2.22, so the height decides: 2400 / 1920 = 1.25.
  if (screen.y / screen.x <= 1.7777778f) return screen.x / scaleFactor / 1080.f;
  return screen.y / scaleFactor / 1920.f;
}

void ResizeTexture::Start() {
  const engine::World& world = engine::World::Get();
  const float s = ScaleFor(world.screenSize, world.scaleFactor);
  node()->rect.scale = {s, s};
}

}  // namespace zintora
