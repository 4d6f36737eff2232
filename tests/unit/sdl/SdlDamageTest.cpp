// Repainting only what changed: over frames of typical animated scenes, the kept frame painted
// by damage rectangles must equal, pixel for pixel, the same list painted whole.
#include <cmath>
#include <functional>

#include "tests/unit/sdl/SdlFixture.h"

namespace sdltest {
namespace {

// Two kinds of check follow. Whole scenes are rendered frame by frame on one backend, and the
// picture it keeps and patches is compared with a full repaint, so the first frame of a scene also
// replaces the last of the scene before. FindDamage is then called directly on small lists whose
// damage can be worked out by hand.
const Color kSky = Color::Rgb(53, 98, 204), kCard = Color::Rgb(255, 255, 255), kGold = Color::Rgb(230, 170, 20);
const Color kDark = Color::Rgb(40, 40, 60);

TextStyle Style(float size, HAlign h = HAlign::Center, TextDirection d = TextDirection::LeftToRight) {
  TextStyle s;
  s.fontSize = size;
  s.hAlign = h;
  s.direction = d;
  s.wrap = false;
  return s;
}

struct Scene {
  const char* name;
  int frames;
  bool partial;  // some frame must repaint less than the whole window
  // Gives the complete list for a frame, unchanged commands included; finding what differs from
  // the frame before is left to the backend.
  std::function<DrawList(int frame)> draw;
};

class SdlDamageTest : public SdlFixture {
 protected:
  // A picture with four coloured quarters, so a turn shows.
  std::shared_ptr<Texture> Quarters() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    const Uint32 colours[4] = {0xFFE04040, 0xFF40C040, 0xFF4040E0, 0xFFF0D020};
    for (int q = 0; q < 4; ++q) {
      // Quarters are counted row by row, so q 3 gives the one at (32, 32).
      SDL_Rect r{(q % 2) * 32, (q / 2) * 32, 32, 32};
      SDL_FillRect(s, &r, colours[q]);
    }
    return backend().LoadTexture(backend().EncodePng(sdl::SdlTexture::FromSurface(s)));
  }

  // Rows of cards with a label each, as a list shows them; `shift` moves them up.
  static void Rows(DrawList& l, float shift, int first = 0) {
    // Rows lie 34 apart from y 8 on. Unshifted, rows 0 to 6 are in view, and row 7 would start at
    // 246, below the window.
    for (int i = first; i < first + 9; ++i) {
      const float y = 8 + float(i) * 34 - shift;
      // Leaves out rows that are out of view, so scrolling changes the number of commands as well
      // as their places: 7 rows at shift 0, 8 at shift 9.5.
      if (y < -34 || y > 240) continue;
      l.Add(Quad({12, y, 296, 28}, kCard, 10));
      l.Add(Label({20, y, 200, 28}, "Level " + std::to_string(i + 1), Style(16, HAlign::Left), kDark));
    }
  }

  std::vector<Scene> Scenes() {
    // The scenes are run after this function has returned, so the lambdas that draw the picture
    // capture the shared pointer by value.
    auto picture = Quarters();
    return {
        {"gold name shine", 12, true,
         [](int k) {
           DrawList l;
           l.Add(Quad({0, 0, 320, 240}, kSky));
           Rows(l, 0);
           l.Add(Label({60, 40, 200, 28}, "GOLDEN", Style(20), kGold));
           l.Add(Clip({60, 42, 200, 24}));
           // The gleam moves 17.5 a frame and so has its edges between pixels on every odd frame.
           // It is 40 high, but the clip lets only 24 of that show.
           l.Add(Quad({50 + 17.5f * float(k), 30, 15, 40}, Color{1, 1, 1, 0.4f}, 7));
           l.Add(Unclip());
           return l;
         }},
        {"first-start finger over a dimmed list", 12, true,
         [](int k) {
           DrawList l;
           l.Add(Quad({0, 0, 320, 240}, kSky));
           Rows(l, 0);
           // A translucent layer between the still rows and the moving finger: a damaged piece
           // comes out right only if the sky, the rows and this layer are all painted again, in
           // order.
           l.Add(Quad({0, 0, 320, 240}, Color{0, 0, 0, 0.6f}));
           l.Add(Quad({12, 42, 296, 28}, kCard, 10));
           // Half a sine wave every six frames: 0 at frame 0, 30 at frame 3, and 0 again at frame
           // 6.
           const float bob = 30 * std::sin(std::fmod(float(k) / 6.f, 1.f) * 3.14159265f);
           l.Add(Label({150, 80 - bob, 90, 90}, "\xF0\x9F\x91\x86", Style(70), Color{1, 1, 1, 1}));
           return l;
         }},
        {"wheel turning with a flashing piece", 10, true,
         [picture](int k) {
           DrawList l;
           l.Add(Quad({0, 0, 320, 240}, kSky));
           DrawCommand wheel = Sprite({110, 70, 100, 100}, picture);
           wheel.rotation = 13.3f * float(k);
           wheel.cornerRadius = 50;
           l.Add(wheel);
           // Turns about its own centre, so its corners leave the unturned rect and the damage has
           // to cover the turned shape. Its alpha also alternates between 0.3 and 1.
           l.Add(Quad({150, 60, 20, 30}, kGold.WithAlpha(k % 2 ? 1.f : 0.3f), 0, 13.3f * float(k)));
           DrawCommand label = Label({130, 110, 60, 20}, "x2", Style(18), kDark);
           label.rotation = -13.3f * float(k);
           l.Add(label);
           return l;
         }},
        {"a window opening over the screen", 8, false,
         [picture](int k) {
           DrawList l;
           l.Add(Quad({0, 0, 320, 240}, kSky));
           Rows(l, 0);
           // Runs from 0 to 1 over the eight frames, growing the card from 40 × 30 to 260 × 180
           // around the window's centre.
           const float t = float(k) / 7.f, w = 40 + 220 * t, h = 30 + 150 * t;
           // Covers the whole window with a new alpha in every frame, which is why this scene
           // expects no partial repaint.
           l.Add(Quad({0, 0, 320, 240}, Color{0, 0, 0, 0.5f * t}));
           if (k > 0) {
             const Rect card{160 - w / 2, 120 - h / 2, w, h};
             l.Add(Quad(card, kCard, 16 * t));
             l.Add(Label({card.x, card.y + 4, card.width, 30 * t + 1}, "WELL DONE", Style(6 + 16 * t), kDark));
             DrawCommand icon = Sprite({card.x + w / 2 - 25 * t, card.y + h / 2 - 25 * t, 50 * t + 1, 50 * t + 1}, picture);
             icon.preserveAspect = true;
             l.Add(icon);
           }
           return l;
         }},
        {"a list scrolling in its viewport", 10, false,
         [](int k) {
           DrawList l;
           l.Add(Quad({0, 0, 320, 240}, kSky));
           l.Add(Quad({0, 0, 320, 30}, kDark));
           l.Add(Clip({0, 30, 320, 210}));
           // Every fourth frame the first row is dropped, which moves all later rows to another
           // position in the list. At frame 4 the list starts with row 1 at y 8 + 34 - 38 = 4, and
           // row 0 would have ended at -2.
           Rows(l, 9.5f * float(k), k / 4);
           l.Add(Unclip());
           return l;
         }},
        {"a language change", 5, true,
         [](int k) {
           struct Words {
             const char* title;
             const char* button;
             TextDirection direction;
           };
           const Words words[] = {{"Levels", "Play", TextDirection::LeftToRight},
                                  {"\xD7\xA9\xD7\x9C\xD7\x91\xD7\x99\xD7\x9D", "\xD7\xA9\xD7\x97\xD7\xA7", TextDirection::RightToLeft},
                                  {"\xD8\xA7\xD9\x84\xD9\x85\xD8\xB1\xD8\xA7\xD8\xAD\xD9\x84", "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA8", TextDirection::RightToLeft},
                                  {"\xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB", "\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4", TextDirection::LeftToRight},
                                  {"Levels", "Play", TextDirection::LeftToRight}};
           // The frame number indexes the table, so the table needs an entry for each of the
           // scene's five frames. The last entry repeats the first, which covers the way back as
           // well.
           const Words& w = words[k];
           const bool rtl = w.direction == TextDirection::RightToLeft;
           DrawList l;
           l.Add(Quad({0, 0, 320, 240}, kSky));
           l.Add(Label({10, 10, 300, 30}, w.title, Style(22, rtl ? HAlign::Right : HAlign::Left, w.direction), kCard));
           // The button jumps between x 200 and x 20 with the direction, so both its old and its
           // new place need repainting.
           l.Add(Quad({rtl ? 20.f : 200.f, 190, 100, 36}, kGold, 18));
           l.Add(Label({rtl ? 20.f : 200.f, 190, 100, 36}, w.button, Style(18, HAlign::Center, w.direction), kDark));
           return l;
         }},
    };
  }
};

TEST_F(SdlDamageTest, FramesPaintedByDamageEqualFramesPaintedWhole) {
  for (const Scene& scene : Scenes()) {
    bool partial = false;
    for (int k = 0; k < scene.frames; ++k) {
      backend().Render(scene.draw(k));
      const Damage& painted = backend().LastPaint();
      // A frame with nothing to paint has no rects and does not count as a partial repaint.
      partial = partial || (!painted.full && !painted.rects.empty());
      std::vector<uint32_t> kept, whole;
      ASSERT_TRUE(backend().ReadFrame(kept, false)) << scene.name;
      ASSERT_TRUE(backend().ReadFrame(whole, true)) << scene.name;
      ASSERT_EQ(kept.size(), whole.size());
      // The postfix increment is 0 only at the first mismatch, so first keeps the earliest index.
      // The message turns it into a point by the width of 320: index 3205 is (5, 10).
      size_t differ = 0, first = 0;
      for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i] != whole[i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << scene.name << ", frame " << k << ": first at (" << first % 320 << ", " << first / 320
                            << ") " << std::hex << kept[first] << " instead of " << whole[first];
      // The software renderer's window is given only the damage: it must show the frame too.
      if (SDL_Surface* window = backend().Window() ? SDL_GetWindowSurface(backend().Window()) : nullptr) {
        // The window's surface may use another pixel format and row length, so it is converted to
        // tightly packed ARGB rows that line up with the frames read above.
        std::vector<uint32_t> shown(kept.size());
        ASSERT_EQ(SDL_ConvertPixels(window->w, window->h, window->format->format, window->pixels, window->pitch,
                                    SDL_PIXELFORMAT_ARGB8888, shown.data(), window->w * 4), 0);
        differ = 0;
        // The alpha byte of a window's surface carries no meaning, so it is set to 255 before
        // comparing with the opaque frame.
        for (size_t i = 0; i < shown.size(); ++i) differ += (shown[i] | 0xFF000000u) != whole[i];
        EXPECT_EQ(differ, 0u) << scene.name << ", frame " << k << ": pixels of the window";
      }
    }
    // Checks both ways: a scene marked partial must have had such a frame, and one marked
    // otherwise must have had none.
    EXPECT_EQ(partial, scene.partial) << scene.name << ": repainted in part";
  }
}

// The damage of a small change stays small, a change of most of the window becomes all of it,
// and nothing changed is nothing to paint.
TEST_F(SdlDamageTest, DamageCoversWhatChangedAndNoMore) {
  const Vec2 window{320, 240};
  // Plain quads paint just their rect, so that is all the measuring these lists need.
  auto bounds = [](const DrawCommand& c) { return c.rect; };
  DrawList base;
  base.Add(Quad({0, 0, 320, 240}, kSky));
  base.Add(Quad({10, 10, 20, 20}, kCard));
  base.Add(Quad({200, 100, 20, 20}, kCard));

  EXPECT_TRUE(FindDamage(base, base, bounds, window).rects.empty());

  DrawList moved;
  moved.Add(Quad({0, 0, 320, 240}, kSky));
  moved.Add(Quad({12.5f, 10, 20, 20}, kCard));
  moved.Add(Quad({200, 100, 20, 20}, kCard));
  Damage d = FindDamage(base, moved, bounds, window);
  ASSERT_EQ(d.rects.size(), 1u);
  // The quad went from x 10..30 to 12.5..32.5. Together that is 10 to 32.5, rounded out to 33,
  // hence a width of 23.
  EXPECT_EQ(d.rects[0], (Rect{10, 10, 23, 20})) << "old and new place, in whole pixels";

  DrawList clipped;
  clipped.Add(Quad({0, 0, 320, 240}, kSky));
  clipped.Add(Clip({0, 0, 15, 15}));
  clipped.Add(Quad({10, 10, 20, 20}, kCard));
  clipped.Add(Unclip());
  clipped.Add(Quad({200, 100, 20, 20}, kCard));
  d = FindDamage(base, clipped, bounds, window);
  ASSERT_EQ(d.rects.size(), 1u) << "a clip opened around a command damages what it held";
  // The quad is the same in both lists and only the clip around it is new, yet the damage is its
  // full old area: the part now cut off has to be repainted with what lies below.
  EXPECT_EQ(d.rects[0], (Rect{10, 10, 20, 20}));

  DrawList added = base;
  added.Add(Quad({100, 200, 10, 10}, kGold));
  d = FindDamage(base, added, bounds, window);
  ASSERT_EQ(d.rects.size(), 1u);
  EXPECT_EQ(d.rects[0], (Rect{100, 200, 10, 10}));

  DrawList many;
  many.Add(Quad({0, 0, 320, 240}, kGold));
  d = FindDamage(base, many, bounds, window);
  EXPECT_TRUE(d.full);
  ASSERT_EQ(d.rects.size(), 1u);
  // Full damage still carries one rect, the window itself.
  EXPECT_EQ(d.rects[0], (Rect{0, 0, 320, 240}));

  DrawList spread, spreadMoved;
  for (int i = 0; i < 12; ++i) {
    // Twelve small quads, 26 apart and alternating between y 0 and 100, each move by one pixel.
    // That makes twelve separate changes of 5 × 4, far too little area for a full repaint.
    spread.Add(Quad({float(i) * 26, float(i % 2) * 100, 4, 4}, kCard));
    spreadMoved.Add(Quad({float(i) * 26 + 1, float(i % 2) * 100, 4, 4}, kCard));
  }
  d = FindDamage(spread, spreadMoved, bounds, window);
  EXPECT_FALSE(d.full);
  EXPECT_LE(d.rects.size(), kMaxDamageRects) << "many small changes are joined";
  for (size_t i = 0; i < d.rects.size(); ++i)
    for (size_t j = i + 1; j < d.rects.size(); ++j)
      EXPECT_TRUE(d.rects[i].Intersect(d.rects[j]).Empty()) << "rects never overlap";
}

}  // namespace
}  // namespace sdltest
