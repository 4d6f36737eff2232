// Localising a key into a widget's text and direction, and the Hebrew digit fix.
#include "game/locale/Languagecontroller.h"

#include <gtest/gtest.h>

#include "engine/Text.h"
#include "game/data/GameData.h"
#include "game/locale/ArabicShaper.h"

namespace zintora {
namespace {

using LC = Languagecontroller;

// Checks how a key, a number and a language become the text and flags that a widget needs.
// Localize and its variants return a result, Apply copies it into a widget, and DisplayText gives
// the characters as they appear from left to right. Hebrew is shown by reversing the whole string,
// so numbers placed inside it may have to be stored backwards first. Arabic instead stays in
// logical order with the bidi flag, and the shaper decides the display order. Forms without a
// language argument read the current one from GameData.
struct FixCase {
  const char* name;
  int language;
  std::string in;
  std::string out;
};
// GoogleTest finds this overload by the argument's namespace and prints the short name in place of
// the struct's contents.
void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

class FixRTLNumbersTest : public ::testing::TestWithParam<FixCase> {};

// In "12 מתוך 305" each number turns round in place while the Hebrew word between them stays as it
// is.
TEST_P(FixRTLNumbersTest, ReversesLeftToRightRunsOnlyInHebrew) {
  EXPECT_EQ(LC::FixRTLNumbers(GetParam().in, GetParam().language), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixRTLNumbersTest,
    ::testing::Values(
        FixCase{"HebrewTwoDigits", LC::kHebrew, "שלב 12", "שלב 21"},
        FixCase{"HebrewOneDigit", LC::kHebrew, "שלב 5", "שלב 5"},
        // Brackets belong to the set, so "(3)" is one run of three characters.
        FixCase{"HebrewBrackets", LC::kHebrew, "שאלות (3)", "שאלות )3("},
        // A blank ends a run: each number is reversed on its own.
        FixCase{"HebrewTwoNumbers", LC::kHebrew, "12 מתוך 305", "21 מתוך 503"},
        FixCase{"HebrewLatinWord", LC::kHebrew, "ZINTORA?", "?AROTNIZ"},
        FixCase{"HebrewEmpty", LC::kHebrew, "", ""},
        FixCase{"EnglishUnchanged", LC::kEnglish, "LEVEL 12 (345)", "LEVEL 12 (345)"},
        FixCase{"ArabicUnchanged", LC::kArabic, "المستوى 12", "المستوى 12"},
        FixCase{"JapaneseUnchanged", LC::kJapanese, "レベル 1234", "レベル 1234"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LocalizeTest, WritingDirectionFollowsTheLanguage) {
  const auto english = LC::Localize(LC::level_title, " 7", LC::kEnglish);
  EXPECT_EQ(english.text, "LEVEL 7");
  EXPECT_FALSE(english.rightToLeft);
  EXPECT_FALSE(english.zeroCharacterSpacing);

  const auto hebrew = LC::Localize(LC::level_title, " 12", LC::kHebrew);
  EXPECT_EQ(hebrew.text, "שלב 12");  // Localize itself leaves digits alone
  EXPECT_TRUE(hebrew.rightToLeft);
  EXPECT_TRUE(hebrew.zeroCharacterSpacing);

  // Arabic stays in logical order for the widget to break lines on; shown, it reads as the
  // shaper's own display order.
  const auto arabic = LC::Localize(LC::level_title, " 3", LC::kArabic);
  EXPECT_EQ(arabic.text, ArabicShaper::ShapeLogical("المستوى 3"));
  // Reversing the whole Arabic string would also turn its digits round, so this flag stays off and
  // bidi is set instead.
  EXPECT_FALSE(arabic.rightToLeft);
  EXPECT_TRUE(arabic.bidi);
  engine::Text widget;
  // Starts with the wrong value, so the check below proves that Apply clears the flag as well as
  // setting it.
  widget.rightToLeft = true;
  LC::Apply(widget, arabic);
  EXPECT_FALSE(widget.rightToLeft);
  EXPECT_EQ(widget.DisplayText(), ArabicShaper::Shape("المستوى 3"));
}

TEST(LocalizeWithSignedNumberTest, TheSignedNumberReadsTheSameInEveryLanguage) {
  struct Case {
    int language;
    bool numberFirst;  // right-to-left: the number ends the sentence, on the left
  };
  for (const Case c : {Case{LC::kEnglish, false}, Case{LC::kHebrew, true}, Case{LC::kArabic, true},
                       Case{LC::kJapanese, false}}) {
    engine::Text widget;
    LC::Apply(widget, LC::LocalizeWithSignedNumber(LC::level_completed_claim_button, "x", 3, c.language));
    const std::string shown = widget.DisplayText();
    // The sign, digit and blank are ASCII, one byte each, so three bytes can be cut off although
    // the rest of the text may be multi-byte.
    if (c.numberFirst)
      EXPECT_EQ(shown.substr(0, 3), "x3 ") << c.language;
    else
      EXPECT_EQ(shown.substr(shown.size() - 3), " x3") << c.language;
    EXPECT_EQ(shown.find("3x"), std::string::npos) << c.language;
  }
  engine::Text plus;
  LC::Apply(plus, LC::LocalizeWithSignedNumber(LC::level_completed_claim_button, "+", 15, LC::kArabic));
  // Two digits show a reversal that a single 3 cannot: a number turned round would read 51.
  EXPECT_EQ(plus.DisplayText().substr(0, 4), "+15 ");
}

TEST(LocalizeTest, LanguageOutsideTheTableReadsEnglish) {
  EXPECT_EQ(LC::Localize(LC::hearts_full, "", -1).text, "FULL");
  EXPECT_EQ(LC::Localize(LC::hearts_full, "", 12).text, "FULL");
  EXPECT_EQ(LC::Text(LC::hearts_full, 99), "FULL");
}

TEST(LocalizeTest, WidgetLosesRightToLeftWhenLocalisedAgainInEnglish) {
  engine::Text text;
  // A value other than 0 makes the reset by Hebrew visible.
  text.characterSpacing = 4;
  LC::Localize(text, LC::settings_title, "", LC::kHebrew);
  EXPECT_EQ(text.text, "הגדרות");
  EXPECT_TRUE(text.rightToLeft);
  EXPECT_EQ(text.characterSpacing, 0);

  // Set again because the Hebrew call left 0, which would hide whether English changes the
  // spacing.
  text.characterSpacing = 4;
  LC::Localize(text, LC::settings_title, "", LC::kEnglish);
  EXPECT_EQ(text.text, "SETTINGS");
  EXPECT_FALSE(text.rightToLeft);
  EXPECT_EQ(text.characterSpacing, 4);  // only Hebrew touches the spacing
}

TEST(LocalizeTest, FormsWithoutLanguageReadTheCurrentLanguage) {
  auto& data = GameData::Instance();
  // The current language is shared by all tests in the process, so it is put back at the end.
  const int32_t saved = data.currentLanguage;
  data.currentLanguage = LC::kFrench;
  EXPECT_EQ(LC::Localize(LC::level_title).text, "NIVEAU");
  data.currentLanguage = LC::kHebrew;
  EXPECT_EQ(LC::FixRTLNumbers("12"), "21");
  data.currentLanguage = saved;
}

TEST(LocalizeWithNumberMiddleTest, NumberTakesThePlaceOfThePlaceholder) {
  const auto english = LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 3, LC::kEnglish);
  EXPECT_EQ(english.text, "PLAY 3 MORE QUESTIONS TODAY!");
  EXPECT_FALSE(english.rightToLeft);

  EXPECT_EQ(LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 3, LC::kFrench).text,
            "JOUEZ 3 AUTRES QUESTIONS AUJOURD'HUI!");
  // The number goes into the placeholder with its minus sign, while the extra text is added after
  // the whole sentence.
  EXPECT_EQ(LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, " x2", -15, LC::kEnglish).text,
            "PLAY -15 MORE QUESTIONS TODAY! x2");
  EXPECT_EQ(LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 7, LC::kJapanese).text,
            "今日はさらに7の質問をしてください！");
}

TEST(LocalizeWithNumberMiddleTest, HebrewNumberIsPreReversedAndShownRightToLeft) {
  const auto hebrew = LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 12, LC::kHebrew);
  // The stored 21 is intended: reversing the whole sentence for display turns it back into 12.
  EXPECT_EQ(hebrew.text, "נחשו 21 שאלות נוספות היום!");
  EXPECT_TRUE(hebrew.rightToLeft);
  EXPECT_TRUE(hebrew.zeroCharacterSpacing);
  // Shown in reverse, the widget reads the number the right way round.
  engine::Text text;
  LC::Apply(text, hebrew);
  EXPECT_EQ(text.DisplayText(), "!םויה תופסונ תולאש 12 ושחנ");
}

TEST(LocalizeWithNumberMiddleTest, ArabicIsShapedWithTheNumberInPlace) {
  const auto arabic = LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 12, LC::kArabic);
  engine::Text widget;
  LC::Apply(widget, arabic);
  EXPECT_EQ(widget.DisplayText(), ArabicShaper::Shape("العب 12 أسئلة أخرى اليوم!"));
  EXPECT_NE(widget.DisplayText().find("12"), std::string::npos);  // digits keep their order
}

TEST(ReverseStringTest, ReversesCharactersNotBytes) {
  EXPECT_EQ(LC::ReverseString("abc"), "cba");
  EXPECT_EQ(LC::ReverseString("שלום"), "םולש");
  // The emoji is one character of four UTF-8 bytes. Reversing bytes would break it, so the text
  // has to be turned round by code points.
  EXPECT_EQ(LC::ReverseString("a🎰b"), "b🎰a");
  EXPECT_EQ(LC::ReverseString(""), "");
}

}  // namespace
}  // namespace zintora
