#include "tools/content/BrandNames.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_set>

#include "tools/content/TextUtil.h"

namespace content {

namespace {

const uint64_t kMarks[] = {
#include "tools/content/WellKnownMarks.inc"
};
const uint64_t kNearMarks[] = {
#include "tools/content/WellKnownNearMarks.inc"
};

// Every name of the catalogue asks both lists a few dozen times: hash sets, built once.
template <size_t N>
bool Listed(const uint64_t (&list)[N], uint64_t hash) {
  static const std::unordered_set<uint64_t> set(std::begin(list), std::end(list));
  return set.count(hash) != 0;
}

// The base letter of the accented Latin letters the keyboards hold; 0 when there is none.
char BaseLetter(char32_t cp) {
  static const std::vector<std::pair<char32_t, char>> table = [] {
    static const std::pair<const char*, char> groups[] = {
        {"àáâãäåąā", 'a'}, {"çćč", 'c'}, {"ďđ", 'd'}, {"èéêëęěē", 'e'}, {"ìíîïī", 'i'}, {"łľĺ", 'l'},
        {"ñńň", 'n'},      {"òóôõöøō", 'o'}, {"ŕř", 'r'}, {"śšş", 's'}, {"ťţ", 't'}, {"ùúûüůū", 'u'},
        {"ýÿ", 'y'},       {"źżž", 'z'}};
    std::vector<std::pair<char32_t, char>> t;
    for (const auto& [letters, base] : groups)
      for (char32_t c : DecodeUtf8(letters)) t.emplace_back(c, base);
    std::sort(t.begin(), t.end());
    return t;
  }();
  const auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, char>{cp, 0});
  return it != table.end() && it->first == cp ? it->second : 0;
}

uint64_t Continue(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

// The hashes of the name with each one letter left out, without building the shorter names.
std::vector<uint64_t> DeletionHashes(const std::string& folded) {
  std::vector<size_t> starts;  // byte offsets of the letters
  for (size_t i = 0; i < folded.size(); ++i)
    if ((static_cast<unsigned char>(folded[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(folded.size());
  std::vector<uint64_t> out;
  uint64_t prefix = kFnvStart;
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    out.push_back(Continue(prefix, std::string_view(folded).substr(starts[k + 1])));
    prefix = Continue(prefix, std::string_view(folded).substr(starts[k], starts[k + 1] - starts[k]));
  }
  return out;
}

std::string Hex(uint64_t h) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(h));
  return text;
}

// Why one word (or the whole name) is refused; empty when it passes.
std::string Match(const std::string& folded) {
  if (folded.empty()) return "";
  if (Listed(kMarks, NameHash(folded))) return "is a well-known mark";
  const std::vector<uint64_t> deletions = DeletionHashes(folded);
  if (deletions.size() < 5) return "";
  if (Listed(kNearMarks, NameHash(folded))) return "is a well-known mark with one letter left out";
  for (uint64_t rest : deletions) {
    if (Listed(kNearMarks, rest)) return "is one letter away from a well-known mark";
    if (deletions.size() >= 6 && Listed(kMarks, rest)) return "is a well-known mark with one letter added";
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

uint64_t NameHash(std::string_view folded) { return Continue(kFnvStart, folded); }

std::string WellKnownMatch(std::string_view answer) {
  if (std::string why = Match(FoldName(answer)); !why.empty()) return why;
  for (const std::string& word : SplitWords(answer))
    if (std::string why = Match(FoldName(word)); !why.empty()) return "has a word that " + why;
  return "";
}

std::string MarkListLines(std::string_view name) {
  const std::string folded = FoldName(name);
  std::string out = "WellKnownMarks.inc: " + Hex(NameHash(folded)) + ",\n";
  const std::vector<uint64_t> deletions = DeletionHashes(folded);
  if (deletions.size() >= 6) {
    out += "WellKnownNearMarks.inc:";
    for (uint64_t h : deletions) out += " " + Hex(h) + ",";
    out += "\n";
  }
  return out;
}

}  // namespace content
