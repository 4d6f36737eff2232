// Shared fixture of the SDL backend tests: one backend per test suite on the offscreen video
// driver and the dummy audio driver (no display, no sound card needed), plus helpers that
// render a draw list and read the screenshot's pixels back.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/sdl/SdlBackend.h"

namespace sdltest {

using namespace engine;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  // The tolerance holds for each channel on its own: with 6, a channel of 249 matches 255 and 248
  // does not, however close the other two are.
  bool Near(const Rgb& o, int tolerance = 6) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};

// GoogleTest finds this operator and prints colours readably when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// A decoded screenshot.
class Picture {
 public:
  // Takes ownership of `s`: the pixels are converted into a new ARGB8888 surface, so At can rely
  // on one layout, and the original is freed. A null surface gives an invalid picture of size 0 by
  // 0.
  explicit Picture(SDL_Surface* s) : s_(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr) {
    SDL_FreeSurface(s);
  }
  ~Picture() { SDL_FreeSurface(s_); }
  Picture(const Picture&) = delete;
  bool Valid() const { return s_ != nullptr; }
  int Width() const { return s_ ? s_->w : 0; }
  int Height() const { return s_ ? s_->h : 0; }
  // The pitch is in bytes and may exceed the width, so a quarter of it is the row step in pixels.
  // Nothing is range-checked: the picture must be valid and x, y inside it.
  Rgb At(int x, int y) const {
    Uint32 p = static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
  }
  // Bounding box of pixels that differ from `background` (empty rect when none).
  Rect Ink(const Rgb& background, int tolerance = 40) const {
    // The box starts inside out, so the first differing pixel sets all four edges, and r stays -1
    // when there is none.
    int l = Width(), t = Height(), r = -1, b = -1;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (!At(x, y).Near(background, tolerance)) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    if (r < 0) return {};
    // Both edges are inclusive: ink in columns 20 to 29 is 10 wide.
    return {float(l), float(t), float(r - l + 1), float(b - t + 1)};
  }

 private:
  SDL_Surface* s_;
};

class SdlFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL reads these variables when its subsystems start, so they are set before the backend is
    // built.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test programs that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("zintora_sdl_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    backend_ = std::make_unique<sdl::SdlBackend>(320, 240, "unit_sdl");
  }
  static void TearDownTestSuite() {
    backend_.reset();
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, so cleanup cannot fail the
    // suite.
    std::filesystem::remove_all(dir_, ec);
  }

  sdl::SdlBackend& backend() { return *backend_; }
  static std::string TempPath(const std::string& name) { return (dir_ / name).string(); }

  // Each call overwrites the same file, but the returned picture holds its own pixels and stays
  // usable after the next shot. If loading fails, the pointer is still set and Valid() is false.
  std::unique_ptr<Picture> Shot(const DrawList& list) {
    backend().Render(list);
    std::string path = TempPath("shot.png");
    EXPECT_TRUE(backend().Screenshot(path));
    return std::make_unique<Picture>(IMG_Load(path.c_str()));
  }

  static DrawCommand Quad(Rect r, Color c, float radius = 0, float rotation = 0) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Quad;
    d.rect = r;
    d.color = c;
    d.cornerRadius = radius;
    d.rotation = rotation;
    return d;
  }
  static DrawCommand Sprite(Rect r, std::shared_ptr<Texture> t, Color c = {}, bool fit = false) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Sprite;
    d.rect = r;
    d.texture = std::move(t);
    d.color = c;
    d.preserveAspect = fit;
    return d;
  }
  static DrawCommand Label(Rect r, std::string text, TextStyle style, Color c = {0, 0, 0, 1}) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Text;
    d.rect = r;
    d.text = std::move(text);
    d.style = style;
    d.color = c;
    return d;
  }
  static DrawCommand Clip(Rect r) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::PushClip;
    d.rect = r;
    return d;
  }
  static DrawCommand Unclip() {
    DrawCommand d;
    d.kind = DrawCommand::Kind::PopClip;
    return d;
  }
  // A solid picture in memory, as PNG bytes.
  std::string SolidPng(int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The fill value is written as it stands, which works because the surface is ARGB8888:
    // 0xFFFF0000 gives opaque red.
    SDL_FillRect(s, nullptr, argb);
    return backend().EncodePng(sdl::SdlTexture::FromSurface(s));
  }

  static inline std::unique_ptr<sdl::SdlBackend> backend_;
  static inline std::filesystem::path dir_;
};

}  // namespace sdltest
