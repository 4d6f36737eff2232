// Pictures of the SDL backend under their budget: what a frame draws keeps its pixels, what it
// does not draw gives them back, and a picture drawn again after that looks the same.
#include <SDL_image.h>

#include "tests/unit/sdl/SdlFixture.h"

namespace sdltest {
namespace {

const Color kGreyC{0.5f, 0.5f, 0.5f, 1};

class SdlTextureTest : public SdlFixture {
 protected:
  void SetUp() override { backend().Pictures().SetLimit(0); }  // everything off screen goes
  void TearDown() override { backend().Pictures().SetLimit(sdl::RendererLife::kPictureBudgetBytes); }

  // Left half red, right half blue, a green bar across the top: a picture whose halves and
  // orientation show in a screenshot.
  std::string Pattern(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h}, bar{0, 0, w, h / 8};
    SDL_FillRect(s, &left, 0xFFFF0000);
    SDL_FillRect(s, &right, 0xFF0000FF);
    SDL_FillRect(s, &bar, 0xFF00FF00);
    return backend().EncodePng(sdl::SdlTexture::FromSurface(s));
  }
  DrawList Frame(const std::shared_ptr<Texture>& t, Rect where, float radius = 0) {
    DrawList l;
    l.Add(Quad({0, 0, 320, 240}, kGreyC));
    if (t) {
      DrawCommand c = Sprite(where, t);
      c.cornerRadius = radius;
      l.Add(c);
    }
    return l;
  }
  // Frames without the picture, enough for it to count as old.
  void Away(int frames = int(sdl::TextureBudget::kFreshFrames) + 2) {
    for (int i = 0; i < frames; ++i) {
      DrawList l = Frame(nullptr, {});
      l.Add(Quad({float(i), 0, 1, 1}, kGreyC));  // a frame that differs, so it is painted
      backend().Render(l);
    }
  }
  static std::vector<Rgb> Samples(const Picture& p, Rect r) {
    std::vector<Rgb> out;
    for (float fy : {0.05f, 0.3f, 0.7f, 0.95f})
      for (float fx : {0.05f, 0.3f, 0.7f, 0.95f}) out.push_back(p.At(int(r.x + r.width * fx), int(r.y + r.height * fy)));
    return out;
  }
};

TEST_F(SdlTextureTest, APictureDrawnAgainAfterGivingBackItsPixelsLooksTheSame) {
  struct Case {
    const char* name;
    Rect where;
    float radius;
  };
  // The renderer's own copy, a reduced copy, a rounded copy.
  const Case cases[] = {{"full size", {20, 20, 128, 128}, 0}, {"reduced", {20, 20, 40, 40}, 0}, {"rounded", {20, 20, 100, 100}, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto texture = backend().LoadTexture(Pattern(128, 128));
    ASSERT_TRUE(texture);
    auto* sdlTexture = dynamic_cast<sdl::SdlTexture*>(texture.get());
    const auto before = Samples(*Shot(Frame(texture, c.where, c.radius)), c.where);
    EXPECT_GT(sdlTexture->copyBytes(), 0u) << "what the frame drew keeps its copy";
    Away();
    EXPECT_FALSE(sdlTexture->HasSource());
    EXPECT_EQ(sdlTexture->copyBytes(), 0u);
    const auto after = Samples(*Shot(Frame(texture, c.where, c.radius)), c.where);
    EXPECT_EQ(after, before);
    Away();
  }
}

TEST_F(SdlTextureTest, APictureOnScreenKeepsOnlyTheCopiesOfTheSizesTheFrameDrew) {
  auto texture = backend().LoadTexture(Pattern(128, 128));
  ASSERT_TRUE(texture);
  auto* t = dynamic_cast<sdl::SdlTexture*>(texture.get());
  Away();
  // Growing on screen, reduced and rounded, as a popping logo: each size is a copy of its own.
  struct Step {
    Rect where;
    float radius;
  };
  const Step steps[] = {{{20, 20, 40, 40}, 0}, {{20, 20, 50, 50}, 0}, {{20, 20, 60, 60}, 8}, {{20, 20, 128, 128}, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.where.width);
    backend().Render(Frame(texture, s.where, s.radius));
    // The next frame at the same size; the screenshot paints it again.
    DrawList next = Frame(texture, s.where, s.radius);
    next.Add(Quad({300, 0, 1, 1}, kGreyC));
    auto shot = Shot(next);
    EXPECT_EQ(t->copyBytes(), size_t(s.where.width * s.where.height * 4)) << "the sizes passed through are given back";
    EXPECT_TRUE(shot->At(int(s.where.x + s.where.width * 0.3f), int(s.where.y + s.where.height * 0.5f)).Near({255, 0, 0}));
    EXPECT_TRUE(shot->At(int(s.where.x + s.where.width * 0.7f), int(s.where.y + s.where.height * 0.5f)).Near({0, 0, 255}));
  }
}

TEST_F(SdlTextureTest, WhatTheShownFrameDrewStaysDrawableAndDecodedPicturesWaitToBeShown) {
  auto shown = backend().LoadTexture(Pattern(64, 64));
  auto waiting = backend().LoadTexture(Pattern(64, 64));
  auto* s = dynamic_cast<sdl::SdlTexture*>(shown.get());
  auto* w = dynamic_cast<sdl::SdlTexture*>(waiting.get());
  // A picture decoded now is still decoded a frame later, when it is shown.
  backend().Render(Frame(shown, {0, 0, 64, 64}));
  EXPECT_TRUE(w->HasSource());
  // Over the limit, the shown picture keeps its copy (the source goes: the copy is enough) and a
  // screenshot, which paints the frame again, still shows it.
  for (int i = 0; i < int(sdl::TextureBudget::kFreshFrames) + 2; ++i) {
    DrawList l = Frame(shown, {0, 0, 64, 64});
    l.Add(Quad({float(100 + i), 0, 1, 1}, kGreyC));
    backend().Render(l);
  }
  EXPECT_GT(s->copyBytes(), 0u);
  EXPECT_FALSE(s->HasSource());
  EXPECT_FALSE(w->HasSource()) << "never drawn, so its pixels went once it was no longer new";
  std::string path = TempPath("kept.png");
  ASSERT_TRUE(backend().Screenshot(path));
  Picture p(IMG_Load(path.c_str()));
  EXPECT_TRUE(p.At(10, 40).Near({255, 0, 0}));
  EXPECT_TRUE(p.At(50, 40).Near({0, 0, 255}));
  // Resizing and encoding decode it again as needed.
  auto half = backend().ResizeTexture(waiting, 32, 32);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->width, 32);
  EXPECT_FALSE(backend().EncodePng(waiting).empty());
  EXPECT_LE(backend().Pictures().bytes(), 2 * 64 * 64 * 4 + 32 * 32 * 4);
}

}  // namespace
}  // namespace sdltest
