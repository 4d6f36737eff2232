// The fonts of the SDL backend: Debian's Noto families found through fontconfig, in fallback
// order (Latin/Cyrillic, Hebrew, Arabic, Japanese, colour emoji), each in regular, bold, italic
// and bold italic where the family has them (synthesised where not). Answers which font draws a
// character (first font in the order that has it; fontconfig is asked for anything none has)
// and hands out opened fonts by pixel size: each face is opened once and set to the size asked
// for, so a font handed out is good until the next call for that face. Bitmap fonts (the colour
// emoji) open at their one strike size and report the factor that scales them to the wanted size.
#pragma once
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

struct FontFace {
  std::string family, file;
  int index = 0;           // face within a collection file
  int style = 0;           // TTF_STYLE_* to synthesise (bold/italic the file lacks)
  int bitmapSize = 0;      // > 0: a bitmap-only font with this strike (pixels)
  bool color = false;      // draws in its own colours (not tinted)
};

class SdlFontSet {
 public:
  SdlFontSet();
  ~SdlFontSet();
  SdlFontSet(const SdlFontSet&) = delete;
  SdlFontSet& operator=(const SdlFontSet&) = delete;

  // Index 0..3 = regular, bold, italic, bold italic.
  static int Variant(bool bold, bool italic) { return (bold ? 1 : 0) | (italic ? 2 : 0); }
  // The face that draws `cp`; `next` is the following character (U+FE0F asks for emoji).
  int FaceFor(char32_t cp, char32_t next, int variant);
  // The face whose metrics set the line height.
  int PrimaryFace(int variant) const;
  bool Provides(int face, char32_t cp);
  const FontFace& Face(int face) const { return faces_[size_t(face)]; }
  // Set to `pixelSize` (bitmap faces: their strike size) until the next call for this face;
  // nullptr if it cannot be opened.
  TTF_Font* Font(int face, int pixelSize);
  // Factor from the opened font's pixels to the wanted size (1 for scalable faces).
  float Scale(int face, int pixelSize) const;
  bool Empty() const { return faces_.empty(); }
  // Files in fallback order, for diagnostics.
  std::vector<std::string> Files() const;
  size_t opens = 0;  // font files opened (diagnostics)

 private:
  int AddFace(const std::string& family, int variant);
  int FallbackFace(char32_t cp, int variant);
  TTF_Font* Probe(int face);
  TTF_Font* Open(int face, int size);

  std::vector<FontFace> faces_;
  std::vector<int> chains_[4];  // fallback order per variant
  int emojiFace_[4] = {-1, -1, -1, -1};
  std::unordered_map<uint64_t, int> faceOf_;       // (cp, variant) -> face
  std::unordered_map<uint32_t, int> fallbackOf_;   // cp -> face found through fontconfig (-1: none)
  struct OpenFace {
    TTF_Font* font = nullptr;
    int size = 0;        // pixels it is set to now
    bool failed = false;  // said once; not tried again
  };
  std::vector<OpenFace> open_;  // per face
};

}  // namespace engine::sdl
