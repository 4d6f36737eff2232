// The library of logo marks: flat shapes and symbols drawn as SVG in a 100 x 100 box, placed
// and coloured by the painter. Monogram marks leave a slot where the painter letters a glyph.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/content/Catalogue.h"

namespace content {

struct MarkColors {
  Color main, second, cut;  // cut: the colour of holes, usually what lies behind the mark
};

// The centre and size of the glyph slot of a monogram mark, in the mark's 100-unit box.
struct GlyphSlot {
  double cx, cy, size;
};

bool KnownMark(const std::string& name);
std::vector<std::string> MarkNames();
std::optional<GlyphSlot> MonogramSlot(const std::string& name);

// SVG elements drawing the mark with its box's top-left at (x, y) and the given side.
std::string MarkSvg(const std::string& name, double x, double y, double size, const MarkColors& colors);

// Number text for SVG attributes, fixed to three decimals so output never varies.
std::string Num(double v);
Color Mix(Color a, Color b, double t);  // t = 0 gives a

}  // namespace content
