/*
 * Draws flags as SVG text from simple shapes. Small helpers each return one fragment, and a table
 * maps a code to a function that joins fragments into a flag; later fragments paint over earlier
 * ones, so their order is part of each drawing. FlagSvg looks up the code, runs its function and
 * wraps the result in an svg element, while FlagCodes lists the table's keys. Coordinates start at
 * the top left, with y growing downwards.
 */
#include "tools/content/Flags.h"

#include <cmath>
#include <functional>
#include <map>

#include "tools/content/Marks.h"

namespace content {

namespace {

// Many drawings, and the viewBox in FlagSvg, use literal coordinates for a 150 by 100 area, so
// these sizes cannot change on their own.
constexpr double W = kFlagWidth, H = kFlagHeight;
constexpr double kPi = 3.14159265358979323846;

// The fill goes into the attribute unescaped, here and in the helpers below, so it must be a plain
// SVG colour.
std::string Rect(double x, double y, double w, double h, const std::string& fill) {
  return "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\" fill=\"" + fill + "\"/>";
}
std::string Disc(double cx, double cy, double r, const std::string& fill) {
  return "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\" fill=\"" + fill + "\"/>";
}
std::string Poly(const std::string& points, const std::string& fill) {
  return "<polygon points=\"" + points + "\" fill=\"" + fill + "\"/>";
}
// The stroke is centred on the line: a width of 20 reaches 10 to either side.
std::string Line(double x0, double y0, double x1, double y1, double width, const std::string& stroke) {
  return "<path d=\"M" + Num(x0) + " " + Num(y0) + " L" + Num(x1) + " " + Num(y1) + "\" stroke=\"" + stroke + "\" stroke-width=\"" +
         Num(width) + "\" fill=\"none\"/>";
}

// Stripes of equal or weighted size, top to bottom or left to right.
std::string Stripes(bool horizontal, const std::vector<std::string>& colors, std::vector<double> weights = {}) {
  // No weights means equal stripes. Otherwise there must be at least one weight per colour, as the
  // loop below indexes both lists together.
  if (weights.empty()) weights.assign(colors.size(), 1);
  double total = 0;
  for (double w : weights) total += w;
  std::string s;
  double at = 0;
  for (size_t i = 0; i < colors.size(); ++i) {
    // A stripe gets its weight's share of the full length: weights 1, 2, 1 across a width of 150
    // give 37.5, 75 and 37.5.
    const double len = (horizontal ? H : W) * weights[i] / total;
    // The extra 0.5 runs under the next stripe and prevents a hairline gap where edges are
    // anti-aliased. Only the drawn size grows; the position advances by the exact length.
    s += horizontal ? Rect(0, at, W, len + 0.5, colors[i]) : Rect(at, 0, len + 0.5, H, colors[i]);
    at += len;
  }
  return s;
}
// H3 stacks three equal bands from top to bottom; V3 sets them from left to right.
std::string H3(const std::string& a, const std::string& b, const std::string& c) { return Stripes(true, {a, b, c}); }
std::string V3(const std::string& a, const std::string& b, const std::string& c) { return Stripes(false, {a, b, c}); }

// Walks around the centre through twice as many corners as the star has points, switching between
// the outer and inner radius. The rotation is in radians and turns clockwise.
std::string Star(double cx, double cy, double r, const std::string& fill, int points = 5, double rotation = 0) {
  std::string p;
  // 0.382 is the inner to outer ratio of a regular five-pointed star, whose edges line up across
  // the tips; other stars use a fuller 0.45.
  const double inner = points == 5 ? r * 0.382 : r * 0.45;
  for (int i = 0; i < points * 2; ++i) {
    const double rr = i % 2 ? inner : r;
    // Subtracting a quarter turn puts the first tip at the top. With 5 points the corners are 36
    // degrees apart: tip at -90, notch at -54, next tip at -18.
    const double a = rotation + i * kPi / points - kPi / 2;
    p += Num(cx + rr * std::cos(a)) + "," + Num(cy + rr * std::sin(a)) + " ";
  }
  return Poly(p, fill);
}

// A Nordic cross, optionally with an inner cross of another colour.
std::string Nordic(const std::string& bg, const std::string& cross, const std::string& inner = "") {
  // The upright is centred at x = 52, left of the middle. The inner cross is 12 wide on a 24 wide
  // one, so 6 of the outer colour shows on each side.
  std::string s = Rect(0, 0, W, H, bg) + Rect(0, 38, W, 24, cross) + Rect(40, 0, 24, H, cross);
  if (!inner.empty()) s += Rect(0, 44, W, 12, inner) + Rect(46, 0, 12, H, inner);
  return s;
}

// Painted from back to front: white diagonals, red diagonals, white upright cross, red upright
// cross. The red strokes are narrower, leaving white borders of 7 on the diagonals and 6 on the
// upright cross.
std::string UnionFlag() {
  return Rect(0, 0, W, H, "#012169") + Line(0, 0, W, H, 20, "#FFFFFF") + Line(W, 0, 0, H, 20, "#FFFFFF") + Line(0, 0, W, H, 6, "#C8102E") +
         Line(W, 0, 0, H, 6, "#C8102E") + Rect(0, 35, W, 30, "#FFFFFF") + Rect(60, 0, 30, H, "#FFFFFF") + Rect(0, 41, W, 18, "#C8102E") +
         Rect(66, 0, 18, H, "#C8102E");
}

// Scaling is about the origin, so a full 150 by 100 drawing shrinks into the top left 75 by 50.
std::string Canton(const std::string& flag) { return "<g transform=\"scale(0.5)\">" + flag + "</g>"; }

// The outline is stored around (0, 0) and scaled by s. With s = 27 at (75, 50) the top tip lies at
// y = 23 and the foot of the stem at 71.6.
std::string MapleLeaf(double cx, double cy, double s, const std::string& fill) {
  // The points run clockwise from the top tip and mirror each other left and right, so a change on
  // one side needs its twin on the other.
  static const double pts[][2] = {{0, -1},      {0.18, -0.62}, {0.38, -0.72}, {0.32, -0.28}, {0.72, -0.46}, {0.62, -0.22}, {0.9, -0.08},
                                  {0.5, 0.28},  {0.56, 0.44},  {0.08, 0.38},  {0.06, 0.8},   {-0.06, 0.8},  {-0.08, 0.38}, {-0.56, 0.44},
                                  {-0.5, 0.28}, {-0.9, -0.08}, {-0.62, -0.22}, {-0.72, -0.46}, {-0.32, -0.28}, {-0.38, -0.72}, {-0.18, -0.62}};
  std::string p;
  for (const auto& pt : pts) p += Num(cx + pt[0] * s) + "," + Num(cy + pt[1] * s) + " ";
  return Poly(p, fill);
}

// Three bars, 18 by 3 and 5 apart, are laid out level and then turned about their own centre. The
// angle is in degrees, as SVG expects, unlike the radians of Star.
std::string Trigram(double cx, double cy, double degrees) {
  std::string bars;
  for (int i = -1; i <= 1; ++i) bars += Rect(cx - 9, cy + i * 5 - 1.5, 18, 3, "#000000");
  return "<g transform=\"rotate(" + Num(degrees) + " " + Num(cx) + " " + Num(cy) + ")\">" + bars + "</g>";
}

// Built once, on the first call, and then shared. The entries are functions, so a flag is drawn
// only when asked for. The map sorts by code, so the order of entries here has no effect.
const std::map<std::string, std::function<std::string()>>& Drawings() {
  static const std::map<std::string, std::function<std::string()>> flags = {
      {"WW", [] {
         // A globe: the ring, a narrow ellipse as meridian and three lines as parallels. The outer
         // two lines are shorter because the circle is narrower there; at 16 from the centre its
         // half width is about 27.7, and they reach 27.
         return Rect(0, 0, W, H, "#1E5EFF") + "<circle cx=\"75\" cy=\"50\" r=\"32\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"5\"/>" +
                "<ellipse cx=\"75\" cy=\"50\" rx=\"13\" ry=\"32\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"4\"/>" + Line(43, 50, 107, 50, 4, "#FFFFFF") +
                Line(48, 34, 102, 34, 3, "#FFFFFF") + Line(48, 66, 102, 66, 3, "#FFFFFF");
       }},
      {"AR", [] { return H3("#74ACDF", "#FFFFFF", "#74ACDF") + Star(75, 50, 11, "#F6B40E", 16) + Disc(75, 50, 6, "#F6B40E"); }},
      {"AU", [] {
         // The large star is centred at x = 37.5, the middle of the 75 wide canton above it. The
         // last small star takes the default five points, the others have seven.
         return Rect(0, 0, W, H, "#012169") + Canton(UnionFlag()) + Star(37.5, 76, 11, "#FFFFFF", 7) + Star(112, 18, 6, "#FFFFFF", 7) +
                Star(97, 44, 6, "#FFFFFF", 7) + Star(128, 38, 6, "#FFFFFF", 7) + Star(112, 82, 6, "#FFFFFF", 7) + Star(119, 56, 3.5, "#FFFFFF");
       }},
      {"BE", [] { return V3("#000000", "#FDDA24", "#EF3340"); }},
      {"BR", [] {
         return Rect(0, 0, W, H, "#009C3B") + Poly("75,9 139,50 75,91 11,50", "#FFDF00") + Disc(75, 50, 22, "#002776") +
                "<path d=\"M53.5 45 Q75 38 96.5 53\" stroke=\"#FFFFFF\" stroke-width=\"4\" fill=\"none\"/>";
       }},
      {"CA", [] { return Stripes(false, {"#D52B1E", "#FFFFFF", "#D52B1E"}, {1, 2, 1}) + MapleLeaf(75, 50, 27, "#D52B1E"); }},
      {"FR", [] { return V3("#0055A4", "#FFFFFF", "#EF4135"); }},
      {"DE", [] { return H3("#000000", "#DD0000", "#FFCE00"); }},
      {"GB", [] { return UnionFlag(); }},
      {"IN", [] {
         std::string spokes;
         // Twelve spokes, 30 degrees apart, end on the ring of radius 11. The small disc added
         // last covers the point where they meet.
         for (int i = 0; i < 12; ++i)
           spokes += Line(75, 50, 75 + 11 * std::cos(i * kPi / 6), 50 + 11 * std::sin(i * kPi / 6), 1.2, "#000080");
         return H3("#FF9933", "#FFFFFF", "#138808") + "<circle cx=\"75\" cy=\"50\" r=\"11\" fill=\"none\" stroke=\"#000080\" stroke-width=\"2\"/>" +
                spokes + Disc(75, 50, 2.5, "#000080");
       }},
      {"IT", [] { return V3("#009246", "#FFFFFF", "#CE2B37"); }},
      {"JP", [] { return Rect(0, 0, W, H, "#FFFFFF") + Disc(75, 50, 30, "#BC002D"); }},
      {"MX", [] {
         return V3("#006847", "#FFFFFF", "#CE1126") + "<path d=\"M62 54 Q75 70 88 54\" stroke=\"#2E7D32\" stroke-width=\"3\" fill=\"none\"/>" +
                Disc(75, 47, 10, "#8C5A2B") + Disc(78, 43, 3.5, "#5D3A1A");
       }},
      {"NL", [] { return H3("#AE1C28", "#FFFFFF", "#21468B"); }},
      {"PH", [] {
         // Eight rays, 45 degrees apart, run from 9 to 15 around (29, 50). The disc has radius 8,
         // so a thin gap separates it from the rays. The centre is a third of the way along the 87
         // wide triangle.
         std::string rays;
         for (int i = 0; i < 8; ++i)
           rays += Line(29 + 9 * std::cos(i * kPi / 4), 50 + 9 * std::sin(i * kPi / 4), 29 + 15 * std::cos(i * kPi / 4), 50 + 15 * std::sin(i * kPi / 4),
                        3, "#FCD116");
         return Rect(0, 0, W, 50, "#0038A8") + Rect(0, 50, W, 50, "#CE1126") + Poly("0,0 87,50 0,100", "#FFFFFF") + rays +
                Disc(29, 50, 8, "#FCD116") + Star(8, 9, 4.5, "#FCD116") + Star(8, 91, 4.5, "#FCD116") + Star(73, 50, 4.5, "#FCD116");
       }},
      {"PL", [] { return Stripes(true, {"#FFFFFF", "#DC143C"}); }},
      {"ES", [] {
         // Weights 1, 2, 1 put the middle band between y = 25 and 75, and the emblem, from 38 to
         // 62, sits inside it.
         return Stripes(true, {"#AA151B", "#F1BF00", "#AA151B"}, {1, 2, 1}) + "<rect x=\"34\" y=\"38\" width=\"18\" height=\"24\" rx=\"4\" fill=\"#AA151B\"/>" +
                Rect(38, 42, 10, 16, "#F1BF00");
       }},
      {"US", [] {
         std::string s;
         // Even stripes are red, so with 13 of them both the top and the bottom one are red.
         for (int i = 0; i < 13; ++i) s += Rect(0, i * H / 13, W, H / 13 + 0.5, i % 2 ? "#FFFFFF" : "#B22234");
         // Seven stripes high, about 53.8, so the lower edge of the canton falls on a stripe
         // boundary.
         s += Rect(0, 0, 62, 7 * H / 13, "#3C3B6E");
         // A plain grid of 30 stars; the centres run from 6 to 56 across and 6 to 48 down, which
         // keeps them inside the 62 wide canton.
         for (int r = 0; r < 5; ++r)
           for (int c = 0; c < 6; ++c) s += Star(6 + c * 10, 6 + r * 10.5, 3, "#FFFFFF");
         return s;
       }},
      {"IL", [] {
         // The two outlined triangles mirror each other about y = 50 (30 and 70, 59 and 41), so
         // they must be moved together.
         return Rect(0, 0, W, H, "#FFFFFF") + Rect(0, 10, W, 14, "#0038B8") + Rect(0, 76, W, 14, "#0038B8") +
                "<polygon points=\"75,30 92,59 58,59\" fill=\"none\" stroke=\"#0038B8\" stroke-width=\"3.5\"/>" +
                "<polygon points=\"75,70 92,41 58,41\" fill=\"none\" stroke=\"#0038B8\" stroke-width=\"3.5\"/>";
       }},
      {"RU", [] { return H3("#FFFFFF", "#0039A6", "#D52B1E"); }},
      {"UA", [] { return Stripes(true, {"#0057B7", "#FFD700"}); }},
      {"PT", [] {
         // The ring and the white shield are centred on x = 60, the border between the two fields,
         // and so have to follow it.
         return Rect(0, 0, 60, H, "#006600") + Rect(60, 0, 90, H, "#FF0000") +
                "<circle cx=\"60\" cy=\"50\" r=\"18\" fill=\"none\" stroke=\"#FFCC00\" stroke-width=\"4\"/>" +
                "<rect x=\"52\" y=\"40\" width=\"16\" height=\"20\" rx=\"4\" fill=\"#FFFFFF\"/>" + Rect(56, 44, 8, 10, "#003399");
       }},
      {"IE", [] { return V3("#169B62", "#FFFFFF", "#FF883E"); }},
      {"AT", [] { return H3("#ED2939", "#FFFFFF", "#ED2939"); }},
      {"CH", [] { return Rect(0, 0, W, H, "#DA291C") + Rect(63, 22, 24, 56, "#FFFFFF") + Rect(47, 38, 56, 24, "#FFFFFF"); }},
      {"SE", [] { return Nordic("#006AA7", "#FECC00"); }},
      {"NO", [] { return Nordic("#BA0C2F", "#FFFFFF", "#00205B"); }},
      {"DK", [] { return Nordic("#C8102E", "#FFFFFF"); }},
      {"FI", [] { return Nordic("#FFFFFF", "#002F6C"); }},
      {"IS", [] { return Nordic("#02529C", "#FFFFFF", "#DC1E35"); }},
      {"CZ", [] { return Rect(0, 0, W, 50, "#FFFFFF") + Rect(0, 50, W, 50, "#D7141A") + Poly("0,0 75,50 0,100", "#11457E"); }},
      {"GR", [] {
         std::string s;
         // Nine stripes of about 11.1, blue first and last. The canton below is five stripes high,
         // 55.6, and its white arms are one stripe wide, starting at 22.2, so they line up with
         // the third stripe.
         for (int i = 0; i < 9; ++i) s += Rect(0, i * H / 9, W, H / 9 + 0.5, i % 2 ? "#FFFFFF" : "#0D5EAF");
         return s + Rect(0, 0, 55.6, 55.6, "#0D5EAF") + Rect(0, 22.2, 55.6, 11.1, "#FFFFFF") + Rect(22.2, 0, 11.1, 55.6, "#FFFFFF");
       }},
      {"TR", [] {
         // The crescent is a white disc partly covered by a smaller one in the field colour,
         // shifted 7 to the right: white remains from x = 33 to 45 on the left, and the right side
         // stays open. The star's quarter turn back points its first tip left, at the crescent.
         return Rect(0, 0, W, H, "#E30A17") + Disc(58, 50, 25, "#FFFFFF") + Disc(65, 50, 20, "#E30A17") + Star(92, 50, 10, "#FFFFFF", 5, -kPi / 2);
       }},
      {"CN", [] {
         return Rect(0, 0, W, H, "#DE2910") + Star(25, 25, 15, "#FFDE00") + Star(50, 10, 5, "#FFDE00", 5, 0.4) + Star(60, 20, 5, "#FFDE00", 5, 0.9) +
                Star(60, 35, 5, "#FFDE00") + Star(50, 45, 5, "#FFDE00", 5, 0.4);
       }},
      {"KR", [] {
         // Both halves follow the same S-shaped inner edge and differ only in the sweep of the
         // large arc, over the top or under the bottom. Changing one path alone would open a gap
         // or an overlap.
         return Rect(0, 0, W, H, "#FFFFFF") + "<path d=\"M50 50 A25 25 0 0 1 100 50 A12.5 12.5 0 0 1 75 50 A12.5 12.5 0 0 0 50 50 Z\" fill=\"#CD2E3A\"/>" +
                "<path d=\"M50 50 A25 25 0 0 0 100 50 A12.5 12.5 0 0 1 75 50 A12.5 12.5 0 0 0 50 50 Z\" fill=\"#0047A0\"/>" + Trigram(28, 20, -56) +
                Trigram(122, 80, -56) + Trigram(122, 20, 56) + Trigram(28, 80, 56);
       }},
      {"ID", [] { return Stripes(true, {"#CE1126", "#FFFFFF"}); }},
      {"TH", [] { return Stripes(true, {"#A51931", "#F4F5F8", "#2D2A4A", "#F4F5F8", "#A51931"}, {1, 1, 2, 1, 1}); }},
      {"VN", [] { return Rect(0, 0, W, H, "#DA251D") + Star(75, 52, 26, "#FFFF00"); }},
      {"AE", [] { return Rect(0, 0, W, 33.4, "#00732F") + Rect(0, 33.3, W, 33.4, "#FFFFFF") + Rect(0, 66.6, W, 33.4, "#000000") + Rect(0, 0, 38, H, "#FF0000"); }},
      {"EG", [] { return H3("#CE1126", "#FFFFFF", "#000000") + Disc(75, 50, 8, "#C09300"); }},
      {"ZA", [] {
         // The same path is stroked twice, 34 wide in white and 20 wide in green, which leaves 7
         // of white on each side. The yellow triangle then covers the white on the hoist side, and
         // the black one leaves a yellow rim.
         return Rect(0, 0, W, 50, "#E03C31") + Rect(0, 50, W, 50, "#001489") +
                "<path d=\"M0 0 L55 50 L150 50 M0 100 L55 50\" stroke=\"#FFFFFF\" stroke-width=\"34\" fill=\"none\"/>" +
                "<path d=\"M0 0 L55 50 L150 50 M0 100 L55 50\" stroke=\"#007749\" stroke-width=\"20\" fill=\"none\"/>" + Poly("0,14 40,50 0,86", "#FFB81C") +
                Poly("0,24 29,50 0,76", "#000000");
       }},
      {"NG", [] { return V3("#008751", "#FFFFFF", "#008751"); }},
      {"CO", [] { return Stripes(true, {"#FCD116", "#003893", "#CE1126"}, {2, 1, 1}); }},
      {"CL", [] { return Rect(0, 0, W, 50, "#FFFFFF") + Rect(0, 50, W, 50, "#D52B1E") + Rect(0, 0, 50, 50, "#0039A6") + Star(25, 26, 11, "#FFFFFF"); }},
      {"PE", [] { return V3("#D91023", "#FFFFFF", "#D91023"); }},
      {"NZ", [] {
         // A smaller red star on a white one gives the red a white outline.
         auto redStar = [](double x, double y) { return Star(x, y, 7.5, "#FFFFFF") + Star(x, y, 5.5, "#C8102E"); };
         return Rect(0, 0, W, H, "#012169") + Canton(UnionFlag()) + redStar(112, 20) + redStar(97, 46) + redStar(127, 42) + redStar(112, 82);
       }},
      {"RO", [] { return V3("#002B7F", "#FCD116", "#CE1126"); }},
      {"HU", [] { return H3("#CE2939", "#FFFFFF", "#477050"); }},
      {"BG", [] { return H3("#FFFFFF", "#00966E", "#D62612"); }},
  };
  return flags;
}

}  // namespace

// The codes come back in alphabetical order, since they are read from a sorted map.
std::vector<std::string> FlagCodes() {
  std::vector<std::string> codes;
  for (const auto& [code, draw] : Drawings()) codes.push_back(code);
  return codes;
}

// An unknown code gives an empty string, which callers must tell apart from a drawing. The match
// is exact, so "fr" does not find "FR".
std::string FlagSvg(const std::string& code) {
  auto it = Drawings().find(code);
  if (it == Drawings().end()) return "";
  // A faint edge keeps white flags visible on white cards.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(W) + "\" height=\"" + Num(H) + "\" viewBox=\"0 0 150 100\">" + it->second() +
         "<rect x=\"0.5\" y=\"0.5\" width=\"149\" height=\"99\" fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.18\"/></svg>";
}

}  // namespace content
