/*
 * Turns picture bytes into ARGB8888 surfaces and renderer textures, and surfaces into PNG. Decode
 * tries PNG and JPEG first, then SVG, and settles the size without a renderer. Gpu later ties the
 * picture to a renderer's life and budget, and returns either the one full-size copy or one from a
 * short list keyed by size and corner radius. Changes to the held pixels go through Report, so the
 * budget can trim by calling the Drop methods; Source then decodes a dropped surface again.
 */
#include "engine/sdl/SdlTexture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace engine::sdl {

namespace {

// An SVG drawn bigger than this is rasterised at this size and stretched.
constexpr int kMaxSvgSide = 4096;
constexpr size_t kSvgSizesKept = 3;

// SDL reads straight from the string without copying it, so `bytes` must outlive the returned
// stream.
SDL_RWops* ReadOnly(const std::string& bytes) { return SDL_RWFromConstMem(bytes.data(), int(bytes.size())); }

// An SDL_RWops that appends what is written to a std::string.
SDL_RWops* StringWriter(std::string* out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = out;
  rw->size = [](SDL_RWops* self) -> Sint64 { return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size()); };
  // Writes go only to the end, so the position equals the size. The offset is ignored, and seeking
  // from the start is refused with -1.
  rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
    auto* s = static_cast<std::string*>(self->hidden.unknown.data1);
    return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? Sint64(s->size()) : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

// The size an SVG gives its root element in whole pixels (width='400' height='400'), read without
// rasterising it. None for any other form (units, fractions, percentages, a viewBox alone, or a
// side over kMaxSvgSide): the picture is then rasterised once at its nominal size to learn it.
std::optional<std::pair<int, int>> DeclaredSvgSize(std::string_view svg) {
  const size_t open = svg.find("<svg");
  const size_t close = open == std::string_view::npos ? open : svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(open + 4, close - open - 4);
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto attribute = [&](std::string_view name) -> std::optional<int> {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
      if (at == 0 || !space(tag[at - 1])) continue;  // "stroke-width" is not "width"
      size_t i = at + name.size();
      while (i < tag.size() && space(tag[i])) ++i;
      if (i >= tag.size() || tag[i] != '=') continue;
      for (++i; i < tag.size() && space(tag[i]);) ++i;
      if (i >= tag.size() || (tag[i] != '\'' && tag[i] != '"')) return std::nullopt;
      const char quote = tag[i++];
      int value = 0, digits = 0;
      // Six digits at most keep `value` far from overflow; a seventh then fails the closing quote
      // test below. '400px' gives 400, while '12.5' stops at the dot and gives none.
      for (; i < tag.size() && std::isdigit(static_cast<unsigned char>(tag[i])) && digits < 6; ++i, ++digits)
        value = value * 10 + (tag[i] - '0');
      if (tag.substr(i, 2) == "px") i += 2;
      if (digits == 0 || i >= tag.size() || tag[i] != quote || value <= 0 || value > kMaxSvgSide) return std::nullopt;
      return value;
    }
    return std::nullopt;
  };
  const auto width = attribute("width"), height = attribute("height");
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

}  // namespace

// Takes over the argument: returned as is when already ARGB8888, otherwise freed even if the
// conversion fails, so callers must go on with the result only.
SDL_Surface* ToArgb(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height) {
  width = std::clamp(width, 1, kMaxSvgSide);
  height = std::clamp(height, 1, kMaxSvgSide);
  SDL_RWops* rw = ReadOnly(svg);
  if (!rw) return nullptr;
  SDL_Surface* s = ToArgb(IMG_LoadSizedSVG_RW(rw, width, height));
  SDL_RWclose(rw);
  return s;
}

SDL_Surface* ScaleSurface(SDL_Surface* source, int width, int height) {
  if (!source || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* current = source;
  // Halve while the picture is more than twice the target, so bilinear sees every pixel.
  while (current->w > 2 * width || current->h > 2 * height) {
    // Each side stops at its target while the other may go on halving. From 512 to 100 the steps
    // are 256 and 128, then the final stretch makes 100.
    int w = std::max(width, current->w / 2), h = std::max(height, current->h / 2);
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!half || SDL_SoftStretchLinear(current, nullptr, half, nullptr) != 0) {
      SDL_FreeSurface(half);
      break;
    }
    if (current != source) SDL_FreeSurface(current);
    current = half;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    SDL_Surface* from = current;
    SDL_Surface* argb = nullptr;
    if (from->format->format != SDL_PIXELFORMAT_ARGB8888) {
      argb = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
      from = argb;
    }
    if (!from || SDL_SoftStretchLinear(from, nullptr, out, nullptr) != 0) {
      SDL_FreeSurface(out);
      out = nullptr;
    }
    SDL_FreeSurface(argb);
  }
  if (current != source) SDL_FreeSurface(current);
  return out;
}

std::string SurfaceToPng(SDL_Surface* surface) {
  std::string out;
  if (!surface) return out;
  SDL_RWops* rw = StringWriter(&out);
  // The last argument makes SDL_image close the writer, which frees it through the close callback.
  // A failed save may leave partial bytes, so they are cleared: an empty string means failure.
  if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) out.clear();
  return out;
}

bool SurfaceToPngFile(SDL_Surface* surface, const std::string& path) {
  std::string png = SurfaceToPng(surface);
  if (png.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose stands first so the file is closed even after a short write, and a failed flush at
  // close also counts as failure.
  return std::fclose(f) == 0 && ok;
}

namespace {

// A PNG or JPEG picture as ARGB8888; nullptr for anything else.
SDL_Surface* DecodeRaster(const std::string& bytes) {
  SDL_RWops* rw = ReadOnly(bytes);
  if (!rw) return nullptr;
  SDL_Surface* surface = nullptr;
  if (IMG_isPNG(rw))
    surface = IMG_LoadPNG_RW(rw);
  else if (IMG_isJPG(rw))
    surface = IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  return ToArgb(surface);
}

bool IsSvg(const std::string& bytes) {
  SDL_RWops* rw = ReadOnly(bytes);
  if (!rw) return false;
  const bool svg = IMG_isSVG(rw);
  SDL_RWclose(rw);
  return svg;
}

size_t PixelBytes(int w, int h) { return size_t(std::max(0, w)) * size_t(std::max(0, h)) * 4; }

}  // namespace

std::shared_ptr<SdlTexture> SdlTexture::Decode(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  // Only the three formats pictures come in: fewer decoders see outside bytes.
  SDL_Surface* surface = DecodeRaster(bytes);
  const bool vector = !surface && IsSvg(bytes);
  std::optional<std::pair<int, int>> declared;
  if (vector) {
    // A vector picture is rasterised at the size it is drawn; here only its nominal size counts.
    declared = DeclaredSvgSize(bytes);
    if (!declared) {
      SDL_RWops* rw = ReadOnly(bytes);
      if (rw) {
        surface = ToArgb(IMG_LoadSVG_RW(rw));
        SDL_RWclose(rw);
      }
    }
  }
  if (!declared && (!surface || surface->w <= 0 || surface->h <= 0)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  std::shared_ptr<SdlTexture> t(new SdlTexture());
  t->width = declared ? declared->first : surface->w;
  t->height = declared ? declared->second : surface->h;
  t->isVector = vector;
  // An SVG keeps only its text, as a surface made above served just to learn the size. A raster
  // keeps its encoded bytes too, which let DropSource free the surface later.
  if (vector) {
    t->svg_ = bytes;
    SDL_FreeSurface(surface);
  } else {
    t->surface_ = surface;
    t->encoded_ = bytes;
  }
  t->Report();
  return t;
}

std::shared_ptr<SdlTexture> SdlTexture::FromSurface(SDL_Surface* surface) {
  surface = ToArgb(surface);
  if (!surface) return nullptr;
  std::shared_ptr<SdlTexture> t(new SdlTexture());
  t->surface_ = surface;
  t->width = surface->w;
  t->height = surface->h;
  t->Report();
  return t;
}

SdlTexture::~SdlTexture() {
  // Copies go first, while `life_` still tells whether the renderer exists. Leave then takes the
  // source's bytes off the budget and the entry off its list, so no trim can reach a
  // half-destroyed picture.
  ReleaseGpu();
  Leave();
  SDL_FreeSurface(surface_);
}

void SdlTexture::Attach(const std::shared_ptr<RendererLife>& life) {
  if (life_ == life) return;
  // The copies belong to the old renderer, so they go before `life_` changes. If the assignment
  // ends the old life, its budget's destructor clears this entry's link, and Join does not touch a
  // dead budget.
  ReleaseGpu();
  life_ = life;
  Join(life ? &life->budget : nullptr);
}

void SdlTexture::Report() {
  size_t copies = gpu_ ? PixelBytes(width, height) : 0;
  for (const Raster& r : rasters_) copies += PixelBytes(r.width, r.height);
  Account(surface_ ? size_t(surface_->pitch) * size_t(surface_->h) : 0, copies);
}

void SdlTexture::ReleaseGpu() {
  // SDL frees a renderer's textures along with it, so once the life is over the pointers are only
  // forgotten.
  if (life_ && life_->alive) {
    if (gpu_) SDL_DestroyTexture(gpu_);
    for (auto& r : rasters_) SDL_DestroyTexture(r.texture);
  }
  gpu_ = nullptr;
  rasters_.clear();
  Report();
}

void SdlTexture::DropSource() {
  if (encoded_.empty() || !surface_) return;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  Report();
}

void SdlTexture::DropCopiesBefore(uint64_t since) {
  const bool alive = life_ && life_->alive;
  bool changed = false;
  if (gpu_ && gpuDrawnAt_ < since) {
    if (alive) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    changed = true;
  }
  std::erase_if(rasters_, [&](const Raster& r) {
    if (r.drawnAt >= since) return false;
    if (alive) SDL_DestroyTexture(r.texture);
    changed = true;
    return true;
  });
  if (changed) Report();
}

void SdlTexture::DropAll() {
  ReleaseGpu();
  DropSource();
}

SDL_Surface* SdlTexture::Source() {
  // Decoding again can put the budget over its limit, but Report does not trim, so the surface
  // stays until a later trim.
  if (!surface_ && !encoded_.empty()) {
    surface_ = DecodeRaster(encoded_);
    Report();
  }
  return surface_;
}

SDL_Surface* SdlTexture::Pixels(int w, int h, bool& owned) {
  owned = false;
  if (!isVector) return Source();
  if (svg_.empty()) return nullptr;
  owned = true;
  return RasteriseSvg(svg_, w, h);
}

namespace {

// Fades the corners of an ARGB8888 surface outside a rounded rectangle, by pixel coverage.
void RoundCorners(SDL_Surface* s, float r) {
  // Limits the radius to half the shorter side, so corners cannot overlap: 80 on a 100 x 60
  // surface becomes 30.
  r = std::min(r, float(std::min(s->w, s->h)) / 2);
  if (r < 0.5f || SDL_LockSurface(s) != 0) return;
  const int span = int(std::ceil(r));
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    // The centre line of the corner circle, or -1 for rows between the corners. With r = 10 and
    // 100 rows, rows 0 to 9 use 10, rows 90 to 99 use 90, and the rest are skipped.
    const float cy = y < span ? r : y >= s->h - span ? float(s->h) - r : -1;
    if (cy < 0) continue;
    for (int x = 0; x < s->w; ++x) {
      const float cx = x < span ? r : x >= s->w - span ? float(s->w) - r : -1;
      if (cx < 0) continue;
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      if ((x < span) != (dx < 0) || (y < span) != (dy < 0)) continue;  // inside the straight edges
      // With r = 10, pixel (2, 3) lies 9.92 from the centre, so its cover is 0.58 and an opaque
      // pixel gets alpha 147. Pixel (0, 0) lies 13.4 away and becomes fully transparent.
      const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
      const Uint32 a = Uint32(float(row[x] >> 24) * cover + 0.5f);
      row[x] = (row[x] & 0x00FFFFFFu) | (a << 24);
    }
  }
  SDL_UnlockSurface(s);
}

}  // namespace

SDL_Texture* SdlTexture::Gpu(const std::shared_ptr<RendererLife>& life, int w, int h, float radius) {
  // Attach comes first because Touch, SourceUsed and Frame have no effect or give 0 outside a
  // budget.
  Attach(life);
  Touch();
  SDL_Renderer* renderer = life->renderer;
  // A picture drawn at less than half its size gets a scaled copy: the GPU's bilinear filter
  // samples a few source pixels only, and thin lines of a logo vanish between them. Rounded
  // corners are cut into a copy at the drawn size as well, so drawing it is a plain copy.
  const bool raster = !isVector;
  const bool rounded = radius >= 0.5f && w > 0 && h > 0;
  // Strictly more than twice: a 512 pixel picture drawn at 256 uses the full-size copy, at 255 a
  // reduced one.
  const bool reduced = raster && w > 0 && h > 0 && (width > 2 * w || height > 2 * h);
  if (raster && !reduced && !rounded) {
    if (!gpu_) {
      // Tells the budget that this frame needed the source, so the trim after the frame does not
      // take it from a picture on screen.
      SourceUsed();
      SDL_Surface* source = Source();
      if (!source) return nullptr;
      gpu_ = SDL_CreateTextureFromSurface(renderer, source);
      if (gpu_) SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
      Report();
    }
    gpuDrawnAt_ = Frame();
    return gpu_;
  }
  w = std::clamp(w, 1, kMaxSvgSide);
  h = std::clamp(h, 1, kMaxSvgSide);
  // Close radii share a copy: 7.9 and 8 both give 32.
  const int corner = rounded ? int(std::lround(radius * 4)) : 0;
  for (size_t i = 0; i < rasters_.size(); ++i) {
    if (rasters_[i].width == w && rasters_[i].height == h && rasters_[i].corner == corner) {
      // Moves the match to the end: A B C with B found becomes A C B. The front stays the least
      // recently used, which is the one evicted below.
      std::rotate(rasters_.begin() + long(i), rasters_.begin() + long(i) + 1, rasters_.end());
      rasters_.back().drawnAt = Frame();
      return rasters_.back().texture;
    }
  }
  SDL_Surface* s = nullptr;
  if (raster) {
    SourceUsed();
    if (SDL_Surface* source = Source()) s = ScaleSurface(source, w, h);
  } else {
    s = RasteriseSvg(svg_, w, h);
  }
  if (!s) return nullptr;
  // `s` is a new surface in both branches, so cutting its corners leaves the source intact.
  if (rounded) RoundCorners(s, radius);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Makes room before adding, so the list never exceeds kSvgSizesKept. It owns the textures:
  // callers must not destroy a returned one, and a later call may evict it.
  if (rasters_.size() >= kSvgSizesKept) {
    SDL_DestroyTexture(rasters_.front().texture);
    rasters_.erase(rasters_.begin());
  }
  rasters_.push_back({w, h, corner, t, Frame()});
  Report();
  return t;
}

}  // namespace engine::sdl
