/*
 * Turns a label's fields into one draw call: the string goes to the context in logical order, with
 * a style and the tinted colour. Draw first settles the font size, either the fixed one or, with
 * autoSize, the result of a binary search that measures through the backend. That result stays in
 * the cache members, so later draws with the same key skip the measuring. DisplayText is separate
 * from this path.
 */
#include "engine/Text.h"

#include <cmath>

#include "engine/Backend.h"
#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/TextLines.h"

namespace engine {

TextDirection Text::Direction() const {
  return rightToLeft || bidi ? TextDirection::RightToLeft : TextDirection::LeftToRight;
}

std::string Text::DisplayText() const { return text::DisplayOrder(this->text, Direction()); }

void Text::Draw(DrawContext& context) {
  const Rect& r = node()->LocalRect();
  if (r.Empty() || text.empty()) return;
  const std::string& shown = text;
  TextStyle style;
  style.direction = Direction();
  style.fontSize = fontSize;
  style.bold = bold;
  style.italic = italic;
  style.hAlign = hAlign;
  style.vAlign = vAlign;
  style.wrap = wrap;
  style.characterSpacing = characterSpacing;
  style.lineSpacing = lineSpacing;
  float scale = context.PixelScale();
  resolvedSize_ = fontSize;
  if (autoSize && context.backend() && scale > 0) {
    if (cacheText_ == shown && cacheW_ == r.width && cacheH_ == r.height && cacheScale_ == scale &&
        cacheMin_ == minSize && cacheMax_ == maxSize && cacheBold_ == bold &&
        cacheDirection_ == style.direction) {
      resolvedSize_ = cacheSize_;
    } else {
      // Largest whole pixel size that fits, searched between the bounds.
      int lo = std::max(1, int(std::floor(minSize * scale))), hi = std::max(lo, int(std::floor(maxSize * scale)));
      // Starting at the lower bound means a text that fits at no size is drawn at the minimum.
      // With minSize 10, maxSize 72 and scale 2 the search spans 20 to 144 pixels and tries 82
      // first.
      int best = lo;
      float w = r.width * scale, h = r.height * scale;
      while (lo <= hi) {
        int mid = (lo + hi) / 2;
        TextStyle probe = style;
        probe.fontSize = float(mid);
        probe.characterSpacing = characterSpacing * scale;
        Vec2 size = context.backend()->MeasureText(shown, probe, w);
        if (size.x <= w + 0.5f && size.y <= h + 0.5f) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      // The search ran in pixels, so its result goes back to reference units: 25 pixels at scale 2
      // gives 12.5.
      resolvedSize_ = best / scale;
      cacheText_ = shown, cacheW_ = r.width, cacheH_ = r.height, cacheScale_ = scale;
      cacheMin_ = minSize, cacheMax_ = maxSize, cacheBold_ = bold, cacheSize_ = resolvedSize_;
      cacheDirection_ = style.direction;
    }
  }
  style.fontSize = resolvedSize_;
  context.AddText(r, shown, style, color * tint);
}

}  // namespace engine
