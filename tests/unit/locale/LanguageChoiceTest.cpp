// Device language to interface language, and the country list's numbers and codes.
#include "game/locale/LanguageChoice.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Services.h"
#include "tests/fakes/FakeServices.h"

namespace zintora {
namespace {

using LC = Languagecontroller;

// Checks two lookups: the device's language text to an interface language, and country codes to
// list positions and back. Both have a fallback instead of an error: English for a language and
// position 0, "WW", for a country. The language can be passed in or read from the device service,
// which is global, so that test puts the earlier service back at the end.
TEST(GetPlayerPhoneSystemLanguageTest, MapsTheElevenLanguagesAndElseEnglish) {
  // Names match whatever their case, and codes may carry a region after "-" or "_". A name with an
  // addition does not match: "French (Canada)" gives English.
  const struct {
    const char* device;
    int language;
  } cases[] = {
      {"English", LC::kEnglish},       {"French", LC::kFrench},         {"German", LC::kGerman},
      {"Spanish", LC::kSpanish},       {"Portuguese", LC::kPortuguese}, {"Russian", LC::kRussian},
      {"Polish", LC::kPolish},         {"Italian", LC::kItalian},       {"Hebrew", LC::kHebrew},
      {"Arabic", LC::kArabic},         {"Japanese", LC::kJapanese},     {"Indonesian", LC::kIndonesian},
      {"Chinese", LC::kEnglish},       {"Dutch", LC::kEnglish},         {"Unknown", LC::kEnglish},
      {"", LC::kEnglish},              {"he", LC::kHebrew},             {"iw-IL", LC::kHebrew},
      {"pt-BR", LC::kPortuguese},      {"pt_PT", LC::kPortuguese},      {"in", LC::kIndonesian},
      {"ARABIC", LC::kArabic},         {"nl-BE", LC::kEnglish},         {"French (Canada)", LC::kEnglish},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageChoice::GetPlayerPhoneSystemLanguage(c.device), c.language) << c.device;
}

TEST(GetPlayerPhoneSystemLanguageTest, ReadsTheDeviceService) {
  auto& services = engine::Services::Get();
  const auto saved = services.device;
  auto device = std::make_shared<::fakes::FakeDeviceInfo>();
  device->language = "Hebrew";
  services.device = device;
  EXPECT_EQ(LanguageChoice::GetPlayerPhoneSystemLanguage(), LC::kHebrew);
  // With no device service the result is English, not a crash.
  services.device = nullptr;
  EXPECT_EQ(LanguageChoice::GetPlayerPhoneSystemLanguage(), LC::kEnglish);
  services.device = saved;
}

TEST(CountryListTest, NumberAndCodeRoundTrip) {
  ASSERT_EQ(LanguageChoice::Countries().size(), 17u);
  // Position 0 takes part too: it gives "WW", which leads back to 0.
  for (int32_t i = 0; i < LanguageChoice::kCountryCount; ++i)
    EXPECT_EQ(LanguageChoice::GetNumByCountryCode(LanguageChoice::GetCountryCodeByNum(i)), i);
  EXPECT_EQ(LanguageChoice::GetCountryCodeByNum(8), "GB");
  // Addresses are compared, so the entry must point at this very text, not at an equal one.
  EXPECT_EQ(LanguageChoice::Countries()[8].label, &LC::choose_country_uk);
  EXPECT_EQ(LanguageChoice::GetNumByCountryCode("ES"), 16);
}

TEST(CountryListTest, UnknownNumbersAndCodesMeanTheWorld) {
  // The list has 17 entries, so 16 is the last valid number and 17 the first beyond it.
  for (int32_t num : {-1, 0, 17, 1000}) EXPECT_EQ(LanguageChoice::GetCountryCodeByNum(num), "WW") << num;
  for (const char* code : {"WW", "NONE", "US", "IL", "", "gb", "GBR"})
    EXPECT_EQ(LanguageChoice::GetNumByCountryCode(code), 0) << code;
}

}  // namespace
}  // namespace zintora
