/*
 * Text helpers that work on whole code points, so an accented or non-Latin letter counts as one
 * item and not as several bytes. Changing case or cleaning an answer starts by decoding UTF-8;
 * ApplyCase encodes the result again, while CleanAnswer hands back the code points. The case
 * mapping is a fixed set of ranges for Latin and Cyrillic, independent of the locale. Nothing here
 * reports errors: input that matches no rule passes through unchanged or gives an empty result.
 */
#include "tools/content/TextUtil.h"

#include "game/data/AnswerText.h"

namespace content {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = c;
    // The lead byte tells how many bytes follow and keeps its low bits as the start of the value.
    // For C3 89, 0x03 shifted left by 6 and joined with 0x09 gives 0xC9.
    if (c >= 0xF0) { extra = 3; cp = c & 0x07; }
    else if (c >= 0xE0) { extra = 2; cp = c & 0x0F; }
    else if (c >= 0xC0) { extra = 1; cp = c & 0x1F; }
    ++i;
    // Also stops at the end of the text, so a sequence cut short yields the bits read so far and
    // never reads past the view.
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// The reverse of DecodeUtf8: the value's size picks one to four bytes, and six-bit groups follow
// the lead byte, highest first. 0xC9 becomes C3 89.
std::string EncodeUtf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string EncodeUtf8(const std::vector<char32_t>& cps) {
  std::string s;
  for (char32_t cp : cps) s += EncodeUtf8(cp);
  return s;
}

char32_t ToLower(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no case.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  // Here capitals are even and their small letters follow: 0x100 becomes 0x101, and a small letter
  // stays as it is.
  if (cp >= 0x100 && cp <= 0x137) return cp | 1;
  // From 0x139 the parity flips and capitals are odd, so setting the low bit would not work: 0x139
  // becomes 0x13A.
  if (cp >= 0x139 && cp <= 0x148) return (cp & 1) ? cp + 1 : cp;
  if (cp >= 0x14A && cp <= 0x177) return cp | 1;
  if (cp == 0x178) return 0xFF;
  if (cp >= 0x179 && cp <= 0x17E) return (cp & 1) ? cp + 1 : cp;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
  return cp;
}

char32_t ToUpper(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
  // The one small letter of the Latin-1 block whose capital lies outside it, so the offset of 32
  // cannot serve.
  if (cp == 0xFF) return 0x178;
  if (cp >= 0x100 && cp <= 0x137) return cp & ~char32_t{1};
  if (cp >= 0x139 && cp <= 0x148) return (cp & 1) ? cp : cp - 1;
  if (cp >= 0x14A && cp <= 0x177) return cp & ~char32_t{1};
  if (cp >= 0x179 && cp <= 0x17E) return (cp & 1) ? cp : cp - 1;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 32;
  if (cp >= 0x450 && cp <= 0x45F) return cp - 80;
  return cp;
}

// A style other than upper, lower or title leaves the letters as they are. In title style a space,
// hyphen or dot starts a new word: "ab-CD" becomes "Ab-Cd".
std::string ApplyCase(std::string_view text, std::string_view style) {
  auto cps = DecodeUtf8(text);
  bool wordStart = true;
  for (char32_t& cp : cps) {
    if (style == "upper") cp = ToUpper(cp);
    else if (style == "lower") cp = ToLower(cp);
    else if (style == "title") cp = wordStart ? ToUpper(cp) : ToLower(cp);
    wordStart = cp == ' ' || cp == '-' || cp == '.';
  }
  return EncodeUtf8(cps);
}

bool IsSpecialSymbol(char32_t cp) { return zintora::answer::IsSpecialSymbol(cp); }

std::vector<char32_t> CleanAnswer(std::string_view answer) {
  std::vector<char32_t> out;
  for (char32_t cp : DecodeUtf8(answer))
    if (!IsSpecialSymbol(cp)) out.push_back(cp);
  return out;
}

bool IsRightToLeft(char32_t cp) {
  return (cp >= 0x590 && cp <= 0x5FF) || (cp >= 0x600 && cp <= 0x6FF) ||
         (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Runs of spaces, and spaces at either end, produce no empty words. Going byte by byte is sound
// because a space byte never occurs inside a longer UTF-8 sequence.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : text) {
    if (c == ' ') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

std::u32string KeyboardLetters(std::string_view keyboard) {
  static const std::string latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static const std::pair<const char*, std::string> table[] = {
      {"en", latin},
      {"fr", latin + "ÉÈÇ"},
      {"de", latin + "ÄÖÜ"},
      {"es", latin + "ÁÉÍÓÚÜÑ"},
      {"pt", latin + "ÁÂÃÀÇÉÊÍÓÔÕÚ"},
      {"pl", latin + "ĄĆĘŁŃÓŚŹŻ"},
      {"it", latin + "ÀÈÙ"},
      {"ru", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"he", "אבגדהוזחטיכלמנסעפצטקרשתךםןףץ"},
      {"ar", "تأبتثجحخدذرزسشصضطظعغفقكلمنهوي"},
      {"jp", "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
             "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"},
  };
  // Decoded once, on the first call, and kept for later ones.
  static const std::vector<std::pair<std::string, std::u32string>> decoded = [] {
    std::vector<std::pair<std::string, std::u32string>> out;
    for (const auto& [code, letters] : table) {
      const std::vector<char32_t> cps = DecodeUtf8(letters);
      out.emplace_back(code, std::u32string(cps.begin(), cps.end()));
    }
    return out;
  }();
  for (const auto& [code, letters] : decoded)
    if (keyboard == code) return letters;
  // The code must match exactly, small letters included; an unknown keyboard gives an empty set.
  return {};
}

}  // namespace content
