/*
 * Works out which font file draws a character and keeps one opened SDL_ttf font per face. The
 * constructor fills chains_, one fallback list of indices into faces_ for each variant; FaceFor
 * walks that list, asking Provides, and turns to FallbackFace when nothing in it has the
 * character. Font then opens the chosen face, or resizes it, for measuring or drawing. Faces are
 * only ever appended, so an index stays valid for the life of the set, while open_ follows faces_
 * by index and catches up in Open. SDL_ttf has to be running before the first lookup, since even a
 * coverage question opens a font.
 */
#include "engine/sdl/SdlFontSet.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "engine/Console.h"

namespace engine::sdl {

#ifdef __EMSCRIPTEN__
namespace {
// The browser build carries its fonts among the page's files, in the fallback order; bold comes
// from its own file where there is one, else it is synthesised.
struct WebFont {
  const char* family;
  const char* regular;
  const char* bold;
};
const WebFont kWebFonts[] = {
    {"Noto Sans", "/fonts/NotoSans-Regular.ttf", "/fonts/NotoSans-Bold.ttf"},
    {"Noto Sans Hebrew", "/fonts/NotoSansHebrew-Regular.ttf", "/fonts/NotoSansHebrew-Bold.ttf"},
    {"Noto Sans Arabic", "/fonts/NotoSansArabic-Regular.ttf", "/fonts/NotoSansArabic-Bold.ttf"},
    {"Noto Sans CJK JP", "/fonts/NotoSansJP-Regular.otf", "/fonts/NotoSansJP-Bold.otf"},
    {"Symbola", "/fonts/Symbola.ttf", ""},
};
}  // namespace

SdlFontSet::SdlFontSet() {
  for (int v = 0; v < 4; ++v) {
    for (const WebFont& w : kWebFonts) {
      FontFace f;
      f.family = w.family;
      // Where the bold file can be read, it is used without a synthetic style; otherwise the
      // regular file is taken and the style bit below thickens it. Italic has no file of its own
      // in the table, so it is synthesised on top of either one.
      const bool ownBold = (v & 1) && access(w.bold, R_OK) == 0;
      f.file = ownBold ? w.bold : w.regular;
      // A file that cannot be read just leaves its family out of this variant's chain; the
      // families after it move up.
      if (access(f.file.c_str(), R_OK) != 0) continue;
      if ((v & 1) && !ownBold) f.style |= TTF_STYLE_BOLD;
      if (v & 2) f.style |= TTF_STYLE_ITALIC;
      int face = -1;
      for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].file == f.file && faces_[i].style == f.style) face = int(i);
      if (face < 0) {
        faces_.push_back(f);
        face = int(faces_.size() - 1);
      }
      chains_[v].push_back(face);
    }
  }
  if (chains_[0].empty()) Console::Error("No font was found; text will not be drawn.");
}

SdlFontSet::~SdlFontSet() {
  // TTF_CloseFont must not run once SDL_ttf has been shut down, so a set that outlives TTF_Quit
  // leaves its fonts alone.
  if (!TTF_WasInit()) return;
  for (auto& o : open_) TTF_CloseFont(o.font);
}

// The constructor above fills the chains from its table, so nothing is looked up by family name
// here; -1 means "not found", as in the fontconfig build.
int SdlFontSet::AddFace(const std::string&, int) { return -1; }

#else
namespace {

// Fallback order: the first family that has a character draws it.
const char* const kFamilies[] = {
    "Noto Sans", "Noto Sans Hebrew", "Noto Sans Arabic", "Noto Naskh Arabic", "Noto Sans CJK JP", "Noto Color Emoji",
};

// The defaults stand for any property a pattern does not carry, so a font that states no weight or
// slant counts as regular and upright.
struct Candidate {
  std::string file;
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
  double pixelSize = 0;
  bool color = false;
};

// Copies what is needed out of the pattern, which keeps ownership of its strings; the result stays
// usable after the pattern or its font set is destroyed. An empty file name tells the caller to
// skip the entry.
Candidate Read(FcPattern* p) {
  Candidate c;
  FcChar8* file = nullptr;
  if (FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch) c.file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(p, FC_INDEX, 0, &c.index);
  FcPatternGetInteger(p, FC_WEIGHT, 0, &c.weight);
  FcPatternGetInteger(p, FC_SLANT, 0, &c.slant);
  FcPatternGetInteger(p, FC_WIDTH, 0, &c.width);
  FcPatternGetDouble(p, FC_PIXEL_SIZE, 0, &c.pixelSize);
  FcBool color = FcFalse;
  if (FcPatternGetBool(p, FC_COLOR, 0, &color) == FcResultMatch) c.color = color;
  return c;
}

FontFace MakeFace(const std::string& family, const Candidate& c, int variant) {
  FontFace f;
  f.family = family;
  f.file = c.file;
  f.index = c.index;
  // A positive size ties the face to that one size: Font opens it there whatever is asked and
  // Scale makes up the difference. With 0 the face can be set to any size.
  f.bitmapSize = c.pixelSize > 0 ? int(std::lround(c.pixelSize)) : 0;
  f.color = c.color;
  // A style is synthesised only if the file lacks it: a demibold file already passes for bold, and
  // an oblique one for italic. Colour faces get neither, so several variants can share one colour
  // face.
  if ((variant & 1) && c.weight < FC_WEIGHT_DEMIBOLD && !f.color) f.style |= TTF_STYLE_BOLD;
  if ((variant & 2) && c.slant == FC_SLANT_ROMAN && !f.color) f.style |= TTF_STYLE_ITALIC;
  return f;
}


}  // namespace

SdlFontSet::SdlFontSet() {
  if (!FcInit()) {
    Console::Error("Fontconfig could not be started; text will not be drawn.");
    // The chains stay empty, so PrimaryFace and FaceFor answer -1 and Font turns that into
    // nullptr.
    return;
  }
  for (int v = 0; v < 4; ++v) {
    for (const char* family : kFamilies) {
      int face = AddFace(family, v);
      if (face < 0) continue;
      chains_[v].push_back(face);
      // The first colour face of the chain is remembered, so that FaceFor can go straight to it
      // when an emoji variation selector follows.
      if (faces_[size_t(face)].color && emojiFace_[v] < 0) emojiFace_[v] = face;
    }
    if (chains_[v].empty()) {
      // No Noto at all: whatever fontconfig calls sans-serif.
      int face = AddFace("sans-serif", v);
      if (face >= 0) chains_[v].push_back(face);
    }
  }
  if (chains_[0].empty()) Console::Error("No font was found; text will not be drawn.");
}

SdlFontSet::~SdlFontSet() {
  if (!TTF_WasInit()) return;
  for (auto& o : open_) TTF_CloseFont(o.font);
}

// Lists the installed files of the family, takes the one closest to the variant and returns its
// index in faces_, or -1 if there is none. Fontconfig's pattern, object set and font set belong to
// this function and are destroyed on the way out.
int SdlFontSet::AddFace(const std::string& family, int variant) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_PIXEL_SIZE, FC_COLOR, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, os);
  FcObjectSetDestroy(os);
  Candidate best;
  bool found = false;
  if (set) {
    int wantWeight = (variant & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    int wantSlant = (variant & 2) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    long bestScore = 0;
    for (int i = 0; i < set->nfont; ++i) {
      Candidate c = Read(set->fonts[i]);
      if (c.file.empty()) continue;
      // The lowest score wins, with slant and width weighing more than weight. For the regular
      // variant (weight 80, roman 0, width 100) a medium file of weight 100 scores 20, a condensed
      // one of width 75 scores 200 and an italic one of slant 100 scores 400. The collection index
      // is added so that, among otherwise equal faces, the lower index is taken.
      long score = std::labs(long(c.weight - wantWeight)) + 4 * std::labs(long(c.slant - wantSlant)) +
                   8 * std::labs(long(c.width - FC_WIDTH_NORMAL)) + c.index;
      if (!found || score < bestScore) best = c, bestScore = score, found = true;
    }
    FcFontSetDestroy(set);
  }
  if (!found) {
    // Not listed under that exact name (generic names): take fontconfig's match.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // FcFontMatch returns the nearest font for almost any name. Accepting it for a missing Noto
    // family would put an unrelated font into the chain under that name, so only the generic name
    // may use it.
    if (match && family == "sans-serif") {
      best = Read(match);
      found = !best.file.empty();
    }
    if (match) FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  if (!found) return -1;
  FontFace f = MakeFace(family, best, variant);
  // The same file, index and style gives the existing face, which keeps one open font for all the
  // variants that share it.
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i].file == f.file && faces_[i].index == f.index && faces_[i].style == f.style) return int(i);
  }
  faces_.push_back(f);
  return int(faces_.size() - 1);
}

#endif  // __EMSCRIPTEN__

int SdlFontSet::PrimaryFace(int variant) const { return chains_[variant].empty() ? -1 : chains_[variant][0]; }

// `size` counts only for the first opening; a face already open comes back at whatever size it has
// now, and Font corrects that. `face` must be a valid index, as it is not checked here.
TTF_Font* SdlFontSet::Open(int face, int size) {
  // FallbackFace may have added faces since the last call. Growing the vector can move its
  // elements, so the reference below is taken afterwards.
  if (open_.size() < faces_.size()) open_.resize(faces_.size());
  OpenFace& o = open_[size_t(face)];
  // After a failure the font is still null, so this returns nullptr without trying the file or
  // warning again.
  if (o.font || o.failed) return o.font;
  const FontFace& f = faces_[size_t(face)];
  o.font = TTF_OpenFontIndex(f.file.c_str(), size, f.index);
  if (!o.font) {
    o.failed = true;
    Console::Warning("The font " + f.file + " could not be opened: " + TTF_GetError());
    return nullptr;
  }
  ++opens;
  o.size = size;
  TTF_SetFontStyle(o.font, f.style);
  // Texts arrive in display order (the game shapes Arabic and reverses right-to-left
  // texts itself): never let the shaper reorder them.
  TTF_SetFontDirection(o.font, TTF_DIRECTION_LTR);
  return o.font;
}

TTF_Font* SdlFontSet::Probe(int face) {
  const FontFace& f = faces_[size_t(face)];
  // Coverage does not depend on the size: any size the face is open at will do.
  if (size_t(face) < open_.size() && (open_[size_t(face)].font || open_[size_t(face)].failed)) return open_[size_t(face)].font;
  return Open(face, f.bitmapSize > 0 ? f.bitmapSize : 16);
}

bool SdlFontSet::Provides(int face, char32_t cp) {
  TTF_Font* font = Probe(face);
  return font && TTF_GlyphIsProvided32(font, Uint32(cp));
}

// The order of the questions matters: emoji selector, remembered answer, chain, fontconfig, and
// last the primary face. The result is -1 only when the variant has no chain at all.
int SdlFontSet::FaceFor(char32_t cp, char32_t next, int variant) {
  const std::vector<int>& chain = chains_[variant];
  if (chain.empty()) return -1;
  // This answer is returned without being stored, because the key below does not include `next`:
  // stored, it would turn the same character into an emoji where no selector follows.
  if (next == 0xFE0F && emojiFace_[variant] >= 0 && Provides(emojiFace_[variant], cp)) return emojiFace_[variant];
  // The low two bits hold the variant: U+0041 in bold italic (3) gives 0x104 | 3 = 0x107.
  uint64_t key = (uint64_t(cp) << 2) | uint64_t(variant);
  auto it = faceOf_.find(key);
  if (it != faceOf_.end()) return it->second;
  int face = -1;
  for (int candidate : chain) {
    if (Provides(candidate, cp)) {
      face = candidate;
      break;
    }
  }
  if (face < 0) face = FallbackFace(cp, variant);
  if (face < 0) face = chain[0];  // nothing has it: the primary font's missing-glyph mark
  faceOf_[key] = face;
  return face;
}

#ifdef __EMSCRIPTEN__
int SdlFontSet::FallbackFace(char32_t, int) { return -1; }  // the page carries no other fonts
#else
// Asks fontconfig for its fonts in order of preference and takes the first one that lists the
// character and, once opened, really has a glyph for it.
int SdlFontSet::FallbackFace(char32_t cp, int variant) {
  // Controls and other characters no font draws are not worth a fontconfig search.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return -1;
  uint32_t key = (uint32_t(cp) << 2) | uint32_t(variant);
  auto it = fallbackOf_.find(key);
  if (it != fallbackOf_.end()) return it->second;
  int face = -1;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* want = FcCharSetCreate();
  FcCharSetAddChar(want, FcChar32(cp));
  FcPatternAddCharSet(pattern, FC_CHARSET, want);
  FcPatternAddInteger(pattern, FC_WEIGHT, (variant & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // With trimming on, fonts that add no characters beyond those before them are left out of the
  // list.
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  if (sorted) {
    for (int i = 0; i < sorted->nfont && face < 0; ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, FcChar32(cp)))
        continue;
      // The sorted patterns describe only the fonts; this merges the request into a new pattern,
      // which is ours to destroy. The file and family are copied into strings before that happens.
      FcPattern* full = FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
      if (!full) continue;
      Candidate c = Read(full);
      FcChar8* family = nullptr;
      std::string name = FcPatternGetString(full, FC_FAMILY, 0, &family) == FcResultMatch
                             ? reinterpret_cast<const char*>(family) : "fallback";
      FcPatternDestroy(full);
      if (c.file.empty()) continue;
      FontFace f = MakeFace(name, c, variant);
      for (size_t j = 0; j < faces_.size() && face < 0; ++j) {
        if (faces_[j].file == f.file && faces_[j].index == f.index && faces_[j].style == f.style) face = int(j);
      }
      if (face < 0) {
        faces_.push_back(f);
        face = int(faces_.size() - 1);
      }
      // When SDL_ttf cannot open the file or finds no glyph, resetting the face lets the loop go
      // on to the next font.
      if (!Provides(face, cp)) face = -1;
    }
    FcFontSetDestroy(sorted);
  }
  FcCharSetDestroy(want);
  FcPatternDestroy(pattern);
  // A miss is stored as -1 too, so the costly sort is not repeated for this key.
  fallbackOf_[key] = face;
  return face;
}

#endif  // __EMSCRIPTEN__

TTF_Font* SdlFontSet::Font(int face, int pixelSize) {
  // Callers may pass on the -1 of FaceFor or PrimaryFace without checking it.
  if (face < 0 || size_t(face) >= faces_.size()) return nullptr;
  const FontFace& f = faces_[size_t(face)];
  const int size = f.bitmapSize > 0 ? f.bitmapSize : std::max(1, pixelSize);
  TTF_Font* font = Open(face, size);
  if (!font) return nullptr;
  OpenFace& o = open_[size_t(face)];
  // A face that Probe opened at 16 is set to 24 here when 24 is asked for. If that fails, o.size
  // keeps the old value and the next call tries again.
  if (o.size != size) {
    // One face object per font file: a face opened again per size would keep its own copy of
    // the file's tables and glyph cache (a few hundred KB each, tens of sizes in a run).
    if (TTF_SetFontSize(font, size) != 0) {
      Console::Warning("The font " + f.file + " could not be set to " + std::to_string(size) + " pixels: " + TTF_GetError());
      return nullptr;
    }
    o.size = size;
  }
  return font;
}

float SdlFontSet::Scale(int face, int pixelSize) const {
  if (face < 0 || size_t(face) >= faces_.size()) return 1;
  const FontFace& f = faces_[size_t(face)];
  // A strike of 109 pixels wanted at 24 gives about 0.22.
  return f.bitmapSize > 0 ? float(std::max(1, pixelSize)) / float(f.bitmapSize) : 1.f;
}

std::vector<std::string> SdlFontSet::Files() const {
  std::vector<std::string> out;
  // Index 2 of a collection shows as "#2" after the file name; index 0 adds nothing.
  for (const auto& f : faces_) out.push_back(f.file + (f.index ? "#" + std::to_string(f.index) : "") + (f.style & TTF_STYLE_BOLD ? " (synthetic bold)" : "") + (f.style & TTF_STYLE_ITALIC ? " (synthetic italic)" : ""));
  return out;
}

}  // namespace engine::sdl
