// The interface languages by index (GameData::currentLanguage), as the text table orders them.
// Kept here so data queries and analytics can name the language without the text table.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace zintora {

inline constexpr std::array<std::string_view, 12> kLanguageCodes = {
    "en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "id"};

// The code of an index; "en" for an index outside the table (a damaged save must not index
// past it).
constexpr std::string_view LanguageCode(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(kLanguageCodes.size())) return "en";
  return kLanguageCodes[static_cast<size_t>(index)];
}

}  // namespace zintora
