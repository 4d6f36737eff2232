// The faces the logos are lettered in: Debian's Noto fonts at fixed paths, opened once and
// resized on demand. Right-to-left faces get their script and direction set so that SDL_ttf's
// HarfBuzz shapes and orders the letters (Arabic joined, Hebrew right to left).
#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

namespace content {

class Fonts {
 public:
  ~Fonts();
  // The face of a key ("sans-bold", "serif-italic", "arabic-kufi-bold", "cjk"...) at a pixel
  // size; nullptr with error set when the key is unknown or the font file is missing.
  TTF_Font* Get(const std::string& key, int size, std::string& error);
  static bool Known(const std::string& key);
  // Every font file a key can name, once each.
  static std::vector<std::string> Files();
  static bool IsRightToLeft(const std::string& key);

 private:
  std::map<std::string, TTF_Font*> open_;
};

}  // namespace content
