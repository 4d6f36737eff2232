/*
 * Reads the content catalogue from JSON into a Catalogue and refuses it at the first broken rule,
 * with a message that names the place. LoadCatalogue parses the text in place, the Parse functions
 * turn entries into structs and check each on its own, and then checks across the whole catalogue
 * cover unique ids and pictures, the difficulty curve and the edition versions. Broken rules
 * travel as a thrown Failure that LoadCatalogue turns into its error text. ApplyCurve also writes
 * into the levels and logos, so it belongs to loading. AllQuestions later flattens a loaded
 * catalogue into one edition's questions.
 */
#include "tools/content/Catalogue.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "game/data/AnswerText.h"
#include "tools/content/BrandNames.h"
#include "tools/content/TextUtil.h"

namespace content {

std::string Color::Hex() const {
  static const char* digits = "0123456789ABCDEF";
  std::string s = "#";
  for (uint8_t v : {r, g, b}) {
    // The high four bits come first: 37 is 2 * 16 + 5 and gives "25".
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

namespace {

using rapidjson::Value;

// Thrown by Fail and caught in LoadCatalogue, so it does not leave this file.
struct Failure {
  std::string message;
};

// Where an entry sits ("main set, level 5, question 504"), spelled out only when a check fails:
// building the sentence for every entry that passes was most of the check's cost.
struct Where {
  // Only a pointer and views are stored, so the parent and the label's characters must outlive
  // this object. Callers keep parents on the stack for as long as their children are used.
  Where(const Where* up, std::string_view label) : parent(up), text(label) {}
  Where(const Where* up, std::string_view label, int n) : parent(up), text(label), numbered(true), number(n) {}
  // Joins two labels without building a string, as in "extra_" followed by a country code; the
  // code must stay in place meanwhile.
  Where(std::string_view label, std::string_view end) : text(label), tail(end) {}

  const Where* parent = nullptr;
  std::string_view text;
  bool numbered = false;
  int number = 0;
  std::string_view tail;

  std::string Str() const {
    // The parent's text is built first, so the sentence runs from the outermost place to the
    // innermost.
    std::string s = parent ? parent->Str() : std::string();
    s += text;
    if (numbered) s += std::to_string(number);
    s += tail;
    return s;
  }
};

[[noreturn]] void Fail(const Where& where, const std::string& what) { throw Failure{where.Str() + ": " + what}; }

// A linear search that returns the first member with the key, or null when there is none or obj is
// not an object. Refusing an empty key up front is what makes the key[0] comparison valid.
const Value* Find(const Value& obj, std::string_view key) {
  if (!obj.IsObject() || key.empty()) return nullptr;
  for (const auto& m : obj.GetObject())
    if (m.name.GetStringLength() == key.size() && m.name.GetString()[0] == key[0] &&
        std::memcmp(m.name.GetString(), key.data(), key.size()) == 0)
      return &m.value;
  return nullptr;
}

// The reference leads into obj's own tree, so it lasts only as long as that tree does.
const Value& Need(const Value& obj, const char* key, const Where& where) {
  const Value* v = Find(obj, key);
  if (!v) Fail(where, std::string("missing \"") + key + "\"");
  return *v;
}

int NeedInt(const Value& obj, const char* key, const Where& where) {
  const Value& v = Need(obj, key, where);
  // IsInt also refuses 5.0 and whole numbers beyond 32 bits.
  if (!v.IsInt()) Fail(where, std::string("\"") + key + "\" is not an integer");
  return v.GetInt();
}

// A copy that owns its strings: those of a tree parsed in place point into the text.
Value Copied(const Value& v, rapidjson::Document::AllocatorType& a) {
  // Passing the allocator is what makes the string a copy; without it the value would only point
  // at the old characters.
  if (v.IsString()) return Value(v.GetString(), v.GetStringLength(), a);
  if (v.IsObject()) {
    Value out(rapidjson::kObjectType);
    // Names are strings of the parsed text too, so they are copied the same way as the values.
    for (const auto& m : v.GetObject()) out.AddMember(Copied(m.name, a), Copied(m.value, a), a);
    return out;
  }
  if (v.IsArray()) {
    Value out(rapidjson::kArrayType);
    for (const auto& e : v.GetArray()) out.PushBack(Copied(e, a), a);
    return out;
  }
  // What remains is numbers, booleans and null, which point at no text.
  return Value(v, a);
}

// The value must be a string; the view is valid while the parsed text and its document live.
std::string_view View(const Value& v) { return std::string_view(v.GetString(), v.GetStringLength()); }

std::string NeedString(const Value& obj, const char* key, const Where& where) {
  const Value& v = Need(obj, key, where);
  if (!v.IsString()) Fail(where, std::string("\"") + key + "\" is not a string");
  return std::string(View(v));
}

// A value of the wrong type counts as absent and gives the fallback, without a failure.
std::string OptString(const Value& obj, const char* key, const char* fallback) {
  const Value* v = Find(obj, key);
  return v && v->IsString() ? std::string(View(*v)) : std::string(fallback);
}

// Only a JSON true counts: 1 or "true" reads as false.
bool OptBool(const Value& obj, const char* key) {
  const Value* v = Find(obj, key);
  return v && v->IsBool() && v->GetBool();
}

int HexDigit(char c) {
  // Filled once on the first call; characters that are no hex digit keep -1.
  static const auto table = [] {
    std::array<int8_t, 256> t;
    t.fill(-1);
    for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<int8_t>(i);
    for (int i = 0; i < 6; ++i) t['a' + i] = t['A' + i] = static_cast<int8_t>(10 + i);
    return t;
  }();
  // The cast keeps bytes above 127 from becoming negative indexes.
  return table[static_cast<unsigned char>(c)];
}

Color ParseColor(std::string_view text, const Where& where) {
  int digits[6] = {};
  bool ok = text.size() == 7 && text[0] == '#';
  // The length is tested first, so text[i + 1] stays in range, and the loop ends at the first
  // character that is no hex digit.
  for (size_t i = 0; ok && i < 6; ++i) ok = (digits[i] = HexDigit(text[i + 1])) >= 0;
  if (!ok) Fail(where, "colour \"" + std::string(text) + "\" is not #RRGGBB");
  // Joins two digits into one channel: "#3562CC" gives 3 * 16 + 5 = 53, then 98, then 204.
  auto byte = [&](int i) { return static_cast<uint8_t>(digits[i] * 16 + digits[i + 1]); };
  return Color{byte(0), byte(2), byte(4)};
}

bool OneOf(std::string_view v, std::initializer_list<std::string_view> options) {
  for (std::string_view o : options)
    if (v == o) return true;
  return false;
}

// Reads one design, for a question's own logo and for its server rebrand alike. Case, text and
// glyph may be left out; the other fields are required. Layout, hide and case must come from fixed
// lists, while mark and font need only be strings here.
LogoDesign ParseLogo(const Value& v, const Where& where) {
  if (!v.IsObject()) Fail(where, "\"logo\" is not an object");
  LogoDesign d;
  d.layout = NeedString(v, "layout", where);
  d.mark = NeedString(v, "mark", where);
  d.font = NeedString(v, "font", where);
  d.textCase = OptString(v, "case", "none");
  d.hide = NeedString(v, "hide", where);
  d.text = OptString(v, "text", "");
  d.glyph = OptString(v, "glyph", "");
  const Value& colors = Need(v, "colors", where);
  if (!colors.IsArray() || colors.Size() != 4 || !colors[0].IsString() || !colors[1].IsString() ||
      !colors[2].IsString() || !colors[3].IsString())
    Fail(where, "\"colors\" must be four strings: primary, accent, ink, background");
  // The colours are told apart by position alone, in the order the message above names.
  d.primary = ParseColor(View(colors[0]), where);
  d.accent = ParseColor(View(colors[1]), where);
  d.ink = ParseColor(View(colors[2]), where);
  d.background = ParseColor(View(colors[3]), where);
  if (!OneOf(d.layout, {"stacked", "inline", "badge", "wordmark", "tile", "emblem"}))
    Fail(where, "unknown layout \"" + d.layout + "\"");
  if (!OneOf(d.hide, {"cover", "crop"})) Fail(where, "unknown hide \"" + d.hide + "\" (letters are hidden by \"cover\" or \"crop\")");
  // A close-up suits compositions read left to right; the others would lose their mark at
  // the picture's edge.
  if (d.hide == "crop" && d.layout != "inline" && d.layout != "wordmark")
    Fail(where, "hide \"crop\" needs the inline or wordmark layout");
  if (!OneOf(d.textCase, {"upper", "lower", "title", "none"}))
    Fail(where, "unknown case \"" + d.textCase + "\"");
  return d;
}

// The code point at `i`, moving `i` past it; the same reading as DecodeUtf8, without its list.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto c = static_cast<unsigned char>(text[i]);
  int extra = 0;
  char32_t cp = c;
  // The lead byte tells how many bytes follow and which of its bits count. For C3 A9 one byte
  // follows and cp starts at 3; adding the low six bits of A9 gives E9, the letter é.
  if (c >= 0xF0) { extra = 3; cp = c & 0x07; }
  else if (c >= 0xE0) { extra = 2; cp = c & 0x0F; }
  else if (c >= 0xC0) { extra = 1; cp = c & 0x1F; }
  ++i;
  // The size test stops at the end of a text cut off inside a letter. The lead byte has already
  // been passed, so a caller's loop moves on at every call.
  for (int k = 0; k < extra && i < text.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return cp;
}

// The keyboards' letters as sets, built once: every letter of every answer is looked up.
class LetterSet {
 public:
  // Code points at or beyond kSize are not stored, and Holds reports them as absent.
  explicit LetterSet(const std::u32string& letters) {
    for (char32_t c : letters)
      if (c < kSize) bits_[c] = true;
  }
  // The range test must come first, as indexing the bit set beyond its size is undefined.
  bool Holds(char32_t c) const { return c < kSize && bits_[c]; }

 private:
  static constexpr char32_t kSize = 0x3100;  // past the kana, the last script a keyboard holds
  std::bitset<kSize> bits_;
};

// Null for a code outside the list below. The table is static and not changed after it is built,
// so the pointer stays valid.
const LetterSet* Letters(const std::string& keyboard) {
  static const std::vector<std::pair<std::string, LetterSet>> table = [] {
    std::vector<std::pair<std::string, LetterSet>> t;
    for (const char* k : {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "jp"}) t.emplace_back(k, LetterSet(KeyboardLetters(k)));
    return t;
  }();
  for (const auto& [code, letters] : table)
    if (code == keyboard) return &letters;
  return nullptr;
}

bool Special(char32_t c) { return zintora::answer::IsSpecialSymbol(c); }

void CheckAnswer(const std::string& answer, const std::string& keyboard, const Where& where) {
  // A letter the keyboard lacks would be the one key no decoy ever matches: unanswerable.
  const LetterSet* letters = Letters(keyboard);
  bool typed = false;
  char32_t missing = 0;
  for (size_t i = 0; i < answer.size();) {
    const char32_t c = NextCodePoint(answer, i);
    // Special symbols need no key, so they neither count as typed nor have to be on the keyboard.
    if (Special(c)) continue;
    typed = true;
    // Only the first missing letter is remembered; it is reported after the checks for an empty
    // answer and stray spaces.
    if (!missing && !(letters && letters->Holds(c))) missing = c;
  }
  // An empty answer fails here too, and it must, because front() and back() below need at least
  // one character.
  if (!typed) Fail(where, "the answer has no letter to type");
  if (answer.front() == ' ' || answer.back() == ' ' || answer.find("  ") != std::string::npos)
    Fail(where, "the answer has stray spaces");
  if (missing)
    Fail(where, "\"" + EncodeUtf8(missing) + "\" of \"" + answer + "\" is not on the \"" + keyboard + "\" keyboard");
  // Comes last, so the mark lists are asked only about an answer that passed every check above.
  if (const std::string why = WellKnownMatch(answer); !why.empty())
    Fail(where, "the name \"" + answer + "\" " + why + "; invent another");
}

// The languages a title can be required in, which are not the keyboard codes: Japanese is "ja"
// here but "jp" as a keyboard, and "id" is not among the keyboards.
constexpr const char* kLanguageCodes[] = {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "id"};

Question ParseQuestion(const Value& v, const Where& levelWhere) {
  Question q;
  // The id is not known yet, so a failure on it can only speak of "a question"; the next line puts
  // the number into every later message.
  q.id = NeedInt(v, "id", Where{&levelWhere, ", a question"});
  const Where where{&levelWhere, ", question ", q.id};
  q.answer = NeedString(v, "answer", where);
  q.keyboard = OptString(v, "keyboard", "en");
  q.image = NeedString(v, "image", where);
  q.logo = ParseLogo(Need(v, "logo", where), where);
  q.serverOnly = OptBool(v, "serverOnly");
  // Must precede CheckAnswer, which would blame an unknown keyboard on the answer's first letter.
  if (!OneOf(q.keyboard, {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "jp"}))
    Fail(where, "unknown keyboard \"" + q.keyboard + "\"");
  CheckAnswer(q.answer, q.keyboard, where);
  // The optional "server" object renames the brand for the server edition. It brings its own
  // answer, picture and logo but shares the question's id and keyboard, so the new answer is
  // checked against that same keyboard.
  if (const Value* s = Find(v, "server")) {
    const Where server{&where, " (server)"};
    Rebrand r;
    r.answer = NeedString(*s, "answer", server);
    r.image = NeedString(*s, "image", server);
    r.logo = ParseLogo(Need(*s, "logo", server), server);
    CheckAnswer(r.answer, q.keyboard, server);
    q.rebrand = std::move(r);
  }
  return q;
}

// Extra marks a level of a country set, which must have a title of its own; for a main level a
// plain "title" is not read.
Level ParseLevel(const Value& v, const Where& ownerWhere, bool extra) {
  Level l;
  l.id = NeedInt(v, "id", Where{&ownerWhere, ", a level"});
  const Where where{&ownerWhere, ", level ", l.id};
  l.levelNum = NeedInt(v, "levelNum", where);
  l.topicId = NeedInt(v, "topicId", where);
  l.order = NeedInt(v, "order", where);
  l.vip = OptBool(v, "isVIP");
  l.special = OptBool(v, "isSpecialLevel");
  l.serverOnly = OptBool(v, "serverOnly");
  if (extra) l.title = NeedString(v, "title", where);
  if (const Value* titles = Find(v, "title_lang")) {
    for (const auto& m : titles->GetObject()) {
      if (!m.value.IsString()) Fail(where, "a title in \"title_lang\" is not a string");
      l.titleLang.emplace_back(m.name.GetString(), m.value.GetString());
    }
  }
  // A bonus level shows its title in the player's language; a country level that names titles
  // by language names all of them.
  if (l.vip || (extra && !l.titleLang.empty())) {
    // Every code needs a title that is not empty; titles in further languages are kept without
    // complaint.
    for (const char* code : kLanguageCodes) {
      bool found = false;
      for (const auto& [k, t] : l.titleLang) found = found || (k == code && !t.empty());
      if (!found) Fail(where, std::string(extra ? "country" : "bonus") + " level lacks its \"" + code + "\" title");
    }
  }
  const Value& qs = Need(v, "questions", where);
  if (!qs.IsArray() || qs.Empty()) Fail(where, "\"questions\" must be a non-empty list");
  l.questions.reserve(qs.Size());
  for (const auto& q : qs.GetArray()) l.questions.push_back(ParseQuestion(q, where));
  return l;
}

// Lets the checks over the whole catalogue fail with a plain label, wrapped in a Where that has no
// parent.
[[noreturn]] void Fail(std::string_view where, const std::string& what) { Fail(Where{nullptr, where}, what); }

// Ids, level keys and picture names must be unique across the main set and all country sets
// together, so one group of sets serves every visit.
void CheckUnique(const Catalogue& c) {
  // Counts first so the sets below are sized once. Pictures get twice the number of questions, as
  // a rebrand can add a second one.
  size_t levels = c.levels.size(), questions = 0;
  for (const Country& k : c.countries) levels += k.levels.size();
  auto count = [&](const Level& l) { questions += l.questions.size(); };
  for (const Level& l : c.levels) count(l);
  for (const Country& k : c.countries) std::for_each(k.levels.begin(), k.levels.end(), count);
  std::unordered_set<int> levelIds, questionIds;
  std::unordered_set<uint64_t> owners;  // (levelNum, topicId) selects a level
  // The views point at the catalogue's own strings, which neither move nor change during this
  // check.
  std::unordered_set<std::string_view> images;
  levelIds.reserve(levels), owners.reserve(levels), questionIds.reserve(questions), images.reserve(2 * questions);
  auto visitLevel = [&](const Level& l, const std::string& where) {
    if (!levelIds.insert(l.id).second) Fail(where, "level id " + std::to_string(l.id) + " is used twice");
    // Level number 3 with topic 7 becomes 3 in the upper 32 bits and 7 in the lower. Going through
    // uint32_t keeps a negative topicId from spreading its sign over the upper half.
    if (!owners.insert(uint64_t{static_cast<uint32_t>(l.levelNum)} << 32 | static_cast<uint32_t>(l.topicId)).second)
      Fail(where, "levelNum and topicId of level " + std::to_string(l.id) + " are used twice");
    for (const Question& q : l.questions) {
      if (!questionIds.insert(q.id).second)
        Fail(where, "question id " + std::to_string(q.id) + " is used twice");
      // The second pointer is null when there is no rebrand, so both names go through the same
      // checks.
      for (const std::string* name : {&q.image, q.rebrand ? &q.rebrand->image : nullptr}) {
        if (!name) continue;
        const std::string& n = *name;
        // The shortest name that passes is one character and ".png". The "full_" prefix is refused
        // because a picture's second file is named by putting it in front: an image "full_a.png"
        // would clash with that of "a.png".
        if (n.size() < 5 || n.compare(n.size() - 4, 4, ".png") != 0 || n.rfind("full_", 0) == 0 ||
            n.find('/') != std::string::npos)
          Fail(where, "image name \"" + n + "\" must be a plain name ending in .png");
        if (!images.insert(n).second) Fail(where, "image \"" + n + "\" is used twice");
      }
    }
  };
  const std::string mainWhere = "main set";
  for (const Level& l : c.levels) visitLevel(l, mainWhere);
  for (const Country& k : c.countries) {
    const std::string where = "extra_" + k.code;
    for (const Level& l : k.levels) visitLevel(l, where);
  }
}

// Reads a [min, max] pair of integers. Equal ends are accepted; a min above its max is refused.
Range ParseRange(const Value& band, const char* key, const Where& where) {
  const Value& v = Need(band, key, where);
  if (!v.IsArray() || v.Size() != 2 || !v[0].IsInt() || !v[1].IsInt() || v[0].GetInt() > v[1].GetInt())
    Fail(where, std::string("\"") + key + "\" must be [min, max]");
  return Range{v[0].GetInt(), v[1].GetInt()};
}

std::vector<Band> ParseCurve(const Value& doc) {
  std::vector<Band> bands;
  const Value* found = Find(doc, "curve");
  // A catalogue without a curve is valid: the empty list makes ApplyCurve do nothing.
  if (!found) return bands;
  const Value& curve = *found;
  if (!curve.IsArray()) Fail("curve", "must be a list of bands");
  bands.reserve(curve.Size());
  for (const auto& v : curve.GetArray()) {
    // Bands are numbered from 1 in messages: with two already stored, the next is "band 3".
    const Where where{nullptr, "curve, band ", static_cast<int>(bands.size() + 1)};
    Band b;
    const Range levels = ParseRange(v, "levels", where);
    b.firstLevel = levels.min, b.lastLevel = levels.max;
    b.nameLength = ParseRange(v, "nameLength", where);
    b.rareLetters = ParseRange(v, "rareLetters", where);
    b.hiddenPercent = ParseRange(v, "hiddenPercent", where);
    b.cropPercent = ParseRange(v, "cropPercent", where);
    b.hidePercent = NeedInt(v, "hidePercent", where);
    b.cropSidePercent = NeedInt(v, "cropSidePercent", where);
    if (b.hidePercent < 1 || b.hidePercent > 99) Fail(where, "\"hidePercent\" must lie between 1 and 99");
    if (b.cropSidePercent < 30 || b.cropSidePercent > 100) Fail(where, "\"cropSidePercent\" must lie between 30 and 100");
    // Leaves neither gap nor overlap: after a band for levels 1 to 5 the next must start at 6. The
    // binary search in ApplyCurve relies on this order.
    if (!bands.empty() && b.firstLevel != bands.back().lastLevel + 1)
      Fail(where, "must start at the level after the previous band's last");
    bands.push_back(b);
  }
  return bands;
}

// Puts every ordinary main level on its band, checks its names' lengths there and gives its
// designs the band's way of hiding letters.
void ApplyCurve(Catalogue& c) {
  if (c.curve.empty()) return;
  const Where mainSet{nullptr, "main set"};
  for (Level& l : c.levels) {
    // Bonus levels are on no band, so their names are not measured and their logos keep their
    // settings.
    if (l.vip) continue;
    const Where where{&mainSet, ", level ", l.id};
    // The bands follow each other in order: the last that holds the level is its only one.
    const auto after = std::upper_bound(c.curve.begin(), c.curve.end(), l.levelNum,
                                        [](int num, const Band& b) { return num < b.firstLevel; });
    // The search stops at the first band that starts beyond the level, so the one before it is the
    // candidate. With bands 1 to 5 and 6 to 10, level 7 gets index 1; level 12 reaches the same
    // band but lies past its end and gets none.
    if (after != c.curve.begin() && l.levelNum <= std::prev(after)->lastLevel)
      l.band = static_cast<int>(std::prev(after) - c.curve.begin());
    if (l.band < 0) Fail(where, "levelNum " + std::to_string(l.levelNum) + " lies on no band of the curve");
    const Band& b = c.curve[static_cast<size_t>(l.band)];
    for (Question& q : l.questions) {
      const Where at{&where, ", question ", q.id};
      // The rebrand has to fit the band as well as the original name. Pointers are used so that
      // the percentages below land in the stored logos, not in copies.
      for (auto [answer, logo] : {std::pair{&q.answer, &q.logo}, std::pair{q.rebrand ? &q.rebrand->answer : nullptr,
                                                                          q.rebrand ? &q.rebrand->logo : nullptr}}) {
        if (!answer) continue;
        // Length counts code points, not bytes, and leaves out special symbols, so an accented
        // letter counts once.
        int length = 0, rare = 0;
        for (size_t i = 0; i < answer->size();) {
          const char32_t ch = NextCodePoint(*answer, i);
          if (Special(ch)) continue;
          ++length;
          // Each comparison adds 0 or 1, and only these capitals count: "VOKZA" has 5 letters, 3
          // of them rare.
          rare += ch == U'J' || ch == U'K' || ch == U'Q' || ch == U'V' || ch == U'W' || ch == U'X' || ch == U'Z';
        }
        if (!b.nameLength.Holds(length))
          Fail(at, "\"" + *answer + "\" has " + std::to_string(length) + " letters; its band of the curve wants " +
                       std::to_string(b.nameLength.min) + " to " + std::to_string(b.nameLength.max));
        if (!b.rareLetters.Holds(rare))
          Fail(at, "\"" + *answer + "\" has " + std::to_string(rare) + " rare letters; its band of the curve wants " +
                       std::to_string(b.rareLetters.min) + " to " + std::to_string(b.rareLetters.max));
        // Written only once both checks have passed for this name; the values come from the band,
        // not from the logo's own JSON.
        logo->hidePercent = b.hidePercent;
        logo->cropSidePercent = b.cropSidePercent;
      }
    }
  }
}

// Content only the server edition has reaches a player only when its version is above the
// packaged one's: the game reads a document again only when the catalogue version rises.
void CheckEditions(const Catalogue& c) {
  // True at the first level or question that is marked server-only, or at the first rebrand.
  auto newer = [](const std::vector<Level>& levels) {
    for (const Level& l : levels) {
      if (l.serverOnly) return true;
      for (const Question& q : l.questions)
        if (q.serverOnly || q.rebrand) return true;
    }
    return false;
  };
  // An equal version fails too: with 4 packaged, the server edition needs at least 5. Without
  // content of its own, no order is asked for.
  if (newer(c.levels) && c.server.mainVersion <= c.packaged.mainVersion)
    Fail("editions", "the server edition's data_worldwide must be above the packaged one's, as it has content of its own");
  // Each country is judged by its own pair of versions, apart from the main set's.
  for (const Country& k : c.countries)
    if (newer(k.levels) && k.serverVersion <= k.version)
      Fail("extra_" + k.code, "\"serverVersion\" must be above \"version\", as the server edition has content of its own");
}

}  // namespace

std::optional<Catalogue> LoadCatalogue(const std::string& path, std::string& error) {
  // Binary mode keeps the bytes read in step with the size that ftell reports.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot read the catalogue " + path;
    return std::nullopt;
  }
  // One buffer, not zero-filled first, parsed in place below.
  std::unique_ptr<char[]> text;
  size_t got = 0;
  {
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // ftell gives -1 on failure; that is treated as an empty file, which then fails to parse.
    const size_t size = end > 0 ? static_cast<size_t>(end) : 0;
    // One byte more than the file, for the terminator that in-place parsing needs.
    text.reset(new char[size + 1]);
    got = std::fread(text.get(), 1, size, file);
    text[got] = '\0';
  }
  std::fclose(file);
  // In place the text ends at its first NUL: one inside the file is refused, as a parse of the
  // whole length would.
  if (const void* nul = std::memchr(text.get(), '\0', got)) {
    error = path + ": not valid JSON (offset " + std::to_string(static_cast<const char*>(nul) - text.get()) + ")";
    return std::nullopt;
  }
  rapidjson::Document doc;
  // The document's strings now point into text. The buffer is declared before the document and so
  // is destroyed after it.
  doc.ParseInsitu(text.get());
  // Valid JSON that is not an object, such as a list, is refused here as well.
  if (doc.HasParseError() || !doc.IsObject()) {
    error = path + ": not valid JSON (offset " + std::to_string(doc.GetErrorOffset()) + ")";
    return std::nullopt;
  }
  try {
    Catalogue c;
    const Where catalogue{nullptr, "catalogue"};
    const Value& settings = Need(doc, "settings", catalogue);
    if (!settings.IsObject()) Fail(catalogue, "\"settings\" is not an object");
    // The settings outlive this function while the text does not, so they are copied deeply, into
    // the allocator of the document that will hold them.
    Value copy = Copied(settings, c.settings.GetAllocator());
    // The cast picks Value's Swap, which exchanges the contents alone and leaves the document's
    // allocator, where the copy's memory lives, in place.
    static_cast<Value&>(c.settings).Swap(copy);
    const Value& editions = Need(doc, "editions", catalogue);
    // Pointers to the two members let the loop fill them inside the catalogue itself.
    for (auto [name, edition] : {std::pair{"packaged", &c.packaged}, std::pair{"server", &c.server}}) {
      const Value& e = Need(editions, name, Where{nullptr, "editions"});
      edition->generalDBVersion = NeedInt(e, "generalDBVersion", Where{nullptr, name});
      edition->mainVersion = NeedInt(e, "data_worldwide", Where{nullptr, name});
    }
    const Where mainSet{nullptr, "main set"};
    const Value& levels = Need(doc, "levels", catalogue);
    c.levels.reserve(levels.Size());
    for (const auto& l : levels.GetArray()) c.levels.push_back(ParseLevel(l, mainSet, false));
    for (const auto& k : Need(doc, "countries", catalogue).GetArray()) {
      Country country;
      country.code = NeedString(k, "code", Where{nullptr, "a country"});
      // Views country.code, so the country may be moved into the list only after the last use of
      // this place.
      const Where where{"extra_", country.code};
      country.version = NeedInt(k, "version", where);
      country.serverVersion = NeedInt(k, "serverVersion", where);
      for (const auto& l : Need(k, "levels", where).GetArray())
        country.levels.push_back(ParseLevel(l, where, true));
      // The worldwide set is for every player: its answers stay on the Latin keyboard.
      if (country.code == "WW")
        for (const Level& l : country.levels)
          for (const Question& q : l.questions)
            if (q.keyboard != "en") Fail(where, "question " + std::to_string(q.id) + " needs the \"en\" keyboard");
      c.countries.push_back(std::move(country));
    }
    c.curve = ParseCurve(doc);
    // These checks need all levels and the curve loaded. Any one of them can throw, so a catalogue
    // is returned only when all of them pass.
    CheckUnique(c);
    ApplyCurve(c);
    CheckEditions(c);
    return c;
  } catch (const Failure& f) {
    // Puts the file's path in front, as the other errors of this function do.
    error = path + ": " + f.message;
    return std::nullopt;
  }
}

// Lists one edition's questions, the main set first and then the countries in catalogue order. The
// packaged edition leaves out server-only levels and questions and keeps the original brands; the
// server edition has everything, with rebrands applied.
std::vector<QuestionRef> AllQuestions(const Catalogue& catalogue, bool serverEdition) {
  std::vector<QuestionRef> out;
  auto visit = [&](const Level& l, const Country* country) {
    if (l.serverOnly && !serverEdition) return;
    for (const Question& q : l.questions) {
      if (q.serverOnly && !serverEdition) continue;
      // The question is a copy, so applying a rebrand leaves the catalogue as it was. Level and
      // country are pointers into the catalogue, which must outlive the list; country is null for
      // the main set.
      QuestionRef ref{&l, country, q};
      if (serverEdition && q.rebrand) {
        // Only answer, picture and logo are replaced; the id and keyboard stay those of the
        // original question.
        ref.question.answer = q.rebrand->answer;
        ref.question.image = q.rebrand->image;
        ref.question.logo = q.rebrand->logo;
      }
      out.push_back(std::move(ref));
    }
  };
  for (const Level& l : catalogue.levels) visit(l, nullptr);
  for (const Country& k : catalogue.countries)
    for (const Level& l : k.levels) visit(l, &k);
  return out;
}

}  // namespace content
