/*
 * Draws by writing directly into the pixel memory of the one SDL surface each Canvas owns. Boxes
 * are clipped to the surface before their pixels are touched, and Blend skips whatever falls
 * outside. An SVG is first rasterised to a layer of its own, which then goes through the same
 * Blend as any other picture. Because alpha is straight, the averaging code weights each colour by
 * its alpha and divides the weight out again, so invisible pixels do not tint the result. A canvas
 * without a surface reports size 0, which leaves the pixel loops nothing to visit.
 */
#include "tools/content/Canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

namespace {

// pitch counts bytes and may exceed four times the width, so the step is made on a byte pointer
// before the cast.
inline uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}
// ARGB8888: a in the top byte.
inline uint32_t Pack(int a, int r, int g, int b) {
  // Each argument must be within 0 to 255, or its bits spill into the neighbouring channel.
  // Pack(255, 16, 32, 48) gives 0xFF102030.
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// A box wholly outside collapses to an empty one, and {-5, 0, 10, 10} on an 8 x 20 canvas becomes
// {0, 0, 8, 10}.
Box ClipBox(const Box& b, int w, int h) {
  return Box{std::clamp(b.x0, 0, w), std::clamp(b.y0, 0, h), std::clamp(b.x1, 0, w), std::clamp(b.y1, 0, h)};
}

}  // namespace

Canvas::Canvas(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
  if (surface_) {
    SDL_FillRect(surface_, nullptr, 0);
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
  }
}

// The caller must not use adopt afterwards: it is freed even when the conversion fails, which
// leaves this canvas invalid.
Canvas::Canvas(SDL_Surface* adopt) {
  if (!adopt) return;
  surface_ = SDL_ConvertSurfaceFormat(adopt, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(adopt);
  if (surface_) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
}

Canvas::~Canvas() {
  if (surface_) SDL_FreeSurface(surface_);
}

// The source gives up its pointer, otherwise both destructors would free the same surface.
Canvas::Canvas(Canvas&& other) noexcept : surface_(other.surface_) { other.surface_ = nullptr; }

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  // Without this test, a self-move would free the picture and then drop the pointer to it.
  if (this != &other) {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = other.surface_;
    other.surface_ = nullptr;
  }
  return *this;
}

Canvas Canvas::Copy() const {
  Canvas c(Width(), Height());
  if (surface_) {
    // Goes row by row because the two surfaces may have different pitches. The raw pixels are
    // copied, alpha included, with no blending.
    for (int y = 0; y < Height(); ++y) std::copy_n(Row(surface_, y), Width(), Row(c.surface_, y));
  }
  return c;
}

Canvas Canvas::Opaque() const {
  Canvas c = Copy();
  // Only the alpha bits change, so a fully clear pixel of value 0 turns into opaque black.
  for (int y = 0; y < c.Height(); ++y)
    for (uint32_t* p = Row(c.surface_, y), *end = p + c.Width(); p != end; ++p) *p |= 0xFF000000u;
  return c;
}

void Canvas::Fill(Color c, uint8_t alpha) {
  // Overwrites every pixel without blending, so an alpha below 255 replaces what was there instead
  // of tinting it.
  SDL_FillRect(surface_, nullptr, Pack(alpha, c.r, c.g, c.b));
}

bool Canvas::DrawSvg(const std::string& svg, std::string& error) {
  // The stream reads svg's own memory without copying it, and the SVG loader does not close it,
  // hence the explicit close below.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, Width(), Height());
  SDL_RWclose(rw);
  if (!raster) {
    error = SDL_GetError();
    return false;
  }
  Canvas layer(raster);
  Blend(layer, 0, 0);
  return true;
}

void Canvas::Blend(const Canvas& src, int x, int y) {
  // Straight-alpha "over", done by hand so the result does not depend on SDL's blitter.
  for (int sy = 0; sy < src.Height(); ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= Height()) continue;
    const uint32_t* s = Row(src.surface_, sy);
    uint32_t* d = Row(surface_, dy);
    for (int sx = 0; sx < src.Width(); ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= Width()) continue;
      const uint32_t sp = s[sx];
      const int sa = sp >> 24;
      if (sa == 0) continue;
      const uint32_t dp = d[dx];
      const int da = dp >> 24;
      // An opaque source hides what lies below and a clear destination has nothing to mix, so the
      // pixel is copied exactly. Past this point both alphas are above 0, so oa cannot be 0 as a
      // divisor.
      if (sa == 255 || da == 0) {
        d[dx] = sp;
        continue;
      }
      // Half-covering 128 over an opaque pixel gives 128 * 255 + 255 * 127 = 65025, which is alpha
      // 255. A channel of 200 over 100 then comes out as 150.
      const int oa = sa * 255 + da * (255 - sa);  // alpha x 255
      auto ch = [&](int shift) {
        const int sc = (sp >> shift) & 255, dc = (dp >> shift) & 255;
        return (sc * sa * 255 + dc * da * (255 - sa) + oa / 2) / oa;
      };
      d[dx] = Pack((oa + 127) / 255, ch(16), ch(8), ch(0));
    }
  }
}

void Canvas::Clear(const Box& box) {
  const Box b = ClipBox(box, Width(), Height());
  for (int y = b.y0; y < b.y1; ++y) std::fill(Row(surface_, y) + b.x0, Row(surface_, y) + b.x1, 0u);
}

void Canvas::Pixelate(const Box& box, int block) {
  const Box b = ClipBox(box, Width(), Height());
  // A block of 0 or less would keep the loops below from advancing.
  block = std::max(1, block);
  for (int by = b.y0; by < b.y1; by += block) {
    for (int bx = b.x0; bx < b.x1; bx += block) {
      // The last blocks are cut at the box edge, so a width of 10 with block 4 gives 4, 4 and 2. n
      // counts the pixels really covered.
      const int ex = std::min(bx + block, b.x1), ey = std::min(by + block, b.y1);
      uint64_t sa = 0, sr = 0, sg = 0, sb = 0, n = 0;
      for (int y = by; y < ey; ++y) {
        const uint32_t* r = Row(surface_, y);
        for (int x = bx; x < ex; ++x) {
          const uint32_t p = r[x];
          const uint64_t a = p >> 24;
          sa += a;
          sr += a * ((p >> 16) & 255);
          sg += a * ((p >> 8) & 255);
          sb += a * (p & 255);
          ++n;
        }
      }
      uint32_t out = 0;
      // Alpha is averaged over all pixels but colour over the alpha sum: an opaque red of 200
      // beside a clear pixel gives alpha 127 and red still 200, not 100.
      if (sa > 0) out = Pack(int(sa / n), int(sr / sa), int(sg / sa), int(sb / sa));
      for (int y = by; y < ey; ++y) std::fill(Row(surface_, y) + bx, Row(surface_, y) + ex, out);
    }
  }
}

Box Canvas::OpaqueBounds(uint8_t threshold) const { return OpaqueBounds(Box{0, 0, Width(), Height()}, threshold); }

Box Canvas::OpaqueBounds(const Box& within, uint8_t threshold) const {
  const Box w = ClipBox(within, Width(), Height());
  // Starts inside out so that the first hit sets all four edges: a lone pixel at (3, 4) ends as
  // {3, 4, 4, 5}. With no hit the box stays inverted, counts as empty and is returned as all
  // zeros.
  Box b{w.x1, w.y1, w.x0, w.y0};
  for (int y = w.y0; y < w.y1; ++y) {
    const uint32_t* r = Row(surface_, y);
    for (int x = w.x0; x < w.x1; ++x) {
      if ((r[x] >> 24) > threshold) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x + 1);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y + 1);
      }
    }
  }
  if (b.Empty()) return Box{};
  return b;
}

Canvas Canvas::Resample(double x, double y, double w, double h, int width, int height) const {
  Canvas out(width, height);
  // Taken only when the whole canvas shrinks to exactly half. The general path would sample the
  // same four pixel centres, so this saves work without changing the filter.
  if (x == 0 && y == 0 && w == Width() && h == Height() && Width() == 2 * width && Height() == 2 * height) {
    // Exact halving: a 2 x 2 box filter, premultiplied.
    for (int oy = 0; oy < height; ++oy) {
      const uint32_t* r0 = Row(surface_, 2 * oy);
      const uint32_t* r1 = Row(surface_, 2 * oy + 1);
      uint32_t* d = Row(out.surface_, oy);
      for (int ox = 0; ox < width; ++ox) {
        const uint32_t ps[4] = {r0[2 * ox], r0[2 * ox + 1], r1[2 * ox], r1[2 * ox + 1]};
        uint32_t a = 0, r = 0, g = 0, b = 0;
        for (uint32_t p : ps) {
          const uint32_t pa = p >> 24;
          a += pa;
          r += pa * ((p >> 16) & 255);
          g += pa * ((p >> 8) & 255);
          b += pa * (p & 255);
        }
        // a is the sum of four alphas. Two opaque and two clear pixels give 510, so alpha is (510
        // + 2) / 4 = 128, while the colours are divided by 510.
        d[ox] = a == 0 ? 0 : Pack((a + 2) / 4, (r + a / 2) / a, (g + a / 2) / a, (b + a / 2) / a);
      }
    }
    return out;
  }
  // Source pixels per output pixel. Shrinking 300 to 100 gives 3 and so three samples across;
  // enlarging 100 to 200 gives 0.5 and the minimum of two.
  const double sx = w / width, sy = h / height;
  // Enough samples per output pixel to cover its footprint (at least 2 x 2).
  const int nx = std::max(2, static_cast<int>(std::ceil(sx))), ny = std::max(2, static_cast<int>(std::ceil(sy)));
  auto sample = [&](double fx, double fy, double acc[4]) {
    // Bilinear, premultiplied, clamped to the edges.
    fx = std::clamp(fx - 0.5, 0.0, Width() - 1.0);
    // Pixel centres lie at half coordinates, so 0.5 must map to index 0 with no share of the next
    // pixel.
    fy = std::clamp(fy - 0.5, 0.0, Height() - 1.0);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, Width() - 1), y1 = std::min(y0 + 1, Height() - 1);
    const double tx = fx - x0, ty = fy - y0;
    const uint32_t ps[4] = {Row(surface_, y0)[x0], Row(surface_, y0)[x1], Row(surface_, y1)[x0], Row(surface_, y1)[x1]};
    const double ws[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    for (int i = 0; i < 4; ++i) {
      const double a = (ps[i] >> 24) / 255.0;
      acc[0] += ws[i] * a;
      acc[1] += ws[i] * a * ((ps[i] >> 16) & 255);
      acc[2] += ws[i] * a * ((ps[i] >> 8) & 255);
      acc[3] += ws[i] * a * (ps[i] & 255);
    }
  };
  for (int oy = 0; oy < height; ++oy) {
    uint32_t* r = Row(out.surface_, oy);
    for (int ox = 0; ox < width; ++ox) {
      double acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          sample(x + (ox + (i + 0.5) / nx) * sx, y + (oy + (j + 0.5) / ny) * sy, acc);
      const double n = nx * ny;
      const double a = acc[0] / n;
      // Nothing visible was sampled, and the division by a below needs it above 0.
      if (a <= 0) {
        r[ox] = 0;
        continue;
      }
      // Dividing by n takes the mean and dividing by a undoes the premultiplying.
      auto c = [&](double v) { return std::clamp(static_cast<int>(std::lround(v / n / a)), 0, 255); };
      r[ox] = Pack(std::clamp(static_cast<int>(std::lround(a * 255)), 0, 255), c(acc[1]), c(acc[2]), c(acc[3]));
    }
  }
  return out;
}

bool Canvas::SavePng(const std::string& path, bool opaque, std::string& error) const {
  // RGB24 drops alpha without blending against any background, so clear pixels show their stored
  // colour. Otherwise out is the canvas's own surface, which is why only the converted one is
  // freed below.
  SDL_Surface* out = opaque ? SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0) : surface_;
  const int rc = out ? IMG_SavePNG(out, path.c_str()) : -1;
  if (rc != 0) error = "cannot write " + path + ": " + SDL_GetError();
  if (opaque && out) SDL_FreeSurface(out);
  return rc == 0;
}

}  // namespace content
