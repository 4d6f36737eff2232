/*
 * Looks texts up by a binary key and lays them out on a miss; their textures are made only when
 * Rendered first asks for them. A list holds the entries in order of use and a map points into it,
 * so the two must change together. Find moves its entry to the front, and Trim takes from the back
 * while the entry count or texture bytes are over their limits. References handed out last only
 * until a later call trims or clears their entry.
 */
#include "engine/sdl/SdlTextCache.h"

#include <cmath>
#include <cstring>

#include "engine/sdl/SdlTexture.h"

namespace engine::sdl {

float SdlTextCache::WrapWidth(const TextStyle& style, float width) {
  // Written as a negation so that a NaN width also means no wrapping.
  if (!style.wrap || !(width > 0)) return 0;
  // Kept at 1 or more because 0 means no wrapping: 0.3 becomes 1, and 199.6 becomes 200.
  return std::max(1.f, std::round(width));
}

CachedText& SdlTextCache::Find(const std::string& text, const TextStyle& style, float wrapWidth) {
  std::string key = text;
  key += '\0';
  int numbers[4] = {int(std::lround(style.fontSize)), SdlFontSet::Variant(style.bold, style.italic), int(wrapWidth),
                    int(style.direction)};
  float floats[2] = {style.characterSpacing, style.lineSpacing};
  // The numbers go in as raw bytes of a fixed length, so two different texts or styles cannot run
  // together into one key.
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  key.append(reinterpret_cast<const char*>(floats), sizeof floats);
  auto it = index_.find(key);
  if (it != index_.end()) {
    ++hits;
    // Splicing relinks the node without invalidating iterators, so the one stored in the index
    // stays good.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->value;
  }
  ++misses;
  entries_.push_front({key, {}});
  entries_.front().value.layout = LayOutText(fonts_, text, style, wrapWidth);
  index_[std::move(key)] = entries_.begin();
  // The new entry is at the front and Trim leaves at least one, so the reference returned below is
  // still valid.
  Trim();
  return entries_.front().value;
}

const TextLayout& SdlTextCache::Layout(const std::string& text, const TextStyle& style, float wrapWidth) {
  return Find(text, style, wrapWidth).layout;
}

const CachedText& SdlTextCache::Rendered(SDL_Renderer* renderer, const std::string& text, const TextStyle& style,
                                         float wrapWidth) {
  CachedText& entry = Find(text, style, wrapWidth);
  if (!entry.rendered) {
    Render(renderer, entry);
    // Render counts bytes on the entry only; the total is raised here, and the limit is checked
    // again now that the size is known.
    bytes_ += entry.bytes;
    Trim();
  }
  return entry;
}

void SdlTextCache::Render(SDL_Renderer* renderer, CachedText& entry) {
  // Set before the loop, so a piece that cannot be rendered is not tried again at each draw.
  entry.rendered = true;
  const SDL_Color white{255, 255, 255, 255};
  for (const TextPiece& piece : entry.layout.pieces) {
    TTF_Font* font = fonts_.Font(piece.face, entry.layout.pixelSize);
    if (!font || piece.width <= 0 || piece.height <= 0) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.utf8.c_str(), white);
    if (!s) continue;
    const FontFace& face = fonts_.Face(piece.face);
    if (face.bitmapSize > 0 && (s->w != piece.width || s->h != piece.height)) {
      // Bitmap emoji come at their strike size: scale once, smoothly, to the text's size.
      SDL_Surface* scaled = ScaleSurface(s, piece.width, piece.height);
      SDL_FreeSurface(s);
      s = scaled;
      if (!s) continue;
    }
    RenderedRun run;
    run.texture = SDL_CreateTextureFromSurface(renderer, s);
    run.line = piece.line;
    run.x = piece.x;
    run.y = piece.y;
    run.width = s->w;
    run.height = s->h;
    run.color = face.color;
    SDL_FreeSurface(s);
    if (!run.texture) continue;
    SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
    // Counted at four bytes a pixel: a run of 100 by 20 adds 8000.
    entry.bytes += size_t(run.width) * size_t(run.height) * 4;
    entry.runs.push_back(run);
  }
}

void SdlTextCache::Release(CachedText& entry) {
  for (auto& run : entry.runs) SDL_DestroyTexture(run.texture);
  entry.runs.clear();
  // The total must drop before the entry's own count is zeroed; an entry never rendered subtracts
  // 0.
  bytes_ -= entry.bytes;
  entry.bytes = 0;
  entry.rendered = false;
}

void SdlTextCache::Trim() {
  while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    Release(entries_.back().value);
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
}

void SdlTextCache::Clear() {
  // Runs hold plain texture pointers, so the textures have to be released before the list forgets
  // them.
  for (auto& e : entries_) Release(e.value);
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

void SdlTextCache::SetCapacity(size_t entries, size_t bytes) {
  maxEntries_ = std::max<size_t>(1, entries);
  maxBytes_ = bytes;
  Trim();
}

}  // namespace engine::sdl
