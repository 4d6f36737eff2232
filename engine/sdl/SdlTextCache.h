// Keeps laid-out and rendered texts of the SDL backend, least recently used out first, keyed by
// the text, its style (pixel size, bold, italic, spacing, line spacing, direction) and its wrap width, so a
// screen that does not change costs only look-ups. Measuring fills the layout; the first draw
// renders each run once (white, tinted when drawn; colour emoji keep their colours).
#pragma once
#include <SDL.h>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/SdlTextLayout.h"

namespace engine::sdl {

struct RenderedRun {
  SDL_Texture* texture = nullptr;
  int line = 0, x = 0, y = 0, width = 0, height = 0;
  bool color = false;  // own colours: only the alpha is applied
};

struct CachedText {
  TextLayout layout;
  bool rendered = false;
  std::vector<RenderedRun> runs;
  size_t bytes = 0;
};

class SdlTextCache {
 public:
  explicit SdlTextCache(SdlFontSet& fonts) : fonts_(fonts) {}
  ~SdlTextCache() { Clear(); }
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // Wrap widths are whole pixels (rounded), so measuring and drawing share entries.
  static float WrapWidth(const TextStyle& style, float width);
  const TextLayout& Layout(const std::string& text, const TextStyle& style, float wrapWidth);
  // Laid out and rendered with `renderer`.
  const CachedText& Rendered(SDL_Renderer* renderer, const std::string& text, const TextStyle& style, float wrapWidth);
  // Drops every entry (and its textures; the renderer must still exist).
  void Clear();
  void SetCapacity(size_t entries, size_t bytes);
  size_t Entries() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }
  size_t hits = 0, misses = 0;

 private:
  struct Entry {
    std::string key;
    CachedText value;
  };
  CachedText& Find(const std::string& text, const TextStyle& style, float wrapWidth);
  void Render(SDL_Renderer* renderer, CachedText& entry);
  void Release(CachedText& entry);
  void Trim();

  SdlFontSet& fonts_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  size_t bytes_ = 0;
  // Rendered texts of a few screens: a screen's texts at a phone's size are 1 to 3 MiB.
  size_t maxEntries_ = 2048, maxBytes_ = size_t(16) << 20;
};

}  // namespace engine::sdl
