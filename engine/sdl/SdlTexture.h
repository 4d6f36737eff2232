// Pictures of the SDL backend. A raster picture keeps the bytes it was decoded from and, while its
// budget allows, the decoded ARGB8888 surface (the source for resizing, encoding and for copies
// for the renderer); the renderer's copy is made on first draw. A vector picture keeps its SVG
// bytes and is rasterised at the size it is drawn, with the last few sizes kept. Sources and
// copies count against the renderer's TextureBudget, which drops what is not on screen and makes
// it again, the same, when it is drawn again. Also the surface helpers: decoding, smooth scaling,
// PNG.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/sdl/TextureBudget.h"

namespace engine::sdl {

// Lets a texture know whether the renderer its GPU copy belongs to still exists: textures can
// outlive a backend (the game may keep them), and a dead renderer's textures must not be freed.
// Also holds the budget of the renderer's pictures, which lives as long as any of them.
struct RendererLife {
  // Sources and copies of pictures kept at most (more only while one frame draws more): the
  // pictures of a screen at a phone's size with their 512 x 512 sources (a question grid of
  // 14 logos is about 15 MiB) and those of the screen before it, so going back draws at once.
  static constexpr size_t kPictureBudgetBytes = size_t(32) << 20;
  SDL_Renderer* renderer = nullptr;
  bool alive = true;
  TextureBudget budget{kPictureBudgetBytes};
};

class SdlTexture : public Texture, public TextureBudget::Entry {
 public:
  ~SdlTexture() override;
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  // nullptr unless the bytes are a PNG, JPEG or SVG picture.
  static std::shared_ptr<SdlTexture> Decode(const std::string& bytes);
  // Takes ownership of an ARGB8888 surface (kept: there are no bytes to make it again from).
  static std::shared_ptr<SdlTexture> FromSurface(SDL_Surface* surface);

  // The decoded pixels of a raster picture, decoded again if the budget dropped them; nullptr
  // for vector pictures.
  SDL_Surface* Source();
  bool HasSource() const { return surface_ != nullptr; }
  // Counts this picture in `life`'s budget (its copies will belong to that renderer).
  void Attach(const std::shared_ptr<RendererLife>& life);
  const std::string& svg() const { return svg_; }
  // The renderer's copy, drawn at `width` × `height` pixels (the size matters for SVG only).
  // `radius` > 0: the picture (raster or vector) with its corners rounded (pixels), drawn as a plain copy.
  SDL_Texture* Gpu(const std::shared_ptr<RendererLife>& life, int width, int height, float radius = 0);
  // Pixels at the given size: the raster surface itself, or the SVG rasterised (caller frees
  // the result when `owned` comes back true).
  SDL_Surface* Pixels(int width, int height, bool& owned);

 protected:
  void DropSource() override;
  void DropAll() override;
  void DropCopiesBefore(uint64_t since) override;

 private:
  SdlTexture() = default;
  void ReleaseGpu();
  void Report();

  SDL_Surface* surface_ = nullptr;
  std::string encoded_;  // PNG or JPEG bytes the surface is decoded from again
  std::string svg_;
  std::shared_ptr<RendererLife> life_;
  SDL_Texture* gpu_ = nullptr;
  uint64_t gpuDrawnAt_ = 0;
  struct Raster {
    int width, height;
    int corner;  // rounded corner radius in quarter pixels, 0 for none
    SDL_Texture* texture;
    uint64_t drawnAt;  // budget frame
  };
  std::vector<Raster> rasters_;  // SVG sizes and reduced copies, most recent last
};

// Surface helpers (ARGB8888 in, ARGB8888 out; nullptr on failure).
SDL_Surface* ToArgb(SDL_Surface* surface);  // frees its argument
SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height);
// Bilinear scaling; large reductions go through halving steps so no source pixel is skipped.
SDL_Surface* ScaleSurface(SDL_Surface* source, int width, int height);
std::string SurfaceToPng(SDL_Surface* surface);
bool SurfaceToPngFile(SDL_Surface* surface, const std::string& path);

}  // namespace engine::sdl
