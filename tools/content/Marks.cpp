/*
 * Turns a mark name, a position, a size and three colours into SVG text. MarkSvg finds the drawing
 * function in the table held by Library, converts the colours to hex strings in an Ink, runs the
 * function and wraps its result in a group that moves and scales it. The drawing functions join
 * elements made by the small string helpers, and later elements cover earlier ones, so their order
 * is part of the picture. MonogramSlot keeps a separate table under the same names. Both tables
 * are built on first use and only read afterwards, so no call changes the result of another.
 */
#include "tools/content/Marks.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace content {

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", std::abs(v) < 0.005 ? 0.0 : v);
  return buf;
}

// Moves each channel from a towards b and rounds to the nearest whole number. Keep t between 0 and
// 1, because a result outside 0 to 255 would not fit the byte it is cast to.
Color Mix(Color a, Color b, double t) {
  auto m = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Colours as ready hex text for the drawing functions. The first three come from the caller's
// MarkColors; dark is worked out from main in MarkSvg and shades the far side of a shape, as in
// "shield" and "cube".
struct Ink {
  std::string main, second, cut, dark;
};

// The leading space lets the result follow a closing quote directly, so callers can join
// attributes without adding a separator.
std::string Fill(const std::string& c) { return " fill=\"" + c + "\""; }
// The explicit fill="none" matters because SVG fills shapes with black by default. Round caps
// reach half the stroke width past the ends of a line, so leave that much room when placing end
// points.
std::string Stroke(const std::string& c, double w) {
  return " fill=\"none\" stroke=\"" + c + "\" stroke-width=\"" + Num(w) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}
// The paint text goes straight after the closing quote of d, so it must start with a space, as
// Fill and Stroke results do. It may hold several attributes, which is how some marks combine a
// fill with an outline.
std::string Path(const std::string& d, const std::string& paint) { return "<path d=\"" + d + "\"" + paint + "/>"; }
std::string Circle(double cx, double cy, double r, const std::string& paint) {
  return "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\"" + paint + "/>";
}

// A closed polygon of n points alternating between two radii (stars, bursts, gears).
std::string StarPath(double cx, double cy, int points, double outer, double inner, double rotation) {
  std::string d;
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    // SVG's y axis points down, so taking off a quarter turn puts the first outer point at the
    // top. Neighbouring points are half a star step apart: with 5 points that is 36 degrees,
    // alternating outer and inner.
    const double a = rotation + i * kPi / points - kPi / 2;
    d += (i == 0 ? "M" : "L") + Num(cx + r * std::cos(a)) + " " + Num(cy + r * std::sin(a)) + " ";
  }
  return d + "Z";
}

// Draws each tooth as four points: up from the inner radius, across the tip and back down. With 9
// teeth a step is 40 degrees, so a tip spans 0.36 of it, 14.4 degrees, and a base 24 degrees; a
// straight line bridges the 16 degrees to the next tooth.
std::string GearPath(double cx, double cy, int teeth, double outer, double inner) {
  std::string d;
  const double step = 2 * kPi / teeth;
  for (int i = 0; i < teeth; ++i) {
    const double a = i * step - kPi / 2;
    const double pts[4][2] = {{inner, a - step * 0.30}, {outer, a - step * 0.18}, {outer, a + step * 0.18}, {inner, a + step * 0.30}};
    for (int k = 0; k < 4; ++k)
      d += (i == 0 && k == 0 ? "M" : "L") + Num(cx + pts[k][0] * std::cos(pts[k][1])) + " " +
           Num(cy + pts[k][0] * std::sin(pts[k][1])) + " ";
  }
  return d + "Z";
}

// Approximates the spiral with straight segments, 48 to a turn, while the radius grows evenly from
// 4 to maxR. The path is left open, so it is meant to be stroked rather than filled.
std::string SpiralPath(double cx, double cy, double turns, double maxR) {
  std::string d;
  // Rounds down, so 2.6 turns give 124 segments. The count divides i below, so turns must be at
  // least 1/48; dividing by the rounded count still makes the last point land exactly on maxR.
  const int steps = static_cast<int>(turns * 48);
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double a = t * turns * 2 * kPi;
    const double r = 4 + t * (maxR - 4);
    d += (i == 0 ? "M" : "L") + Num(cx + r * std::cos(a)) + " " + Num(cy + r * std::sin(a)) + " ";
  }
  return d;
}

// Turns about (50, 50), the centre of the mark's box, so it must be applied before MarkSvg moves
// and scales the drawing. Positive angles turn clockwise on screen.
std::string Rotated(const std::string& element, double degrees) {
  return "<g transform=\"rotate(" + Num(degrees) + " 50 50)\">" + element + "</g>";
}

using Drawer = std::function<std::string(const Ink&)>;

// Built once, on the first call, and alive until the program ends, so the returned reference stays
// valid. The functions take their colours as an argument, which lets one table serve all colour
// schemes. Names are matched exactly, so renaming a key makes lookups by the old name fail.
const std::map<std::string, Drawer>& Library() {
  static const std::map<std::string, Drawer> lib = {
      // Monogram shapes.
      {"circle", [](const Ink& k) { return Circle(50, 50, 48, Fill(k.main)) + Circle(50, 50, 41, Stroke(k.second, 3)); }},
      {"square", [](const Ink& k) {
         // The band in the second colour repeats the square's lower corners, turning 22 units
         // before each edge (97 - 22 = 75) to follow rx. Change the corner radius in both places
         // or the band will stop fitting the square.
         return "<rect x=\"3\" y=\"3\" width=\"94\" height=\"94\" rx=\"22\"" + Fill(k.main) + "/>" +
                Path("M3 74 L97 58 L97 75 Q97 97 75 97 L25 97 Q3 97 3 75 Z", Fill(k.second));
       }},
      {"hexagon", [](const Ink& k) {
         // The outline in the fill colour is there to round the corners, and it adds 4 units all
         // round. The points lie on a radius of 44 (44 x 0.866 = 38.1, hence 88.1 and 11.9), and
         // the inner line uses a radius of 34.
         return Path("M94 50 L72 88.1 L28 88.1 L6 50 L28 11.9 L72 11.9 Z", Fill(k.main) + " stroke=\"" + k.main + "\" stroke-width=\"8\" stroke-linejoin=\"round\"") +
                Path("M84 50 L67 79.4 L33 79.4 L16 50 L33 20.6 L67 20.6 Z", Stroke(k.second, 3));
       }},
      {"shield", [](const Ink& k) {
         // The second path closes down the middle at x = 50, so it repaints just the right half in
         // the dark shade. The inset line comes last to stay visible across both halves.
         return Path("M50 3 L92 16 L92 46 C92 72 72 88 50 97 C28 88 8 72 8 46 L8 16 Z", Fill(k.main)) +
                Path("M50 3 L92 16 L92 46 C92 72 72 88 50 97 Z", Fill(k.dark)) +
                Path("M50 12 L83 22 L83 46 C83 66 68 79 50 87 C32 79 17 66 17 46 L17 22 Z", Stroke(k.second, 2.5));
       }},
      {"diamond", [](const Ink& k) {
         // A 66-unit square on its corner has a half diagonal of 46.7, and the rounded corners
         // pull the tips in to about 42 units from the centre. That leaves less usable width than
         // the square mark, hence the small glyph slot.
         return Rotated("<rect x=\"17\" y=\"17\" width=\"66\" height=\"66\" rx=\"12\"" + Fill(k.main) + "/>", 45) +
                Rotated("<rect x=\"25\" y=\"25\" width=\"50\" height=\"50\" rx=\"8\"" + Stroke(k.second, 2.5) + "/>", 45);
       }},
      {"blob", [](const Ink& k) {
         // The second shape is slightly shifted and drawn on top, leaving an uneven rim of the
         // second colour. Swapping the two would hide most of the main colour.
         return Path("M58 6 C84 10 98 32 94 58 C90 84 66 98 42 94 C18 90 2 70 6 44 C10 18 32 2 58 6 Z", Fill(k.second)) +
                Path("M54 3 C80 6 96 28 93 54 C90 80 68 96 44 93 C20 90 4 70 7 45 C10 20 28 0 54 3 Z", Fill(k.main));
       }},
      {"speech", [](const Ink& k) {
         return Path("M20 8 H80 Q94 8 94 22 V62 Q94 76 80 76 H46 L24 95 L28 76 H20 Q6 76 6 62 V22 Q6 8 20 8 Z", Fill(k.main)) +
                Circle(86, 14, 9, Fill(k.second));
       }},
      {"ring", [](const Ink& k) { return Circle(50, 50, 43, Stroke(k.main, 9)) + Circle(50, 50, 33, Stroke(k.second, 2.5)); }},
      {"burst", [](const Ink& k) {
         return Path(StarPath(50, 50, 14, 49, 41, 0), Fill(k.main) + " stroke=\"" + k.main + "\" stroke-width=\"3\" stroke-linejoin=\"round\"") +
                Circle(50, 50, 34, Stroke(k.second, 2.5));
       }},
      // Symbols.
      {"leaf", [](const Ink& k) {
         return Path("M48 95 C18 82 8 52 20 20 C40 30 72 26 90 8 C98 46 84 82 48 95 Z", Fill(k.main)) +
                Path("M46 90 C46 66 54 42 78 20", Stroke(k.cut, 4)) + Path("M52 62 L70 58 M50 76 L66 74", Stroke(k.cut, 3)) +
                Path("M20 20 C14 40 14 60 30 78 C20 56 22 36 20 20 Z", Fill(k.second));
       }},
      {"drop", [](const Ink& k) {
         // The lower half is a true half circle: its ends are 72 units apart, twice the radius of
         // 36. Moving either end means changing the radius as well.
         return Path("M50 4 C50 4 86 46 86 64 A36 36 0 0 1 14 64 C14 46 50 4 50 4 Z", Fill(k.main)) +
                Path("M32 62 A18 18 0 0 0 46 82", Stroke(k.cut, 5)) + Circle(72, 22, 8, Fill(k.second));
       }},
      {"flame", [](const Ink& k) {
         return Path("M50 96 C26 96 12 80 12 60 C12 38 30 28 34 6 C48 18 52 30 50 42 C58 36 62 28 62 20 C78 34 88 48 88 62 C88 82 72 96 50 96 Z", Fill(k.main)) +
                Path("M50 90 C38 90 32 82 32 72 C32 60 42 56 46 44 C54 52 68 60 68 72 C68 84 60 90 50 90 Z", Fill(k.second));
       }},
      {"bolt", [](const Ink& k) {
         return Circle(50, 50, 48, Fill(k.main)) + Path("M57 10 L26 56 H46 L39 90 L75 42 H54 Z", Fill(k.cut)) +
                Circle(50, 50, 42, Stroke(k.second, 2.5));
       }},
      {"star", [](const Ink& k) {
         // The large star sits left of and below the centre to make room for the small
         // four-pointed one at the top right. Its outline in the fill colour softens the points.
         return Path(StarPath(48, 54, 5, 44, 19, 0), Fill(k.main) + " stroke=\"" + k.main + "\" stroke-width=\"6\" stroke-linejoin=\"round\"") +
                Path(StarPath(84, 14, 4, 12, 3.5, 0), Fill(k.second));
       }},
      {"sun", [](const Ink& k) {
         std::string rays;
         // Twelve rays, 30 degrees apart, alternate between the two colours. The round caps add
         // 3.5 units to each end, so a ray covers radii 30.5 to 49.5 and leaves a gap of 5.5
         // around the disc of radius 25.
         for (int i = 0; i < 12; ++i) {
           const double a = i * kPi / 6;
           rays += Path("M" + Num(50 + 34 * std::cos(a)) + " " + Num(50 + 34 * std::sin(a)) + " L" + Num(50 + 46 * std::cos(a)) + " " + Num(50 + 46 * std::sin(a)),
                        Stroke(i % 2 ? k.second : k.main, 7));
         }
         return rays + Circle(50, 50, 25, Fill(k.main));
       }},
      {"mountain", [](const Ink& k) {
         return Circle(74, 24, 11, Fill(k.second)) + Path("M4 88 L36 30 L52 56 L64 40 L96 88 Z", Fill(k.main)) +
                Path("M36 30 L46.5 49 L41 45 L35 51 L29 45 L25.5 49 Z", Fill(k.cut)) + Path("M64 40 L71 52 L64 49 L58 51 Z", Fill(k.cut));
       }},
      {"wave", [](const Ink& k) {
         // Each T mirrors the previous control point through the point where the curves join, so
         // crests and troughs alternate. In the first line (21, 24) mirrored through (34, 36)
         // gives (47, 48), a trough after the crest.
         return Path("M8 36 Q21 24 34 36 T60 36 T86 36", Stroke(k.main, 9)) + Path("M8 56 Q21 44 34 56 T60 56 T86 56", Stroke(k.second, 9)) +
                Path("M8 76 Q21 64 34 76 T60 76 T86 76", Stroke(k.main, 9));
       }},
      {"heart", [](const Ink& k) {
         return Path("M50 90 C20 70 4 52 4 32 C4 16 16 6 30 6 C40 6 46 12 50 20 C54 12 60 6 70 6 C84 6 96 16 96 32 C96 52 80 70 50 90 Z", Fill(k.main)) +
                Path("M20 30 C20 22 25 18 31 18", Stroke(k.cut, 5)) + Circle(78, 78, 9, Fill(k.second));
       }},
      {"crown", [](const Ink& k) {
         return Path("M10 76 L15 28 L35 50 L50 16 L65 50 L85 28 L90 76 Z", Fill(k.main) + " stroke=\"" + k.main + "\" stroke-width=\"4\" stroke-linejoin=\"round\"") +
                "<rect x=\"8\" y=\"80\" width=\"84\" height=\"12\" rx=\"5\"" + Fill(k.second) + "/>" + Circle(15, 26, 6, Fill(k.second)) +
                Circle(50, 14, 6, Fill(k.second)) + Circle(85, 26, 6, Fill(k.second)) + Circle(50, 62, 6, Fill(k.cut));
       }},
      {"cloud", [](const Ink& k) {
         return Circle(70, 32, 18, Fill(k.second)) +
                Path("M28 82 C14 82 6 72 6 60 C6 48 16 40 28 41 C30 26 42 16 56 16 C72 16 84 28 85 44 C95 46 98 54 98 62 C98 73 90 82 78 82 Z", Fill(k.main));
       }},
      {"planet", [](const Ink& k) {
         // Depth comes from the order: the disc, then the tilted ring over it, then the top of the
         // disc again in the main colour. That last path hides the far side of the ring, while the
         // near side stays in front.
         return Circle(50, 50, 30, Fill(k.main)) + Rotated("<ellipse cx=\"50\" cy=\"50\" rx=\"47\" ry=\"13\"" + Stroke(k.second, 6) + "/>", -20) +
                Path("M24 36 A30 30 0 0 1 76 36 L76 40 A34 12 -20 0 0 24 52 Z", Fill(k.main)) + Circle(84, 16, 4, Fill(k.second));
       }},
      {"spark", [](const Ink& k) {
         return Path("M46 6 C50 38 58 46 90 50 C58 54 50 62 46 94 C42 62 34 54 4 50 C34 46 42 38 46 6 Z", Fill(k.main)) +
                Path("M82 6 C83 15 85 17 94 18 C85 19 83 21 82 30 C81 21 79 19 70 18 C79 17 81 15 82 6 Z", Fill(k.second));
       }},
      {"petals", [](const Ink& k) {
         std::string p;
         // Each petal is the same upright ellipse turned by a further 60 degrees. It runs from y =
         // 2 to y = 50, so the inner ends meet at the centre, where the two discs added afterwards
         // cover the join.
         for (int i = 0; i < 6; ++i)
           p += Rotated("<ellipse cx=\"50\" cy=\"26\" rx=\"14\" ry=\"24\"" + Fill(i % 2 ? k.second : k.main) + "/>", i * 60);
         return p + Circle(50, 50, 13, Fill(k.cut)) + Circle(50, 50, 8, Fill(k.main));
       }},
      {"rings", [](const Ink& k) {
         return Circle(50, 31, 24, Stroke(k.main, 7)) + Circle(31, 63, 24, Stroke(k.second, 7)) + Circle(69, 63, 24, Stroke(k.main, 7));
       }},
      {"chevrons", [](const Ink& k) {
         return Path("M16 40 L50 14 L84 40", Stroke(k.main, 11)) + Path("M16 64 L50 38 L84 64", Stroke(k.second, 11)) +
                Path("M16 88 L50 62 L84 88", Stroke(k.main, 11));
       }},
      {"arrow", [](const Ink& k) {
         return Circle(50, 50, 48, Fill(k.main)) + Path("M30 70 L68 32", Stroke(k.cut, 10)) + Path("M40 30 L70 30 L70 60", Stroke(k.cut, 10)) +
                Circle(30, 70, 6, Fill(k.second));
       }},
      {"cup", [](const Ink& k) {
         return Path("M36 26 C30 18 42 14 36 6 M54 26 C48 18 60 14 54 6", Stroke(k.second, 5)) +
                Path("M74 44 C92 44 92 68 72 68", Stroke(k.main, 7)) +
                Path("M16 34 H76 V60 C76 78 63 88 46 88 C29 88 16 78 16 60 Z", Fill(k.main)) +
                "<rect x=\"8\" y=\"90\" width=\"80\" height=\"7\" rx=\"3.5\"" + Fill(k.second) + "/>";
       }},
      {"gear", [](const Ink& k) {
         // The hole is a disc painted in the cut colour, not a real opening, so it looks like a
         // hole only if that colour matches what lies behind the mark.
         return Path(GearPath(50, 50, 9, 48, 38), Fill(k.main)) + Circle(50, 50, 17, Fill(k.cut)) + Circle(50, 50, 9, Fill(k.second));
       }},
      {"pin", [](const Ink& k) {
         return "<ellipse cx=\"50\" cy=\"95\" rx=\"18\" ry=\"4\"" + Fill(k.second) + "/>" +
                Path("M50 93 C50 93 16 60 16 38 A34 34 0 0 1 84 38 C84 60 50 93 50 93 Z", Fill(k.main)) + Circle(50, 38, 14, Fill(k.cut));
       }},
      {"moon", [](const Ink& k) {
         // Two large arcs share their end points, and the crescent is the area between them. Those
         // points are about 67.2 units apart, so both radii must stay above 33.6; SVG enlarges a
         // radius that is too short to span its ends.
         return Path("M60 6 A45 45 0 1 0 94 64 A35 35 0 1 1 60 6 Z", Fill(k.main)) + Path(StarPath(72, 36, 5, 13, 5.5, 0), Fill(k.second));
       }},
      {"cube", [](const Ink& k) {
         // The three faces meet at (50, 50) and share their edges, so moving one corner means
         // moving it in each face that uses it.
         return Path("M50 6 L90 28 L50 50 L10 28 Z", Fill(k.second)) + Path("M10 28 L50 50 L50 96 L10 74 Z", Fill(k.main)) +
                Path("M90 28 L50 50 L50 96 L90 74 Z", Fill(k.dark));
       }},
      {"bars", [](const Ink& k) {
         // The bars share a base line at y = 94, since y plus height is the same for each (58 +
         // 36, 40 + 54, 24 + 70, 6 + 88). Keep that sum when changing a height; the columns are 23
         // units apart.
         return "<rect x=\"6\" y=\"58\" width=\"18\" height=\"36\" rx=\"5\"" + Fill(k.main) + "/>" +
                "<rect x=\"29\" y=\"40\" width=\"18\" height=\"54\" rx=\"5\"" + Fill(k.second) + "/>" +
                "<rect x=\"52\" y=\"24\" width=\"18\" height=\"70\" rx=\"5\"" + Fill(k.main) + "/>" +
                "<rect x=\"75\" y=\"6\" width=\"18\" height=\"88\" rx=\"5\"" + Fill(k.second) + "/>";
       }},
      {"pinwheel", [](const Ink& k) {
         std::string p;
         for (int i = 0; i < 4; ++i) p += Rotated(Path("M50 50 L50 4 L88 26 Z", Fill(i % 2 ? k.second : k.main)), i * 90);
         return p + Circle(50, 50, 5, Fill(k.cut));
       }},
      {"paw", [](const Ink& k) {
         return "<ellipse cx=\"50\" cy=\"68\" rx=\"24\" ry=\"20\"" + Fill(k.main) + "/>" + Circle(20, 42, 10, Fill(k.second)) +
                Circle(37, 22, 10, Fill(k.main)) + Circle(63, 22, 10, Fill(k.main)) + Circle(80, 42, 10, Fill(k.second));
       }},
      {"tri", [](const Ink& k) {
         return Path("M50 6 L94 86 H6 Z", Fill(k.main) + " stroke=\"" + k.main + "\" stroke-width=\"6\" stroke-linejoin=\"round\"") +
                Path("M50 84 L30 48 H70 Z", Fill(k.cut)) + Path("M50 74 L38 54 H62 Z", Fill(k.second));
       }},
      {"dots", [](const Ink& k) {
         std::string p;
         // Centres lie at 18, 50 and 82. Dots where x + y is odd get radius 10 and the others 13,
         // giving a checkered pattern, and the top right dot takes the second colour.
         for (int y = 0; y < 3; ++y)
           for (int x = 0; x < 3; ++x) p += Circle(18 + x * 32, 18 + y * 32, (x + y) % 2 ? 10 : 13, Fill(x == 2 && y == 0 ? k.second : k.main));
         return p;
       }},
      {"swirl", [](const Ink& k) { return Path(SpiralPath(50, 50, 2.6, 44), Stroke(k.main, 8)) + Circle(50, 50, 5, Fill(k.second)); }},
      {"infinity", [](const Ink& k) {
         return Path("M50 50 C40 32 12 30 12 50 C12 70 40 68 50 50", Stroke(k.main, 11)) +
                Path("M50 50 C60 32 88 30 88 50 C88 70 60 68 50 50", Stroke(k.second, 11));
       }},
      {"globe", [](const Ink& k) {
         // The outline goes on last so that it covers the ends of the grid lines, which stop just
         // short of the disc's edge.
         return Circle(50, 50, 46, Fill(k.main)) + "<ellipse cx=\"50\" cy=\"50\" rx=\"19\" ry=\"45\"" + Stroke(k.cut, 3.5) + "/>" +
                Path("M5 50 H95 M12 28 H88 M12 72 H88 M50 5 V95", Stroke(k.cut, 3.5)) + Circle(50, 50, 46, Stroke(k.second, 3));
       }},
      {"cherry", [](const Ink& k) {
         return Path("M32 62 C38 40 52 22 72 8 M66 58 C66 40 68 24 72 8", Stroke(k.second, 5)) +
                Path("M72 8 C82 4 92 10 94 18 C84 22 76 18 72 8 Z", Fill(k.second)) + Circle(30, 72, 18, Fill(k.main)) +
                Circle(66, 68, 18, Fill(k.main)) + Circle(24, 66, 4, Fill(k.cut)) + Circle(60, 62, 4, Fill(k.cut));
       }},
      {"house", [](const Ink& k) {
         return Path("M14 50 L50 16 L86 50 V92 H14 Z", Fill(k.main)) + "<rect x=\"40\" y=\"62\" width=\"20\" height=\"30\" rx=\"3\"" + Fill(k.cut) + "/>" +
                Path("M6 52 L50 10 L94 52", Stroke(k.second, 8));
       }},
      {"book", [](const Ink& k) {
         return Path("M50 26 C38 16 22 14 6 16 V80 C22 78 38 80 50 90 Z", Fill(k.main)) +
                Path("M50 26 C62 16 78 14 94 16 V80 C78 78 62 80 50 90 Z", Fill(k.second)) + Path("M50 26 V88", Stroke(k.cut, 3));
       }},
      {"bubbles", [](const Ink& k) {
         return Circle(38, 58, 30, Fill(k.main)) + Circle(74, 34, 18, Fill(k.second)) + Circle(78, 78, 11, Fill(k.main)) +
                Circle(28, 48, 8, Fill(k.cut));
       }},
      {"fish", [](const Ink& k) {
         // The tail comes first because the body must cover the place where they join.
         return Path("M70 50 L96 28 L92 50 L96 72 Z", Fill(k.second)) +
                Path("M4 50 C20 22 56 18 76 50 C56 82 20 78 4 50 Z", Fill(k.main)) + Circle(24, 46, 5, Fill(k.cut)) +
                Path("M40 34 C46 44 46 56 40 66", Stroke(k.cut, 3.5));
       }},
      {"knot", [](const Ink& k) {
         // Two linked rings: the first is redrawn over the second at the upper crossing.
         return Circle(38, 50, 28, Stroke(k.main, 9)) + Circle(62, 50, 28, Stroke(k.second, 9)) +
                Path("M40.44 22.11 A28 28 0 0 1 57.80 30.20", Stroke(k.main, 9));
       }},
  };
  return lib;
}

}  // namespace

// Lets a caller reject a bad name early, since MarkSvg answers an unknown one with empty text and
// no error.
bool KnownMark(const std::string& name) { return Library().count(name) > 0; }

// Lists monogram shapes and symbols together, in the sorted order of the map rather than the order
// they are written in.
std::vector<std::string> MarkNames() {
  std::vector<std::string> names;
  for (const auto& [name, draw] : Library()) names.push_back(name);
  return names;
}

// Returns nothing for a symbol as well as for an unknown name, so it also tells whether a mark can
// carry a glyph. A new monogram shape needs an entry here besides its drawing in Library.
std::optional<GlyphSlot> MonogramSlot(const std::string& name) {
  // Centres follow the visible body rather than the box. The speech bubble's body runs from y = 8
  // to y = 76 with the tail below, so its glyph is centred at 42.
  static const std::map<std::string, GlyphSlot> slots = {
      {"circle", {50, 50, 52}}, {"square", {50, 46, 54}}, {"hexagon", {50, 50, 48}}, {"shield", {50, 46, 46}},
      {"diamond", {50, 50, 40}}, {"blob", {50, 49, 54}},   {"speech", {50, 42, 46}},  {"ring", {50, 50, 46}},
      {"burst", {50, 50, 46}},
  };
  auto it = slots.find(name);
  if (it == slots.end()) return std::nullopt;
  return it->second;
}

std::string MarkSvg(const std::string& name, double x, double y, double size, const MarkColors& c) {
  auto it = Library().find(name);
  if (it == Library().end()) return "";
  // The dark shade is the main colour moved 22% towards black: a channel of 200 becomes 200 - 44 =
  // 156.
  const Ink ink{c.main.Hex(), c.second.Hex(), c.cut.Hex(), Mix(c.main, Color{0, 0, 0}, 0.22).Hex()};
  // SVG scales the points first and then moves them, so x and y are in the caller's units. With x
  // = 10 and size = 200 the mark's centre lands at 10 + 50 x 2 = 110. Stroke widths scale too. Num
  // turns a scale below 0.005 into zero, so a size under 0.5 draws nothing.
  return "<g transform=\"translate(" + Num(x) + " " + Num(y) + ") scale(" + Num(size / 100.0) + ")\">" + it->second(ink) + "</g>";
}

}  // namespace content
