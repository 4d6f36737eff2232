// sdl_smoke [out.png]: one frame of everything the SDL backend draws — rounded quads, a PNG and
// an SVG sprite made at run time, clipped content, text in several scripts with colour emoji,
// bold and wrapped text — saved as a screenshot to look at. Runs offscreen with no display and
// no audio device. Also prints the renderer, the fonts found and what a frame of 200 texts costs
// with and without the text cache. Exits non-zero when the frame cannot be made.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Text.h"
#include "engine/sdl/SdlBackend.h"

using namespace engine;

namespace {

const char* kLogoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <circle cx="32" cy="32" r="30" fill="#3562cc"/>
  <path d="M32 8 L38 26 L57 26 L42 37 L48 56 L32 44 L16 56 L22 37 L7 26 L26 26 Z" fill="#ffd21f" stroke="#ffffff" stroke-width="2"/>
</svg>)";

// A gradient picture with a border, made in memory and passed through PNG encoding and decoding.
std::shared_ptr<Texture> MakePicture(sdl::SdlBackend& backend) {
  // One 32-bit word per pixel with alpha in the top byte, which is the layout the shifts below
  // write.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    // The pitch counts bytes and may exceed width times 4, so the row is found on a byte pointer
    // before the cast to pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      bool border = x < 4 || y < 4 || x >= s->w - 4 || y >= s->h - 4;
      bool check = ((x / 20) + (y / 20)) % 2 == 0;
      // Red grows with x from 0 to 253 and blue with y from 0 to 252, while green alternates
      // between 200 and 90 in 20-pixel cells: x=45, y=5 gives 2+0, even, so 200.
      Uint32 r = border ? 20 : Uint32(x * 255 / s->w), g = border ? 20 : check ? 200 : 90, b = border ? 20 : Uint32(y * 255 / s->h);
      row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  auto raw = sdl::SdlTexture::FromSurface(s);
  std::string png = backend.EncodePng(raw);
  // An empty string from the encoder becomes a null texture, which main turns into exit code 1.
  return png.empty() ? nullptr : backend.LoadTexture(png);
}

DrawCommand Quad(Rect r, Color c, float radius = 0, float rotation = 0) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Quad;
  d.rect = r;
  d.color = c;
  d.cornerRadius = radius;
  d.rotation = rotation;
  return d;
}

// The tint comes before `fit`, so a call that only wants the aspect kept passes {} for the colour.
DrawCommand Sprite(Rect r, std::shared_ptr<Texture> t, Color c = {}, bool fit = false, float radius = 0, float rotation = 0) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Sprite;
  d.rect = r;
  d.texture = std::move(t);
  d.color = c;
  d.preserveAspect = fit;
  d.cornerRadius = radius;
  d.rotation = rotation;
  return d;
}

DrawCommand Label(Rect r, std::string text, float size, Color c, bool bold = false, HAlign h = HAlign::Center,
                  VAlign v = VAlign::Middle, bool wrap = false) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Text;
  d.rect = r;
  d.text = std::move(text);
  d.color = c;
  d.style.fontSize = size;
  d.style.bold = bold;
  d.style.hAlign = h;
  d.style.vAlign = v;
  d.style.wrap = wrap;
  return d;
}

// Each Clip in a list needs its Unclip, or what is added later stays cut to this rectangle.
DrawCommand Clip(Rect r) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::PushClip;
  d.rect = r;
  return d;
}

DrawCommand Unclip() {
  DrawCommand d;
  d.kind = DrawCommand::Kind::PopClip;
  return d;
}

// Shaped "مرحبا" in presentation forms, in logical order: the text layout orders it.
const char* kArabic = "\uFEE3\uFEAE\uFEA3\uFE92\uFE8E";

// Commands go in back to front, starting with a backdrop of the window's size. Positions are fixed
// down to y = 476; below that a running y places each block under the last.
DrawList Showcase(const std::shared_ptr<Texture>& png, const std::shared_ptr<Texture>& svg) {
  const Color white{1, 1, 1, 1}, ink = Color::Rgb(30, 34, 48), blue = Color::Rgb(53, 98, 204);
  DrawList l;
  l.Add(Quad({0, 0, 540, 960}, Color::Rgb(228, 236, 250)));
  l.Add(Quad({0, 0, 540, 90}, blue));
  l.Add(Label({0, 0, 540, 90}, "ZINTORA", 44, white, true));
  l.Add(Sprite({14, 17, 56, 56}, svg));

  // Tiles: white, yellow, green, grey rounded squares with letters; one turned.
  const Color tiles[4] = {white, Color::Rgb(246, 201, 14), Color::Rgb(76, 175, 80), Color::Rgb(150, 150, 150)};
  const char* letters[5] = {"L", "O", "G", "O", "Ж"};
  for (int i = 0; i < 5; ++i) {
    // Tiles 64 wide at a step of 74 leave gaps of 10; the fifth spans 320 to 384, clear of the
    // shapes at 400.
    Rect r{24.f + float(i) * 74, 108, 64, 64};
    // Four colours serve five tiles, so the fifth is white again. Only its quad is turned; the
    // letter on it stays upright.
    l.Add(Quad(r, tiles[i % 4], 12, i == 4 ? 12.f : 0.f));
    l.Add(Label(r, letters[i], 38, i % 4 == 0 ? ink : white, true, HAlign::Center, VAlign::Middle, false));
  }
  // A radius of half the height makes round ends. The two translucent shapes overlap from x 440 to
  // 516, where blending shows.
  l.Add(Quad({400, 110, 116, 60}, Color::Rgb(220, 40, 60, 0.6f), 30));
  l.Add(Quad({440, 120, 80, 60}, Color::Rgb(40, 120, 220, 0.6f), 30));

  // Card with pictures: PNG plain, fitted, tinted+rounded, rotated; SVG small and large.
  l.Add(Quad({16, 188, 508, 190}, white, 24));
  // 120 by 75 has the picture's own 160:100 ratio, so it is not distorted even without `fit`; the
  // 80 by 160 box after it needs `fit`, which leaves the picture 50 high.
  l.Add(Sprite({32, 204, 120, 75}, png));
  l.Add(Sprite({168, 204, 80, 160}, png, {}, true));
  l.Add(Sprite({264, 204, 120, 75}, png, Color::Rgb(255, 180, 180), false, 18));
  l.Add(Sprite({40, 290, 96, 60}, png, Color{1, 1, 1, 0.7f}, false, 0, -20));
  l.Add(Sprite({400, 200, 110, 110}, svg));
  l.Add(Sprite({268, 296, 48, 48}, svg, {}, true, 0, 30));
  l.Add(Sprite({330, 300, 180, 60}, svg, {}, true));

  // Clipped: a long strip and a text cut by a clip, a nested clip inside it.
  l.Add(Quad({16, 392, 508, 70}, Color::Rgb(200, 210, 230), 10));
  l.Add(Clip({26, 400, 300, 54}));
  // The twelve quads run on to x = 500, past the clip's right edge at 326, which cuts through the
  // eighth (306 to 340).
  for (int i = 0; i < 12; ++i) l.Add(Quad({26.f + float(i) * 40, 404, 34, 46}, tiles[(i + 1) % 4], 8));
  l.Add(Clip({200, 380, 300, 100}));
  // Far larger than both clips: with the inner one confined to the outer, red shows only from x
  // 200 to 326 and y 400 to 454.
  l.Add(Quad({150, 380, 400, 100}, Color::Rgb(220, 40, 60, 0.5f)));
  l.Add(Unclip());
  l.Add(Unclip());
  // Starts at x = 340, outside the outer clip, so both clips must be popped before it.
  l.Add(Label({340, 392, 180, 70}, "clip: left strip ends at 326", 17, ink, false, HAlign::Center, VAlign::Middle, true));

  // Texts: scripts, emoji, bold, alignment, wrap, spacing.
  float y = 476;
  // Each call moves y down by 1.5 times the font size, so the order of the calls is the order on
  // screen. The six calls below add 213 and leave y at 689.
  auto line = [&](std::string text, float size, bool bold = false, Color c = Color::Rgb(30, 34, 48)) {
    l.Add(Label({20, y, 500, size * 1.5f}, std::move(text), size, c, bold, HAlign::Left));
    y += size * 1.5f;
  };
  line("Hello, world! Quick brown fox.", 26);
  line("Привет, мир! Съешь ещё булок.", 26);
  // The first piece is made a std::string because two plain literals cannot be joined with +.
  line(std::string("שלום עולם") + "  " + kArabic + "  こんにちは", 26);
  line("Emoji 🎉⭐❤️👍🏽 🇫🇷 in a line", 26);
  line("BOLD CAPITALS — Жирный — מודגש", 24, true, blue);
  line("Small 14px text stays crisp: 0123456789 ÅÉÎÕÜ", 14);

  Rect card{16, y + 4, 508, 124};
  l.Add(Quad(card, white, 20));
  DrawCommand wrap = Label({card.x + 14, card.y + 8, card.width - 28, card.height - 16},
                           "Wrapped text: find the brand behind the logo, one letter at a time. 🎉 日本語の文章も折り返します。",
                           22, ink, false, HAlign::Left, VAlign::Top, true);
  // Label has no parameter for spacing or rotation, so such fields are set on the command before
  // it is added.
  wrap.style.lineSpacing = 1.1f;
  l.Add(wrap);
  y = card.y + card.height + 10;

  DrawCommand spaced = Label({16, y, 508, 34}, "SPACED LETTERS", 22, blue, true);
  spaced.style.characterSpacing = 6;
  l.Add(spaced);
  y += 36;
  l.Add(Quad({16, y, 508, 80}, Color::Rgb(255, 243, 205), 12));
  l.Add(Label({24, y + 4, 492, 72}, "right / bottom", 22, ink, false, HAlign::Right, VAlign::Bottom));
  l.Add(Label({24, y + 4, 492, 72}, "left / top", 22, ink, false, HAlign::Left, VAlign::Top));
  DrawCommand turned = Label({190, y + 20, 160, 40}, "turned 10° ⭐", 20, blue, false);
  turned.rotation = 10;
  l.Add(turned);
  return l;
}

// Every text carries its own number, so no two are equal and none can reuse another's cache entry.
// Four columns of 135 fill the width, and 50 rows of 19 end at 950, inside the 960 high window.
DrawList ManyTexts() {
  DrawList l;
  l.Add(Quad({0, 0, 540, 960}, {1, 1, 1, 1}));
  for (int i = 0; i < 200; ++i) {
    Rect r{float(i % 4) * 135, float(i / 4) * 19, 135, 19};
    std::string t = (i % 3 == 0 ? "Level " : i % 3 == 1 ? "Уровень " : "レベル ") + std::to_string(i + 1) + (i % 10 == 0 ? " ⭐" : "");
    l.Add(Label(r, t, 14, Color::Rgb(30, 34, 48)));
  }
  return l;
}

// Gives the mean time per frame, so runs of different lengths compare; `frames` must be above
// zero. The cached case renders once before the clock starts, so filling the cache is not counted.
double MsPerFrame(sdl::SdlBackend& backend, const DrawList& list, int frames, bool cached) {
  if (cached) backend.Render(list);  // warm
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    // Cleared before each frame, inside the timed part, so every frame has to make its texts anew.
    if (!cached) backend.TextCache().Clear();
    backend.Render(list);
  }
  std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
  return d.count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a value already in the environment, so a run can choose another
  // driver. Both must be set before the backend starts SDL.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string out = argc > 1 ? argv[1] : "sdl_smoke.png";
  try {
    sdl::SdlBackend backend(540, 960, "sdl_smoke");
    std::printf("renderer: %s, window %gx%g\n", backend.RendererName().c_str(), backend.WindowSize().x,
                backend.WindowSize().y);
    for (const auto& f : backend.Fonts().Files()) std::printf("font: %s\n", f.c_str());
    auto png = MakePicture(backend);
    auto svg = backend.LoadTexture(kLogoSvg);
    if (!png || !svg) {
      std::fprintf(stderr, "sdl_smoke: the pictures could not be made\n");
      return 1;
    }
    DrawList empty;
    // The same background quad as in ManyTexts, so the difference between the two timings is the
    // cost of the texts.
    empty.Add(Quad({0, 0, 540, 960}, {1, 1, 1, 1}));
    DrawList many = ManyTexts();
    double base = MsPerFrame(backend, empty, 100, true);
    double cached = MsPerFrame(backend, many, 100, true);
    double uncached = MsPerFrame(backend, many, 10, false);
    // The cache figures are read after the uncached run, whose last clear came before its last
    // frame, so they describe what a single frame of 200 texts leaves behind.
    std::printf("frame of one quad: %.3f ms; of 200 texts: %.3f ms cached, %.3f ms uncached (%zu entries, %zu KiB)\n",
                base, cached, uncached, backend.TextCache().Entries(), backend.TextCache().Bytes() / 1024);
    // Taken before the showcase is rendered, while the 200 texts are still the last frame drawn.
    if (!backend.Screenshot(out + ".many.png")) return 1;

    backend.Render(Showcase(png, svg));
    if (!backend.Screenshot(out)) {
      std::fprintf(stderr, "sdl_smoke: the screenshot could not be written\n");
      return 1;
    }
    std::printf("wrote %s\n", out.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sdl_smoke: %s\n", e.what());
    return 1;
  }
  return 0;
}
