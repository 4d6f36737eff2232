// A software picture (SDL surface, 32-bit ARGB, straight alpha) with the few operations the
// content tool draws with: fill, SVG rasterising through SDL_image, alpha blits, area
// resampling, and PNG output. No window and no renderer are involved.
#pragma once
#include <SDL.h>

#include <string>

#include "tools/content/Catalogue.h"

namespace content {

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);  // transparent
  explicit Canvas(SDL_Surface* adopt);  // takes ownership, converts to ARGB8888
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool Valid() const { return surface_ != nullptr; }
  int Width() const { return surface_ ? surface_->w : 0; }
  int Height() const { return surface_ ? surface_->h : 0; }
  SDL_Surface* Surface() const { return surface_; }
  Canvas Copy() const;
  // A copy with every pixel's alpha at 255: the picture as its opaque PNG file reads back.
  Canvas Opaque() const;

  void Fill(Color c, uint8_t alpha = 255);
  // Rasterises a complete SVG document to this canvas's size and blends it on top.
  // Returns false (with SDL's error text in error) when SDL_image cannot read it.
  bool DrawSvg(const std::string& svg, std::string& error);
  // Blends src with its top-left corner at (x, y).
  void Blend(const Canvas& src, int x, int y);
  // Clears the pixels of a box to transparent.
  void Clear(const Box& box);
  // Replaces the box with blocks of its average colour (alpha-weighted).
  void Pixelate(const Box& box, int block);
  // The box of pixels whose alpha is above the threshold; empty when none.
  Box OpaqueBounds(uint8_t threshold = 8) const;
  Box OpaqueBounds(const Box& within, uint8_t threshold = 8) const;

  // The part (x, y, side w x h, in this canvas's pixels) resampled to width x height by area
  // averaging (premultiplied), sharp for both shrinking and enlarging.
  Canvas Resample(double x, double y, double w, double h, int width, int height) const;

  bool SavePng(const std::string& path, bool opaque, std::string& error) const;

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace content
