// Localising a key into a widget's text and direction, and how the widget then reads.
#include "game/locale/Languagecontroller.h"

#include <gtest/gtest.h>

#include "engine/Text.h"
#include "game/data/GameData.h"
#include "game/locale/ArabicShaper.h"

namespace zintora {
namespace {

using LC = Languagecontroller;

// The widget orders digits and Latin words itself now: the old Hebrew fix changes nothing.
TEST(FixRTLNumbersTest, ReturnsItsArgumentInEveryLanguage) {
  // The inputs put digits at the end, in brackets and beside Latin letters, and include an empty
  // text. If digits were still swapped here, the widget's own ordering would turn them a second
  // time.
  for (const int language : {LC::kEnglish, LC::kHebrew, LC::kArabic, LC::kJapanese})
    for (const char* text : {"שלב 12", "שאלות (3)", "ZINTORA?", "LEVEL 12 (345)", ""})
      EXPECT_EQ(LC::FixRTLNumbers(text, language), text) << language;
}

TEST(LocalizeTest, WritingDirectionFollowsTheLanguage) {
  // The add-on is joined on as given, so the caller supplies the space before the number.
  const auto english = LC::Localize(LC::level_title, " 7", LC::kEnglish);
  EXPECT_EQ(english.text, "LEVEL 7");
  EXPECT_FALSE(english.rightToLeft);
  EXPECT_FALSE(english.zeroCharacterSpacing);

  const auto hebrew = LC::Localize(LC::level_title, " 12", LC::kHebrew);
  EXPECT_EQ(hebrew.text, "שלב 12");  // Localize itself leaves digits alone
  EXPECT_TRUE(hebrew.rightToLeft);
  EXPECT_TRUE(hebrew.zeroCharacterSpacing);

  // Arabic is shaped and stays in logical order for the widget to break lines on and order.
  const auto arabic = LC::Localize(LC::level_title, " 3", LC::kArabic);
  // The expected text is shaped as one whole sentence, add-on included, so the number must end up
  // in the same place as if it had been part of the phrase.
  EXPECT_EQ(arabic.text, ArabicShaper::ShapeLogical("المستوى 3"));
  EXPECT_TRUE(arabic.rightToLeft);
  EXPECT_FALSE(arabic.zeroCharacterSpacing);
  engine::Text widget;
  // Set beforehand so that the check below proves Apply clears the flag, rather than finding it
  // false from the start.
  widget.bidi = true;
  LC::Apply(widget, english);
  EXPECT_FALSE(widget.rightToLeft);
  EXPECT_FALSE(widget.bidi) << "the former name of the flag is cleared too";
  EXPECT_EQ(widget.DisplayText(), "LEVEL 7");
}

// What a player reads: the question mark closes a right-to-left sentence at its left end, a
// number keeps its digit order, Latin and Japanese lines are shown as written.
TEST(LocalizeTest, ShownTextsReadInTheLanguagesDirection) {
  struct Case {
    const LC::Translation* key;
    int language;
    std::string addOn, shown;
  };
  // The Hebrew letters of the level title come out reversed while 12 keeps its digit order. The
  // rate-us text has only Latin letters, so just its question mark moves, and that depends on the
  // widget's direction, not on the letters.
  const Case cases[] = {
      {&LC::rate_us_description2, LC::kEnglish, "", "ZINTORA?"},
      {&LC::rate_us_description2, LC::kHebrew, "", "?ZINTORA"},
      {&LC::rate_us_description2, LC::kArabic, "", "؟ZINTORA"},
      {&LC::rate_us_description2, LC::kJapanese, "", "ZINTORA？"},
      {&LC::level_title, LC::kHebrew, " 12", "12 בלש"},
      {&LC::level_title, LC::kEnglish, " 12", "LEVEL 12"},
      {&LC::settings_title, LC::kJapanese, "", std::string(LC::Text(LC::settings_title, LC::kJapanese))},
  };
  for (const Case& c : cases) {
    engine::Text widget;
    // This form writes text and direction straight into the widget, so the check covers localising
    // and display ordering together.
    LC::Localize(widget, *c.key, c.addOn, c.language);
    EXPECT_EQ(widget.DisplayText(), c.shown) << c.language << " " << c.key->front();
  }
}

TEST(LocalizeWithSignedNumberTest, TheSignedNumberReadsTheSameInEveryLanguage) {
  struct Case {
    int language;
    bool numberFirst;  // right-to-left: the number ends the sentence, on the left
  };
  // The sign and number must stay together as "x3" on whichever side they land. Reversing the
  // whole sentence character by character would give "3x", which the last check in the loop rules
  // out.
  for (const Case c : {Case{LC::kEnglish, false}, Case{LC::kHebrew, true}, Case{LC::kArabic, true},
                       Case{LC::kJapanese, false}}) {
    engine::Text widget;
    LC::Apply(widget, LC::LocalizeWithSignedNumber(LC::level_completed_claim_button, "x", 3, c.language));
    const std::string shown = widget.DisplayText();
    // Three characters are compared so that the space between number and sentence is checked too:
    // "x3 " at the left end for right-to-left languages, " x3" at the right end for the others.
    if (c.numberFirst)
      EXPECT_EQ(shown.substr(0, 3), "x3 ") << c.language;
    else
      EXPECT_EQ(shown.substr(shown.size() - 3), " x3") << c.language;
    EXPECT_EQ(shown.find("3x"), std::string::npos) << c.language;
  }
  // Unlike x, a plus is not a letter and takes its direction from its surroundings, so plain
  // right-to-left ordering could show "15+". The sign has to stay in front of the digits here as
  // well.
  engine::Text plus;
  LC::Apply(plus, LC::LocalizeWithSignedNumber(LC::level_completed_claim_button, "+", 15, LC::kArabic));
  EXPECT_EQ(plus.DisplayText().substr(0, 4), "+15 ");
}

TEST(LocalizeTest, LanguageOutsideTheTableReadsEnglish) {
  // An index below or beyond the table falls back to English instead of reading outside it, in
  // Localize and in Text alike.
  EXPECT_EQ(LC::Localize(LC::hearts_full, "", -1).text, "FULL");
  EXPECT_EQ(LC::Localize(LC::hearts_full, "", 12).text, "FULL");
  EXPECT_EQ(LC::Text(LC::hearts_full, 99), "FULL");
}

TEST(LocalizeTest, WidgetLosesRightToLeftWhenLocalisedAgainInEnglish) {
  engine::Text text;
  // A spacing other than zero, so that Hebrew's reset to 0 can be seen.
  text.characterSpacing = 4;
  LC::Localize(text, LC::settings_title, "", LC::kHebrew);
  EXPECT_EQ(text.text, "הגדרות");
  EXPECT_TRUE(text.rightToLeft);
  EXPECT_EQ(text.characterSpacing, 0);

  // Set again by hand, because localising in English leaves the spacing alone and would not bring
  // back the value that Hebrew replaced.
  text.characterSpacing = 4;
  LC::Localize(text, LC::settings_title, "", LC::kEnglish);
  EXPECT_EQ(text.text, "SETTINGS");
  EXPECT_FALSE(text.rightToLeft);
  EXPECT_EQ(text.characterSpacing, 4);  // only Hebrew touches the spacing
}

TEST(LocalizeTest, FormsWithoutLanguageReadTheCurrentLanguage) {
  auto& data = GameData::Instance();
  // GameData is one shared instance, so the language is saved here and restored at the end. The
  // checks between are EXPECT, not ASSERT: an ASSERT that failed would return early and leave
  // later tests in the wrong language.
  const int32_t saved = data.currentLanguage;
  data.currentLanguage = LC::kFrench;
  EXPECT_EQ(LC::Localize(LC::level_title).text, "NIVEAU");
  data.currentLanguage = LC::kHebrew;
  EXPECT_TRUE(LC::Localize(LC::level_title).rightToLeft);
  data.currentLanguage = saved;
}

TEST(LocalizeWithNumberMiddleTest, NumberTakesThePlaceOfThePlaceholder) {
  // The number replaces a marker inside the phrase, so each translation decides where it stands;
  // the second argument is still an add-on for the end.
  const auto english = LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 3, LC::kEnglish);
  EXPECT_EQ(english.text, "PLAY 3 MORE QUESTIONS TODAY!");
  EXPECT_FALSE(english.rightToLeft);

  EXPECT_EQ(LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 3, LC::kFrench).text,
            "JOUEZ 3 AUTRES QUESTIONS AUJOURD'HUI!");
  // A negative number keeps its minus sign in place, and " x2" follows the finished sentence,
  // after its exclamation mark.
  EXPECT_EQ(LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, " x2", -15, LC::kEnglish).text,
            "PLAY -15 MORE QUESTIONS TODAY! x2");
  // The Japanese phrase has no spaces around the number, and none may be added.
  EXPECT_EQ(LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 7, LC::kJapanese).text,
            "今日はあと7問に答えよう！");
}

TEST(LocalizeWithNumberMiddleTest, HebrewNumberStaysInLogicalOrderAndShowsRightToLeft) {
  const auto hebrew = LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 12, LC::kHebrew);
  // The stored text stays in reading order, with 12 after the first word. Reversing is left to
  // DisplayText, which turns the letters and moves the closing mark to the left end but keeps 12
  // as it is.
  EXPECT_EQ(hebrew.text, "נחשו 12 שאלות נוספות היום!");
  EXPECT_TRUE(hebrew.rightToLeft);
  EXPECT_TRUE(hebrew.zeroCharacterSpacing);
  engine::Text text;
  LC::Apply(text, hebrew);
  EXPECT_EQ(text.DisplayText(), "!םויה תופסונ תולאש 12 ושחנ");
}

TEST(LocalizeWithNumberMiddleTest, ArabicIsShapedWithTheNumberInPlace) {
  const auto arabic = LC::LocalizeWithNumberMiddle(LC::champions_quiz_complete_info, "", 12, LC::kArabic);
  engine::Text widget;
  LC::Apply(widget, arabic);
  // Letter forms depend on their neighbours, so the result must equal shaping the full sentence
  // with the number already in it.
  EXPECT_EQ(arabic.text, ArabicShaper::ShapeLogical("العب 12 أسئلة أخرى اليوم!"));
  // The sentence reads from the right: its "!" at the left end, the digits in their order.
  EXPECT_EQ(widget.DisplayText().front(), '!');
  // The spaces are part of the search, so the number must stand apart from the words on both sides
  // and not read 21.
  EXPECT_NE(widget.DisplayText().find(" 12 "), std::string::npos);
}

TEST(ReverseStringTest, ReversesCharactersNotBytes) {
  // A Hebrew letter takes two bytes in UTF-8 and the emoji four. Turning the bytes around would
  // break them into invalid sequences, so whole code points have to move.
  EXPECT_EQ(LC::ReverseString("abc"), "cba");
  EXPECT_EQ(LC::ReverseString("שלום"), "םולש");
  EXPECT_EQ(LC::ReverseString("a🎰b"), "b🎰a");
  EXPECT_EQ(LC::ReverseString(""), "");
}

}  // namespace
}  // namespace zintora
