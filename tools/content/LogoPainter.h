// Paints a brand's logo from its design: the full logo (mark and whole wordmark) and the
// partial logo, which keeps the mark and the look but hides some letters of the name (covering
// chips with one mark per letter, or a close crop that shows no count), so the brand is
// guessable but never spelled out.
#pragma once
#include <string>
#include <vector>

#include "tools/content/Canvas.h"
#include "tools/content/Catalogue.h"
#include "tools/content/Fonts.h"

namespace content {

struct PaintedLogo {
  Canvas full, partial;  // kLogoSize square, opaque
  int letters = 0, hidden = 0;
  std::string hiddenBy;  // "cover" or "crop", as painted
  int marks = 0;         // question marks drawn: one per hidden letter when covered
  int cropPercent = 100; // area of the full logo the partial shows
};

constexpr int kLogoSize = 512;

class LogoPainter {
 public:
  explicit LogoPainter(Fonts& fonts) : fonts_(fonts) {}
  // seed picks which letters the partial logo hides; the question id keeps it stable.
  bool Paint(const std::string& answer, const LogoDesign& design, uint32_t seed, PaintedLogo& out, std::string& error);

 private:
  Fonts& fonts_;
};

// The wordmark as drawn: the design's own text, or the answer in the design's letter case.
std::string WordmarkText(const std::string& answer, const LogoDesign& design);

}  // namespace content
