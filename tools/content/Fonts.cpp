/*
 * Turns short face keys into opened SDL_ttf fonts. A key is looked up in a fixed table, its entry
 * becomes a file path, and the font opened from it is kept under the key for later requests. Each
 * key has a single handle that is resized on every request, so asking for the same key at another
 * size also changes the pointer handed out before; measure and draw at one size before asking for
 * the next. The handles are closed with the Fonts object, which therefore has to end before
 * TTF_Quit.
 */
#include "tools/content/Fonts.h"

#include <unistd.h>

#include <algorithm>

namespace content {

namespace {

struct Face {
  const char* key;
  const char* file;
  // Which face of a .ttc collection to open; a plain .ttf has just face 0.
  int index;
  const char* script;  // nullptr: SDL_ttf's default
  bool rtl;
};

constexpr const char* kTrue = "/usr/share/fonts/truetype/noto/";
constexpr const char* kOpen = "/usr/share/fonts/opentype/noto/";

const Face kFaces[] = {
    {"sans", "NotoSans-Regular.ttf", 0, nullptr, false},
    {"sans-bold", "NotoSans-Bold.ttf", 0, nullptr, false},
    {"sans-italic", "NotoSans-Italic.ttf", 0, nullptr, false},
    {"sans-bolditalic", "NotoSans-BoldItalic.ttf", 0, nullptr, false},
    {"display", "NotoSansDisplay-Regular.ttf", 0, nullptr, false},
    {"display-bold", "NotoSansDisplay-Bold.ttf", 0, nullptr, false},
    {"display-italic", "NotoSansDisplay-Italic.ttf", 0, nullptr, false},
    {"display-bolditalic", "NotoSansDisplay-BoldItalic.ttf", 0, nullptr, false},
    {"serif", "NotoSerif-Regular.ttf", 0, nullptr, false},
    {"serif-bold", "NotoSerif-Bold.ttf", 0, nullptr, false},
    {"serif-italic", "NotoSerif-Italic.ttf", 0, nullptr, false},
    {"serif-bolditalic", "NotoSerif-BoldItalic.ttf", 0, nullptr, false},
    {"serifdisplay", "NotoSerifDisplay-Regular.ttf", 0, nullptr, false},
    {"serifdisplay-bold", "NotoSerifDisplay-Bold.ttf", 0, nullptr, false},
    {"serifdisplay-italic", "NotoSerifDisplay-Italic.ttf", 0, nullptr, false},
    {"serifdisplay-bolditalic", "NotoSerifDisplay-BoldItalic.ttf", 0, nullptr, false},
    {"mono", "@NotoSansCJK-Regular.ttc", 5, nullptr, false},
    {"mono-bold", "@NotoSansCJK-Bold.ttc", 5, nullptr, false},
    {"hebrew", "NotoSansHebrew-Regular.ttf", 0, "Hebr", true},
    {"hebrew-bold", "NotoSansHebrew-Bold.ttf", 0, "Hebr", true},
    {"hebrew-serif", "NotoSerifHebrew-Regular.ttf", 0, "Hebr", true},
    {"hebrew-serif-bold", "NotoSerifHebrew-Bold.ttf", 0, "Hebr", true},
    {"arabic-naskh", "NotoNaskhArabic-Regular.ttf", 0, "Arab", true},
    {"arabic-naskh-bold", "NotoNaskhArabic-Bold.ttf", 0, "Arab", true},
    {"arabic-kufi", "NotoKufiArabic-Regular.ttf", 0, "Arab", true},
    {"arabic-kufi-bold", "NotoKufiArabic-Bold.ttf", 0, "Arab", true},
    {"arabic-sans", "NotoSansArabic-Regular.ttf", 0, "Arab", true},
    {"arabic-sans-bold", "NotoSansArabic-Bold.ttf", 0, "Arab", true},
    {"cjk", "@NotoSansCJK-Regular.ttc", 0, nullptr, false},
    {"cjk-bold", "@NotoSansCJK-Bold.ttc", 0, nullptr, false},
    {"cjk-serif", "@NotoSerifCJK-Regular.ttc", 0, nullptr, false},
    {"cjk-serif-bold", "@NotoSerifCJK-Bold.ttc", 0, nullptr, false},
};

const Face* Find(const std::string& key) {
  for (const Face& f : kFaces)
    if (key == f.key) return &f;
  return nullptr;
}

std::string PathOf(const Face& f) {
  const std::string file = f.file;
  // A leading '@' picks the opentype folder and is dropped: "@NotoSansCJK-Bold.ttc" becomes
  // /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc. Other names go under truetype.
  return file[0] == '@' ? std::string(kOpen) + file.substr(1) : std::string(kTrue) + file;
}

}  // namespace

Fonts::~Fonts() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

bool Fonts::Known(const std::string& key) { return Find(key) != nullptr; }

std::vector<std::string> Fonts::Files() {
  std::vector<std::string> files;
  for (const Face& f : kFaces) {
    const std::string path = PathOf(f);
    // "mono" and "cjk" are two faces of one collection file, so a path can come up twice; table
    // order is kept.
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
  }
  return files;
}

bool Fonts::IsRightToLeft(const std::string& key) {
  const Face* f = Find(key);
  return f && f->rtl;
}

TTF_Font* Fonts::Get(const std::string& key, int size, std::string& error) {
  auto it = open_.find(key);
  if (it == open_.end()) {
    const Face* f = Find(key);
    if (!f) {
      error = "unknown font \"" + key + "\"";
      return nullptr;
    }
    const std::string path = PathOf(*f);
    // Tested before opening so that the message can name the packages to install instead of a bare
    // library error.
    if (access(path.c_str(), R_OK) != 0) {
      error = "font file " + path + " is missing (Debian packages fonts-noto-core and fonts-noto-cjk)";
      return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, f->index);
    if (!font) {
      error = "cannot open " + path + ": " + TTF_GetError();
      return nullptr;
    }
    // Script and direction stay with the handle, so setting them once at opening is enough; the
    // later resize leaves them alone.
    if (f->script) TTF_SetFontScriptName(font, f->script);
    if (f->rtl) TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    it = open_.emplace(key, font).first;
  }
  // The cached handle still has the size of its last request.
  TTF_SetFontSize(it->second, size);
  return it->second;
}

}  // namespace content
