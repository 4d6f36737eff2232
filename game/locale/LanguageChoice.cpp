/*
 * Two fixed tables and the look-ups over them: country entries are found by index or by code,
 * device languages by name or tag. Each look-up has a fallback, so unknown input ends at the
 * whole-world entry or at English, not in an error. Nothing is remembered between calls.
 */
#include "game/locale/LanguageChoice.h"

#include <cctype>
#include <string>

#include "engine/Services.h"

namespace zintora {

namespace {

using LC = Languagecontroller;

// An entry's position is the number both country look-ups work with, so moving a row renumbers it.
// "WW" has to stay first because they fall back to index 0.
constexpr LanguageChoice::CountryEntry kCountries[] = {
    {"WW", &LC::choose_country_world},       {"AR", &LC::choose_country_argentina},
    {"AU", &LC::choose_country_australia},   {"BE", &LC::choose_country_belgium},
    {"BR", &LC::choose_country_brazil},      {"CA", &LC::choose_country_canada},
    {"FR", &LC::choose_country_france},      {"DE", &LC::choose_country_germany},
    {"GB", &LC::choose_country_uk},          {"IN", &LC::choose_country_india},
    {"IT", &LC::choose_country_italy},       {"JP", &LC::choose_country_japan},
    {"MX", &LC::choose_country_mexico},      {"NL", &LC::choose_country_netherlands},
    {"PH", &LC::choose_country_philippines}, {"PL", &LC::choose_country_poland},
    {"ES", &LC::choose_country_spain},
};
static_assert(std::size(kCountries) == LanguageChoice::kCountryCount);

struct DeviceLanguage {
  std::string_view name;  // lower case
  std::string_view tag;   // ISO 639-1
  int language;
};

// English has no row because it is the result when nothing matches: "English", "en-GB" and "zh-CN"
// all end there.
constexpr DeviceLanguage kDeviceLanguages[] = {
    {"french", "fr", LC::kFrench},         {"german", "de", LC::kGerman},
    {"spanish", "es", LC::kSpanish},       {"portuguese", "pt", LC::kPortuguese},
    {"russian", "ru", LC::kRussian},       {"polish", "pl", LC::kPolish},
    {"italian", "it", LC::kItalian},       {"hebrew", "he", LC::kHebrew},
    {"arabic", "ar", LC::kArabic},         {"japanese", "ja", LC::kJapanese},
    {"indonesian", "id", LC::kIndonesian},
};

}  // namespace

std::span<const LanguageChoice::CountryEntry> LanguageChoice::Countries() { return kCountries; }

std::string_view LanguageChoice::GetCountryCodeByNum(int32_t num) {
  if (num < 1 || num >= kCountryCount) return kCountries[0].code;
  return kCountries[num].code;
}

int32_t LanguageChoice::GetNumByCountryCode(std::string_view code) {
  // Starts at 1 because "WW" would give the same 0 as a code that is not found.
  for (int32_t i = 1; i < kCountryCount; ++i)
    if (kCountries[i].code == code) return i;
  return 0;
}

int LanguageChoice::GetPlayerPhoneSystemLanguage(std::string_view deviceLanguage) {
  std::string lower;
  // The cast matters for non-ASCII bytes: a plain char may be negative, and std::tolower is
  // undefined for that.
  for (char c : deviceLanguage) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // A tag's language is what comes before its region ("pt-BR", "pt_BR").
  std::string_view tag = lower;
  // With no separator the whole string stays the tag: "pt_BR" gives "pt", while "french" is kept
  // and matches by name.
  tag = tag.substr(0, tag.find_first_of("-_"));
  // Older tags still reported by some systems.
  if (tag == "iw") tag = "he";
  if (tag == "in") tag = "id";
  for (const auto& d : kDeviceLanguages)
    if (lower == d.name || tag == d.tag) return d.language;
  return LC::kEnglish;
}

int LanguageChoice::GetPlayerPhoneSystemLanguage() {
  const auto& device = engine::Services::Get().device;
  return device ? GetPlayerPhoneSystemLanguage(device->Language()) : LC::kEnglish;
}

}  // namespace zintora
