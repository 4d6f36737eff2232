/*
 * Lays a UTF-8 text out into positioned pieces, each a string in one font on one line. LayOutText
 * decodes the text, and Clusters groups its code points into units that stay together and gives
 * each a face. Lines are then filled in logical order with widths from Measurer, and only
 * afterwards is each line put into display order and cut into pieces. Break positions and bidi
 * levels are indexed by code point, so each cluster remembers its first one. Measuring and placing
 * must cut runs by the same rule, or lines would be filled with widths that differ from what is
 * drawn.
 */
#include "engine/sdl/SdlTextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/TextLines.h"

namespace engine::sdl {

namespace {

// Marks, joiners, variation selectors and emoji modifiers stay with the character before them.
bool Attaches(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
         c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 ||
         (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         c == 0x200C || c == 0x200D || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x3099 && c <= 0x309A) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Bytes of the first code point of a UTF-8 string.
size_t DecodeUtf8Length(const std::string& s) {
  if (s.empty()) return 0;
  unsigned char b = static_cast<unsigned char>(s[0]);
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  return std::min(n, s.size());
}

bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000; }
bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// The smallest unit of layout: it is not split between lines, fonts or pieces. A newline cluster
// has no text and no face.
struct Cluster {
  std::string text;
  size_t first = 0;  // its first code point in the text
  char32_t base = 0;
  int face = -1;
  bool space = false, newline = false;
  float width = -1;  // alone; measured when needed
};

// Holds references only, so the font set and the clusters must outlive it; Alone also writes its
// results back into the clusters.
class Measurer {
 public:
  Measurer(SdlFontSet& fonts, int px, float spacing, std::vector<Cluster>& clusters)
      : fonts_(fonts), px_(px), spacing_(spacing), cl_(clusters) {}

  // Measures the whole string in one go, so kerning between its characters counts, then scales
  // bitmap faces to the wanted size. Without a font, or on an error, the width is 0.
  int Run(int face, const std::string& s) {
    TTF_Font* f = fonts_.Font(face, px_);
    int w = 0, h = 0;
    if (!f || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return int(std::lround(float(w) * fonts_.Scale(face, px_)));
  }

  float Alone(size_t i) {
    if (cl_[i].width < 0) cl_[i].width = float(Run(cl_[i].face, cl_[i].text));
    return cl_[i].width;
  }

  // Width of clusters [a, b) as they would be drawn on one line.
  float Width(size_t a, size_t b) {
    float w = 0;
    if (spacing_ != 0) {
      for (size_t i = a; i < b; ++i) w += Alone(i) + (i > a ? spacing_ : 0);
      return w;
    }
    std::string run;
    int face = -1;
    for (size_t i = a; i < b; ++i) {
      if (cl_[i].face != face && !run.empty()) {
        w += float(Run(face, run));
        run.clear();
      }
      face = cl_[i].face;
      run += cl_[i].text;
    }
    if (!run.empty()) w += float(Run(face, run));
    return w;
  }

 private:
  SdlFontSet& fonts_;
  int px_;
  float spacing_;
  std::vector<Cluster>& cl_;
};

// Code points that are dropped leave no cluster, but `first` still counts them, so the lookups by
// code point stay right.
std::vector<Cluster> Clusters(SdlFontSet& fonts, const std::u32string& cps, int variant) {
  std::vector<Cluster> out;
  int previousFace = -1;
  for (size_t i = 0; i < cps.size();) {
    char32_t c = cps[i];
    // Dropping the carriage return makes "\r\n" a single line break.
    if (c == '\r' || (c < 0x20 && c != '\n' && c != '\t')) {
      ++i;
      continue;
    }
    if (text::IsBidiControl(c)) {
      ++i;
      continue;
    }
    Cluster k;
    k.first = i;
    k.base = c == '\t' ? U' ' : c;
    if (c == '\n') {
      k.newline = true;
      out.push_back(k);
      ++i;
      continue;
    }
    AppendUtf8(k.text, k.base);
    size_t j = i + 1;
    // Two regional indicators form one flag; taking just one more here makes four in a row two
    // flags.
    if (IsRegionalIndicator(c) && j < cps.size() && IsRegionalIndicator(cps[j])) AppendUtf8(k.text, cps[j++]);
    while (j < cps.size() && Attaches(cps[j])) {
      bool joiner = cps[j] == 0x200D;
      AppendUtf8(k.text, cps[j++]);
      // A zero-width joiner also pulls in the character after it, so a joined emoji sequence stays
      // whole. A newline is left out, as it must become its own cluster to end the line.
      if (joiner && j < cps.size() && cps[j] != '\n') AppendUtf8(k.text, cps[j++]);
    }
    k.space = IsSpace(k.base);
    // This looks at the code point right after the base even if the cluster has swallowed it,
    // since a U+FE0F there is what makes FaceFor choose the emoji face.
    char32_t next = i + 1 < cps.size() ? cps[i + 1] : 0;
    // Spaces keep the font around them, so a run is not cut at every word (but not the emoji
    // font's: its spaces are emoji-wide).
    if (k.space && previousFace >= 0 && !fonts.Face(previousFace).color && fonts.Provides(previousFace, k.base)) {
      k.face = previousFace;
    } else {
      k.face = fonts.FaceFor(k.base, next, variant);
    }
    previousFace = k.face;
    out.push_back(std::move(k));
    i = j;
  }
  return out;
}

}  // namespace

// Each byte that does not start a valid sequence becomes U+FFFD and decoding resumes at the next
// byte, so damage stays local and the loop always moves on.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 0 && i + size_t(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are refused even when their bytes are
    // well formed: C0 80 gives two U+FFFD, not a zero character.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

// Does not check the value, so callers pass code points up to U+10FFFF. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

TextLayout LayOutText(SdlFontSet& fonts, const std::string& utf8, const TextStyle& style, float wrapWidth) {
  TextLayout layout;
  int px = std::max(1, int(std::lround(style.fontSize)));
  layout.pixelSize = px;
  int variant = SdlFontSet::Variant(style.bold, style.italic);
  int primary = fonts.PrimaryFace(variant);
  TTF_Font* pf = fonts.Font(primary, px);
  // Without a primary font there are no line metrics, so the layout comes back with only its pixel
  // size set.
  if (!pf) return layout;
  int ascent = TTF_FontAscent(pf), fontHeight = TTF_FontHeight(pf);
  // The style's line spacing multiplies the font's own line distance; a negative value counts as
  // 0.
  int advance = int(std::lround(float(TTF_FontLineSkip(pf)) * std::max(0.f, style.lineSpacing)));

  const std::u32string cps = DecodeUtf8(utf8);
  const std::vector<text::Break> breaks = text::LineBreaks(cps);
  const std::vector<uint8_t> levels = text::Levels(cps, style.direction);
  std::vector<Cluster> cl = Clusters(fonts, cps, variant);
  float spacing = style.characterSpacing;
  Measurer m(fonts, px, spacing, cl);
  bool wrapping = style.wrap && wrapWidth > 0;

  // Lines are filled on the logical text.
  text::LineUnits units;
  units.count = cl.size();
  // Converts a cluster number into a code point number; the two drift apart as soon as a cluster
  // holds a mark or a control is dropped.
  units.breakBefore = [&](size_t i) { return breaks[cl[i].first]; };
  units.isSpace = [&](size_t i) { return cl[i].space; };
  units.isNewline = [&](size_t i) { return cl[i].newline; };
  units.width = [&](size_t a, size_t b) { return m.Width(a, b); };
  // Run widths are rounded to whole pixels, so half a pixel of slack keeps that rounding from
  // wrapping text that just fits.
  const std::vector<text::Line> lines = text::FillLines(units, wrapping ? wrapWidth + 0.5f : 0);

  // Each line in display order, then its runs placed left to right.
  for (size_t li = 0; li < lines.size(); ++li) {
    auto [a, b] = lines[li];
    if (li + 1 == lines.size() && !wrapping)
      while (b < cl.size() && !cl[b].newline) ++b;  // an unwrapped last line keeps its spaces
    std::vector<uint8_t> lineLevels;
    for (size_t q = a; q < b; ++q) lineLevels.push_back(levels[cl[q].first]);
    std::vector<Cluster> shown;
    shown.reserve(b - a);
    for (size_t q : text::VisualOrder(lineLevels)) {
      // A copy, because mirroring below must not alter the logical clusters.
      Cluster c = cl[a + q];
      if (lineLevels[q] & 1) {
        // In right-to-left text an opening bracket is drawn as its closing twin. Only the base is
        // replaced; attached marks are kept and the stored width is dropped, as the other glyph
        // may differ.
        const char32_t mirrored = text::Mirrored(c.base);
        if (mirrored != c.base) {
          std::string rest = c.text.substr(DecodeUtf8Length(c.text));
          c.text.clear();
          AppendUtf8(c.text, mirrored);
          c.text += rest;
          c.base = mirrored;
          c.width = -1;
        }
      }
      shown.push_back(std::move(c));
    }
    Measurer lm(fonts, px, spacing, shown);
    float x = 0;
    size_t k = 0;
    const size_t count = shown.size();
    while (k < count) {
      size_t e = k + 1;
      // With letter spacing every cluster becomes its own piece, since a string drawn in one go
      // could not hold the gaps.
      if (spacing == 0)
        while (e < count && shown[e].face == shown[k].face) ++e;
      TextPiece piece;
      piece.line = int(li);
      piece.face = shown[k].face;
      for (size_t q = k; q < e; ++q) piece.utf8 += shown[q].text;
      piece.x = int(std::lround(x));
      piece.width = spacing == 0 ? lm.Run(piece.face, piece.utf8) : int(lm.Alone(k));
      x += float(piece.width) + (e < count ? spacing : 0);
      bool blank = true;
      for (size_t q = k; q < e && blank; ++q) blank = shown[q].space;
      // Runs of spaces move x along but produce no piece, so there is nothing to render for them.
      if (!blank) {
        TTF_Font* f = fonts.Font(piece.face, px);
        float scale = fonts.Scale(piece.face, px);
        piece.height = f ? int(std::lround(float(TTF_FontHeight(f)) * scale)) : 0;
        int runAscent = f ? int(std::lround(float(TTF_FontAscent(f)) * scale)) : ascent;
        piece.y = int(li) * advance + ascent - runAscent;
        layout.pieces.push_back(std::move(piece));
      }
      k = e;
    }
    int w = int(std::lround(x));
    layout.lineWidths.push_back(w);
    layout.width = std::max(layout.width, w);
  }
  // The last line counts with its full font height, not the advance: three lines with height 28
  // and advance 30 make 88.
  layout.height = fontHeight + int(lines.size() - 1) * advance;
  return layout;
}

}  // namespace engine::sdl
