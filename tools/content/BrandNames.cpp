#include "tools/content/BrandNames.h"

#include <algorithm>
#include <bitset>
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

// Every name of the catalogue asks both lists a few dozen times: open-addressed tables of the
// hashes, built once. The hashes are FNV-1a, well spread in their low bits already.
class HashTable {
 public:
  template <size_t N>
  explicit HashTable(const uint64_t (&list)[N]) {
    size_t size = 16;
    while (size < 4 * N) size *= 2;
    slots_.assign(size, 0);
    for (uint64_t h : list) {
      if (h == 0) {
        zero_ = true;
        continue;
      }
      seen_[h >> 48] = true;
      size_t i = h & (size - 1);
      while (slots_[i] != 0 && slots_[i] != h) i = (i + 1) & (size - 1);
      slots_[i] = h;
    }
  }
  bool Holds(uint64_t h) const {
    if (h == 0) return zero_;
    // Nearly every name asked is not listed: a small bit set answers most of them in cache.
    if (!seen_[h >> 48]) return false;
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      if (slots_[i] == h) return true;
      if (slots_[i] == 0) return false;
    }
  }

 private:
  std::vector<uint64_t> slots_;
  std::bitset<65536> seen_;
  bool zero_ = false;
};

template <size_t N>
bool Listed(const uint64_t (&list)[N], uint64_t hash) {
  static const HashTable table(list);
  return table.Holds(hash);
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
// `out` is filled; returns how many letters the name has.
size_t DeletionHashes(std::string_view folded, std::vector<uint64_t>& out) {
  out.clear();
  size_t letters = 0;
  for (size_t i = 0; i < folded.size(); ++i) letters += (static_cast<unsigned char>(folded[i]) & 0xC0) != 0x80;
  out.reserve(letters);
  uint64_t prefix = kFnvStart;
  for (size_t start = 0; start < folded.size();) {
    size_t next = start + 1;
    while (next < folded.size() && (static_cast<unsigned char>(folded[next]) & 0xC0) == 0x80) ++next;
    out.push_back(Continue(prefix, folded.substr(next)));
    prefix = Continue(prefix, folded.substr(start, next - start));
    start = next;
  }
  return letters;
}

std::vector<uint64_t> DeletionHashes(std::string_view folded) {
  std::vector<uint64_t> out;
  DeletionHashes(folded, out);
  return out;
}

std::string Hex(uint64_t h) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(h));
  return text;
}

// Why one word (or the whole name) is refused; empty when it passes.
std::string Match(std::string_view folded) {
  if (folded.empty()) return "";
  if (Listed(kMarks, NameHash(folded))) return "is a well-known mark";
  // Letters of the folded name: names shorter than five letters have no near marks.
  size_t letters = 0;
  for (unsigned char c : folded) letters += (c & 0xC0) != 0x80;
  if (letters < 5) return "";
  if (Listed(kNearMarks, NameHash(folded))) return "is a well-known mark with one letter left out";
  thread_local std::vector<uint64_t> deletions;
  DeletionHashes(folded, deletions);
  for (uint64_t rest : deletions) {
    if (Listed(kNearMarks, rest)) return "is one letter away from a well-known mark";
    if (deletions.size() >= 6 && Listed(kMarks, rest)) return "is a well-known mark with one letter added";
  }
  return "";
}

// FoldName into `out`, reusing its storage.
void FoldInto(std::string_view name, std::string& out) {
  out.clear();
  for (size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    char32_t cp;
    if (c < 0x80) {
      // The common case: ASCII letters fold in place, everything else ASCII is dropped.
      ++i;
      if (c >= 'A' && c <= 'Z') out += static_cast<char>(c + 32);
      else if (c >= 'a' && c <= 'z') out += static_cast<char>(c);
      continue;
    }
    int extra = 0;
    cp = c;
    if (c >= 0xF0) { extra = 3; cp = c & 0x07; }
    else if (c >= 0xE0) { extra = 2; cp = c & 0x0F; }
    else if (c >= 0xC0) { extra = 1; cp = c & 0x1F; }
    ++i;
    for (int k = 0; k < extra && i < name.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(name[i]) & 0x3F);
    const char32_t lower = ToLower(cp);
    if (lower >= U'a' && lower <= U'z') out += static_cast<char>(lower);
    else if (const char base = BaseLetter(lower)) out += base;
    else if (lower >= 0x80 && !IsSpecialSymbol(lower)) out += EncodeUtf8(lower);
  }
}

}  // namespace

std::string FoldName(std::string_view name) {
  std::string out;
  FoldInto(name, out);
  return out;
}

uint64_t NameHash(std::string_view folded) { return Continue(kFnvStart, folded); }

std::string WellKnownMatch(std::string_view answer) {
  thread_local std::string folded;
  FoldInto(answer, folded);
  if (std::string why = Match(folded); !why.empty()) return why;
  // A one-word name is its own only word, checked just now.
  if (answer.find(' ') == std::string_view::npos) return "";
  for (size_t start = 0; start < answer.size();) {
    size_t end = answer.find(' ', start);
    if (end == std::string_view::npos) end = answer.size();
    if (end > start) {
      FoldInto(answer.substr(start, end - start), folded);
      if (std::string why = Match(folded); !why.empty()) return "has a word that " + why;
    }
    start = end + 1;
  }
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
