/*
 * Splits text into lines and puts lines in display order, with ICU supplying the Unicode data.
 * LineBreaks and Levels convert code points to UTF-16 for ICU and map the answers back through the
 * table from ToUtf16, so their results are indexed by code point. FillLines sees no characters,
 * only unit numbers and the caller's callbacks. DisplayOrder chains Levels, VisualOrder and
 * Mirrored over clusters, paragraph by paragraph. The state kept between calls is each thread's
 * break iterator.
 */
#include "engine/TextLines.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "engine/Utf8.h"

namespace engine::text {

namespace {

// U+30FB, the middle dot, falls between the ranges, so a break beside it is not demoted to Weak.
bool IsKatakana(char32_t c) {
  return (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0xFF66 && c <= 0xFF9F);
}

// Creating an iterator loads the rule data: one per thread, reused. Strict rules keep small kana
// and the prolonged sound mark with the character before them; for other scripts they are the
// ordinary rules.
icu::BreakIterator* LineIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale("ja", "JP", nullptr, "lb=strict"), status));
    // A failed creation leaves null for the rest of the thread's life, and LineBreaks then breaks
    // after spaces instead.
    if (U_FAILURE(status)) it.reset();
    return it;
  }();
  return iterator.get();
}

// Fills codePointOfUnit with the code point index of each UTF-16 unit. A code point above U+FFFF
// takes two units and gets two equal entries: for 'a', an emoji and 'b' the table is 0, 1, 1, 2,
// 3. The extra last entry maps the end position, which the break iterator also reports.
icu::UnicodeString ToUtf16(std::u32string_view text, std::vector<size_t>& codePointOfUnit) {
  icu::UnicodeString s;
  codePointOfUnit.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const int32_t before = s.length();
    s.append(static_cast<UChar32>(text[i]));
    for (int32_t k = before; k < s.length(); ++k) codePointOfUnit.push_back(i);
  }
  codePointOfUnit.push_back(text.size());
  return s;
}

}  // namespace

std::vector<Break> LineBreaks(std::u32string_view text) {
  std::vector<Break> out(text.size(), Break::None);
  if (text.empty()) return out;
  std::vector<size_t> cpOf;
  icu::UnicodeString s = ToUtf16(text, cpOf);
  if (icu::BreakIterator* it = LineIterator()) {
    it->setText(s);
    for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next()) {
      const size_t i = cpOf[static_cast<size_t>(p)];
      if (i > 0 && i < text.size()) out[i] = Break::Allowed;
    }
  } else {
    for (size_t i = 1; i < text.size(); ++i)
      if (text[i - 1] == U' ') out[i] = Break::Allowed;
  }
  // Runs after either source of breaks. A newline overrides whatever was found, and only breaks
  // already allowed are weakened, so a None between two katakana stays None.
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i - 1] == U'\n')
      out[i] = Break::Mandatory;
    else if (out[i] == Break::Allowed && IsKatakana(text[i - 1]) && IsKatakana(text[i]))
      out[i] = Break::Weak;
  }
  return out;
}

std::vector<uint8_t> Levels(std::u32string_view text, TextDirection direction) {
  const bool rightToLeft = direction == TextDirection::RightToLeft;
  // Below Hebrew nothing is right to left, so a left-to-right text of such letters is all level 0.
  if (!rightToLeft && std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x0590; }))
    return std::vector<uint8_t>(text.size(), 0);
  // The paragraph's own level is the default: newlines keep it, and so does any paragraph for
  // which ICU returns no levels.
  std::vector<uint8_t> out(text.size(), rightToLeft ? 1 : 0);
  UBiDi* bidi = ubidi_open();
  if (!bidi) return out;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string_view::npos) end = text.size();
    std::vector<size_t> cpOf;
    icu::UnicodeString s = ToUtf16(text.substr(start, end - start), cpOf);
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(bidi, s.getBuffer(), s.length(), rightToLeft ? UBIDI_RTL : UBIDI_LTR, nullptr, &status);
    const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi, &status) : nullptr;
    // Both halves of a surrogate pair write the same entry with the same level.
    if (levels && U_SUCCESS(status))
      for (int32_t u = 0; u < s.length(); ++u) out[start + cpOf[static_cast<size_t>(u)]] = levels[u];
    start = end + 1;
  }
  ubidi_close(bidi);
  return out;
}

// Reverses every run at or above each level, from the highest down to the lowest odd one. Levels 0
// 1 1 2 2 give 0 1 2 4 3 after level 2 and 0 3 4 2 1 after level 1, so the inner pair reads left
// to right again. With no odd level, lowestOdd stays 255 and the order is unchanged.
std::vector<size_t> VisualOrder(std::span<const uint8_t> levels) {
  std::vector<size_t> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (levels.empty()) return order;
  uint8_t highest = 0, lowestOdd = 255;
  for (uint8_t l : levels) {
    highest = std::max(highest, l);
    if (l & 1) lowestOdd = std::min(lowestOdd, l);
  }
  for (int level = highest; level >= int(lowestOdd); --level) {
    for (size_t i = 0; i < levels.size();) {
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < levels.size() && levels[order[end]] >= level) ++end;
      std::reverse(order.begin() + i, order.begin() + end);
      i = end;
    }
  }
  return order;
}

char32_t Mirrored(char32_t c) { return static_cast<char32_t>(u_charMirror(static_cast<UChar32>(c))); }

bool IsBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The outer loop takes one paragraph at a time, the inner one cuts it until the rest fits. With
// unit widths, limit 3 and "ab cd", the break before 'c' is taken because the trimmed piece is 2
// wide, giving lines [0, 2) and [3, 5). A trailing newline opens one more, empty paragraph.
std::vector<Line> FillLines(const LineUnits& u, float limit) {
  std::vector<Line> lines;
  auto trim = [&](size_t a, size_t b) {
    while (b > a && u.isSpace(b - 1)) --b;
    return b;
  };
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < u.count && !u.isNewline(end)) ++end;
    size_t s = start;
    while (true) {
      const size_t whole = trim(s, end);
      if (limit <= 0 || u.width(s, whole) <= limit) {
        lines.push_back({s, whole});
        break;
      }
      size_t good = 0, weak = 0;
      for (size_t p = s + 1; p < end; ++p) {
        const Break b = u.breakBefore(p);
        if (b != Break::Allowed && b != Break::Weak) continue;
        const size_t lineEnd = trim(s, p);
        // Only spaces precede this break, so cutting here would produce an empty line.
        if (lineEnd == s) continue;
        if (u.width(s, lineEnd) > limit) break;
        (b == Break::Allowed ? good : weak) = p;
      }
      // An allowed break wins even when a weak one lies further along and would fill the line
      // better.
      size_t cut = good ? good : weak;
      if (!cut) {
        // At least one unit is taken even if it is wider than the limit; otherwise s would not
        // advance and the loop would not end.
        cut = s + 1;
        while (cut < end && u.width(s, cut + 1) <= limit) ++cut;
      }
      // The next line starts at the cut, so spaces trimmed here belong to neither line.
      lines.push_back({s, trim(s, cut)});
      s = cut;
    }
    if (end >= u.count) break;
    start = end + 1;
  }
  return lines;
}

std::string DisplayOrder(std::string_view utf8, TextDirection direction) {
  const std::u32string cps = utf8::Decode(utf8);
  const std::vector<uint8_t> levels = Levels(cps, direction);
  // A mark stays after the letter it sits on, whichever way their run goes.
  auto isMark = [](char32_t c) {
    const int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
           (c >= 0x1F3FB && c <= 0x1F3FF);
  };
  std::u32string out;
  out.reserve(cps.size());
  for (size_t start = 0; start <= cps.size();) {
    size_t end = cps.find(U'\n', start);
    if (end == std::u32string::npos) end = cps.size();
    std::vector<size_t> clusterStart;
    std::vector<uint8_t> clusterLevel;
    for (size_t i = start; i < end; ++i) {
      // A mark joins the cluster before it and takes that cluster's level. A letter, its mark and
      // another letter at level 1 come out as 2, 0, 1, with the mark still behind its letter.
      if (i > start && isMark(cps[i])) continue;
      clusterStart.push_back(i);
      clusterLevel.push_back(levels[i]);
    }
    // Closes the last cluster, so clusterStart[k + 1] is valid for every k.
    clusterStart.push_back(end);
    for (size_t k : VisualOrder(clusterLevel)) {
      for (size_t i = clusterStart[k]; i < clusterStart[k + 1]; ++i) {
        const char32_t c = cps[i];
        if (IsBidiControl(c)) continue;
        // Only the first code point of a cluster at an odd level is mirrored; the marks after it
        // are copied as they are.
        out.push_back(i == clusterStart[k] && (clusterLevel[k] & 1) ? Mirrored(c) : c);
      }
    }
    if (end == cps.size()) break;
    out.push_back(U'\n');
    start = end + 1;
  }
  return utf8::Encode(out);
}

}  // namespace engine::text
