// The exact text of save records, and that every record survives a write and a read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "game/data/FieldCodec.h"
#include "game/data/Utilities.h"
#include "tests/unit/data/DataTestSupport.h"

namespace zintora::testing {
namespace {

// The comparison covers the whole text, so key order, default values and number format all count.
// A new or moved field changes this output and needs the fixture updated with it. The same fixture
// serves as the expected result of the older-save test further down.
TEST(SaveFormat, FreshGameDataIsTheTableInOrder) {
  GameData fresh;
  EXPECT_EQ(Utilities::ConvertToJsonString(fresh.Save()), Fixture("game_data_fresh.json"));
}

// The same whole-text check for the second record type, against a fixture of its own.
TEST(SaveFormat, FreshFireStoreDataIsTheSaveFormInOrder) {
  FireStoreData fresh;
  EXPECT_EQ(Utilities::ConvertToJsonString(fresh.Save()), Fixture("firestore_data_fresh.json"));
}

// One level with two questions, chosen so that both states of the optional lists get written: the
// first question fills all four, the second leaves them unset. Each letter list has as many
// entries as its colour list, three against three. Any change here must be repeated in the
// expected text below.
LevelsDataBase PlayedSet() {
  QuestionProgress opened;
  opened.imageName = "brand_a";
  opened.answer = "AB C";
  opened.lifeNum = 4;
  opened.id = 7;
  opened.topicId = 2;
  opened.timeNextLifeURL = 1767225600;
  opened.word = std::vector<char16_t>{u'A', u'\0', u'C'};
  // The colours come out as their enumeration numbers, here [2,0,1], so reordering the enumeration
  // would change the meaning of stored saves.
  opened.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white,
                                                        ColorLetterState::yellow};
  opened.letters = std::vector<char16_t>{u'C', u'B', u'\u05D0'};
  opened.lettersColorState = std::vector<ColorLetterState>{ColorLetterState::white, ColorLetterState::white,
                                                           ColorLetterState::disable};
  // Just two fields are set, so the expected text for this question shows the defaults, such as
  // lifeNum 5 and null for the four lists.
  QuestionProgress fresh;
  fresh.imageName = "brand_b";
  fresh.answer = "B";
  LevelProgress level;
  level.imageName = "level1";
  level.levelNum = 1;
  level.levelState = LevelState::locked;
  level.levels = {opened, fresh};
  LevelsDataBase set;
  set.levelProgresses = {level};
  set.stars = 3;
  return set;
}

// Written out by hand from the record tables: field names as keys, enumerations as numbers,
// characters as one-character strings, an empty tile as U+0000, absent values as null.
constexpr const char* kPlayedSetJson =
    R"([{"levelProgresses":[{"imageName":"level1","title":"","titleLang":null,"isSpecialLevel":false,)"
    R"("isVip":false,"levelNum":1,"order":0,"topicId":0,"doneCount":0,"starAmount":0,"coinAmount":0,)"
    R"("levelState":2,"levels":[{"imageName":"brand_a","isDone":false,"timeNextLifeURL":1767225600,)"
    R"("timeNextLifeLocal":0,"answer":"AB C","keyboardLang":"en","lifeNum":4,"id":7,"topicId":2,)"
    R"("word":["A","\u0000","C"],"wordColorState":[2,0,1],"letters":["C","B","א"],)"
    R"("lettersColorState":[0,0,3],"hasFullLogo":false},{"imageName":"brand_b","isDone":false,)"
    R"("timeNextLifeURL":0,"timeNextLifeLocal":0,"answer":"B","keyboardLang":"en","lifeNum":5,"id":0,)"
    R"("topicId":0,"word":null,"wordColorState":null,"letters":null,"lettersColorState":null,)"
    R"("hasFullLogo":false}],"id":0,"extraCountryCode":"NONE","versionExtraCountry":0}],)"
    R"("extraCountrieslevelProgresses":[],"dataBase":1,"version":0,"stars":3,"questionSolved":0,)"
    R"("allTimeStars":0,"weekStars":0,"monthStars":0,"championObject":null,"championQuestionSolvedDay":0,)"
    R"("championObjectQuestionList":null}])";

TEST(SaveFormat, ContentSetsAreEmbeddedAsTheirJsonText) {
  GameData data;
  data.levelsDataBase = {PlayedSet()};
  // The map stays in a named variable because the pointer from Find is used after the call and
  // must not outlive it.
  const SaveMap map = data.Save();
  const SaveValue* stored = map.Find("level_data_base");
  ASSERT_NE(stored, nullptr);
  // std::get throws on the wrong alternative, so the type is asserted first. It also shows that
  // the list is held as JSON text of its own kind, not as an ordinary string.
  ASSERT_TRUE(std::holds_alternative<EmbeddedJson>(*stored));
  EXPECT_EQ(std::get<EmbeddedJson>(*stored).Text(), kPlayedSetJson);
  // In the file the list is a JSON string, so its quotes are escaped once more.
  EXPECT_NE(Utilities::ConvertToJsonString(map).find(R"("level_data_base":"[{\"levelProgresses\":)"),
            std::string::npos);
}

// Sets values that differ from the defaults, saves, loads into a second object and compares. A
// field left at its default would pass even if it were never read, so a new field needs a distinct
// value here.
TEST(SaveFormat, EveryFieldSurvivesWriteAndRead) {
  GameData original;
  original.levelsDataBase = {PlayedSet()};
  auto& set = original.levelsDataBase[0];
  // Changes to the levels go through EditAll(), while plain reads index the list directly. The
  // second title adds non-ASCII text inside a nested map.
  set.levelProgresses.EditAll()[0].titleLang = OrderedMap<std::string>{{"en", "Cars"}, {"he", "מכוניות"}};
  set.levelProgresses.EditAll()[0].isVip = true;
  ChampionObject quiz;
  quiz.questionSolved = 1;
  // The quiz takes the question with unset lists and the list below takes the one with filled
  // lists, so both forms are also tested inside the champion data.
  quiz.levelProgress.levels = {set.levelProgresses[0].levels[1]};
  quiz.needsToTakePrize = true;
  set.championObject = quiz;
  set.championObjectQuestionList = std::vector<QuestionProgress>{set.levelProgresses[0].levels[0]};
  original.heartNotificationObjects = {{7, 2, 1767229200, true}};
  original.retentionNotificationObjects[4].isNeedToTake = true;
  original.retentionNotificationObjects[4].timeToTake = 1767830400;
  original.coins = 12345;
  // Nine billion does not fit in 32 bits, so a narrowing anywhere on the way out or back would
  // show.
  original.spinAvailableUnixTime = 9'000'000'000;
  // 0.125 is a power of two and exact in binary, which makes the plain equality check below valid.
  original.totalLTV = 0.125f;
  original.userName = "Player \"One\" \\ ünï";
  original.currentLanguage = 8;
  original.isColorBlindOn = original.isReducedMotionOn = original.isBigTextOn = true;
  original.invitedFriendsPaidUnmarked = {"friend-1", "friend-2"};
  original.pushPaidUnacknowledged = {"m-1"};
  original.inviteJoinPending = "inviter-1";

  const std::string text = Utilities::ConvertToJsonString(original.Save());
  GameData loaded;
  std::vector<std::string> lost;
  // A true result alone is not enough: the list handed in must also stay empty.
  ASSERT_TRUE(loaded.LoadSaveText(text, &lost));
  EXPECT_TRUE(lost.empty());

  EXPECT_EQ(loaded.levelsDataBase, original.levelsDataBase);
  EXPECT_EQ(loaded.heartNotificationObjects, original.heartNotificationObjects);
  EXPECT_EQ(loaded.retentionNotificationObjects, original.retentionNotificationObjects);
  EXPECT_EQ(loaded.coins, 12345);
  EXPECT_EQ(loaded.spinAvailableUnixTime, 9'000'000'000);
  EXPECT_EQ(loaded.totalLTV, 0.125f);
  EXPECT_EQ(loaded.userName, original.userName);
  EXPECT_TRUE(loaded.isColorBlindOn && loaded.isReducedMotionOn && loaded.isBigTextOn);
  EXPECT_EQ(loaded.invitedFriendsPaidUnmarked, original.invitedFriendsPaidUnmarked);
  EXPECT_EQ(loaded.pushPaidUnacknowledged, original.pushPaidUnacknowledged);
  EXPECT_EQ(loaded.inviteJoinPending, "inviter-1");
  // The empty tile must come back as U+0000 in its own place. If it were dropped, the letters
  // after it would shift against their colours.
  EXPECT_EQ(loaded.levelsDataBase[0].levelProgresses[0].levels[0].word->at(1), u'\0');
  // Saving the loaded object again must give the same text, which also covers fields that have no
  // comparison of their own above.
  EXPECT_EQ(Utilities::ConvertToJsonString(loaded.Save()), text);
}

// Keys absent from the older file leave their fields at the defaults. Since the next save equals
// the fresh fixture, the rest of that file must load as default values too.
TEST(SaveFormat, ASaveFromBeforeTheAccessibilitySwitchesLoadsWithThemOff) {
  GameData loaded;
  ASSERT_TRUE(loaded.LoadSaveText(Fixture("game_data_before_accessibility.json")));
  EXPECT_FALSE(loaded.isColorBlindOn);
  EXPECT_FALSE(loaded.isReducedMotionOn);
  EXPECT_FALSE(loaded.isBigTextOn);
  EXPECT_TRUE(loaded.invitedFriendsPaidUnmarked.empty());
  EXPECT_TRUE(loaded.pushPaidUnacknowledged.empty());
  EXPECT_TRUE(loaded.inviteJoinPending.empty());
  // The next save writes the file in the new form.
  EXPECT_EQ(Utilities::ConvertToJsonString(loaded.Save()), Fixture("game_data_fresh.json"));
}

TEST(SaveFormat, FloatsAreShortDecimalTextAndNeverInvalidJson) {
  GameData data;
  // The expected 0.0005 is the shortest text for this float; printed as a double it would show
  // extra digits. The comma in the search pattern proves that the number ends there.
  data.totalLTV = 5e-4f;
  // JSON has no form for NaN, so it is written as 0 and the file stays parseable.
  data.totalAdRevenue = std::numeric_limits<float>::quiet_NaN();
  const std::string text = Utilities::ConvertToJsonString(data.Save());
  EXPECT_NE(text.find(R"("total_ltv":0.0005,)"), std::string::npos) << "no exponent form";
  EXPECT_NE(text.find(R"("total_ad_revenue":0,)"), std::string::npos);
  EXPECT_TRUE(fields::ParseJson(text));
}

// A bad element is replaced, not skipped. The four word entries "A", "", 7 and "BC" give 'A' and
// three empty tiles, and the four colours stay four although "x" is no number, so index i still
// means the same tile in both lists. Numeric text such as "6" is accepted for a number.
TEST(SaveFormat, DamagedElementsReadAsDefaultsAndKeepParallelLengths) {
  QuestionProgress q;
  ASSERT_TRUE(fields::FromJsonText(R"({"word":["A","",7,"BC"],"wordColorState":[2,"x",1,0],"lifeNum":"6"})", q));
  ASSERT_TRUE(q.word && q.wordColorState);
  EXPECT_EQ(*q.word, (std::vector<char16_t>{u'A', u'\0', u'\0', u'\0'}));
  EXPECT_EQ(q.wordColorState->size(), 4u);
  EXPECT_EQ(q.lifeNum, 6);
  EXPECT_EQ(q.keyboardLang, "en");  // absent: stays at the default
}

// The stored list has one element and the object has six records. Reading fills record 0 and
// leaves the others as constructed, so record 0 keeps its name "Day0" and record 5 its "Day30".
TEST(SaveFormat, AReminderListOfAnotherLengthKeepsSixRecords) {
  GameData data;
  // The field is picked by its position in the table, counted from 0. Adding or removing an entry
  // before it means changing the 20.
  ASSERT_TRUE(fields::ReadField(*fields::ParseJson(R"("[{\"isTookBonus\":true}]")"), data,
                                std::get<20>(GameData::SaveFields())));
  EXPECT_TRUE(data.retentionNotificationObjects[0].isTookBonus);
  EXPECT_EQ(data.retentionNotificationObjects[0].notificationName, "Day0");
  EXPECT_EQ(data.retentionNotificationObjects[5].notificationName, "Day30");
}

}  // namespace
}  // namespace zintora::testing

namespace zintora::testing {
namespace {

TEST(OrderedMapTest, KeepsInsertionOrderAndLastValueAtAnySize) {
  for (int size : {3, 40}) {
    SCOPED_TRACE(size);
    OrderedMap<int> map;
    // Keys go in from highest to lowest, so insertion order differs from sorted order and begin()
    // must give the highest.
    for (int i = size - 1; i >= 0; --i) map.Set("k" + std::to_string(i), i);
    // Setting an existing key replaces its value without adding an entry, which the size check
    // confirms. The next line edits through the returned reference: 2 + 5 = 7.
    map.Set("k1", 100);
    map["k2"] += 5;
    EXPECT_EQ(map.size(), static_cast<size_t>(size));
    EXPECT_EQ(map.begin()->first, "k" + std::to_string(size - 1));
    EXPECT_EQ(*map.Find("k1"), 100);
    EXPECT_EQ(*map.Find("k2"), 7);
    EXPECT_TRUE(map.Remove("k0"));
    EXPECT_FALSE(map.Contains("k0"));
    EXPECT_EQ(*map.Find("k1"), 100);
    map.Set("k0", 9);
    EXPECT_EQ((map.end() - 1)->first, "k0");
    EXPECT_EQ(map.Find("nope"), nullptr);
  }
}

}  // namespace
}  // namespace zintora::testing

namespace zintora::testing {
namespace {

TEST(SaveFormat, AListIsWrittenInPlaceAsTheStringOfItsText) {
  // Texts that need escapes at both levels: inside the list, and of the list as a string.
  GameData data;
  data.levelsDataBase = {PlayedSet()};
  // The NUL is added as a one-character std::string because a literal converted to a string would
  // end at it.
  data.levelsDataBase[0].levelProgresses.EditAll()[0].title = "Quote \" back \\ tab \t nul " + std::string(1, '\0') + " end";
  data.levelsDataBase[0].levelProgresses.EditAll()[0].levels[0].word->push_back(u'"');
  data.levelsDataBase[0].levelProgresses.EditAll()[0].levels[0].word->push_back(u'\\');
  // Half a surrogate pair has no UTF-8 form, so it is stored as the replacement character, and the
  // last check expects U+FFFD.
  data.levelsDataBase[0].levelProgresses.EditAll()[0].levels[0].word->push_back(u'\xD800');  // unpaired
  const std::string text = Utilities::ConvertToJsonString(data.Save());
  // The expected text is built in two separate steps, list to JSON and then JSON to string
  // literal. The save must match it byte for byte.
  std::string expected;
  fields::AppendJsonString(expected, fields::ToJsonText(data.levelsDataBase));
  EXPECT_NE(text.find("\"level_data_base\":" + expected + ","), std::string::npos);
  GameData loaded;
  ASSERT_TRUE(loaded.LoadSaveText(text));
  EXPECT_EQ(loaded.levelsDataBase[0].levelProgresses[0].title, data.levelsDataBase[0].levelProgresses[0].title);
  EXPECT_EQ(loaded.levelsDataBase[0].levelProgresses[0].levels[0].word->back(), u'\xFFFD');
}

// Three writers must agree on each sample: the engine's JSON writer, AppendJsonString and JsonOut.
// The samples hold all 128 ASCII codes, characters of two, three and four UTF-8 bytes, text that
// already contains an escape, and the empty string.
TEST(SaveFormat, StringEscapesMatchTheJsonWriter) {
  std::string every;
  for (int c = 0; c < 128; ++c) every.push_back(static_cast<char>(c));
  every += "\xD7\x90 \xE2\x9C\x93 \xF0\x9F\x98\x80";
  for (const std::string& s : {every, std::string("plain text"), std::string(R"({"a":"\u0000"})"), std::string()}) {
    engine::json::Writer w;
    w.String(s);
    std::string mine;
    fields::AppendJsonString(mine, s);
    EXPECT_EQ(mine, w.Take());
    std::string viaOut;
    fields::JsonOut out(viaOut);
    out.String(s);
    EXPECT_EQ(viaOut, mine);
  }
}

TEST(SaveFormat, ValidatingParseOfATextEndingInACutCharacterReadsNoFurther) {
  // The buffers are exactly text plus NUL: the sanitizer build sees any read past them.
  for (const std::string text : {"\"\xC3", "\"ab\xEB", "\"\xEB\x80", "\"\xF0", "\"\xF0\x9F\x98", "[\"\xF4\x8F"}) {
    // An exact heap block is used because a std::string may have spare room behind its text, which
    // would hide a read past the end.
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
    EXPECT_FALSE(fields::ParseJsonTerminated(buffer.get(), text.size(), /*validateUtf8=*/true)) << text;
  }
  // The counterpart with complete two-byte and four-byte characters shows that validation does not
  // reject good text.
  const std::string whole = "[\"\xC3\xA9\xF0\x9F\x98\x80\"]";
  EXPECT_TRUE(fields::ParseJsonTerminated(whole.c_str(), whole.size(), /*validateUtf8=*/true));
}

}  // namespace
}  // namespace zintora::testing
