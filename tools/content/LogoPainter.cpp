/*
 * Paints the full and the partial logo of a brand from its design. LogoPainter::Paint first checks
 * the wordmark, then Compose draws background and mark on a base canvas and sets the wordmark on a
 * separate layer with a box for each letter. The full logo is the two blended; the partial is
 * either a crop of the full one or the base with chips and question marks where letters were taken
 * out. The letter boxes link these steps, so they must move whenever the lettering moves. Drawing
 * happens at master size, and pictures are shrunk last.
 */
#include "tools/content/LogoPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/content/Marks.h"
#include "tools/content/TextUtil.h"

namespace content {

namespace {

constexpr int kScale = 2;  // logos are drawn at twice their size and shrunk, for clean edges
// Letter boxes, text areas and font sizes are in these master pixels, while SVG bodies are written
// in logo units. U() converts from logo units, and dividing by kScale converts back.
constexpr int kMaster = kLogoSize * kScale;

// The word number runs on across lines, so the second line of a wordmark does not start again at
// 0.
struct Letter {
  Box box;
  int word = 0, line = 0;
  bool symbol = false;  // a space or punctuation: never hidden, never counted
};

// The layer is a whole master canvas, and letters are kept in reading order, also for
// right-to-left text. The bounds enclose the inked pixels, not the font's line boxes.
struct TextLayer {
  Canvas layer;
  std::vector<Letter> letters;
  Box bounds;
  int lines = 0;
  int lineHeight = 0;  // of one line's glyphs, master pixels
};

// Relative luminance as WCAG defines it: each channel is made linear, then weighted, giving 0 for
// black and 1 for white.
double Luminance(Color c) {
  auto lin = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The order of the arguments does not matter. The result runs from 1 for equal luminance to 21 for
// black on white, (1 + 0.05) / (0 + 0.05).
double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) s += (i > from ? " " : "") + words[i];
  return s;
}

// Measures and renders single lines in one face. Fonts resizes the face on demand, so each method
// asks for it at its own size instead of keeping the pointer between calls.
class Lettering {
 public:
  Lettering(Fonts& fonts, const std::string& key) : fonts_(fonts), key_(key), rtl_(Fonts::IsRightToLeft(key)) {}

  // Returns -1 with error set when the face cannot be had. LayoutText takes maximums over these
  // widths, so it notices the failure by the error text and not by the number.
  int Width(const std::string& text, int size, std::string& error) {
    TTF_Font* f = fonts_.Get(key_, size, error);
    if (!f) return -1;
    if (!rtl_) return Measure(f, text);
    // Right-to-left lines are set word by word (see Render), so measure them the same way.
    int w = 0;
    const auto words = SplitWords(text);
    for (size_t i = 0; i < words.size(); ++i) w += Measure(f, words[i]) + (i ? Gap(size) : 0);
    return w;
  }

  // Renders one line; letters get boxes relative to the returned surface.
  Canvas Render(const std::string& line, int size, Color color, int firstWord, std::vector<Letter>& letters, std::string& error) {
    TTF_Font* f = fonts_.Get(key_, size, error);
    if (!f) return Canvas();
    const SDL_Color c{color.r, color.g, color.b, 255};
    const auto cps = DecodeUtf8(line);
    if (!rtl_) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), c);
      if (!s) {
        error = std::string("cannot letter \"") + line + "\": " + TTF_GetError();
        return Canvas();
      }
      Canvas out(s);
      int word = firstWord;
      int prev = 0;
      for (size_t i = 0; i < cps.size(); ++i) {
        // Measuring the whole prefix, not the single letter, puts the edges where shaping and
        // kerning put them. Prefix widths of 40 and 70 give the boxes 0 to 40 and 40 to 70.
        const int next = Measure(f, EncodeUtf8(std::vector<char32_t>(cps.begin(), cps.begin() + i + 1)));
        // At least one pixel of width is kept, so a code point that adds no advance still has a
        // box that is not empty.
        letters.push_back(Letter{Box{prev, 0, std::max(next, prev + 1), out.Height()}, word, 0, IsSpecialSymbol(cps[i])});
        // The space still counts to the word it ends; the letter after it starts the next one.
        if (cps[i] == ' ') ++word;
        prev = next;
      }
      return out;
    }
    // Right to left: words are placed from the right; inside a word HarfBuzz orders and joins.
    const auto words = SplitWords(line);
    std::vector<Canvas> parts;
    int total = 0, height = 0;
    for (size_t i = 0; i < words.size(); ++i) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, words[i].c_str(), c);
      if (!s) {
        error = std::string("cannot letter \"") + words[i] + "\": " + TTF_GetError();
        return Canvas();
      }
      parts.emplace_back(s);
      total += parts.back().Width() + (i ? Gap(size) : 0);
      height = std::max(height, parts.back().Height());
    }
    Canvas out(total, height);
    // The right edge of the next word to place. It moves left by a word and a gap each time, so
    // the first word ends up rightmost.
    int right = total;
    for (size_t i = 0; i < words.size(); ++i) {
      const int left = right - parts[i].Width();
      out.Blend(parts[i], left, 0);
      const auto wcps = DecodeUtf8(words[i]);
      const int w = parts[i].Width();
      int prev = 0;
      for (size_t k = 0; k < wcps.size(); ++k) {
        // A zero-width joiner keeps the prefix's last letter in the form it has inside the
        // word, so the measured prefix ends where that letter ends in the joined word.
        std::vector<char32_t> prefix(wcps.begin(), wcps.begin() + k + 1);
        if (k + 1 < wcps.size()) prefix.push_back(0x200D);
        int next = Measure(f, EncodeUtf8(prefix));
        // The joiner or rounding can make a prefix measure wider than the rendered word; the clamp
        // keeps the box inside it.
        next = std::min(next, w);
        // Prefix widths count from the right edge here. For a word 80 wide at left = 100, prefixes
        // of 30 and 80 give the boxes 150 to 180 and 100 to 150.
        letters.push_back(Letter{Box{left + w - next, 0, left + w - prev, height}, firstWord + static_cast<int>(i), 0,
                                 IsSpecialSymbol(wcps[k])});
        prev = next;
      }
      if (i + 1 < words.size()) {
        const int gapRight = left, gapLeft = left - Gap(size);
        // The gap gets an entry of its own, as the space does in left-to-right text. It is marked
        // as a symbol, so it is never hidden and separates the runs of neighbouring words.
        letters.push_back(Letter{Box{gapLeft, 0, gapRight, height}, firstWord + static_cast<int>(i), 0, true});
      }
      right = left - Gap(size);
    }
    return out;
  }

 private:
  static int Measure(TTF_Font* f, const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return w;
  }
  // A word gap is 28 percent of the font size, rounded down. Width and Render must both use it, or
  // a fitted line would come out wider than measured.
  static int Gap(int size) { return size * 28 / 100; }

  Fonts& fonts_;
  std::string key_;
  bool rtl_;
};

enum class Align { Center, Left };

// Sets the text in one line or two, as large as the area allows, centred on the area.
bool LayoutText(Fonts& fonts, const std::string& fontKey, const std::string& text, const Box& area, int maxSize, Color color,
                Align align, TextLayer& out, std::string& error) {
  Lettering lettering(fonts, fontKey);
  const auto words = SplitWords(text);
  // The first option is the whole text on one line; the others break it after each word but the
  // last. Three words give one single line and two splits.
  std::vector<std::vector<std::string>> options = {{Join(words, 0, words.size())}};
  for (size_t k = 1; k < words.size(); ++k) options.push_back({Join(words, 0, k), Join(words, k, words.size())});

  auto fit = [&](const std::vector<std::string>& lines) {
    int widest = 1;
    for (const auto& l : lines) widest = std::max(widest, lettering.Width(l, 100, error));
    const double pitch = 1.08 * lines.size();
    int size = static_cast<int>(std::min({double(maxSize), area.Width() * 100.0 / widest, area.Height() / pitch}));
    // Glyph widths do not scale exactly with the size, so the estimate is shrunk in steps of about
    // 3 percent until it fits. The loop stops at size 8 or after 40 steps.
    for (int guard = 0; guard < 40 && size > 8; ++guard) {
      int w = 0;
      for (const auto& l : lines) w = std::max(w, lettering.Width(l, size, error));
      if (w <= area.Width()) break;
      size = size * 97 / 100;
    }
    return size;
  };
  size_t best = 0;
  int bestSize = fit(options[0]);
  int twoLineSize = 0;
  size_t twoLine = 0;
  // Of the two-line splits, the largest letters win; near ties go to the evener split.
  int twoLineImbalance = 0;
  for (size_t i = 1; i < options.size(); ++i) {
    const int s = fit(options[i]);
    const int imbalance = std::abs(static_cast<int>(options[i][0].size()) - static_cast<int>(options[i][1].size()));
    // A split wins if its letters are over 3 percent larger, or if it is about as large and more
    // even. With 100 as the best so far, a split of size 98 still wins when its lines differ less
    // in length.
    if (s > twoLineSize * 103 / 100 || (s * 103 / 100 >= twoLineSize && imbalance < twoLineImbalance)) {
      twoLineSize = s;
      twoLine = i;
      twoLineImbalance = imbalance;
    }
  }
  // Two lines must gain more than 15 percent: a single line of size 100 gives way only from 116
  // on. A one-word text has no split, so twoLineSize stays 0 and it remains on one line.
  if (twoLineSize > bestSize * 115 / 100) best = twoLine, bestSize = twoLineSize;
  // Failed measurements show up only here, so error must be empty when the function is called; an
  // old message would count as a failure.
  if (!error.empty()) return false;

  const auto& lines = options[best];
  struct Placed {
    Canvas canvas;
    int x = 0, y = 0;
    Box tight;
    size_t firstLetter = 0;
  };
  std::vector<Placed> placed;
  std::vector<Letter> letters;
  const int pitch = bestSize * 112 / 100;
  int word = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    Placed p;
    p.firstLetter = letters.size();
    p.canvas = lettering.Render(lines[i], bestSize, color, word, letters, error);
    if (!p.canvas.Valid()) return false;
    word += static_cast<int>(SplitWords(lines[i]).size());
    p.tight = p.canvas.OpaqueBounds(40);
    p.y = static_cast<int>(i) * pitch;
    p.x = align == Align::Center ? -p.canvas.Width() / 2 : 0;
    // Boxes are trimmed to the height of the line's ink, so the chips drawn from them later match
    // the visible letters and not the taller line box.
    for (size_t k = p.firstLetter; k < letters.size(); ++k) {
      letters[k].line = static_cast<int>(i);
      letters[k].box.y0 = p.tight.y0;
      letters[k].box.y1 = p.tight.y1;
    }
    placed.push_back(std::move(p));
  }
  // Centre the inked pixels, not the font's line boxes, on the area.
  Box ink{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (const Placed& p : placed) {
    if (p.tight.Empty()) continue;
    ink.x0 = std::min(ink.x0, p.x + p.tight.x0);
    ink.y0 = std::min(ink.y0, p.y + p.tight.y0);
    ink.x1 = std::max(ink.x1, p.x + p.tight.x1);
    ink.y1 = std::max(ink.y1, p.y + p.tight.y1);
  }
  // Left-aligned text puts its ink at the area's left edge; Compose moves it once the width is
  // known.
  const int dx = align == Align::Center ? (area.x0 + area.x1) / 2 - (ink.x0 + ink.x1) / 2 : area.x0 - ink.x0;
  const int dy = (area.y0 + area.y1) / 2 - (ink.y0 + ink.y1) / 2;
  out.layer = Canvas(kMaster, kMaster);
  out.letters.clear();
  for (Placed& p : placed) {
    out.layer.Blend(p.canvas, p.x + dx, p.y + dy);
    // A line's letters end where those of the next line begin. Stepping the pointer is valid
    // because placed is contiguous and no longer grows.
    const size_t end = (&p == &placed.back()) ? letters.size() : (&p + 1)->firstLetter;
    for (size_t k = p.firstLetter; k < end; ++k) {
      Letter l = letters[k];
      l.box = Box{l.box.x0 + p.x + dx, l.box.y0 + p.y + dy, l.box.x1 + p.x + dx, l.box.y1 + p.y + dy};
      out.letters.push_back(l);
    }
  }
  out.bounds = Box{ink.x0 + dx, ink.y0 + dy, ink.x1 + dx, ink.y1 + dy};
  out.lines = static_cast<int>(lines.size());
  out.lineHeight = placed.empty() ? 0 : placed[0].tight.Height();
  return true;
}

// Pixels, letter boxes and bounds move by the same offset. If one stayed behind, the crop and the
// chips would miss the letters.
void Shift(TextLayer& t, int dx, int dy) {
  Canvas moved(kMaster, kMaster);
  moved.Blend(t.layer, dx, dy);
  t.layer = std::move(moved);
  for (Letter& l : t.letters) l.box = Box{l.box.x0 + dx, l.box.y0 + dy, l.box.x1 + dx, l.box.y1 + dy};
  t.bounds = Box{t.bounds.x0 + dx, t.bounds.y0 + dy, t.bounds.x1 + dx, t.bounds.y1 + dy};
}

// A glyph (a monogram) fitted into a square slot, centred on its inked pixels.
bool LetterGlyph(Fonts& fonts, const std::string& fontKey, const std::string& glyph, double cx, double cy, double size, Color color,
                 Canvas& target, std::string& error) {
  Lettering lettering(fonts, fontKey);
  std::vector<Letter> unused;
  int fontSize = static_cast<int>(size);
  Canvas g;
  Box tight;
  // Renders, measures the ink and rescales, at most three times, ending early within 3 percent of
  // the goal. For a slot of 200 with ink 120 high and 90 wide, the scale is min(156 / 120, 200 /
  // 90) = 1.3.
  for (int pass = 0; pass < 3; ++pass) {
    g = lettering.Render(glyph, fontSize, color, 0, unused, error);
    if (!g.Valid()) return false;
    tight = g.OpaqueBounds(40);
    // A glyph without ink, such as a space, draws nothing and counts as success. Returning here
    // also keeps the division below from meeting a zero size.
    if (tight.Empty()) return true;
    const double scale = std::min(size * 0.78 / tight.Height(), size / tight.Width());
    if (std::abs(scale - 1) < 0.03) break;
    fontSize = std::max(8, static_cast<int>(fontSize * scale));
  }
  target.Blend(g, static_cast<int>(std::lround(cx - (tight.x0 + tight.x1) / 2.0)), static_cast<int>(std::lround(cy - (tight.y0 + tight.y1) / 2.0)));
  return true;
}

// A 32-bit xorshift step. The state must not be 0, because it would then stay 0; ChooseHidden sees
// to that. Plain integer arithmetic gives the same sequence on every platform, which standard
// library shuffles do not promise.
uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Letters the partial logo hides: in each word the first letter stays, and the design's share
// of the others (one of a two- or three-letter word) go, chosen by the seed.
std::vector<bool> ChooseHidden(const std::vector<Letter>& letters, uint32_t seed, int hidePercent) {
  std::vector<bool> hidden(letters.size(), false);
  // The multiplication spreads neighbouring seeds, such as consecutive question ids, over distant
  // starting states.
  uint32_t state = seed * 2654435761u + 0x9E3779B9u;
  if (state == 0) state = 1;
  std::vector<std::vector<size_t>> words;
  for (size_t i = 0; i < letters.size(); ++i) {
    if (letters[i].symbol) continue;
    // A change of word number opens a new group. Symbols were skipped above, so a word of
    // punctuation alone forms no group.
    if (words.empty() || (i > 0 && letters[i].word != letters[words.back().front()].word)) words.emplace_back();
    words.back().push_back(i);
  }
  size_t longest = 0;
  bool any = false;
  for (size_t w = 0; w < words.size(); ++w) {
    auto& idx = words[w];
    if (idx.size() > words[longest].size()) longest = w;
    const size_t n = idx.size();
    if (n < 2) continue;
    // Eight letters at 50 percent lose 4, and five lose 2, as the division rounds down. The clamp
    // hides at least one letter and never the whole word, even at 0 or 100 percent.
    const size_t count = n <= 3 ? 1 : std::clamp<size_t>(n * static_cast<size_t>(hidePercent) / 100, 1, n - 1);
    std::vector<size_t> pool(idx.begin() + 1, idx.end());
    // A Fisher-Yates shuffle of the letters after the first. Taking the first count entries then
    // picks distinct letters.
    for (size_t i = pool.size(); i > 1; --i) std::swap(pool[i - 1], pool[NextRandom(state) % i]);
    for (size_t i = 0; i < count; ++i) hidden[pool[i]] = true;
    any = true;
  }
  // Reached when all words have a single letter. No word is longer than the first then, so the
  // first word's letter is hidden: "A B" loses the A.
  if (!any && !words.empty()) hidden[words[longest].back()] = true;
  return hidden;
}

// The viewBox lets bodies use logo units while the drawing fills the whole master canvas.
std::string SvgDocument(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kMaster) + "\" height=\"" +
         std::to_string(kMaster) + "\" viewBox=\"0 0 " + std::to_string(kLogoSize) + " " + std::to_string(kLogoSize) + "\">" + body +
         "</svg>";
}

std::string Rect(double x, double y, double w, double h, double r, Color c, double opacity = 1) {
  std::string s = "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\" rx=\"" + Num(r) +
                  "\" fill=\"" + c.Hex() + "\"";
  if (opacity < 1) s += " fill-opacity=\"" + Num(opacity) + "\"";
  return s + "/>";
}

Box Grow(const Box& b, int dx, int dy) { return Box{b.x0 - dx, b.y0 - dy, b.x1 + dx, b.y1 + dy}; }

// The wordmark must spell the answer (letter case aside) in letters the face has.
bool CheckLettering(Fonts& fonts, const std::string& answer, const std::string& text, const LogoDesign& d, std::string& error) {
  const auto a = DecodeUtf8(answer), t = DecodeUtf8(text);
  bool same = a.size() == t.size();
  // Only the wordmark is put in upper case, so the answer must already be upper case: "Acme"
  // spells "ACME" but not "Acme". Spaces and punctuation have to agree position by position.
  for (size_t i = 0; same && i < a.size(); ++i) same = ToUpper(t[i]) == a[i];
  if (!same) {
    error = "the wordmark \"" + text + "\" does not spell the answer \"" + answer + "\"";
    return false;
  }
  if (!KnownMark(d.mark)) {
    error = "unknown mark \"" + d.mark + "\"";
    return false;
  }
  // The size is of no importance here, as the face is only asked which letters it has.
  TTF_Font* face = fonts.Get(d.font, 64, error);
  if (!face) return false;
  for (char32_t cp : t) {
    if (cp != ' ' && !TTF_GlyphIsProvided32(face, cp)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      error = "font \"" + d.font + "\" cannot letter " + code + " of \"" + text + "\"";
      return false;
    }
  }
  return true;
}

// Everything of a logo but the hiding: the background with its mark, and the wordmark on a
// layer of its own, with the colours the partial logo's placeholders use.
struct Composition {
  Canvas base;
  TextLayer text;
  Color textColor, chip, chipMark;
  bool rtl = false;
};

// Logo units to master pixels, rounded: U(36) is 72.
int U(double v) { return static_cast<int>(std::lround(v * kScale)); }

// The order matters: the layout picks the text area, the wordmark is set and measured, and only
// then do inline and wordmark layouts place their mark. The SVG is drawn after that, and a
// monogram's letter goes on top of the mark.
bool Compose(Fonts& fonts, const std::string& text, const LogoDesign& d, Composition& c, std::string& error) {
  const Color white{255, 255, 255};
  const Color light = Luminance(d.background) > 0.6 ? d.background : white;
  // What is drawn on the primary colour (tiles, badges): light unless the primary is too pale.
  const Color onPrimary = Contrast(light, d.primary) >= 2.6 ? light : d.ink;
  const std::string& L = d.layout;
  const bool onColour = L == "tile" || L == "badge";
  std::string svg;
  c.textColor = onColour ? onPrimary : d.ink;
  // The third colour is what lies behind the mark: the primary colour on tiles and badges, the
  // background elsewhere. The emblem layout replaces it with its tinted disc below.
  MarkColors markColors = onColour ? MarkColors{onPrimary, d.accent, d.primary} : MarkColors{d.primary, d.accent, d.background};
  double mx = 0, my = 0, msize = 0;  // mark box, logo units
  Box area;
  int maxSize = 100;
  Align align = Align::Center;

  if (L == "tile") {
    const Color deep = Mix(d.primary, Color{0, 0, 0}, 0.28);
    svg += "<defs><linearGradient id=\"t\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"512\" y2=\"512\"><stop offset=\"0\" stop-color=\"" +
           Mix(d.primary, white, 0.12).Hex() + "\"/><stop offset=\"1\" stop-color=\"" + deep.Hex() + "\"/></linearGradient></defs>";
    svg += "<rect width=\"512\" height=\"512\" fill=\"url(#t)\"/>";
    svg += "<circle cx=\"470\" cy=\"500\" r=\"190\" fill=\"" + white.Hex() + "\" fill-opacity=\"0.07\"/>";
  } else {
    svg += "<rect width=\"512\" height=\"512\" fill=\"" + d.background.Hex() + "\"/>";
  }
  if (L == "stacked" || L == "tile") {
    msize = L == "tile" ? 196 : 206;
    mx = 256 - msize / 2;
    my = L == "tile" ? 70 : 72;
    area = Box{U(36), U(318), U(476), U(462)};
    maxSize = U(108);
  } else if (L == "inline") {
    msize = 140;
    // The area limits only the size here, since the text is moved later. Its greatest width, 286,
    // with the mark of 140 and the gap of 24 makes 450 of 512 units, which leaves 31 on each side.
    area = Box{U(0), U(136), U(286), U(376)};
    maxSize = U(104);
    align = Align::Left;
  } else if (L == "badge") {
    svg += "<circle cx=\"256\" cy=\"256\" r=\"232\" fill=\"" + d.primary.Hex() + "\"/>";
    svg += "<circle cx=\"256\" cy=\"256\" r=\"212\" fill=\"none\" stroke=\"" + d.accent.Hex() + "\" stroke-width=\"5\"/>";
    msize = 116;
    mx = 256 - msize / 2;
    my = 82;
    area = Box{U(100), U(222), U(412), U(372)};
    maxSize = U(92);
  } else if (L == "wordmark") {
    area = Box{U(28), U(196), U(484), U(370)};
    maxSize = U(156);
    msize = 100;
  } else if (L == "emblem") {
    const Color tint = Mix(d.primary, d.background, 0.86);
    svg += "<circle cx=\"256\" cy=\"186\" r=\"132\" fill=\"" + tint.Hex() + "\" stroke=\"" + d.primary.Hex() + "\" stroke-width=\"10\"/>";
    svg += "<circle cx=\"256\" cy=\"186\" r=\"114\" fill=\"none\" stroke=\"" + d.accent.Hex() + "\" stroke-width=\"3\" stroke-dasharray=\"2 10\"/>";
    markColors.cut = tint;
    msize = 150;
    mx = 256 - msize / 2;
    my = 186 - msize / 2;
    area = Box{U(40), U(344), U(472), U(474)};
    maxSize = U(88);
  }
  if (!LayoutText(fonts, d.font, text, area, maxSize, c.textColor, align, c.text, error)) return false;
  c.rtl = Fonts::IsRightToLeft(d.font);

  // Layouts that place the mark after measuring the wordmark.
  if (L == "inline") {
    const double tw = c.text.bounds.Width() / double(kScale);
    const double gap = 24;
    // Centres mark, gap and text as one group, at least 24 units from the left. Text 200 wide
    // makes 140 + 24 + 200 = 364, so the mark starts at 74 and the text at 238.
    const double gx = std::max(24.0, (512 - (msize + gap + tw)) / 2);
    mx = gx;
    my = 256 - msize / 2;
    Shift(c.text, U(gx + msize + gap) - c.text.bounds.x0, U(256) - (c.text.bounds.y0 + c.text.bounds.y1) / 2);
  } else if (L == "wordmark") {
    const double x0 = c.text.bounds.x0 / double(kScale), x1 = c.text.bounds.x1 / double(kScale);
    const double y0 = c.text.bounds.y0 / double(kScale), y1 = c.text.bounds.y1 / double(kScale);
    // The stroke below the name follows the measured ink, so it fits short and long names alike.
    svg += "<path d=\"M" + Num(x0 + 6) + " " + Num(y1 + 30) + " Q" + Num((x0 + x1) / 2) + " " + Num(y1 + 52) + " " + Num(x1 - 4) + " " +
           Num(y1 + 18) + "\" fill=\"none\" stroke=\"" + d.accent.Hex() + "\" stroke-width=\"10\" stroke-linecap=\"round\"/>";
    mx = 256 - msize / 2;
    // The mark sits 24 units above the ink but never higher than 14. With the ink's top at 230, a
    // mark of 100 starts at 106.
    my = std::max(14.0, y0 - msize - 24);
  }
  // SVG paints in document order, so the mark comes last to lie over the background shapes.
  svg += MarkSvg(d.mark, mx, my, msize, markColors);

  c.base = Canvas(kMaster, kMaster);
  if (!c.base.DrawSvg(SvgDocument(svg), error)) return false;
  if (auto slot = MonogramSlot(d.mark)) {
    // Decoding before taking the first letter keeps a letter of several UTF-8 bytes whole. The
    // text must not be empty here.
    const std::string glyph = d.glyph.empty() ? EncodeUtf8(DecodeUtf8(text).front()) : d.glyph;
    // Slot positions are in hundredths of the mark's side: for a mark of 206, a slot centre at 50
    // lies 103 units from the mark's edge.
    const double k = msize / 100.0;
    const Color glyphColor = d.mark == "ring" ? markColors.main : markColors.cut;
    if (!LetterGlyph(fonts, d.font, glyph, U(mx + slot->cx * k), U(my + slot->cy * k), U(slot->size * k), glyphColor, c.base, error))
      return false;
  }
  const Color behind = onColour ? d.primary : d.background;
  // The accent colours the chips unless it hardly stands out from what is behind them. The
  // question marks then take whichever of light and ink contrasts more with the chip.
  c.chip = Contrast(d.accent, behind) > 1.6 ? d.accent : (onColour ? light : d.ink);
  c.chipMark = Contrast(light, c.chip) > Contrast(d.ink, c.chip) ? light : d.ink;
  return true;
}

// A close-up on the start of a one-line wordmark: the rest of the name falls outside the
// picture. False when the wordmark does not lend itself to it.
bool CropPartial(const Composition& c, const LogoDesign& d, const Canvas& full, Canvas& partial, std::vector<bool>& hidden,
                 double& side) {
  const TextLayer& t = c.text;
  std::vector<size_t> order;
  for (size_t i = 0; i < t.letters.size(); ++i)
    if (!t.letters[i].symbol) order.push_back(i);
  // Eight letters at 50 percent keep 4, and at least one is always dropped. With no letters at all
  // the unsigned subtraction wraps to a huge number, which the next line turns away.
  const size_t keep = order.size() - std::max<size_t>(1, order.size() * static_cast<size_t>(d.hidePercent) / 100);
  if (t.lines != 1 || keep < 1 || keep >= order.size()) return false;
  const Box& last = t.letters[order[keep - 1]].box;
  const Box& first = t.letters[order[keep]].box;
  // The cut lies midway between the last letter kept and the first one lost. Right-to-left text is
  // mirrored, so its kept letters are to the right of the cut.
  const double edge = c.rtl ? (last.x0 + first.x1) / 2.0 : (last.x1 + first.x0) / 2.0;
  const double pad = U(34);
  // Still show a good part of the mark; past the canvas edge the resampler repeats the edge
  // pixels, which are background.
  side = std::clamp(c.rtl ? (t.bounds.x1 + pad) - edge : edge - (t.bounds.x0 - pad), kMaster * d.cropSidePercent / 100.0,
                    double(kMaster));
  // One side of the square stays on the cut. If the smallest side asks for more room, the square
  // grows past the start of the name, so no further letter comes into view.
  const double x0 = c.rtl ? edge : edge - side;
  const double y0 = std::clamp(t.bounds.y1 + pad - side, 0.0, kMaster - side);
  hidden.assign(t.letters.size(), false);
  // Counts what the square really leaves out, by letter centres. When the side was capped at the
  // canvas, letters at the start of the name can fall outside too.
  for (size_t i : order) {
    const double centre = (t.letters[i].box.x0 + t.letters[i].box.x1) / 2.0;
    hidden[i] = centre < x0 || centre > x0 + side;
  }
  // Nothing hidden means the crop is no use; false makes Paint cover letters instead.
  if (std::count(hidden.begin(), hidden.end(), true) == 0) return false;
  partial = full.Resample(x0, y0, side, side, kLogoSize, kLogoSize);
  return true;
}

// Hides the chosen letters under chips, one chip per run of hidden letters on a line, with one
// question mark per hidden letter spaced evenly along it: the marks count the letters, even
// where narrow letters would have put two marks on top of each other.
bool HidePartial(Fonts& fonts, const Composition& c, const std::vector<bool>& hidden, Canvas& partial, int& marks,
                 std::string& error) {
  const TextLayer& t = c.text;
  // The composition is left untouched: the letters are erased from a copy of its layer.
  Canvas layer = t.layer.Copy();
  std::string extra;
  const double lh = t.lineHeight;
  struct Mark {
    double cx, cy, size;
  };
  std::vector<Mark> questionMarks;
  for (size_t i = 0; i < t.letters.size(); ++i)
    if (hidden[i]) layer.Clear(Grow(t.letters[i].box, 0, 4));
  // A run needs neighbouring hidden letters on the same line. A space is not hidden, so each word
  // gets chips of its own.
  auto sameRun = [&](size_t a, size_t b) { return hidden[a] && hidden[b] && t.letters[a].line == t.letters[b].line; };
  for (size_t i = 0; i < t.letters.size(); ++i) {
    if (!hidden[i] || (i > 0 && sameRun(i - 1, i))) continue;
    size_t j = i;
    while (j + 1 < t.letters.size() && sameRun(j, j + 1)) ++j;
    double x0 = t.letters[i].box.x0, x1 = t.letters[i].box.x1, y0 = t.letters[i].box.y0, y1 = t.letters[i].box.y1;
    for (size_t k = i; k <= j; ++k) {
      const Box& b = t.letters[k].box;
      x0 = std::min<double>(x0, b.x0), x1 = std::max<double>(x1, b.x1);
      y0 = std::min<double>(y0, b.y0), y1 = std::max<double>(y1, b.y1);
    }
    const int count = static_cast<int>(j - i + 1);
    const double slot = lh * 0.46;  // the room one mark needs
    // Narrow letters get a wider chip about the same centre. With a line height of 100 a mark
    // needs 46, so two letters 60 wide together get a chip 92 wide.
    if (x1 - x0 < slot * count) {
      const double centre = (x0 + x1) / 2;
      x0 = centre - slot * count / 2;
      x1 = centre + slot * count / 2;
    }
    const double pad = lh * 0.1;
    // The chip is drawn as SVG, so master pixels are divided by kScale to get logo units.
    extra += Rect((x0 + pad * 0.3) / kScale, (y0 - pad) / kScale, (x1 - x0 - pad * 0.6) / kScale, (y1 - y0 + 2 * pad) / kScale,
                  std::min(lh * 0.22, (x1 - x0) / 2) / kScale, c.chip);
    const double step = (x1 - x0) / count;
    // Each mark is centred in an equal share of the chip. In a chip 92 wide, two marks sit 23 and
    // 69 from its left edge, with size min(78, 46 * 1.6) = 73.6.
    for (int m = 0; m < count; ++m) questionMarks.push_back({x0 + step * (m + 0.5), (y0 + y1) / 2.0, std::min(lh * 0.78, step * 1.6)});
  }
  Canvas picture = c.base.Copy();
  if (!extra.empty() && !picture.DrawSvg(SvgDocument(extra), error)) return false;
  // The marks use the same face in every logo, so they do not depend on the design's font having a
  // question mark.
  for (const Mark& q : questionMarks)
    if (!LetterGlyph(fonts, "sans-bold", "?", q.cx, q.cy, q.size, c.chipMark, picture, error)) return false;
  // The remaining letters go on last, so a widened chip cannot cover a visible neighbour.
  picture.Blend(layer, 0, 0);
  partial = picture.Resample(0, 0, kMaster, kMaster, kLogoSize, kLogoSize);
  marks = static_cast<int>(questionMarks.size());
  return true;
}

}  // namespace

// An explicit text in the design goes before the letter case; "none" leaves the answer as it is.
std::string WordmarkText(const std::string& answer, const LogoDesign& design) {
  if (!design.text.empty()) return design.text;
  return design.textCase == "none" ? answer : ApplyCase(answer, design.textCase);
}

// Error must be empty on entry, since LayoutText takes any text in it for a failure. The seed
// matters only when letters are covered; a crop always keeps the start of the name. After a
// failure, out may be partly filled.
bool LogoPainter::Paint(const std::string& answer, const LogoDesign& d, uint32_t seed, PaintedLogo& out, std::string& error) {
  const std::string text = WordmarkText(answer, d);
  if (!CheckLettering(fonts_, answer, text, d, error)) return false;
  Composition c;
  if (!Compose(fonts_, text, d, c, error)) return false;
  Canvas full = c.base.Copy();
  full.Blend(c.text.layer, 0, 0);

  std::vector<bool> hidden;
  Canvas partial;
  int marks = 0;
  out.hiddenBy = "crop";
  double side = kMaster;
  // A wordmark on two lines cannot be cropped to its start; it is covered instead.
  if (d.hide != "crop" || !CropPartial(c, d, full, partial, hidden, side)) {
    // CropPartial may have changed side before giving up. Without the reset, a covered logo would
    // report a cropped area.
    side = kMaster;
    hidden = ChooseHidden(c.text.letters, seed, d.hidePercent);
    out.hiddenBy = "cover";
    if (!HidePartial(fonts_, c, hidden, partial, marks, error)) return false;
  }
  out.marks = marks;
  // Squares the side to get the area: a side of 72 percent keeps 52 percent of the picture, and a
  // covered logo reports 100.
  out.cropPercent = static_cast<int>(std::lround(100.0 * side * side / (double(kMaster) * kMaster)));
  out.full = full.Resample(0, 0, kMaster, kMaster, kLogoSize, kLogoSize);
  out.partial = std::move(partial);
  out.letters = static_cast<int>(std::count_if(c.text.letters.begin(), c.text.letters.end(), [](const Letter& l) { return !l.symbol; }));
  out.hidden = static_cast<int>(std::count(hidden.begin(), hidden.end(), true));
  // A last check on both ways of hiding: a partial that gives the name away fails the job.
  if (out.hidden == 0) {
    error = "the partial logo of \"" + answer + "\" would show the whole name";
    return false;
  }
  if (out.hiddenBy == "cover" && out.marks != out.hidden) {
    error = "the partial logo of \"" + answer + "\" shows " + std::to_string(out.marks) + " marks for " +
            std::to_string(out.hidden) + " hidden letters";
    return false;
  }
  return true;
}

}  // namespace content
