/*
 * Replaces Arabic letters with the presentation forms their neighbours call for. ShapeLetters
 * works in three passes: it lifts the diacritics out, gives each letter or lam-alef pair one
 * output slot, then puts the diacritics back into the slots of their letters. The tables and
 * helpers above it are constant and stateless, and ShapeLogical wraps the whole in UTF-8 decoding
 * and encoding.
 */
#include "game/locale/ArabicShaper.h"

#include <vector>

#include "engine/Utf8.h"

namespace zintora {

namespace {

// ContextualForm adds up to 3 to the second value, so it must be an isolated form followed by the
// letter's other forms. That is why 0x0649, handled as dual-joining, maps to 0xFBFC: the code
// point two after 0xFEEF already belongs to another letter.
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

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Unicode joining types of the letters we shape; a letter outside the table joins nothing.
enum class Joining { None, Right, Dual, Causing };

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
      // These letters connect to the one before them but never to the one after.
      return Joining::Right;
    case 0x0640:  // tatweel
    case 0x200D:  // zero width joiner
      return Joining::Causing;
    default:
      // Every table letter not listed above counts as dual-joining, so a right-joining letter
      // added to the table needs its own case here as well.
      return FindMapping(c) ? Joining::Dual : Joining::None;
  }
}

bool JoinsNext(Joining j) { return j == Joining::Dual || j == Joining::Causing; }
bool JoinsPrevious(Joining j) { return j != Joining::None; }

// Isolated form of lam followed by this alef; the final form is the next code point.
char32_t LamAlefLigature(char32_t alef) {
  switch (alef) {
    case 0x0622: return 0xFEF5;
    case 0x0623: return 0xFEF7;
    case 0x0625: return 0xFEF9;
    case 0x0627: return 0xFEFB;
    // Zero means no ligature, and the lam is then shaped like any other letter.
    default: return 0;
  }
}

// Presentation forms lie in the order isolated, final, initial, medial after each isolated form.
char32_t ContextualForm(char32_t c, bool joinedToPrevious, bool joinedToNext) {
  const ArabicMapping* m = FindMapping(c);
  // Tatweel, the joiner, digits and Latin text have no mapping and pass through unchanged.
  if (!m) return c;
  const auto isolated = static_cast<char32_t>(m->to);
  switch (JoiningOf(c)) {
    case Joining::Dual:
      // For beh (0x0628, isolated 0xFE8F) this gives 0xFE92 between two joining letters, 0xFE91 at
      // the start of a group and 0xFE90 at its end.
      if (joinedToPrevious && joinedToNext) return isolated + 3;
      if (joinedToNext) return isolated + 2;
      return joinedToPrevious ? isolated + 1 : isolated;
    case Joining::Right:
      return joinedToPrevious ? isolated + 1 : isolated;
    default:
      return isolated;
  }
}

}  // namespace

std::span<const ArabicMapping> ArabicShaper::Mappings() { return kMappings; }

bool ArabicShaper::IsTashkeel(char32_t c) {
  // Code points in the gaps, such as 0x06DD, are not treated as diacritics: they take a slot of
  // their own and break the joining around them.
  return In(c, 0x0610, 0x061A) || In(c, 0x064B, 0x065F) || c == 0x0670 || In(c, 0x06D6, 0x06DC) ||
         In(c, 0x06DF, 0x06E4) || In(c, 0x06E7, 0x06E8) || In(c, 0x06EA, 0x06ED);
}

std::u32string ArabicShaper::ShapeLetters(std::u32string_view text) {
  // Diacritics are transparent to joining: take them out so neighbours see each other.
  std::u32string letters;
  std::vector<TashkeelLocation> tashkeel;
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
  // Ligatures make slots fewer than letters, so each diacritic needs this map to find its letter's
  // slot.
  std::vector<size_t> slotOfLetter(n);
  for (size_t i = 0; i < n; ++i) {
    const Joining self = JoiningOf(letters[i]);
    // A connection needs both sides: the previous letter must join forwards and this one
    // backwards.
    const bool joinedToPrevious = i > 0 && JoinsNext(JoiningOf(letters[i - 1])) && JoinsPrevious(self);
    if (letters[i] == kLam && i + 1 < n) {
      if (const char32_t ligature = LamAlefLigature(letters[i + 1])) {
        // The ligature ends in alef, which never joins onwards, so isolated and final are its only
        // forms.
        slots.emplace_back(1, joinedToPrevious ? ligature + 1 : ligature);
        slotOfLetter[i] = slotOfLetter[i + 1] = slots.size() - 1;
        // The alef is already part of the ligature and must not get a second slot.
        ++i;
        continue;
      }
    }
    const bool joinedToNext = i + 1 < n && JoinsNext(self) && JoinsPrevious(JoiningOf(letters[i + 1]));
    slots.emplace_back(1, ContextualForm(letters[i], joinedToPrevious, joinedToNext));
    slotOfLetter[i] = slots.size() - 1;
  }

  std::u32string out;
  for (const auto& t : tashkeel)
    if (t.position == 0) out.push_back(t.tashkeel);
  // Appending in text order keeps several diacritics on one letter in sequence. One typed between
  // lam and alef has position 1 and ends up after the ligature.
  for (const auto& t : tashkeel)
    if (t.position > 0) slots[slotOfLetter[static_cast<size_t>(t.position - 1)]].push_back(t.tashkeel);
  for (const auto& s : slots) out += s;
  return out;
}

std::string ArabicShaper::ShapeLogical(std::string_view text) {
  return engine::utf8::Encode(ShapeLetters(engine::utf8::Decode(text)));
}

}  // namespace zintora
