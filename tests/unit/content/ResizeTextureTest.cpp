// Full-screen picture scaling for screens of different shapes.
#include <gtest/gtest.h>

#include "game/content/ResizeTexture.h"

namespace zintora::testing {
namespace {

TEST(ResizeTexture, WidthUpTo16By9AndHeightAbove) {
  struct Case {
    engine::Vec2 screen;
    float scaleFactor, expected;
  } cases[] = {
      {{1080, 2340}, 1, 2340.f / 1920},  // taller than 16:9: the height decides
      {{1080, 1920}, 1, 1},              // exactly 16:9
      {{1536, 2048}, 1, 1536.f / 1080},  // a tablet: the width decides
      {{540, 960}, 0.5f, 1},
      {{720, 1600}, 0.5f, 1600.f / 0.5f / 1920},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ResizeTexture::ScaleFor(c.screen, c.scaleFactor), c.expected) << c.screen.x << "x" << c.screen.y;
}

}  // namespace
}  // namespace zintora::testing
