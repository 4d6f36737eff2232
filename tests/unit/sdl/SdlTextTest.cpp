// Text of the SDL backend: metrics, wrapping, font fallback across scripts, drawing that stays
// inside what MeasureText reports, tinting, alignment and the text cache.
#include "tests/unit/sdl/SdlFixture.h"

#include "engine/sdl/SdlTextLayout.h"

namespace sdltest {
namespace {

// Alignment is pinned to the left and top so that ink should begin at the corner of the label's
// rect, which is what the drawing checks count on. The flags are positional: Style(20, false,
// true) is bold without wrap.
TextStyle Style(float size, bool wrap = false, bool bold = false) {
  TextStyle s;
  s.fontSize = size;
  s.wrap = wrap;
  s.bold = bold;
  s.hAlign = HAlign::Left;
  s.vAlign = VAlign::Top;
  return s;
}

class SdlTextTest : public SdlFixture {
 protected:
  Vec2 Measure(const std::string& text, const TextStyle& style, float width = 0) {
    return backend().MeasureText(text, style, width);
  }
  // The white quad covers the whole 320 by 240 screen before the label, so callers can pass white
  // to Ink as the background and get the extent of the text.
  std::unique_ptr<Picture> Draw(const std::string& text, Rect rect, const TextStyle& style, Color color = {0, 0, 0, 1}) {
    DrawList l;
    l.Add(Quad({0, 0, 320, 240}, {1, 1, 1, 1}));
    l.Add(Label(rect, text, style, color));
    return Shot(l);
  }
};

struct WiderCase {
  const char* name;
  std::string narrow, wide;
  TextStyle narrowStyle, wideStyle;
};

TEST_F(SdlTextTest, WidthGrowsWithTextSizeBoldAndSpacing) {
  TextStyle spaced = Style(20);
  // WWWW has three gaps, so 3 * 5 = 15 is expected. A fourth gap after the last letter would give
  // 20, outside the tolerance of 3.
  spaced.characterSpacing = 5;
  const WiderCase cases[] = {
      {"longer text", "Logo", "Logo quiz", Style(20), Style(20)},
      {"bigger size", "Logo", "Logo", Style(20), Style(40)},
      {"bold", "WWWW", "WWWW", Style(20), Style(20, false, true)},
      {"spacing", "WWWW", "WWWW", Style(20), spaced},
      {"hebrew", "שלו", "שלום", Style(20), Style(20)},
      {"japanese", "こん", "こんにちは", Style(20), Style(20)},
      {"emoji", "A", "A🎉", Style(20), Style(20)},
  };
  for (const auto& c : cases) {
    Vec2 a = Measure(c.narrow, c.narrowStyle), b = Measure(c.wide, c.wideStyle);
    EXPECT_GT(a.x, 0) << c.name;
    EXPECT_GT(b.x, a.x) << c.name;
  }
  // Spacing goes between characters: three gaps of 5 in four letters.
  EXPECT_NEAR(Measure("WWWW", spaced).x - Measure("WWWW", Style(20)).x, 15, 3);
  EXPECT_GT(Measure("Logo", Style(40)).y, Measure("Logo", Style(20)).y);
}

TEST_F(SdlTextTest, WrapBreaksWithinTheWidth) {
  const std::string text = "Find the brand behind the logo one letter at a time";
  Vec2 line = Measure(text, Style(20, false));
  Vec2 wrapped = Measure(text, Style(20, true), 150);
  // Shows that the text really is too long for 150; otherwise the wrapped checks below would hold
  // without any break.
  EXPECT_GT(line.x, 150);
  EXPECT_LE(wrapped.x, 150);
  EXPECT_GE(wrapped.y, 3 * line.y);
  // Without wrap the width is ignored; a new line still breaks.
  EXPECT_EQ(Measure(text, Style(20, false), 150), line);
  // Two lines are about twice as high as one, so a factor of 1.5 tells them apart without
  // depending on the exact line gap.
  EXPECT_GT(Measure("one\ntwo", Style(20, false)).y, line.y * 1.5f);
  // Scripts without spaces break between characters; a word wider than the line is cut.
  EXPECT_LE(Measure("日本語の文章も折り返します", Style(20, true), 100).x, 100);
  // The height shows that the width above was met by adding lines, not by cutting the text down to
  // one.
  EXPECT_GT(Measure("日本語の文章も折り返します", Style(20, true), 100).y, line.y * 1.5f);
  EXPECT_LE(Measure("Supercalifragilistic", Style(20, true), 60).x, 60);
  // Line spacing spreads the lines.
  TextStyle loose = Style(20, false);
  loose.lineSpacing = 2;
  EXPECT_GT(Measure("one\ntwo", loose).y, Measure("one\ntwo", Style(20)).y + line.y * 0.7f);
}

// Lines have to be broken in reading order before they are turned into display order. Reordering
// the whole paragraph first would put its last words on the top line.
TEST_F(SdlTextTest, WrappedRightToLeftTextStartsOnTheTopLine) {
  sdl::SdlFontSet fonts;
  struct Case {
    const char* name;
    TextDirection direction;
    std::vector<std::string> words;
    std::string firstLine;  // display order
  };
  // Each expected line is the first word alone with its letters reversed, since the pieces are
  // read from left to right.
  const Case cases[] = {
      {"hebrew", TextDirection::RightToLeft, {"אחת", "שתיים", "שלוש"}, "תחא"},
      {"arabic, bidi", TextDirection::RightToLeft, {"واحد", "اثنان", "ثلاثة"}, "دحاو"},
      {"bidi with a number", TextDirection::RightToLeft, {"שלב", "12", "עכשיו"}, "בלש"},
  };
  for (const auto& c : cases) {
    TextStyle style = Style(20, true);
    style.direction = c.direction;
    std::string text;
    float widest = 0;
    for (const auto& w : c.words) {
      text += (text.empty() ? "" : " ") + w;
      // Each word is measured alone and unwrapped. The widest plus 4 then holds any single word,
      // and the assertion on lineWidths demands exactly one line per word.
      widest = std::max(widest, Measure(w, Style(20)).x);
    }
    // The words are joined in reading order; turning them round is left to the layout.
    const sdl::TextLayout layout = sdl::LayOutText(fonts, text, style, widest + 4);
    ASSERT_EQ(layout.lineWidths.size(), c.words.size()) << c.name;
    std::string top;
    for (const auto& piece : layout.pieces)
      if (piece.line == 0) top += piece.utf8;
    EXPECT_EQ(top, c.firstLine) << c.name;
  }
}

TEST_F(SdlTextTest, EveryScriptFindsAFontThatHasIt) {
  sdl::SdlFontSet fonts;
  ASSERT_FALSE(fonts.Empty());
  const char32_t samples[] = {U'A', U'é', U'Ж', U'ש', 0xFE8E /* alef final */, 0xFEE3 /* meem initial */,
                              U'こ', U'語', 0x1F389 /* party popper */, 0x2B50 /* star */};
  for (int variant = 0; variant < 2; ++variant) {
    for (char32_t cp : samples) {
      // The second argument is the character that follows, with 0 for none. The chosen face is
      // then asked separately whether it has the character, so a fallback index without the glyph
      // fails.
      int face = fonts.FaceFor(cp, 0, variant);
      EXPECT_TRUE(fonts.Provides(face, cp)) << std::hex << uint32_t(cp) << " in " << fonts.Face(face).file;
    }
  }
  EXPECT_TRUE(fonts.Face(fonts.FaceFor(0x1F389, 0, 0)).color);
  EXPECT_FALSE(fonts.Face(fonts.FaceFor(U'A', 0, 0)).color);
  // U+FE0F asks for the emoji picture of a character a text font also has.
  EXPECT_TRUE(fonts.Face(fonts.FaceFor(0x2764, 0xFE0F, 0)).color);
}

TEST_F(SdlTextTest, EachFaceIsOpenedOnceAndFollowsTheSizeAskedFor) {
  sdl::SdlFontSet fonts;
  const int face = fonts.PrimaryFace(0);
  ASSERT_GE(face, 0);
  std::vector<int> heights;
  // The sizes return to 20 and 40 after others came between. Entries 0 and 2 must agree, as must 1
  // and 4, while 33 has to fall between them.
  for (int size : {20, 40, 20, 33, 40}) {
    TTF_Font* f = fonts.Font(face, size);
    ASSERT_NE(f, nullptr);
    heights.push_back(TTF_FontHeight(f));
  }
  EXPECT_EQ(heights[0], heights[2]);
  EXPECT_EQ(heights[1], heights[4]);
  EXPECT_LT(heights[0], heights[3]);
  EXPECT_LT(heights[3], heights[1]);
  // Coverage checks use the same face object.
  EXPECT_TRUE(fonts.Provides(face, U'A'));
  // Five size requests and a coverage check have gone by, and all of them must have shared a
  // single open.
  EXPECT_EQ(fonts.opens, 1u);
  // A text laid out after one of another size keeps its own size.
  const int narrow = sdl::LayOutText(fonts, "Zintora", Style(20), 0).width;
  EXPECT_GT(sdl::LayOutText(fonts, "Zintora", Style(40), 0).width, narrow);
  // Size 40 was laid out in between on the same font set, so an equal width shows that nothing of
  // that size is left behind.
  EXPECT_EQ(sdl::LayOutText(fonts, "Zintora", Style(20), 0).width, narrow);
}

TEST_F(SdlTextTest, DrawingStaysInsideTheMeasuredBox) {
  struct Case {
    const char* name;
    std::string text;
    TextStyle style;
    float width;
  };
  TextStyle spaced = Style(18);
  spaced.characterSpacing = 4;
  const Case cases[] = {
      {"latin", "Hello, Zintora", Style(24), 280},
      {"mixed scripts", "Жx שלום \uFE8E\uFEE3 こんにちは", Style(22), 280},
      {"emoji", "A 🎉⭐ B", Style(24), 280},
      {"wrapped", "Find the brand behind the logo", Style(20, true), 140},
      {"spaced", "SPACED", spaced, 280},
  };
  for (const auto& c : cases) {
    // Measuring and drawing get the same width, so the wrapped case breaks at the same places in
    // both.
    Vec2 size = Measure(c.text, c.style, c.width);
    auto shot = Draw(c.text, {20, 20, c.width, 200}, c.style);
    Rect ink = shot->Ink({255, 255, 255});
    // Without ink the edge checks below would compare an empty rect, so the test stops here.
    ASSERT_FALSE(ink.Empty()) << c.name;
    EXPECT_GE(ink.x, 20 - 1) << c.name;
    EXPECT_LE(ink.x + ink.width, 20 + size.x + 2) << c.name;
    EXPECT_GE(ink.x + ink.width, 20 + size.x - c.style.fontSize) << c.name;  // reaches the measured end
    EXPECT_GE(ink.y, 20 - 2) << c.name;
    EXPECT_LE(ink.y + ink.height, 20 + size.y + 2) << c.name;
  }
}

TEST_F(SdlTextTest, AlignmentPlacesTheBlockInTheRect) {
  Rect rect{40, 40, 240, 160};
  // One size serves all three cases. If it were 80 wide, the centred block would start at 40 +
  // (240 - 80) / 2 = 120 and end at 200.
  Vec2 size = Measure("Align", Style(30));
  struct Case {
    HAlign h;
    VAlign v;
    float left, top;
  };
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, rect.x, rect.y},
      {HAlign::Center, VAlign::Middle, rect.x + (rect.width - size.x) / 2, rect.y + (rect.height - size.y) / 2},
      {HAlign::Right, VAlign::Bottom, rect.x + rect.width - size.x, rect.y + rect.height - size.y},
  };
  for (const auto& c : cases) {
    TextStyle s = Style(30);
    s.hAlign = c.h;
    s.vAlign = c.v;
    Rect ink = Draw("Align", rect, s)->Ink({255, 255, 255});
    EXPECT_NEAR(ink.x, c.left, 4) << int(c.h);
    EXPECT_NEAR(ink.x + ink.width, c.left + size.x, 4) << int(c.h);
    // Letters need not fill the height of their line, so vertically the ink is only required to
    // lie inside the block, not to touch its edges.
    EXPECT_GE(ink.y, c.top - 1) << int(c.v);
    EXPECT_LE(ink.y + ink.height, c.top + size.y + 1) << int(c.v);
  }
}

TEST_F(SdlTextTest, TextIsTintedButEmojiKeepTheirColours) {
  // At size 60 the strokes are thick enough to contain pixels fully covered by red, not just edges
  // blended with white.
  auto red = Draw("WWW", {20, 20, 280, 100}, Style(60), {1, 0, 0, 1});
  bool sawRed = false;
  for (int y = 20; y < 120 && !sawRed; ++y)
    for (int x = 20; x < 300 && !sawRed; ++x) sawRed = red->At(x, y).Near({255, 0, 0}, 10);
  EXPECT_TRUE(sawRed);

  // Drawn "black", the emoji still shows colour (saturated pixels).
  auto emoji = Draw("🎉", {20, 20, 280, 100}, Style(60), {0, 0, 0, 1});
  int coloured = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      Rgb p = emoji->At(x, y);
      // The gap between strongest and weakest channel is near 0 for black, white and the greys
      // between, so plain black text would add nothing. A pixel of 255, 200, 60 has a gap of 195
      // and counts.
      if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 100) ++coloured;
    }
  EXPECT_GT(coloured, 200);
}

TEST_F(SdlTextTest, AStaticScreenIsServedFromTheCache) {
  DrawList l;
  for (int i = 0; i < 20; ++i) l.Add(Label({0, float(i) * 12, 320, 12}, "Level " + std::to_string(i), Style(10)));
  backend().Render(l);
  // The counters are copied after the first frame, which had to fill the cache. The two later
  // frames draw 20 labels each, hence the 40 hits.
  size_t misses = backend().TextCache().misses, hits = backend().TextCache().hits;
  // Something else on the screen moves, so the texts are drawn again.
  for (float x : {1.f, 2.f}) {
    DrawList moved = l;
    moved.Add(Quad({x, 0, 10, 10}, {1, 0, 0, 1}));
    backend().Render(moved);
  }
  EXPECT_EQ(backend().TextCache().misses, misses);
  EXPECT_GE(backend().TextCache().hits, hits + 40);
  // Measuring what is drawn shares the entry.
  Measure("Level 3", Style(10), 320);
  EXPECT_EQ(backend().TextCache().misses, misses);
}

TEST_F(SdlTextTest, TheCacheKeepsItsCapacity) {
  auto& cache = backend().TextCache();
  // The byte limit of 1 GiB is far out of reach, so only the limit of three entries can take
  // effect.
  cache.SetCapacity(3, size_t(1) << 30);
  DrawList l;
  l.Add(Quad({0, 0, 320, 240}, {1, 1, 1, 1}));
  // The rows span 0 to 200. With the first or the last one missing, ink kept to its rows would be
  // at most 180 high, which the height check below rejects.
  for (int i = 0; i < 10; ++i) l.Add(Label({0, float(i) * 20, 320, 20}, "Entry " + std::to_string(i), Style(14)));
  auto shot = Shot(l);
  EXPECT_LE(cache.Entries(), 3u);
  // Every text was still drawn.
  EXPECT_GT(shot->Ink({255, 255, 255}).height, 180);
  // A backend that outlives this test must not be left with room for three entries.
  cache.SetCapacity(2048, size_t(16) << 20);
}

TEST_F(SdlTextTest, OddInputIsHarmless) {
  // The string with a NUL is given its length of 10, as a plain literal would end after "nul". The
  // three regional indicators make one flag and an unpaired half.
  const std::string odd[] = {"", "\n\n\n", "bad \xFF\xFE utf-8 \xC3", "\t tab \r\n", std::string("nul\0inside", 10),
                             "\u200D\uFE0F", "🇫🇷🇫", std::string(2000, 'x')};
  for (const auto& text : odd) {
    Vec2 size = Measure(text, Style(16, true), 100);
    EXPECT_GE(size.x, 0);
    EXPECT_LE(size.x, 100);
    DrawList l;
    l.Add(Label({0, 0, 100, 100}, text, Style(16, true)));
    // Nothing is checked about the picture; the render only has to come back.
    backend().Render(l);
  }
  EXPECT_EQ(Measure("x", Style(0)).x, Measure("x", Style(1)).x);  // no zero-size font
}

}  // namespace
}  // namespace sdltest
