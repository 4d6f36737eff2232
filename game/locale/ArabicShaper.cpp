/*
 * Prepares Arabic text for a renderer that draws glyphs from left to right without joining or
 * reordering them. ShapeLetters replaces letters by their joined presentation forms, and
 * ToDisplayOrder then puts each line into visual order; Shape does both, ShapeLogical only the
 * first. Shaping must come first, because it looks at neighbours in reading order. The reordering
 * still recognises the shaped glyphs, since ClassOf covers the presentation-form ranges. UTF-8 is
 * decoded and encoded only at the two string entry points, and everything between works on code
 * points.
 */
#include "game/locale/ArabicShaper.h"

#include <algorithm>
#include <vector>

#include "engine/Utf8.h"

namespace zintora {

namespace {

// Each pair leads from a letter to its isolated form, the start of a run of forms that
// ContextualForm reaches by adding 1 to 3. That is why 0x0649 maps to 0xFBFC, which has all four
// forms in a row: JoiningOf treats the letter as joining on both sides.
constexpr ArabicMapping kMappings[] = {
    {0x0621, 0xFE80}, {0x0622, 0xFE81}, {0x0623, 0xFE83}, {0x0624, 0xFE85}, {0x0625, 0xFE87},
    {0x0626, 0xFE89}, {0x0627, 0xFE8D}, {0x0628, 0xFE8F}, {0x0629, 0xFE93}, {0x062A, 0xFE95},
    {0x062B, 0xFE99}, {0x062C, 0xFE9D}, {0x062D, 0xFEA1}, {0x062E, 0xFEA5}, {0x062F, 0xFEA9},
    {0x0630, 0xFEAB}, {0x0631, 0xFEAD}, {0x0632, 0xFEAF}, {0x0633, 0xFEB1}, {0x0634, 0xFEB5},
    {0x0635, 0xFEB9}, {0x0636, 0xFEBD}, {0x0637, 0xFEC1}, {0x0638, 0xFEC5}, {0x0639, 0xFEC9},
    {0x063A, 0xFECD}, {0x0641, 0xFED1}, {0x0642, 0xFED5}, {0x0643, 0xFED9}, {0x0644, 0xFEDD},
    {0x0645, 0xFEE1}, {0x0646, 0xFEE5}, {0x0647, 0xFEE9}, {0x0648, 0xFEED}, {0x0649, 0xFBFC},
    {0x064A, 0xFEF1},
    // Persian letters, from Presentation Forms-A.
    {0x067E, 0xFB56}, {0x0686, 0xFB7A}, {0x0698, 0xFB8A}, {0x06A9, 0xFB8E}, {0x06AF, 0xFB92},
};

constexpr char32_t kLam = 0x0644;

// Unicode joining types of the letters we shape; a letter outside the table joins nothing.
enum class Joining { None, Right, Dual, Causing };

// Null means the character has no forms here, and callers then leave it as it is.
const ArabicMapping* FindMapping(char32_t c) {
  for (const auto& m : kMappings)
    if (static_cast<char32_t>(m.from) == c) return &m;
  return nullptr;
}

Joining JoiningOf(char32_t c) {
  switch (c) {
    case 0x0621:
      return Joining::None;
    case 0x0622: case 0x0623: case 0x0624: case 0x0625: case 0x0627: case 0x0629:
    case 0x062F: case 0x0630: case 0x0631: case 0x0632: case 0x0648: case 0x0698:
      return Joining::Right;
    case 0x0640:  // tatweel
    case 0x200D:  // zero width joiner
      return Joining::Causing;
    // Any other letter in the table counts as joining on both sides. A new letter that joins only
    // to the one before it needs a case above as well as a table entry, or the offsets 2 and 3
    // would run into the next letter's forms.
    default:
      return FindMapping(c) ? Joining::Dual : Joining::None;
  }
}

// Two neighbours connect when the first passes JoinsNext and the second JoinsPrevious. Beh
// followed by alef connects; alef followed by beh does not, because alef joins only backwards.
bool JoinsNext(Joining j) { return j == Joining::Dual || j == Joining::Causing; }
bool JoinsPrevious(Joining j) { return j != Joining::None; }

// Isolated form of lam followed by this alef; the final form is the next code point.
char32_t LamAlefLigature(char32_t alef) {
  switch (alef) {
    case 0x0622: return 0xFEF5;
    case 0x0623: return 0xFEF7;
    case 0x0625: return 0xFEF9;
    case 0x0627: return 0xFEFB;
    // Zero doubles as "no ligature", which ShapeLetters tests for.
    default: return 0;
  }
}

// Presentation forms lie in the order isolated, final, initial, medial after each isolated form.
char32_t ContextualForm(char32_t c, bool joinedToPrevious, bool joinedToNext) {
  const ArabicMapping* m = FindMapping(c);
  if (!m) return c;
  const auto isolated = static_cast<char32_t>(m->to);
  // Beh (0x0628) has the isolated form 0xFE8F: joined only to the previous letter it becomes
  // 0xFE90, only to the next 0xFE91, and to both 0xFE92.
  switch (JoiningOf(c)) {
    case Joining::Dual:
      if (joinedToPrevious && joinedToNext) return isolated + 3;
      if (joinedToNext) return isolated + 2;
      return joinedToPrevious ? isolated + 1 : isolated;
    case Joining::Right:
      return joinedToPrevious ? isolated + 1 : isolated;
    default:
      return isolated;
  }
}

// ---- Display order: the bidirectional algorithm for one right-to-left paragraph, no embeddings.

enum class Bidi { L, R, AL, EN, AN, ES, ET, CS, WS, ON };

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Gives a character its bidirectional class. The order of the tests matters: Arabic digits and
// separators such as 0x0660 and 0x060C lie inside the broad Arabic range further down and must be
// caught before it.
Bidi ClassOf(char32_t c) {
  if (c < 0x80) {
    if (In(c, '0', '9')) return Bidi::EN;
    if (In(c, 'a', 'z') || In(c, 'A', 'Z')) return Bidi::L;
    switch (c) {
      case '+': case '-': return Bidi::ES;
      case '#': case '$': case '%': return Bidi::ET;
      case ',': case '.': case '/': case ':': return Bidi::CS;
      case ' ': case '\t': return Bidi::WS;
      default: return Bidi::ON;
    }
  }
  if (c == 0x00A0 || c == 0x060C || c == 0x202F || c == 0x2044) return Bidi::CS;
  if (In(c, 0x00A2, 0x00A5) || c == 0x00B0 || c == 0x00B1 || c == 0x066A || In(c, 0x2030, 0x2034) ||
      In(c, 0x20A0, 0x20CF))
    return Bidi::ET;
  if (c == 0x00B2 || c == 0x00B3 || c == 0x00B9 || In(c, 0x06F0, 0x06F9) || In(c, 0xFF10, 0xFF19))
    return Bidi::EN;
  if (In(c, 0x0660, 0x0669) || c == 0x066B || c == 0x066C || In(c, 0x0600, 0x0605)) return Bidi::AN;
  if (In(c, 0x2000, 0x200A) || c == 0x3000) return Bidi::WS;
  if (c == 0x200E) return Bidi::L;
  if (c == 0x200F || In(c, 0x0590, 0x05FF) || In(c, 0x07C0, 0x085F) || In(c, 0xFB1D, 0xFB4F))
    return Bidi::R;
  if (In(c, 0x0600, 0x07BF) || In(c, 0x0860, 0x08FF) || In(c, 0xFB50, 0xFDFF) || In(c, 0xFE70, 0xFEFE))
    return Bidi::AL;
  if (c == 0x00AA || c == 0x00B5 || c == 0x00BA || In(c, 0x00C0, 0x00D6) || In(c, 0x00D8, 0x00F6) ||
      In(c, 0x00F8, 0x02B8) || In(c, 0x0370, 0x058F) || In(c, 0x0900, 0x1FFF) || In(c, 0x2C00, 0x2DFF) ||
      In(c, 0x3040, 0x9FFF) || In(c, 0xAC00, 0xD7FF) || In(c, 0xF900, 0xFAFF) || In(c, 0xFF21, 0xFF3A) ||
      In(c, 0xFF41, 0xFF5A) || In(c, 0xFF66, 0xFFDC) || In(c, 0x20000, 0x3FFFF))
    return Bidi::L;
  // What no range covers is neutral and takes its direction from its surroundings.
  return Bidi::ON;
}

// Marks that render on the character before them and must stay behind it after reordering.
bool IsCombining(char32_t c) {
  // Variation selectors and emoji skin tones are included, as they too must directly follow their
  // base.
  return ArabicShaper::IsTashkeel(c) || In(c, 0x0300, 0x036F) || In(c, 0x0591, 0x05BD) || c == 0x05BF ||
         c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || In(c, 0xFE00, 0xFE0F) ||
         In(c, 0x1F3FB, 0x1F3FF);
}

// In right-to-left text an opening bracket has to face the other way, so "(" is drawn with the
// glyph of ")".
char32_t Mirrored(char32_t c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    case 0x00AB: return 0x00BB;
    case 0x00BB: return 0x00AB;
    case 0x2039: return 0x203A;
    case 0x203A: return 0x2039;
    default: return c;
  }
}

// A base character with the marks that follow it.
struct Cluster {
  size_t begin;
  size_t end;
};

void ReorderLine(std::u32string_view line, std::u32string& out) {
  std::vector<Cluster> clusters;
  // The first character of a line starts a cluster even if it is a mark, so each character belongs
  // to exactly one cluster and none is lost.
  for (size_t i = 0; i < line.size();) {
    size_t end = i + 1;
    while (end < line.size() && IsCombining(line[end])) ++end;
    clusters.push_back({i, end});
    i = end;
  }
  const size_t n = clusters.size();
  std::vector<Bidi> type(n);
  for (size_t i = 0; i < n; ++i) type[i] = ClassOf(line[clusters[i].begin]);

  // Numbers after Arabic letters are Arabic numbers; Arabic letters are then plain right-to-left.
  Bidi lastStrong = Bidi::R;
  // This must run before the next loop turns Arabic letters into plain R, which would erase the
  // difference. It matters for signs: a "%" after a number that became AN is not attached to it
  // below.
  for (auto& t : type) {
    if (t == Bidi::L || t == Bidi::R || t == Bidi::AL) lastStrong = t;
    if (t == Bidi::EN && lastStrong == Bidi::AL) t = Bidi::AN;
  }
  for (auto& t : type)
    if (t == Bidi::AL) t = Bidi::R;
  // A single separator between two numbers of one kind belongs to them ("12.5", "10:30").
  for (size_t i = 1; i + 1 < n; ++i) {
    if (type[i - 1] != type[i + 1]) continue;
    if (type[i] == Bidi::ES && type[i - 1] == Bidi::EN) type[i] = Bidi::EN;
    if (type[i] == Bidi::CS && (type[i - 1] == Bidi::EN || type[i - 1] == Bidi::AN)) type[i] = type[i - 1];
  }
  // Terminators next to a number ("%", "$") go with it.
  for (size_t i = 0; i < n;) {
    if (type[i] != Bidi::ET) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && type[end] == Bidi::ET) ++end;
    // The whole run goes with a number on either side, so in "$$5" both signs become part of the
    // number.
    if ((i > 0 && type[i - 1] == Bidi::EN) || (end < n && type[end] == Bidi::EN))
      std::fill(type.begin() + i, type.begin() + end, Bidi::EN);
    i = end;
  }
  for (auto& t : type)
    if (t == Bidi::ES || t == Bidi::ET || t == Bidi::CS) t = Bidi::ON;
  // Numbers inside Latin text are Latin text.
  lastStrong = Bidi::R;
  // Keeps "abc 12" together: with 12 counted as Latin, the space has Latin on both sides and the
  // whole stays one left-to-right run. Otherwise the space would turn right-to-left and the line
  // would show as "12 abc".
  for (auto& t : type) {
    if (t == Bidi::L || t == Bidi::R) lastStrong = t;
    if (t == Bidi::EN && lastStrong == Bidi::L) t = Bidi::L;
  }
  // Neutrals take the direction of their neighbours when both agree, else the paragraph's.
  auto side = [](Bidi t) { return t == Bidi::L ? Bidi::L : Bidi::R; };
  for (size_t i = 0; i < n;) {
    if (type[i] != Bidi::ON && type[i] != Bidi::WS) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && (type[end] == Bidi::ON || type[end] == Bidi::WS)) ++end;
    // The ends of the line count as right-to-left, like the paragraph.
    const Bidi before = i == 0 ? Bidi::R : side(type[i - 1]);
    const Bidi after = end == n ? Bidi::R : side(type[end]);
    std::fill(type.begin() + i, type.begin() + end, before == after ? before : Bidi::R);
    i = end;
  }

  // Levels are 1 (right to left) or 2 (left to right inside it): reverse the level-2 runs, then
  // the whole line.
  std::vector<size_t> order(n);
  // Two Arabic letters, a space and "12" have indices 0 1 2 3 4. Reversing the number's run gives
  // 0 1 2 4 3, and reversing the whole gives 3 4 2 1 0: the number reads correctly on the left,
  // and the letters run from the right.
  for (size_t i = 0; i < n; ++i) order[i] = i;
  auto leftToRight = [&](size_t i) { return type[i] != Bidi::R; };
  for (size_t i = 0; i < n;) {
    if (!leftToRight(i)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && leftToRight(end)) ++end;
    std::reverse(order.begin() + i, order.begin() + end);
    i = end;
  }
  std::reverse(order.begin(), order.end());

  for (size_t index : order) {
    const Cluster& c = clusters[index];
    const char32_t base = line[c.begin];
    // Only right-to-left characters are mirrored; brackets inside Latin text keep their shape. The
    // marks follow their base in the original order.
    out.push_back(leftToRight(index) ? base : Mirrored(base));
    out.append(line.substr(c.begin + 1, c.end - c.begin - 1));
  }
}

}  // namespace

std::span<const ArabicMapping> ArabicShaper::Mappings() { return kMappings; }

bool ArabicShaper::IsTashkeel(char32_t c) {
  // The gaps between the ranges are deliberate boundaries: characters there, such as 0x06DD and
  // 0x06E5, are not treated as marks and stay among the letters.
  return In(c, 0x0610, 0x061A) || In(c, 0x064B, 0x065F) || c == 0x0670 || In(c, 0x06D6, 0x06DC) ||
         In(c, 0x06DF, 0x06E4) || In(c, 0x06E7, 0x06E8) || In(c, 0x06EA, 0x06ED);
}

std::u32string ArabicShaper::ShapeLetters(std::u32string_view text) {
  // Diacritics are transparent to joining: take them out so neighbours see each other.
  std::u32string letters;
  std::vector<TashkeelLocation> tashkeel;
  // A mark's position is the number of letters before it, so its own letter is at position - 1,
  // and 0 stands for marks ahead of the first letter. The cast loses nothing, as all marks
  // accepted by IsTashkeel fit in 16 bits.
  for (char32_t c : text) {
    if (IsTashkeel(c))
      tashkeel.push_back({static_cast<char16_t>(c), static_cast<int32_t>(letters.size())});
    else
      letters.push_back(c);
  }

  // One slot per shaped glyph; a lam-alef ligature is one slot for two letters.
  const size_t n = letters.size();
  std::vector<std::u32string> slots;
  slots.reserve(n);
  std::vector<size_t> slotOfLetter(n);
  for (size_t i = 0; i < n; ++i) {
    const Joining self = JoiningOf(letters[i]);
    // After a ligature the previous letter is its alef, which does not join forward, so the next
    // letter correctly starts unjoined.
    const bool joinedToPrevious = i > 0 && JoinsNext(JoiningOf(letters[i - 1])) && JoinsPrevious(self);
    if (letters[i] == kLam && i + 1 < n) {
      // Lam with one of these alefs must be tried before the single forms, as both letters share
      // one glyph. The extra increment skips the alef; both letters point to the same slot, so
      // marks of either end up on the ligature.
      if (const char32_t ligature = LamAlefLigature(letters[i + 1])) {
        slots.emplace_back(1, joinedToPrevious ? ligature + 1 : ligature);
        slotOfLetter[i] = slotOfLetter[i + 1] = slots.size() - 1;
        ++i;
        continue;
      }
    }
    const bool joinedToNext = i + 1 < n && JoinsNext(self) && JoinsPrevious(JoiningOf(letters[i + 1]));
    slots.emplace_back(1, ContextualForm(letters[i], joinedToPrevious, joinedToNext));
    slotOfLetter[i] = slots.size() - 1;
  }

  std::u32string out;
  // Leading marks have no letter to sit on and are put out first. The others are appended to their
  // letter's slot in text order, so several marks on one letter keep their sequence.
  for (const auto& t : tashkeel)
    if (t.position == 0) out.push_back(t.tashkeel);
  for (const auto& t : tashkeel)
    if (t.position > 0) slots[slotOfLetter[static_cast<size_t>(t.position - 1)]].push_back(t.tashkeel);
  for (const auto& s : slots) out += s;
  return out;
}

std::u32string ArabicShaper::ToDisplayOrder(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t start = 0;
  // Each line is reordered on its own and the newlines stay in place, so the lines keep their
  // order from top to bottom. Empty text gives an empty result, and a trailing newline is kept.
  while (true) {
    const size_t newline = text.find(U'\n', start);
    ReorderLine(text.substr(start, newline == std::u32string_view::npos ? std::u32string_view::npos
                                                                         : newline - start),
                out);
    if (newline == std::u32string_view::npos) break;
    out.push_back(U'\n');
    start = newline + 1;
  }
  return out;
}

// The result is still in reading order, so it can be broken into lines before ToDisplayOrder;
// breaking a reordered line would put the end of the text on the first row.
std::string ArabicShaper::ShapeLogical(std::string_view text) {
  return engine::utf8::Encode(ShapeLetters(engine::utf8::Decode(text)));
}

std::string ArabicShaper::Shape(std::string_view text) {
  return engine::utf8::Encode(ToDisplayOrder(ShapeLetters(engine::utf8::Decode(text))));
}

}  // namespace zintora
