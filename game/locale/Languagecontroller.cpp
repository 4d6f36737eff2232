/*
 * Turns a text key into what a widget shows. Text picks the string for the language, the Localize
 * forms add a suffix or a number, ApplyDirection sets the right-to-left flags and shapes Arabic,
 * and Apply copies the result into the widget. The functions here take the language as an argument
 * and keep no changing state between calls.
 */
#include "game/locale/Languagecontroller.h"

#include <algorithm>

#include "engine/Text.h"
#include "game/locale/ArabicShaper.h"
#include "engine/Utf8.h"

namespace zintora {

namespace {

// The direction step shared by both localising forms.
void ApplyDirection(LocalizedText& out, int language) {
  if (language == Languagecontroller::kHebrew) {
    out.rightToLeft = true;
    out.zeroCharacterSpacing = true;
  } else if (language == Languagecontroller::kArabic) {
    // Shaping comes after any suffix is appended, because a letter's form depends on its
    // neighbours in the finished text.
    out.text = ArabicShaper::ShapeLogical(out.text);
    out.rightToLeft = true;
  }
}

// Isolates keep a signed number one left-to-right piece whatever stands around it.
constexpr std::string_view kLeftToRightIsolate = "\u2066", kPopIsolate = "\u2069";

}  // namespace

#define ZINTORA_LIST_TEXT_KEY(key) {#key, &Languagecontroller::key},
std::span<const Languagecontroller::TextKey> Languagecontroller::AllKeys() {
  // The key list macro expands to one entry per key, pairing its spelling with the address of its
  // table; the array is static, so the returned span stays valid.
  static const TextKey keys[] = {ZINTORA_TEXT_KEYS(ZINTORA_LIST_TEXT_KEY)};
  return keys;
}
#undef ZINTORA_LIST_TEXT_KEY

std::string_view Languagecontroller::Text(const Translation& translate, int language) {
  // Indices such as -1 or 12 read English, and since ApplyDirection matches neither Hebrew nor
  // Arabic for them, the text stays left to right.
  if (language < 0 || language >= kLanguageCount) language = kEnglish;
  return translate[static_cast<size_t>(language)];
}

LocalizedText Languagecontroller::Localize(const Translation& translate, std::string_view addOnText,
                                           int language) {
  LocalizedText out;
  out.text = Text(translate, language);
  out.text += addOnText;
  ApplyDirection(out, language);
  return out;
}

LocalizedText Languagecontroller::LocalizeWithNumberMiddle(const Translation& translate,
                                                           std::string_view addOnText, int32_t amount,
                                                           int language) {
  constexpr std::string_view kPlaceholder = "{0}";
  const std::string number = std::to_string(amount);
  const std::string_view source = Text(translate, language);
  LocalizedText out;
  // With amount 5, "{0} of {0}" becomes "5 of 5". The search moves on through the source, not the
  // output, so inserted digits are never scanned again. Without a placeholder the text is copied
  // whole and the number does not appear.
  for (size_t pos = 0;;) {
    const size_t hit = source.find(kPlaceholder, pos);
    out.text += source.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos);
    if (hit == std::string_view::npos) break;
    out.text += number;
    pos = hit + kPlaceholder.size();
  }
  out.text += addOnText;
  ApplyDirection(out, language);
  return out;
}

LocalizedText Languagecontroller::Prepare(std::string_view text, int language) {
  LocalizedText out;
  out.text = text;
  ApplyDirection(out, language);
  return out;
}

std::string Languagecontroller::SignedNumber(std::string_view sign, int32_t amount, int language) {
  std::string piece(sign);
  piece += std::to_string(amount);
  // Sign "+" and amount 15 give "+15", wrapped in the two invisible isolate characters for Hebrew
  // and Arabic so that the sign stays in front of its digits.
  if (language == kHebrew || language == kArabic)
    return std::string(kLeftToRightIsolate) + piece + std::string(kPopIsolate);
  return piece;
}

LocalizedText Languagecontroller::LocalizeWithSignedNumber(const Translation& translate, std::string_view sign,
                                                           int32_t amount, int language) {
  // Localize has already set the direction and shaped the words; the number is added afterwards,
  // as digits have no contextual forms.
  LocalizedText out = Localize(translate, {}, language);
  out.text += ' ';
  out.text += SignedNumber(sign, amount, language);
  return out;
}

void Languagecontroller::Apply(engine::Text& text, const LocalizedText& localized) {
  text.text = localized.text;
  // Written even when false, so a widget that showed Hebrew or Arabic returns to left to right.
  // Character spacing is touched for Hebrew alone.
  text.rightToLeft = localized.rightToLeft;
  text.bidi = false;
  if (localized.zeroCharacterSpacing) text.characterSpacing = 0;
}

void Languagecontroller::Localize(engine::Text& text, const Translation& translate, std::string_view addOnText,
                                  int language) {
  Apply(text, Localize(translate, addOnText, language));
}

void Languagecontroller::LocalizeWithNumberMiddle(engine::Text& text, const Translation& translate,
                                                  std::string_view addOnText, int32_t amount, int language) {
  Apply(text, LocalizeWithNumberMiddle(translate, addOnText, amount, language));
}

std::string Languagecontroller::FixRTLNumbers(std::string_view rtl, int) { return std::string(rtl); }

std::string Languagecontroller::ReverseString(std::string_view s) {
  // Reversing the bytes would break multi-byte characters, so the text is decoded first. Combining
  // marks count as characters of their own and end up before their base letter.
  std::u32string codePoints = engine::utf8::Decode(s);
  std::reverse(codePoints.begin(), codePoints.end());
  return engine::utf8::Encode(codePoints);
}

}  // namespace zintora
