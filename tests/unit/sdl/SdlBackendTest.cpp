// The SDL backend's drawing, pictures, screenshots and input, checked on real pixels and events.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/unit/sdl/SdlFixture.h"

namespace sdltest {
namespace {

// Drawing tests lay commands over a blue background, have the list painted, and compare chosen
// pixels of the screenshot with these byte colours. Input tests push SDL events into the queue and
// compare the engine events that PollEvents hands back. Tests that resize or destroy a window make
// a backend of their own and leave the fixture's alone.
const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};
// The same colours in the 0 to 1 floats that draw commands take. Channels of 0 and 1 read back as
// 0 and 255, so opaque areas are compared exactly and blended ones with Near.
const Color kBlueC{0, 0, 1, 1}, kRedC{1, 0, 0, 1}, kGreenC{0, 1, 0, 1};

class SdlBackendTest : public SdlFixture {
 protected:
  // Starts from an opaque blue quad over the whole window, so a pixel that no later command
  // touches reads exactly kBlue and nothing of the previous frame shows through.
  DrawList Background() {
    DrawList l;
    l.Add(Quad({0, 0, 320, 240}, kBlueC));
    return l;
  }
};

TEST_F(SdlBackendTest, WindowHasTheAskedSize) {
  EXPECT_EQ(backend().WindowSize(), (Vec2{320, 240}));
  EXPECT_EQ(backend().Name(), "sdl");
}

TEST_F(SdlBackendTest, ScreenshotIsADecodablePngOfTheLastFrame) {
  DrawList l = Background();
  l.Add(Quad({100, 50, 60, 40}, kRedC));
  auto shot = Shot(l);
  ASSERT_TRUE(shot->Valid());
  EXPECT_EQ(shot->Width(), 320);
  EXPECT_EQ(shot->Height(), 240);
  EXPECT_EQ(shot->At(130, 70), kRed);
  // The quad covers x from 100 up to but not including 160, so the columns 99 and 160 on either
  // side of it must still be blue.
  EXPECT_EQ(shot->At(99, 70), kBlue);
  EXPECT_EQ(shot->At(160, 70), kBlue);
  EXPECT_EQ(shot->At(5, 5), kBlue);
}

// Frames equal to the shown one are not drawn again; any change of a command must still show.
TEST_F(SdlBackendTest, RepeatedFramesKeepThePictureAndEveryChangeShows) {
  // Pixel words hold alpha, red, green and blue from the top byte down: this picture is opaque
  // green, the next one opaque red.
  auto texture = backend().LoadTexture(SolidPng(4, 4, 0xFF00FF00));
  auto other = backend().LoadTexture(SolidPng(4, 4, 0xFFFF0000));
  struct Step {
    const char* what;
    DrawCommand command;
    Rgb expected;
  };
  // The order matters, as each step is drawn right after the one before it. The last step keeps
  // the kind of command and the rect and changes only the texture, so the pixel must still turn
  // from green to red.
  const Step steps[] = {
      {"first frame", Quad({100, 50, 60, 40}, kRedC), kRed},
      {"same frame again", Quad({100, 50, 60, 40}, kRedC), kRed},
      {"colour only", Quad({100, 50, 60, 40}, kGreenC), kGreen},
      {"rect only", Quad({90, 50, 60, 40}, kGreenC), kGreen},
      {"picture", Sprite({100, 50, 60, 40}, texture), kGreen},
      {"other picture, same rect", Sprite({100, 50, 60, 40}, other), kRed},
  };
  for (const Step& step : steps) {
    DrawList l = Background();
    l.Add(step.command);
    auto shot = Shot(l);
    EXPECT_EQ(shot->At(130, 70), step.expected) << step.what;
  }
  // Only the background is left, so the list is the beginning of the previous one. It must count
  // as changed all the same, and the red picture must disappear.
  DrawList shorter = Background();
  EXPECT_EQ(Shot(shorter)->At(130, 70), kBlue) << "fewer commands";
}

TEST_F(SdlBackendTest, LaterCommandsPaintOverEarlierOnesAndAlphaBlends) {
  DrawList l = Background();
  l.Add(Quad({0, 0, 100, 100}, kRedC));
  // Half green gives about (128, 128, 0) over the red at x 75 and about (0, 128, 128) over the
  // blue at x 125. Near absorbs the rounding of 127.5.
  l.Add(Quad({50, 0, 100, 100}, kGreenC.WithAlpha(0.5f)));
  auto shot = Shot(l);
  EXPECT_EQ(shot->At(25, 50), kRed);
  EXPECT_TRUE(shot->At(75, 50).Near({128, 128, 0})) << shot->At(75, 50);
  EXPECT_TRUE(shot->At(125, 50).Near({0, 128, 128})) << shot->At(125, 50);
}

// A quad that paints the whole window opaquely hides what came before it (and is drawn alone);
// one that leaves any pixel of it through must not.
TEST_F(SdlBackendTest, OnlyAWholeOpaqueQuadHidesWhatIsBelow) {
  // The cover is laid over a blue window with a red 100 × 100 square at its top left. Both sample
  // points, (0, 0) and (50, 50), lie in that square: red means the lower layers were kept, green
  // that they were covered, olive that the two were blended.
  struct Case {
    const char* what;
    std::vector<DrawCommand> cover;
    Rgb atCorner, atMiddle;
  };
  const Rgb kOlive{128, 128, 0};
  // The last four cases would come out green at the corner if the quad were taken for a full
  // cover. The clip starts at x 200 and misses both points, the radius of 30 cuts (0, 0) but not
  // (50, 50), the turn of 20 degrees swings the corner away, and a left edge at 1 leaves column 0
  // bare.
  const Case cases[] = {
      {"opaque, the window's size", {Quad({0, 0, 320, 240}, kGreenC)}, kGreen, kGreen},
      {"opaque, beyond the window", {Quad({-10, -10, 340, 260}, kGreenC)}, kGreen, kGreen},
      {"a clip opened and closed before it", {Clip({0, 0, 10, 10}), Unclip(), Quad({0, 0, 320, 240}, kGreenC)},
       kGreen, kGreen},
      {"translucent", {Quad({0, 0, 320, 240}, kGreenC.WithAlpha(0.5f))}, kOlive, kOlive},
      {"inside a clip", {Clip({200, 0, 120, 240}), Quad({0, 0, 320, 240}, kGreenC), Unclip()}, kRed, kRed},
      {"rounded corners", {Quad({0, 0, 320, 240}, kGreenC, 30)}, kRed, kGreen},
      {"turned", {Quad({0, 0, 320, 240}, kGreenC, 0, 20)}, kRed, kGreen},
      {"a pixel short", {Quad({1, 0, 319, 240}, kGreenC)}, kRed, kGreen},
  };
  for (const Case& c : cases) {
    DrawList l = Background();
    l.Add(Quad({0, 0, 100, 100}, kRedC));
    for (const DrawCommand& d : c.cover) l.Add(d);
    l.Add(Quad({300, 220, 20, 20}, Color{1, 1, 1, 1}));  // drawn after it, always shown
    auto shot = Shot(l);
    EXPECT_TRUE(shot->At(0, 0).Near(c.atCorner)) << c.what << ": " << shot->At(0, 0);
    EXPECT_TRUE(shot->At(50, 50).Near(c.atMiddle)) << c.what << ": " << shot->At(50, 50);
    EXPECT_EQ(shot->At(310, 230), kWhite) << c.what;
  }
}

TEST_F(SdlBackendTest, RoundedCornersLeaveTheCornerEmpty) {
  DrawList l = Background();
  l.Add(Quad({100, 60, 120, 120}, kRedC, 40));
  auto shot = Shot(l);
  // The radius of 40 puts this corner's arc centre at (140, 100). The pixel is about 55 away from
  // it and so beyond the arc, while (101, 120) lies on the straight part of the left edge, which
  // runs from y 100 to 140.
  EXPECT_EQ(shot->At(101, 61), kBlue);    // cut corner
  EXPECT_EQ(shot->At(218, 178), kBlue);
  EXPECT_EQ(shot->At(160, 120), kRed);    // middle
  EXPECT_EQ(shot->At(101, 120), kRed);    // straight edge
  EXPECT_EQ(shot->At(160, 61), kRed);
}

TEST_F(SdlBackendTest, SmallRoundShapesAreWholeOffThePixelGrid) {
  // A small screen puts a list entry's selection ring, a pill or a card a third of a pixel off
  // the grid; every part of the shape must be painted and nothing beyond its outline.
  struct Case {
    const char* name;
    Rect where;
    // Half the shorter side makes a circle of a square and a pill of a longer rect: 8 for 16 × 16
    // and for 16 × 40.
    float radius;
    // Wraps the shape in a clip at fractional pixels that is larger than the shape, so turning
    // clipping on must not change what is painted.
    bool clipped;
  };
  const Case cases[] = {
      {"circle on whole pixels", {52, 100, 22, 22}, 11, false},
      {"circle a third off", {55.3333f, 163.267f, 16, 16}, 8, false},
      {"circle two thirds off, in a list's clip", {52.6667f, 160.6f, 21.3333f, 21.3333f}, 10.6667f, true},
      {"tall pill", {55.3333f, 163.267f, 16, 40}, 8, false},
      {"wide pill, in a list's clip", {100.3333f, 20.2667f, 60, 16}, 8, true},
      {"rounded card", {150.3333f, 100.2667f, 60, 40}, 8, false},
  };
  for (const auto& c : cases) {
    DrawList l = Background();
    if (c.clipped) l.Add(Clip({33.33f, 10.67f, 260, 220}));
    l.Add(Quad(c.where, kRedC, c.radius));
    if (c.clipped) l.Add(Unclip());
    auto shot = Shot(l);
    const Rect& w = c.where;
    // Each pixel's distance to the shape's outline, negative inside; a rim of about two pixels is
    // left to anti-aliasing.
    auto outside = [&](float px, float py) {
      // How far the point lies beyond the rect that remains when the radius is taken off each
      // side, 0 when level with it. For the circle at (52, 100) the pixel centre (52.5, 100.5)
      // gives dx = dy = 10.5, a distance of about 14.85, and less the radius of 11 that is 3.85:
      // outside.
      float dx = std::max({w.x + c.radius - px, px - (w.x + w.width - c.radius), 0.f});
      float dy = std::max({w.y + c.radius - py, py - (w.y + w.height - c.radius), 0.f});
      return std::sqrt(dx * dx + dy * dy) - c.radius;
    };
    int wrong = 0;
    // Both bounds are inclusive, so the partly covered row and column at a fractional far edge are
    // visited too. Pixels more than 2 outside the outline occur here only in the cut corners of
    // the box.
    for (int y = int(w.y); y <= int(w.y + w.height); ++y)
      for (int x = int(w.x); x <= int(w.x + w.width); ++x) {
        const float d = outside(float(x) + 0.5f, float(y) + 0.5f);
        // Deep inside, the red must be pure, which catches gaps and seams; well outside, a
        // tolerance of 40 still lets faint blending pass. Counting instead of asserting gives one
        // message a shape.
        if ((d < -1.5f && shot->At(x, y) != kRed) || (d > 2 && !shot->At(x, y).Near(kBlue, 40))) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST_F(SdlBackendTest, RotatedQuadTurnsAboutItsCentre) {
  DrawList l = Background();
  l.Add(Quad({110, 110, 100, 20}, kRedC, 0, 90));  // becomes a 20 × 100 bar
  auto shot = Shot(l);
  // The centre is (160, 120), so the turned bar spans x 150 to 170 and y 70 to 170. This point is
  // covered only after the turn, and (115, 120) only before it.
  EXPECT_EQ(shot->At(160, 75), kRed);
  EXPECT_EQ(shot->At(115, 120), kBlue);
}

TEST_F(SdlBackendTest, ClipsNestByIntersection) {
  DrawList l = Background();
  l.Add(Clip({50, 50, 100, 100}));
  l.Add(Quad({0, 0, 320, 240}, kRedC));
  l.Add(Clip({100, 100, 200, 100}));  // only 100..150 remains
  l.Add(Quad({0, 0, 320, 240}, kGreenC));
  l.Add(Unclip());
  // The quad starts at 0 but the outer clip at 50, so white appears only between 50 and 60: (55,
  // 55) is white and (40, 40) stays blue.
  l.Add(Quad({0, 0, 60, 60}, Color{1, 1, 1, 1}));  // back to the outer clip
  l.Add(Unclip());
  l.Add(Quad({300, 0, 20, 20}, kGreenC));  // unclipped again
  auto shot = Shot(l);
  EXPECT_EQ(shot->At(40, 40), kBlue);
  EXPECT_EQ(shot->At(55, 55), kWhite);
  EXPECT_EQ(shot->At(70, 120), kRed);
  EXPECT_EQ(shot->At(120, 120), kGreen);
  // This point and (120, 160) lie in the inner clip but outside the outer one. Blue here shows
  // that the inner clip was intersected with the outer one and did not replace it.
  EXPECT_EQ(shot->At(170, 120), kBlue);
  EXPECT_EQ(shot->At(120, 160), kBlue);
  EXPECT_EQ(shot->At(310, 10), kGreen);
}

TEST_F(SdlBackendTest, DisjointClipsDrawNothing) {
  DrawList l = Background();
  l.Add(Clip({0, 0, 50, 50}));
  // No pixel is common to both clips. The empty intersection must hold back the whole quad and not
  // be mistaken for clipping switched off.
  l.Add(Clip({100, 100, 50, 50}));
  l.Add(Quad({0, 0, 320, 240}, kRedC));
  l.Add(Unclip());
  l.Add(Unclip());
  auto shot = Shot(l);
  EXPECT_EQ(shot->Ink(kBlue).width, 0);
}

TEST_F(SdlBackendTest, SpritesAreTintedAndFitted) {
  // White, so the tint alone decides the colour that is drawn.
  auto white = backend().LoadTexture(SolidPng(40, 20, 0xFFFFFFFF));
  ASSERT_TRUE(white);
  DrawList l = Background();
  l.Add(Sprite({20, 20, 80, 80}, white, kRedC, true));  // 2:1 in a square: 80 × 40 in the middle
  l.Add(Sprite({200, 20, 80, 80}, white, kGreenC, false));
  auto shot = Shot(l);
  EXPECT_EQ(shot->At(60, 60), kRed);
  // The fitted picture fills y 40 to 80 of a square that runs from 20 to 100, so 35 and 85 fall in
  // the empty bands. The stretched one beside it is green at 30 and 95 already.
  EXPECT_EQ(shot->At(60, 35), kBlue);
  EXPECT_EQ(shot->At(60, 85), kBlue);
  EXPECT_EQ(shot->At(240, 30), kGreen);
  EXPECT_EQ(shot->At(240, 95), kGreen);
}

TEST_F(SdlBackendTest, RoundedPicturesShowInsideAClipAtEverySize) {
  // A level row's logo: a large picture, rounded, drawn small at fractional pixels in a list's clip.
  struct Case {
    const char* name;
    // Side of the square source picture in pixels. It also selects the texture below: 512 takes
    // the large one, any other value the 64 pixel one.
    int picture;
    Rect where;
    float radius;
  };
  const Case cases[] = {
      {"small screen", 512, {23.3f, 40.7f, 64.7f, 64.7f}, 6.7f},
      {"large screen", 512, {35, 40, 97, 97}, 10},
      {"no reduction", 64, {150.5f, 60.2f, 100, 100}, 20},
  };
  auto red = backend().LoadTexture(SolidPng(512, 512, 0xFFFF0000));
  auto small = backend().LoadTexture(SolidPng(64, 64, 0xFFFF0000));
  for (const auto& c : cases) {
    DrawList l = Background();
    // Holds every case's rect in full, so a missing edge cannot be put down to the clip.
    l.Add(Clip({13.3f, 27.7f, 280, 190}));
    DrawCommand logo = Sprite(c.where, c.picture == 512 ? red : small, {1, 1, 1, 1});
    logo.cornerRadius = c.radius;
    l.Add(logo);
    l.Add(Unclip());
    auto shot = Shot(l);
    const Rect& r = c.where;
    EXPECT_EQ(shot->At(int(r.x + r.width / 2), int(r.y + r.height / 2)), kRed) << c.name;
    EXPECT_EQ(shot->At(int(r.x + 1), int(r.y + r.height / 2)), kRed) << c.name << ": straight edge";
    // Renderers blend the cut edge slightly differently; the corner must still be background.
    Rgb corner = shot->At(int(r.x) + 1, int(r.y) + 1);
    // In the small case this is pixel (24, 41), whose centre is about 8.1 from the arc's centre at
    // (30, 47.4) and so beyond the radius of 6.7.
    EXPECT_TRUE(corner.Near(kBlue, 12)) << c.name << ": cut corner " << corner;
  }
}

TEST_F(SdlBackendTest, SvgIsRasterisedAtTheDrawnSize) {
  // A 10 × 10 drawing of a circle: drawn 200 px wide its edge must stay sharp.
  auto svg = backend().LoadTexture(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="5" fill="#ff0000"/></svg>)");
  ASSERT_TRUE(svg);
  DrawList l = Background();
  l.Add(Sprite({60, 20, 200, 200}, svg));
  auto shot = Shot(l);
  EXPECT_EQ(shot->At(160, 120), kRed);
  int blended = 0;  // pixels neither red nor blue across the left edge
  for (int x = 55; x < 80; ++x)
    if (!shot->At(x, 120).Near(kRed, 10) && !shot->At(x, 120).Near(kBlue, 10)) ++blended;
  // The circle's left edge crosses row 120 at x 60. A 10 × 10 raster stretched twentyfold would
  // smear it over many pixels, while one made at 200 × 200 goes from blue to red within two.
  EXPECT_LE(blended, 2);
}

// The sizes and the vector flag are compared only when decodes is true. The bytes come from a
// function called with the running test, because the cases are listed before any fixture exists
// and some need its helpers.
struct DecodeCase {
  const char* name;
  std::string (*bytes)(SdlFixture&);
  bool decodes;
  int width, height;
  bool vector;
};

// Png and Jpeg are public because the lambdas in the case list call them from outside the class.
// Those lambdas cast the fixture reference down to this type, which holds as long as only tests of
// this class use the cases.
class LoadTextureTest : public SdlFixture, public ::testing::WithParamInterface<DecodeCase> {
 public:
  std::string Png() { return SolidPng(12, 7, 0xFF336699); }
  // SDL_image writes the JPEG to a temporary file, which is then read back in binary mode to get
  // the encoded bytes as a string.
  std::string Jpeg() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF808080);
    std::string path = TempPath("p.jpg");
    IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_P(LoadTextureTest, DecodesPicturesAndRejectsTheRest) {
  const DecodeCase& c = GetParam();
  auto t = backend().LoadTexture(c.bytes(*this));
  // Rejected input must give null, and the early return keeps the checks below from dereferencing
  // it.
  if (!c.decodes) {
    EXPECT_EQ(t, nullptr);
    return;
  }
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, c.width);
  EXPECT_EQ(t->height, c.height);
  EXPECT_EQ(t->isVector, c.vector);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LoadTextureTest,
    ::testing::Values(
        DecodeCase{"png", [](SdlFixture& f) { return static_cast<LoadTextureTest&>(f).Png(); }, true, 12, 7, false},
        DecodeCase{"jpeg", [](SdlFixture& f) { return static_cast<LoadTextureTest&>(f).Jpeg(); }, true, 16, 8, false},
        DecodeCase{"svg",
                   [](SdlFixture&) {
                     return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="30" height="20"/></svg>)");
                   },
                   true, 30, 20, true},
        // Sizes read from the root element agree with the picture rasterised at its nominal size.
        DecodeCase{"svg in px after a stroke width",
                   [](SdlFixture&) {
                     // The name stroke-width ends in "width" and comes first, so a plain text
                     // search would read 3 instead of 40. Single quotes, spaces around the equals
                     // sign, the px unit and the XML declaration have to be accepted as well.
                     return std::string(R"(<?xml version="1.0"?><svg stroke-width='3' xmlns='http://www.w3.org/2000/svg' width = '40px' height='25px'><rect width='40' height='25'/></svg>)");
                   },
                   true, 40, 25, true},
        DecodeCase{"svg sized by its view box",
                   [](SdlFixture&) {
                     // Without width and height the size comes from the last two numbers of the
                     // view box.
                     return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 36"><rect width="50" height="36"/></svg>)");
                   },
                   true, 50, 36, true},
        DecodeCase{"garbage", [](SdlFixture&) { return std::string("this is not a picture at all, just text"); }, false, 0, 0, false},
        DecodeCase{"truncated png", [](SdlFixture& f) { return static_cast<LoadTextureTest&>(f).Png().substr(0, 40); }, false, 0, 0, false},
        DecodeCase{"empty", [](SdlFixture&) { return std::string(); }, false, 0, 0, false}),
    [](const ::testing::TestParamInfo<DecodeCase>& i) {
      // GoogleTest allows only letters, digits and underscores in these names and needs them to be
      // unique: "truncated png" becomes "truncated_png". Two cases differing only in punctuation
      // would collide.
      std::string n = i.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(SdlBackendTest, ResizeKeepsColourAndTakesTheNewSize) {
  auto t = backend().LoadTexture(SolidPng(64, 32, 0xFF20A040));
  ASSERT_TRUE(t);
  // Reduction, enlargement, a single pixel and a changed aspect. The asked size is met exactly, so
  // 64 × 32 becomes 64 × 10 without keeping its proportions.
  for (auto [w, h] : {std::pair{16, 8}, std::pair{200, 100}, std::pair{1, 1}, std::pair{64, 10}}) {
    auto r = backend().ResizeTexture(t, w, h);
    ASSERT_TRUE(r) << w << "x" << h;
    EXPECT_EQ(r->width, w);
    EXPECT_EQ(r->height, h);
    // The encoded copy has the new size and the same colour.
    std::string png = backend().EncodePng(r);
    // Only borrows the string's memory, so png has to stay alive until the picture is decoded. The
    // 1 passed to IMG_Load_RW makes it close the reader.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
    Picture p(IMG_Load_RW(rw, 1));
    ASSERT_TRUE(p.Valid());
    EXPECT_EQ(p.Width(), w);
    EXPECT_TRUE(p.At(w / 2, h / 2).Near({0x20, 0xA0, 0x40}, 2)) << p.At(w / 2, h / 2);
  }
  // A side of 0 gives null, not an empty texture.
  EXPECT_EQ(backend().ResizeTexture(t, 0, 5), nullptr);
}

TEST_F(SdlBackendTest, VectorPicturesAreNotResizedButEncodeAtTheirSize) {
  auto svg = backend().LoadTexture(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="30" height="20" fill="red"/></svg>)");
  ASSERT_TRUE(svg);
  EXPECT_EQ(backend().ResizeTexture(svg, 10, 10), nullptr);
  // Encoding turns the drawing into pixels at its nominal 30 × 20, so the picture loaded back is
  // an ordinary one and no longer a vector.
  std::string png = backend().EncodePng(svg);
  auto back = backend().LoadTexture(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 30);
  EXPECT_EQ(back->height, 20);
  EXPECT_FALSE(back->isVector);
}

TEST_F(SdlBackendTest, TexturesOutliveTheirBackend) {
  std::shared_ptr<Texture> kept;
  {
    sdl::SdlBackend other(64, 64, "other");
    kept = other.LoadTexture(SolidPng(8, 8, 0xFFFF0000));
    DrawList l;
    l.Add(Sprite({0, 0, 64, 64}, kept));
    // Drawing before the block ends means the first renderer has really used the texture by the
    // time it is destroyed.
    other.Render(l);
  }
  // Drawn again by another renderer, then released after the first one is gone.
  DrawList l = Background();
  l.Add(Sprite({0, 0, 40, 40}, kept));
  EXPECT_EQ(Shot(l)->At(20, 20), kRed);
  kept.reset();
}

// ---- input: SDL events in, engine events out

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  // A fraction of the window from 0 to 1, as SDL reports touches, not a pixel: 0.5 in a window 320
  // wide stands for 160.
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The default 0 stands for a real mouse, while SDL_TOUCH_MOUSEID marks the copy SDL makes of a
// touch. Only the button part of the event union is filled, so this suits presses and releases,
// not motion.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Polls once into a throwaway list first, so events already waiting, such as those of a new
// window, do not mix with the pushed ones. SDL_PushEvent copies each event, so the vector need not
// outlive the call.
std::vector<InputEvent> Pump(sdl::SdlBackend& b, std::vector<SDL_Event> events) {
  std::vector<InputEvent> drop;
  b.PollEvents(drop);
  for (auto& e : events) SDL_PushEvent(&e);
  std::vector<InputEvent> out;
  b.PollEvents(out);
  return out;
}

TEST_F(SdlBackendTest, TouchesBecomePointersInWindowPixels) {
  auto out = Pump(backend(), {Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f),
                              Finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f), Finger(SDL_FINGERUP, 77, 0.75f, 0.5f),
                              Mouse(SDL_MOUSEBUTTONDOWN, 160, 60, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(out.size(), 4u);  // the touch's mouse copy is dropped
  EXPECT_EQ(out[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(out[0].position, (Vec2{160, 60}));
  EXPECT_NE(out[0].pointerId, out[1].pointerId);
  EXPECT_NE(out[0].pointerId, 0);  // 0 is the mouse
  EXPECT_EQ(out[2].type, InputEvent::Type::PointerMove);
  // A finger keeps one pointer id from down to up, which is how a move is matched to its press
  // while another finger is held.
  EXPECT_EQ(out[2].pointerId, out[0].pointerId);
  EXPECT_EQ(out[2].position, (Vec2{240, 120}));
  EXPECT_EQ(out[3].type, InputEvent::Type::PointerUp);
  // Finger 78 was pressed and not lifted above; this releases it, so no touch stays held in the
  // backend.
  Pump(backend(), {Finger(SDL_FINGERUP, 78, 0.1f, 0.1f)});
}

TEST_F(SdlBackendTest, MouseIsPointerZero) {
  auto out = Pump(backend(), {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEBUTTONUP, 11, 21)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(out[0].pointerId, 0);
  EXPECT_EQ(out[1].type, InputEvent::Type::PointerUp);
  // Mouse positions are window pixels already and come through unscaled, unlike the fractions of a
  // finger.
  EXPECT_EQ(out[1].position, (Vec2{11, 21}));
}

TEST_F(SdlBackendTest, KeysTextAndAppEvents) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // One letter of two UTF-8 bytes. The size bounds the copy to SDL's fixed buffer, terminator
  // included.
  SDL_strlcpy(text.text.text, "ж", sizeof text.text.text);
  auto out = Pump(backend(), {Key(SDLK_BACKSPACE), Key(SDLK_RETURN), Key(SDLK_KP_ENTER), Key(SDLK_ESCAPE), Key(SDLK_TAB),
                              Key(SDLK_LEFT), Key(SDLK_a), text, Window(SDL_WINDOWEVENT_MINIMIZED),
                              Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)});
  std::vector<std::string> seen;
  for (auto& e : out) {
    switch (e.type) {
      case InputEvent::Type::Key: seen.push_back("key " + e.key); break;
      case InputEvent::Type::Text: seen.push_back("text " + e.text); break;
      case InputEvent::Type::ToBackground: seen.push_back("background"); break;
      case InputEvent::Type::ToForeground: seen.push_back("foreground"); break;
      // Turns an unexpected event into an entry of its own, so the comparison fails and does not
      // pass over it.
      default: seen.push_back("other"); break;
    }
  }
  // Eleven events go in and nine come out: the letter key gives nothing, as letters arrive as
  // text, and the second minimise does not report the background again. Both Enter keys share one
  // name.
  EXPECT_EQ(seen, (std::vector<std::string>{"key Backspace", "key Enter", "key Enter", "key Escape", "key Tab", "key Left",
                                            "text ж", "background", "foreground"}));
}

TEST_F(SdlBackendTest, ResizeReportsTheNewSizeAndFramesFollowIt) {
  sdl::SdlBackend other(100, 200, "resize");
  std::vector<InputEvent> drop;
  // Drops the events of the window's creation, so a Resize seen later comes from the call below.
  other.PollEvents(drop);
  ASSERT_NE(other.Window(), nullptr);
  SDL_SetWindowSize(other.Window(), 150, 250);
  std::vector<InputEvent> out;
  other.PollEvents(out);
  // Follows the last Resize event: if several arrive, the final one must carry the new size.
  bool resized = false;
  for (auto& e : out)
    if (e.type == InputEvent::Type::Resize) resized = e.position == Vec2{150, 250};
  EXPECT_TRUE(resized);
  EXPECT_EQ(other.WindowSize(), (Vec2{150, 250}));
  DrawList l;
  l.Add(Quad({0, 0, 150, 250}, kRedC));
  other.Render(l);
  std::string path = TempPath("resized.png");
  ASSERT_TRUE(other.Screenshot(path));
  Picture p(IMG_Load(path.c_str()));
  EXPECT_EQ(p.Width(), 150);
  EXPECT_EQ(p.Height(), 250);
  // Lies outside the old 100 × 200 window, so red here shows that the frame itself has grown and
  // not just the reported size.
  EXPECT_EQ(p.At(140, 240), kRed);
}

TEST_F(SdlBackendTest, QuitIsReportedOnce) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL sends both events when the last window is closed, so the pair must come out as a single
  // Quit.
  auto out = Pump(backend(), {Window(SDL_WINDOWEVENT_CLOSE), quit});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Quit);
}

}  // namespace
}  // namespace sdltest
