// The text table's own rules, checked over every key and language.
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <set>
#include <string>
#include <tuple>

#include "game/locale/Languagecontroller.h"
#include "engine/Utf8.h"

namespace zintora {
namespace {

using LC = Languagecontroller;

// Counts overlapping matches too, because the search resumes one byte after each hit: "aa" occurs
// twice in "aaa".
size_t Count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

class TextTableTest : public ::testing::Test {
 protected:
  // iswlower follows LC_CTYPE, and a program starts in the "C" locale, where accented and Cyrillic
  // letters are not reliably classified. The setting is process-wide and is made once, before the
  // first test of the suite.
  static void SetUpTestSuite() { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }

  static bool HasLowerCase(std::string_view text) {
    // Decoding comes first because iswlower judges whole characters, while a letter such as "é"
    // takes two bytes in UTF-8.
    for (char32_t c : engine::utf8::Decode(text))
      if (std::iswlower(static_cast<wint_t>(c))) return true;
    return false;
  }
};

TEST_F(TextTableTest, EveryKeyHasTwelveTexts) {
  static_assert(std::tuple_size_v<LC::Translation> == 12);
  // An empty key list would let the loops below pass without checking a single text.
  ASSERT_FALSE(LC::AllKeys().empty());
  std::set<std::string_view> names;
  for (const auto& key : LC::AllKeys()) {
    EXPECT_TRUE(names.insert(key.name).second) << "duplicate key " << key.name;
    for (int lang = 0; lang < LC::kLanguageCount; ++lang)
      EXPECT_FALSE((*key.texts)[lang].empty()) << key.name << " in " << LC::language_code[lang];
  }
}

// A U+FFFD in the decoded text counts as broken input, so a text that holds the replacement
// character itself fails as well.
TEST_F(TextTableTest, TextsAreValidUtf8) {
  for (const auto& key : LC::AllKeys())
    for (int lang = 0; lang < LC::kLanguageCount; ++lang)
      EXPECT_EQ(engine::utf8::Decode((*key.texts)[lang]).find(U'\uFFFD'), std::u32string::npos)
          << key.name << " in " << LC::language_code[lang];
}

TEST_F(TextTableTest, PlaceholderOnlyWhereANumberOrAnswerGoes) {
  const std::set<std::string_view> withPlaceholder = {"share_text", "champions_quiz_unlock_description",
                                                      "champions_quiz_complete_info", "champions_quiz_stars_missing"};
  for (const auto& key : LC::AllKeys()) {
    // A set's count is 0 or 1, so it serves directly as the number of placeholders the text must
    // have.
    const size_t expected = withPlaceholder.count(key.name);
    for (int lang = 0; lang < LC::kLanguageCount; ++lang) {
      const std::string_view text = (*key.texts)[lang];
      EXPECT_EQ(Count(text, "{0}"), expected) << key.name << " in " << LC::language_code[lang];
      // Counting bare braces as well catches other placeholders: "{0} {1}" has one "{0}" but two
      // "{".
      EXPECT_EQ(Count(text, "{"), expected) << key.name << " in " << LC::language_code[lang];
    }
  }
}

TEST_F(TextTableTest, GameIsNamedZintoraWhereTheEnglishNamesIt) {
  for (const auto& key : LC::AllKeys()) {
    const std::string_view english = (*key.texts)[LC::kEnglish];
    // The search is case-sensitive, so each spelling is compared on its own: a translation must
    // use the same spelling as the English and must not add the other one.
    for (std::string_view name : {"ZINTORA", "Zintora"}) {
      const bool named = english.find(name) != std::string_view::npos;
      for (int lang = 0; lang < LC::kLanguageCount; ++lang)
        EXPECT_EQ((*key.texts)[lang].find(name) != std::string_view::npos, named)
            << key.name << " in " << LC::language_code[lang];
    }
  }
  for (int lang = 0; lang < LC::kLanguageCount; ++lang) EXPECT_EQ(LC::game_name[lang], "ZINTORA");
}

TEST_F(TextTableTest, TrailingBlankKeptWhereSomethingIsAppended) {
  for (const auto& key : LC::AllKeys()) {
    // back() needs a non-empty text, which EveryKeyHasTwelveTexts checks for each key and
    // language.
    const bool blank = (*key.texts)[LC::kEnglish].back() == ' ';
    for (int lang = 0; lang < LC::kLanguageCount; ++lang)
      EXPECT_EQ((*key.texts)[lang].back() == ' ', blank) << key.name << " in " << LC::language_code[lang];
  }
  // The loop only compares with the English, so it would still pass if all languages lost the
  // blank together. These literals pin the English side.
  EXPECT_EQ(LC::luckyspin_refill_hearts[LC::kEnglish], "REFILL ");
  EXPECT_EQ(LC::level_progress_done[LC::kEnglish], "DONE ");
  EXPECT_EQ(LC::unlock_level_description1[LC::kEnglish], "COLLECT ");
}

// Interface texts are capitals in every script that has them; reminders and share texts are not.
TEST_F(TextTableTest, CapitalsFollowTheEnglishInCasedLanguages) {
  const int cased[] = {LC::kFrench, LC::kGerman, LC::kSpanish, LC::kPortuguese,
                       LC::kRussian, LC::kPolish, LC::kItalian, LC::kIndonesian};
  for (const auto& key : LC::AllKeys()) {
    const bool lower = HasLowerCase((*key.texts)[LC::kEnglish]);
    // Only the presence of a lower-case letter is compared, not the number. Japanese and Arabic
    // are not in the list because their scripts have no letter case.
    for (int lang : cased)
      EXPECT_EQ(HasLowerCase((*key.texts)[lang]), lower) << key.name << " in " << LC::language_code[lang];
  }
}

TEST_F(TextTableTest, ShareAndInviteTextsQuoteTheName) {
  // Each language's own quotation marks around the name.
  EXPECT_NE(LC::share_text[LC::kGerman].find("„Zintora“"), std::string_view::npos);
  EXPECT_NE(LC::share_text[LC::kJapanese].find("「Zintora」"), std::string_view::npos);
  EXPECT_NE(LC::invite_friends_dynamiclink_invitation[LC::kFrench].find("« ZINTORA »"), std::string_view::npos);
  // The punctuation is part of the text: Spanish needs the opening mark too, and Arabic has its
  // own question mark.
  EXPECT_EQ(LC::rate_us_description2[LC::kSpanish], "¿ZINTORA?");
  EXPECT_EQ(LC::rate_us_description2[LC::kArabic], "ZINTORA؟");
}

}  // namespace
}  // namespace zintora
