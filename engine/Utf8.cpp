/*
 * Converts text between UTF-8 bytes and code points, and checks or cleans it for other uses.
 * Decode and PastSequence apply the same tests to a multi-byte sequence, so a change to one
 * belongs in the other too. They differ on failure: Decode writes U+FFFD and goes on, while
 * IsValid gives up at the first sequence PastSequence refuses. Encode and Printable build their
 * output through Append, which keeps it well-formed.
 */
#include "engine/Utf8.h"

#include <cstdint>
#include <cstring>

namespace engine::utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::u32string Decode(std::string_view text) {
  std::u32string out;
  // Each pass consumes at least one byte for the one code point it adds, so the byte count is an
  // upper bound.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t cp = 0;
    // The smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is refused as
    // an overlong form.
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    if (i + length > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (!IsContinuation(byte)) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Only the lead byte is skipped, so a good character right after a broken sequence survives:
      // E2 82 41 gives U+FFFD, U+FFFD, 'A'.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC takes this branch and becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t cp : codePoints) Append(out, cp);
  return out;
}

std::string Printable(std::string_view text, size_t maxCharacters) {
  std::string out;
  size_t kept = 0;
  for (char32_t cp : Decode(text)) {
    // Controls, malformed bytes, line and paragraph separators, and the invisible direction
    // and joiner marks that could make a log line read differently from what it holds.
    const bool hidden = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == kReplacement ||
                        (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
                        (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
    if (hidden) continue;
    // Tested only once another visible character turns up, so text of exactly maxCharacters
    // visible ones gets no dots, and hidden ones never count.
    if (kept == maxCharacters) return out + "...";
    Append(out, cp);
    ++kept;
  }
  return out;
}

bool IsValid(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // ASCII 32 and then 8 bytes at a time: a large save is checked on every start.
    while (end - p >= 32) {
      uint64_t w[4];
      std::memcpy(w, p, 32);
      // A set top bit marks a non-ASCII byte somewhere in the block; the 8-byte and single-byte
      // steps below then close in on it. memcpy lets p have any alignment.
      if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) != 0) break;
      p += 32;
    }
    if (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    const char* past = PastSequence(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end));
    if (!past) return false;
    p = reinterpret_cast<const unsigned char*>(past);
  }
  return true;
}

// Needs at least one readable byte at text. ASCII also gives null, which is why IsValid steps over
// it before calling.
const char* PastSequence(const char* text, const char* end) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char c = *p;
  size_t n;
  char32_t cp, min;
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, min = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, min = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, min = 0x10000;
  else return nullptr;
  // Must come before the loop, which reads n - 1 bytes past the lead.
  if (static_cast<size_t>(end - text) < n) return nullptr;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return nullptr;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return nullptr;
  return text + n;
}

}  // namespace engine::utf8
