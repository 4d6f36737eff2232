// A picture or a plain coloured panel filling its node's rect.
#pragma once
#include <memory>

#include "engine/DrawList.h"
#include "engine/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  std::shared_ptr<Texture> sprite;  // none: a plain coloured rect
  bool preserveAspect = false;
  float cornerRadius = 0;           // reference units
  // Horizontal fill from the left, 0..1 (progress bars); from the right in a mirrored layout.
  float fillAmount = 1;
  bool filled = false;
  bool fillFromRight = false;

 protected:
  void Draw(DrawContext& context) override;
};

}  // namespace engine
