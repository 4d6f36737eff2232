// Draws the shapes of the SDL backend: plain and rounded coloured quads, and pictures (tinted,
// rotated about their centre, optionally with rounded corners). Rounded quads are a nine-slice
// mesh over a cached anti-aliased disc texture, one per whole-pixel radius, so their corners are
// smooth at any size and a colour change costs nothing.
#pragma once
#include <SDL.h>

#include <unordered_map>

#include "engine/Geometry.h"

namespace engine::sdl {

class SdlPainter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void Quad(const Rect& rect, const Color& color, float rotation, float radius);
  // `tint`: multiply the picture's colours (false: only its alpha is applied).
  void Picture(SDL_Texture* texture, const Rect& rect, const Color& color, float rotation, float radius, bool tint = true);
  // Drops the cached discs (the renderer must still exist).
  void Clear();

 private:
  SDL_Texture* Disc(int radius);

  SDL_Renderer* renderer_;
  std::unordered_map<int, SDL_Texture*> discs_;
};

SDL_Color ToSdl(const Color& c);

}  // namespace engine::sdl
