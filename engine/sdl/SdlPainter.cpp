/*
 * Turns rectangles, colours and angles into SDL draw calls for coloured shapes and pictures. Quad
 * fills a plain rectangle directly, sends a turned one as two triangles, and builds a rounded one
 * as a mesh over a white disc texture that Disc makes on first use and keeps in discs_. Picture
 * copies the texture directly while the corners are square and otherwise maps it onto a fan of
 * triangles. In the meshes the colour travels with the vertices and the points are turned before
 * they reach SDL.
 */
#include "engine/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::sdl {

namespace {

constexpr int kArcSegments = 8;  // per corner of a rounded picture
// Larger corners stretch this disc instead of getting their own, which limits a cached texture to
// 1024 by 1024 pixels.
constexpr int kMaxDiscRadius = 512;

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Turns points clockwise (y grows down) by `degrees` around `centre`.
struct Rotator {
  // The sine and cosine are worked out once for all points of a shape. At 90 degrees a point one
  // pixel right of the centre lands one pixel below it.
  Rotator(Vec2 centre, float degrees) : c(centre) {
    float r = degrees * float(M_PI) / 180.f;
    cs = std::cos(r), sn = std::sin(r);
  }
  SDL_FPoint operator()(float x, float y) const {
    float dx = x - c.x, dy = y - c.y;
    return {c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
  }
  Vec2 c;
  float cs, sn;
};

// Corners may meet but not overlap: a 100 by 20 rectangle asked for radius 30 gets 10.
float ClampRadius(const Rect& r, float radius) { return std::min(radius, std::min(r.width, r.height) / 2); }

}  // namespace

SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SdlPainter::~SdlPainter() { Clear(); }

void SdlPainter::Clear() {
  for (auto& [r, t] : discs_) SDL_DestroyTexture(t);
  discs_.clear();
}

// The pixels are white and only the alpha follows the circle, so one texture serves every colour.
// A null result makes Quad draw square corners.
SDL_Texture* SdlPainter::Disc(int radius) {
  radius = std::clamp(radius, 1, kMaxDiscRadius);
  auto it = discs_.find(radius);
  if (it != discs_.end()) return it->second;
  int side = radius * 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < side; ++x) {
      float dx = float(x) + 0.5f - float(radius), dy = float(y) + 0.5f - float(radius);
      // Coverage falls from 1 to 0 over one pixel across the edge, measured from pixel centres.
      // With radius 4, pixel (7, 6) lies 4.30 from the centre, which gives 0.20 and an alpha of
      // 51.
      float coverage = std::clamp(float(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
      row[x] = (Uint32(Channel(coverage)) << 24) | 0x00FFFFFFu;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  discs_[radius] = t;
  return t;
}

void SdlPainter::Quad(const Rect& rect, const Color& color, float rotation, float radius) {
  if (rect.Empty() || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  float r = ClampRadius(rect, radius);
  // Rounding up makes the disc at least as large as the corner up to the cap, so it is shrunk
  // slightly, not enlarged: radius 7.3 uses the disc of 8.
  SDL_Texture* disc = r >= 0.5f ? Disc(int(std::ceil(r))) : nullptr;
  // A circle looks the same at every angle; unturned, its disc maps one to one (renderers that
  // sample turned geometry without filtering would fray its edge).
  if (disc && std::abs(rect.width - rect.height) < 0.01f && r >= rect.width / 2 - 0.01f) rotation = 0;
  if (!disc && rotation == 0) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect f{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &f);
    return;
  }
  Rotator turn(rect.Center(), rotation);
  if (!disc) {
    SDL_Vertex v[4];
    float xs[2] = {rect.x, rect.x + rect.width}, ys[2] = {rect.y, rect.y + rect.height};
    // Bit 0 of i picks left or right and bit 1 top or bottom, so the vertices run top left, top
    // right, bottom left, bottom right, as the indices expect.
    for (int i = 0; i < 4; ++i) v[i] = {turn(xs[i & 1], ys[i >> 1]), c, {0, 0}};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    return;
  }
  // Nine-slice: the corners show the disc's quarters, edges and middle its opaque centre. A side no
  // longer than its two corners (a circle, a pill) gets no straight cell: beside a cell of no width,
  // the software renderer drew quarters off the pixel grid from the wrong part of the disc, or not at all.
  int nx = 0, ny = 0;
  float xs[4], ys[4], us[4], vs[4];
  // Writes the grid positions along one axis with their texture coordinates. Length 100 with
  // corner 10 gives 0, 10, 90, 100 mapped to 0, 0.5, 0.5, 1; length 20 gives 0, 10, 20 mapped to
  // 0, 0.5, 1.
  auto stops = [](float start, float length, float corner, float* at, float* uv, int& n) {
    at[n] = start, uv[n++] = 0;
    if (length - 2 * corner > 0.01f) {
      at[n] = start + corner, uv[n++] = 0.5f;
      at[n] = start + length - corner, uv[n++] = 0.5f;
    } else {
      at[n] = start + length / 2, uv[n++] = 0.5f;
    }
    at[n] = start + length, uv[n++] = 1;
  };
  stops(rect.x, rect.width, r, xs, us, nx);
  stops(rect.y, rect.height, r, ys, vs, ny);
  SDL_Vertex v[16];
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) v[j * nx + i] = {turn(xs[i], ys[j]), c, {us[i], vs[j]}};
  // Room for the largest grid: 3 by 3 cells with two triangles each, 9 * 6 = 54 indices.
  int idx[54];
  int n = 0;
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      int a = j * nx + i, b = a + 1, d = a + nx, e = d + 1;
      int quad[6] = {a, b, d, b, e, d};
      for (int q : quad) idx[n++] = q;
    }
  }
  SDL_SetTextureColorMod(disc, 255, 255, 255);
  SDL_SetTextureAlphaMod(disc, 255);
  SDL_RenderGeometry(renderer_, disc, v, nx * ny, idx, n);
}

void SdlPainter::Picture(SDL_Texture* texture, const Rect& rect, const Color& color, float rotation, float radius,
                         bool tint) {
  if (!texture || rect.Empty() || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  // White leaves the picture's colours unchanged, while the alpha still applies.
  if (!tint) c.r = c.g = c.b = 255;
  float r = ClampRadius(rect, radius);
  if (r < 0.5f) {
    // These settings stay on the texture between calls, so both are set before every copy.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_FRect f{rect.x, rect.y, rect.width, rect.height};
    if (rotation == 0)
      SDL_RenderCopyF(renderer_, texture, nullptr, &f);
    else
      SDL_RenderCopyExF(renderer_, texture, nullptr, &f, double(rotation), nullptr, SDL_FLIP_NONE);
    return;
  }
  // Rounded picture: a fan over the rounded outline, the picture mapped onto the rect.
  Rotator turn(rect.Center(), rotation);
  std::vector<SDL_Vertex> v;
  v.reserve(4 * (kArcSegments + 1) + 1);
  auto add = [&](float x, float y) {
    // Texture coordinates come from the point before it is turned, so the picture rotates together
    // with its outline.
    v.push_back({turn(x, y), c, {(x - rect.x) / rect.width, (y - rect.y) / rect.height}});
  };
  Vec2 centre = rect.Center();
  add(centre.x, centre.y);
  // Clockwise from the top right, to match the arcs below: corner k starts at -90 + 90 * k
  // degrees, so each arc ends where the next side begins.
  const Vec2 corners[4] = {{rect.x + rect.width - r, rect.y + r},
                           {rect.x + rect.width - r, rect.y + rect.height - r},
                           {rect.x + r, rect.y + rect.height - r},
                           {rect.x + r, rect.y + r}};
  for (int k = 0; k < 4; ++k) {
    float start = float(M_PI) * (-0.5f + 0.5f * float(k));
    for (int s = 0; s <= kArcSegments; ++s) {
      float a = start + float(M_PI) * 0.5f * float(s) / kArcSegments;
      add(corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a));
    }
  }
  // Four arcs of 9 points make 36. Vertex 0 is the centre, and the modulo joins the last point,
  // 36, back to point 1 to close the ring.
  int outline = int(v.size()) - 1;
  std::vector<int> idx;
  idx.reserve(size_t(outline) * 3);
  for (int i = 0; i < outline; ++i) {
    idx.push_back(0);
    idx.push_back(1 + i);
    idx.push_back(1 + (i + 1) % outline);
  }
  // The vertices already carry the colour, so modulation left by an earlier square-cornered draw
  // is reset.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

}  // namespace engine::sdl
