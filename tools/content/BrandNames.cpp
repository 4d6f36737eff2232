#include "tools/content/BrandNames.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "tools/content/TextUtil.h"

namespace content {

namespace {

const uint64_t kMarks[] = {
#include "tools/content/WellKnownMarks.inc"
};
const uint64_t kNearMarks[] = {
#include "tools/content/WellKnownNearMarks.inc"
};

// The lists are sorted, so a look-up is a binary search.
template <size_t N>
bool Listed(const uint64_t (&list)[N], const std::string& folded) {
  return std::binary_search(std::begin(list), std::end(list), NameHash(folded));
}

// The base letter of the accented Latin letters the keyboards hold; 0 when there is none.
char BaseLetter(char32_t cp) {
  static const std::pair<const char*, char> groups[] = {
      {"àáâãäåąā", 'a'}, {"çćč", 'c'}, {"ďđ", 'd'}, {"èéêëęěē", 'e'}, {"ìíîïī", 'i'}, {"łľĺ", 'l'},
      {"ñńň", 'n'},      {"òóôõöøō", 'o'}, {"ŕř", 'r'}, {"śšş", 's'}, {"ťţ", 't'}, {"ùúûüůū", 'u'},
      {"ýÿ", 'y'},       {"źżž", 'z'}};
  for (const auto& [letters, base] : groups)
    for (char32_t c : DecodeUtf8(letters))
      if (c == cp) return base;
  return 0;
}

std::string Without(const std::vector<char32_t>& letters, size_t at) {
  std::vector<char32_t> rest = letters;
  rest.erase(rest.begin() + static_cast<long>(at));
  return EncodeUtf8(rest);
}

std::string Hex(uint64_t h) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(h));
  return text;
}

// Why one word (or the whole name) is refused; empty when it passes.
std::string Match(const std::string& folded) {
  if (folded.empty()) return "";
  if (Listed(kMarks, folded)) return "is a well-known mark";
  const std::vector<char32_t> letters = DecodeUtf8(folded);
  if (letters.size() < 5) return "";
  if (Listed(kNearMarks, folded)) return "is a well-known mark with one letter left out";
  for (size_t i = 0; i < letters.size(); ++i) {
    const std::string rest = Without(letters, i);
    if (Listed(kNearMarks, rest)) return "is one letter away from a well-known mark";
    if (letters.size() >= 6 && Listed(kMarks, rest)) return "is a well-known mark with one letter added";
  }
  return "";
}

}  // namespace

std::string FoldName(std::string_view name) {
  std::vector<char32_t> out;
  for (char32_t cp : DecodeUtf8(name)) {
    const char32_t lower = ToLower(cp);
    if (lower >= U'a' && lower <= U'z') out.push_back(lower);
    else if (const char base = BaseLetter(lower)) out.push_back(static_cast<char32_t>(base));
    else if (lower >= 0x80 && !IsSpecialSymbol(lower)) out.push_back(lower);
  }
  return EncodeUtf8(out);
}

uint64_t NameHash(std::string_view folded) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : folded) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string WellKnownMatch(std::string_view answer) {
  if (std::string why = Match(FoldName(answer)); !why.empty()) return why;
  for (const std::string& word : SplitWords(answer))
    if (std::string why = Match(FoldName(word)); !why.empty()) return "has a word that " + why;
  return "";
}

std::string MarkListLines(std::string_view name) {
  const std::string folded = FoldName(name);
  std::string out = "WellKnownMarks.inc: " + Hex(NameHash(folded)) + ",\n";
  const std::vector<char32_t> letters = DecodeUtf8(folded);
  if (letters.size() >= 6) {
    out += "WellKnownNearMarks.inc:";
    for (size_t i = 0; i < letters.size(); ++i) out += " " + Hex(NameHash(Without(letters, i))) + ",";
    out += "\n";
  }
  return out;
}

}  // namespace content
