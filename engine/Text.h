// A text label. The string is UTF-8 in logical order. Lines are broken on it, then each is put in
// display order by the bidirectional algorithm, as a right-to-left paragraph with `rightToLeft`
// (so a wrapped sentence starts on the top line, and a "?" at its end stands at its left end).
// Auto-size picks the largest font size between the bounds at which the text fits the rect.
#pragma once
#include <string>

#include "engine/DrawList.h"
#include "engine/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 40;  // reference units
  bool autoSize = false;
  float minSize = 10, maxSize = 72;
  bool bold = false;
  bool italic = false;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  bool wrap = true;
  bool rightToLeft = false;
  bool bidi = false;  // the former name of rightToLeft: either one makes the paragraph right to left
  float characterSpacing = 0;  // reference units
  float lineSpacing = 1;

  void SetText(std::string t) { text = std::move(t); }
  // The string in display order, as drawn when each paragraph fits on one line.
  std::string DisplayText() const;
  TextDirection Direction() const;
  // The font size used in the last draw (auto-size result), reference units.
  float ResolvedFontSize() const { return resolvedSize_; }

 protected:
  void Draw(DrawContext& context) override;

 private:
  float resolvedSize_ = 0;
  // Auto-size cache: recomputed only when the inputs change.
  std::string cacheText_;
  float cacheW_ = -1, cacheH_ = -1, cacheScale_ = -1, cacheMin_ = -1, cacheMax_ = -1;
  bool cacheBold_ = false;
  TextDirection cacheDirection_ = TextDirection::LeftToRight;
  float cacheSize_ = 0;
};

}  // namespace engine
