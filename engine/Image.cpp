/*
 * Draws a node's rect as a sprite or plain coloured quad, cut to its fill share first.
 */
#include "engine/Image.h"

#include <algorithm>

#include "engine/Layout.h"
#include "engine/Node.h"

namespace engine {

void Image::Draw(DrawContext& context) {
  Rect r = node()->LocalRect();
  if (filled) {
    const float shown = r.width * std::clamp(fillAmount, 0.f, 1.f);
    // Keeps the right edge fixed: width 200 at fill 0.25 shows 50, so x moves by 150.
    if (fillFromRight) r.x += r.width - shown;
    r.width = shown;
  }
  if (r.Empty()) return;
  Color c = color * tint;
  if (sprite)
    context.AddSprite(r, sprite, c, preserveAspect, cornerRadius);
  else
    context.AddQuad(r, c, cornerRadius);
}

}  // namespace engine
