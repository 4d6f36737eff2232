// The pure rules of the language and country choice: which interface language a device language
// starts the game in (until the player picks one), and the seventeen entries of the country list
// with their codes, as stored in `GameData.extraCountryCode`. The pop-ups that show these lists are
// built on top of this in the shell.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "game/locale/Languagecontroller.h"

namespace zintora {

class LanguageChoice {
 public:
  struct CountryEntry {
    std::string_view code;                          // "WW" for the whole world
    const Languagecontroller::Translation* label;   // text key of the entry
  };
  static constexpr int32_t kCountryCount = 17;

  // The entries in list order; an entry's index is its number.
  static std::span<const CountryEntry> Countries();

  // The code of entry `num`; any number outside 1 to 16 gives "WW".
  static std::string_view GetCountryCodeByNum(int32_t num);
  // The entry whose code equals `code` exactly; any other code ("WW", "NONE", "US", "IL") gives 0.
  static int32_t GetNumByCountryCode(std::string_view code);

  // Interface language for a device language, given as the engine's language name ("French") or
  // as a language tag ("fr", "fr-FR", "pt_BR"); anything not among the eleven others is English.
  static int GetPlayerPhoneSystemLanguage(std::string_view deviceLanguage);
  // The same for the device the game runs on (English when no device service is installed).
  static int GetPlayerPhoneSystemLanguage();
};

}  // namespace zintora
