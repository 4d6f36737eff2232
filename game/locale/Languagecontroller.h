// The text table and the localising step of every screen. Each text key is a static array of
// twelve strings indexed by the language (the order of `language_code`); the table is compiled in,
// immutable, and shared. Localize / LocalizeWithNumberMiddle turn a key into what a text widget
// shows: the string plus the widget's writing direction. Hebrew and Arabic stay in logical order
// and set the widget's right-to-left flag: the widget breaks lines on the sentence, then orders
// each line by the bidirectional algorithm, so digits and Latin words inside read left to right and
// closing punctuation stands at the left end. Arabic also gets its letters' contextual forms from
// the Arabic letter shaper.
//
// The core operations take the language index explicitly; the forms without it read the current
// language through CurrentLanguage() (the player's `GameData.currentLanguage`).
//
// Deliberate spelling, kept from the game (README, "Kept names"): `Languagecontroller`.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/locale/TextKeys.h"

namespace engine {
class Text;
}

namespace zintora {

// What a text widget must be set to after localising.
struct LocalizedText {
  std::string text;
  bool rightToLeft = false;           // always written: localising clears a previous flag
  bool zeroCharacterSpacing = false;  // Hebrew: the widget's character spacing becomes 0
};

// The current interface language (an index of Languagecontroller::language_code).
int CurrentLanguage();

class Languagecontroller {
 public:
  static constexpr int kLanguageCount = 12;
  using Translation = std::array<std::string_view, kLanguageCount>;

  static constexpr int kEnglish = 0;
  static constexpr int kFrench = 1;
  static constexpr int kGerman = 2;
  static constexpr int kSpanish = 3;
  static constexpr int kPortuguese = 4;
  static constexpr int kRussian = 5;
  static constexpr int kPolish = 6;
  static constexpr int kItalian = 7;
  static constexpr int kHebrew = 8;
  static constexpr int kArabic = 9;
  static constexpr int kJapanese = 10;
  static constexpr int kIndonesian = 11;

  // "en", "fr", ... by language index.
  static const Translation language_code;

#define ZINTORA_DECLARE_TEXT_KEY(key) static const Translation key;
  ZINTORA_TEXT_KEYS(ZINTORA_DECLARE_TEXT_KEY)
#undef ZINTORA_DECLARE_TEXT_KEY

  struct TextKey {
    std::string_view name;
    const Translation* texts;
  };
  // Every text key in table order.
  static std::span<const TextKey> AllKeys();

  // The raw entry of `translate` for `language`; an index outside the table reads English.
  static std::string_view Text(const Translation& translate, int language);
  static std::string_view Text(const Translation& translate) { return Text(translate, CurrentLanguage()); }

  static LocalizedText Localize(const Translation& translate, std::string_view addOnText, int language);
  static LocalizedText Localize(const Translation& translate, std::string_view addOnText = {}) {
    return Localize(translate, addOnText, CurrentLanguage());
  }

  // For a translation holding {0}: every {0} becomes the decimal digits of `amount`.
  static LocalizedText LocalizeWithNumberMiddle(const Translation& translate, std::string_view addOnText,
                                                int32_t amount, int language);
  static LocalizedText LocalizeWithNumberMiddle(const Translation& translate, std::string_view addOnText,
                                                int32_t amount) {
    return LocalizeWithNumberMiddle(translate, addOnText, amount, CurrentLanguage());
  }

  // The same, put into a text widget: its text, its right-to-left flag (set or cleared) and, for
  // Hebrew, a character spacing of 0.
  static void Localize(engine::Text& text, const Translation& translate, std::string_view addOnText,
                       int language);
  static void Localize(engine::Text& text, const Translation& translate, std::string_view addOnText = {}) {
    Localize(text, translate, addOnText, CurrentLanguage());
  }
  static void LocalizeWithNumberMiddle(engine::Text& text, const Translation& translate,
                                       std::string_view addOnText, int32_t amount, int language);
  static void LocalizeWithNumberMiddle(engine::Text& text, const Translation& translate,
                                       std::string_view addOnText, int32_t amount) {
    LocalizeWithNumberMiddle(text, translate, addOnText, amount, CurrentLanguage());
  }
  static void Apply(engine::Text& text, const LocalizedText& localized);

  // A text from the content (a title, a name) made ready for a widget in `language`, like a
  // localised key.
  static LocalizedText Prepare(std::string_view text, int language);

  // A number with its sign ("x3", "+15") as one left-to-right piece inside a localised text.
  static std::string SignedNumber(std::string_view sign, int32_t amount, int language);
  // The key's text, a space, then SignedNumber: the same layout on every button that offers one.
  static LocalizedText LocalizeWithSignedNumber(const Translation& translate, std::string_view sign, int32_t amount,
                                                int language);
  static void LocalizeWithSignedNumber(engine::Text& text, const Translation& translate, std::string_view sign,
                                       int32_t amount) {
    Apply(text, LocalizeWithSignedNumber(translate, sign, amount, CurrentLanguage()));
  }

  // Returns `rtl` unchanged in every language. Hebrew once needed its digits and Latin words
  // reversed in advance for a widget that reversed every character; the widget's bidirectional
  // ordering now keeps them readable. Kept for the callers that still pass a text through it.
  static std::string FixRTLNumbers(std::string_view rtl, int language);
  static std::string FixRTLNumbers(std::string_view rtl) { return FixRTLNumbers(rtl, CurrentLanguage()); }

  // The characters (code points) of `s` in reverse order.
  static std::string ReverseString(std::string_view s);
};

}  // namespace zintora
