// The packaged "db" resource as the offline readers consume it: every settings key with its
// type, the catalogue of sets, the level and question maps, and everything they point at.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/unit/zintora_content/ContentFiles.h"

using namespace content_test;

namespace {

// Checks the built db.json and the files it refers to, without starting the game. The OfflineCopy
// fixture parses the file once for the whole suite, and its tests reach into it through General,
// Doc and List, which give an empty value where something is missing. The tests then walk the main
// document and the country documents, following questions to their levels, pictures and logo
// reports. Main questions stand under "questions_list" and country questions under "questions", so
// several tests first build a list of document and key pairs. The tests at the end look at names,
// flags and sounds directly on disk and need no fixture.
enum class Kind { Int, Number, Bool, String, Map, List };

// Int is stricter than Number: RapidJSON's IsInt accepts only integers that fit 32 signed bits, so
// a value written as 4.0 passes as Number but not as Int.
bool HasKind(const rapidjson::Value& v, Kind k) {
  switch (k) {
    case Kind::Int: return v.IsInt();
    case Kind::Number: return v.IsNumber();
    case Kind::Bool: return v.IsBool();
    case Kind::String: return v.IsString();
    case Kind::Map: return v.IsObject();
    case Kind::List: return v.IsArray();
  }
  // Each enumerator returns inside the switch; this covers a value outside the enumeration. With
  // no default case, compilers can warn when a new Kind is not handled.
  return false;
}

// The tests only read the shared document, so they can run in any order or alone. References
// handed out by the helpers point into it and are valid until the suite is torn down.
class OfflineCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new rapidjson::Document(LoadJson(kAssets / "db.json")); }
  static void TearDownTestSuite() { delete db_; }
  // The fallback object is static because a reference to it is returned. It also keeps a broken
  // file from ending the process: RapidJSON asserts when operator[] is given a missing key, while
  // an empty object simply answers HasMember with false.
  static const rapidjson::Value& General() {
    static const rapidjson::Value empty(rapidjson::kObjectType);
    return db_->HasMember("General") && (*db_)["General"].IsObject() ? (*db_)["General"] : empty;
  }
  static const rapidjson::Value& Doc(const std::string& name) {
    static const rapidjson::Value empty(rapidjson::kObjectType);
    const auto& g = General();
    return g.HasMember(name.c_str()) && g[name.c_str()].IsObject() ? g[name.c_str()] : empty;
  }
  // `doc` must be an object, which Doc guarantees. A missing list comes back as an empty array and
  // loops over it run zero times without failing, so tests that depend on content also check for
  // emptiness or count what they saw.
  static const rapidjson::Value& List(const rapidjson::Value& doc, const char* key) {
    static const rapidjson::Value empty(rapidjson::kArrayType);
    return doc.HasMember(key) && doc[key].IsArray() ? doc[key] : empty;
  }
  // Static like the suite hooks that create and delete it; each test runs on a new fixture object,
  // and a plain member would not outlive one test.
  static rapidjson::Document* db_;
};
rapidjson::Document* OfflineCopy::db_ = nullptr;

TEST_F(OfflineCopy, SettingsDocumentHoldsEveryKeyWithItsType) {
  const std::pair<const char*, Kind> keys[] = {
      {"ipLink", Kind::String}, {"dbInfo", Kind::List}, {"ratingDialogCycle", Kind::Int}, {"ratingDialogQuestions", Kind::Int},
      {"timerURL", Kind::String}, {"iosDeveloperPage", Kind::String}, {"androidDeveloperPage", Kind::String},
      {"spinHoursInterval", Kind::Int}, {"minToHeartsRefill", Kind::Int}, {"hintCost", Kind::Int}, {"levelCompleteReward", Kind::Int},
      {"multiplePrize", Kind::Int}, {"prizeInterval", Kind::Int}, {"prizeAmount", Kind::Map}, {"share_link", Kind::String},
      {"imageBaseUrl", Kind::String}, {"minimumRateUsStars", Kind::Int}, {"minimumRateUsStarsIOS", Kind::Int},
      {"socialLinks", Kind::Map}, {"notificationForgotSpinTimer", Kind::Int}, {"championsQuizQuestionsAmount", Kind::Int},
      {"championsQuizExtraQuestionsAmount", Kind::Int}, {"championsQuizExtraQuestionsPrice", Kind::Int},
      {"championQuizIsOn", Kind::Bool}, {"leaderboardIsOn", Kind::Bool}, {"notificationTimeoutEnd", Kind::Number},
      {"notificationTimeoutStart", Kind::Number}, {"leaderboardGoldNames", Kind::String}, {"generalDBVersion", Kind::Int}};
  const auto& s = Doc("generalData");
  // A missing key stops the test, because indexing it would assert; a wrong type is only recorded,
  // so one run reports all of them up to the first missing key.
  for (const auto& [key, kind] : keys) {
    ASSERT_TRUE(s.HasMember(key)) << key;
    EXPECT_TRUE(HasKind(s[key], kind)) << key;
  }
  // Document units: hours and minutes, converted by the reader.
  EXPECT_EQ(s["spinHoursInterval"].GetInt(), 4);
  EXPECT_EQ(s["minToHeartsRefill"].GetInt(), 60);
  EXPECT_EQ(s["notificationForgotSpinTimer"].GetInt(), 3);
  EXPECT_FALSE(s.HasMember("championsQuizIsOn")) << "the switch's document key lacks the s";
  const auto& prize = s["prizeAmount"];
  ASSERT_TRUE(prize.HasMember("min") && prize.HasMember("max"));
  // Equal bounds pass, which describes a fixed prize.
  EXPECT_LE(prize["min"].GetInt(), prize["max"].GetInt());
  for (const char* net : {"facebook", "instagram", "tiktok", "youtube"}) EXPECT_TRUE(Str(s["socialLinks"], net).size() > 0) << net;
  const std::string base = Str(s, "imageBaseUrl");
  ASSERT_FALSE(base.empty());
  // back() needs the non-empty check above. The final slash lets a picture name be appended
  // without a separator.
  EXPECT_EQ(base.back(), '/');
  EXPECT_NE(Str(s, "timerURL").find("/get_time"), std::string::npos);
  const std::string ip = Str(s, "ipLink");
  EXPECT_NE(ip.find("/country/"), std::string::npos);
  EXPECT_NE(ip.find("key="), std::string::npos);
  // Relative to the server base, so a game started with another server does not ask this one.
  for (const char* key : {"ipLink", "timerURL", "iosDeveloperPage", "androidDeveloperPage", "share_link", "imageBaseUrl"})
    EXPECT_EQ(Str(s, key).rfind("/", 0), 0u) << key << ": " << Str(s, key);
  // For an empty link, index 0 is the terminating null character, so the comparison fails without
  // reading past the string.
  for (const auto& m : s["socialLinks"].GetObject()) EXPECT_EQ(m.value.GetString()[0], '/') << m.name.GetString();
  // A brace left in a value means that a placeholder was not filled in by the tool. Only strings
  // directly in the settings document are examined, not those inside its maps or lists.
  for (const auto& m : s.GetObject()) {
    if (m.value.IsString()) {
      EXPECT_EQ(std::string(m.value.GetString()).find('{'), std::string::npos) << "unresolved " << m.name.GetString();
    }
  }
}

TEST_F(OfflineCopy, CatalogueNamesEachDocumentWithAnIntegerVersion) {
  std::map<std::string, int> versions;
  for (const auto& e : List(Doc("generalData"), "dbInfo").GetArray()) {
    ASSERT_TRUE(e.IsObject() && e.HasMember("code") && e["code"].IsString() && e.HasMember("version") && e["version"].IsInt());
    // emplace does not overwrite, so `second` is false for a code listed twice and the first
    // version stays in the map.
    EXPECT_TRUE(versions.emplace(e["code"].GetString(), e["version"].GetInt()).second) << "twice: " << e["code"].GetString();
  }
  // Must come before the lookup below, since operator[] on a std::map would insert the missing
  // code with version 0.
  ASSERT_TRUE(versions.count("data_worldwide"));
  EXPECT_GT(versions["data_worldwide"], 0);
  for (const std::string& code : ExtraCountries()) {
    EXPECT_TRUE(versions.count("extra_" + code)) << code;
    EXPECT_TRUE(General().HasMember(("extra_" + code).c_str())) << code;
  }
  // The opposite direction to the loop above: whatever the catalogue lists, beyond the known
  // countries too, must have a document in the same file.
  for (const auto& [code, version] : versions) EXPECT_TRUE(General().HasMember(code.c_str())) << "no document for " << code;
}

TEST_F(OfflineCopy, LevelAndQuestionMapsHoldTheKeysTheReadersRequire) {
  const char* mainLevelKeys[] = {"id", "image", "isVIP", "isSpecialLevel", "levelNum", "order", "topicId"};
  // Unlike main levels, country levels need a "title" and do not have to carry "isSpecialLevel".
  const char* extraLevelKeys[] = {"id", "topicId", "image", "isVIP", "order", "title", "levelNum"};
  const char* questionKeys[] = {"id", "levelNum", "topicId", "answerTxt", "image"};
  // Keyboard codes are not the title language codes: Japanese is "jp" here but "ja" among the
  // titles, and "id" has titles but no keyboard.
  static const std::set<std::string> keyboards = {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "jp"};
  // An ASSERT inside this lambda leaves only the lambda, so the documents that follow are still
  // checked after one fails. It also requires the lambda to return nothing.
  auto checkQuestions = [&](const rapidjson::Value& list, const std::string& doc) {
    ASSERT_FALSE(list.Empty()) << doc;
    for (const auto& q : list.GetArray()) {
      for (const char* k : questionKeys) ASSERT_TRUE(q.HasMember(k)) << doc << " question lacks " << k;
      EXPECT_TRUE(q["id"].IsInt() && q["levelNum"].IsInt() && q["topicId"].IsInt() && q["answerTxt"].IsString() && q["image"].IsString());
      // The key is optional; other tests here read its absence as "en".
      if (q.HasMember("keyboard")) {
        EXPECT_TRUE(keyboards.count(Str(q, "keyboard"))) << Str(q, "answerTxt");
      }
    }
  };
  const auto& main = Doc("data_worldwide");
  ASSERT_FALSE(List(main, "levels").Empty());
  for (const auto& l : List(main, "levels").GetArray()) {
    for (const char* k : mainLevelKeys) ASSERT_TRUE(l.HasMember(k)) << "main level lacks " << k;
    EXPECT_TRUE(l["isVIP"].IsBool() && l["isSpecialLevel"].IsBool() && l["id"].IsInt() && l["order"].IsInt());
  }
  checkQuestions(List(main, "questions_list"), "data_worldwide");
  for (const std::string& code : ExtraCountries()) {
    const auto& d = Doc("extra_" + code);
    ASSERT_FALSE(List(d, "levels").Empty()) << code;
    for (const auto& l : List(d, "levels").GetArray()) {
      for (const char* k : extraLevelKeys) ASSERT_TRUE(l.HasMember(k)) << code << " level lacks " << k;
      EXPECT_FALSE(Str(l, "title").empty()) << code;
    }
    // Country questions belong under "questions" alone; the main document's key must not appear in
    // a country document.
    EXPECT_FALSE(d.HasMember("questions_list")) << code;
    checkQuestions(List(d, "questions"), "extra_" + code);
  }
}

TEST_F(OfflineCopy, BonusAndExtraLevelsHaveTitlesInAllTwelveLanguages) {
  int bonus = 0, ordinary = 0;
  for (const auto& l : List(Doc("data_worldwide"), "levels").GetArray()) {
    // isVIP separates the two kinds: a level with it set counts as bonus and needs titles, and one
    // without it must not carry title_lang at all.
    if (!l["isVIP"].GetBool()) {
      ++ordinary;
      EXPECT_FALSE(l.HasMember("title_lang"));
      continue;
    }
    ++bonus;
    ASSERT_TRUE(l.HasMember("title_lang") && l["title_lang"].IsObject());
    for (const char* code : {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "id"})
      EXPECT_FALSE(Str(l["title_lang"], code).empty()) << "bonus level " << l["id"].GetInt() << " lacks " << code;
  }
  // The minimums also show that both branches of the loop ran, which an empty level list would
  // otherwise hide.
  EXPECT_GE(ordinary, 12);
  EXPECT_GE(bonus, 2);
  // The codes are written out here and not taken from ExtraCountries(), so a new country has to be
  // added in both places to have its titles checked.
  for (const char* country : {"WW", "FR", "DE", "ES", "IT", "BR", "PL", "JP", "MX", "GB"})
    for (const auto& l : List(Doc(std::string("extra_") + country), "levels").GetArray()) {
      ASSERT_TRUE(l.HasMember("title_lang") && l["title_lang"].IsObject()) << country;
      for (const char* code : {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "id"})
        EXPECT_FALSE(Str(l["title_lang"], code).empty()) << "extra level of " << country << " lacks " << code;
    }
}

// Questions select their level by (levelNum, topicId); extra levels join the main list, so
// those pairs, level ids and question (id, topicId) pairs must be unique across all documents.
TEST_F(OfflineCopy, EveryQuestionFindsItsOwnLevelAndIdsAreUnique) {
  // These sets live outside the document loop, so a repeat is caught even when the two uses are in
  // different documents.
  std::set<int> levelIds;
  std::set<std::pair<int, int>> owners, questionKeys;
  std::set<std::string> images;
  std::vector<std::pair<std::string, std::string>> docs = {{"data_worldwide", "questions_list"}};
  for (const std::string& code : ExtraCountries()) docs.emplace_back("extra_" + code, "questions");
  for (const auto& [name, questionsKey] : docs) {
    const auto& d = Doc(name);
    // Created anew for each document, so a question is accepted only if its level is in its own
    // document, not merely somewhere in the content.
    std::map<std::pair<int, int>, int> counts;  // questions per level of this document
    for (const auto& l : List(d, "levels").GetArray()) {
      EXPECT_TRUE(levelIds.insert(l["id"].GetInt()).second) << name << ": level id " << l["id"].GetInt();
      const std::pair<int, int> key{l["levelNum"].GetInt(), l["topicId"].GetInt()};
      EXPECT_TRUE(owners.insert(key).second) << name << ": levelNum/topicId " << key.first << "/" << key.second;
      // Enters the level with zero questions; without this, a level that no question names would
      // never reach the check for empty levels below.
      counts[key] = 0;
    }
    for (const auto& q : List(d, questionsKey.c_str()).GetArray()) {
      const std::pair<int, int> owner{q["levelNum"].GetInt(), q["topicId"].GetInt()};
      // Has to precede the increment, which would silently create an entry for an unknown level.
      ASSERT_TRUE(counts.count(owner)) << name << ": no level for " << Str(q, "answerTxt");
      ++counts[owner];
      // The id may repeat under another topic: (5, 1) and (5, 2) are both accepted, while a second
      // (5, 1) is reported.
      EXPECT_TRUE(questionKeys.insert({q["id"].GetInt(), q["topicId"].GetInt()}).second) << "question id " << q["id"].GetInt();
      EXPECT_TRUE(images.insert(Str(q, "image")).second) << "image used twice: " << Str(q, "image");
    }
    for (const auto& [owner, n] : counts) {
      EXPECT_GT(n, 0) << name << ": level " << owner.first << " has no question";
      // The upper limit holds for each level of the main document, bonus levels included; the
      // lower limit of ten is tested separately and only for ordinary levels. Country levels just
      // need one question.
      if (name == "data_worldwide") {
        EXPECT_LE(n, 14) << "level " << owner.first;
      }
    }
  }
}

TEST_F(OfflineCopy, OrdinaryLevelsHoldTenToFourteenQuestions) {
  std::map<std::pair<int, int>, int> counts;
  for (const auto& q : List(Doc("data_worldwide"), "questions_list").GetArray()) ++counts[{q["levelNum"].GetInt(), q["topicId"].GetInt()}];
  for (const auto& l : List(Doc("data_worldwide"), "levels").GetArray()) {
    if (l["isVIP"].GetBool()) continue;
    // A level without questions has no entry, so operator[] returns 0 and the minimum fails as it
    // should.
    const int n = counts[{l["levelNum"].GetInt(), l["topicId"].GetInt()}];
    EXPECT_GE(n, 10) << "level " << l["levelNum"].GetInt();
    EXPECT_LE(n, 14) << "level " << l["levelNum"].GetInt();
  }
}

TEST_F(OfflineCopy, EveryAnswerHasTilesAndEveryAlphabetIsUsedThrice) {
  std::map<std::string, int> alphabets;
  std::vector<std::pair<std::string, std::string>> docs = {{"data_worldwide", "questions_list"}};
  for (const std::string& code : ExtraCountries()) docs.emplace_back("extra_" + code, "questions");
  for (const auto& [name, key] : docs) {
    for (const auto& q : List(Doc(name), key.c_str()).GetArray()) {
      const std::string answer = Str(q, "answerTxt");
      // Symbols get no tile and are removed first, so an answer such as "- ." is left empty and
      // fails even though its text is not.
      EXPECT_FALSE(CleanAnswer(answer).empty()) << name << ": \"" << answer << "\" has no tile";
      EXPECT_EQ(answer.find('|'), std::string::npos) << "the line separator is the layout's, not the answer's";
      ++alphabets[q.HasMember("keyboard") ? Str(q, "keyboard") : "en"];
    }
  }
  // Counted over all documents together, not in each one. An alphabet that no question uses reads
  // as 0 and fails.
  for (const char* code : {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "jp"}) EXPECT_GE(alphabets[code], 3) << code;
}

// A letter outside the question's alphabet would be the one key no decoy ever matches.
TEST_F(OfflineCopy, AnswerLettersBelongToTheirKeyboardAlphabet) {
  const std::string latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Holds capital letters for the Latin and Cyrillic alphabets, so a lower-case letter in an
  // answer fails. The Japanese entry is two adjacent literals that join into one string, so both
  // scripts are accepted, even within a single answer.
  const std::map<std::string, std::string> alphabets = {
      {"en", latin},
      {"fr", latin + "ÉÈÇ"},
      {"de", latin + "ÄÖÜ"},
      {"es", latin + "ÁÉÍÓÚÜÑ"},
      {"pt", latin + "ÁÂÃÀÇÉÊÍÓÔÕÚ"},
      {"pl", latin + "ĄĆĘŁŃÓŚŹŻ"},
      {"it", latin + "ÀÈÙ"},
      {"ru", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"he", "אבגדהוזחטיכלמנסעפצטקרשתךםןףץ"},
      {"ar", "تأبتثجحخدذرزسشصضطظعغفقكلمنهوي"},
      {"jp", "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
             "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"},
  };
  std::vector<std::pair<std::string, std::string>> docs = {{"data_worldwide", "questions_list"}};
  for (const std::string& code : ExtraCountries()) docs.emplace_back("extra_" + code, "questions");
  for (const auto& [name, key] : docs) {
    for (const auto& q : List(Doc(name), key.c_str()).GetArray()) {
      const std::string keyboard = q.HasMember("keyboard") ? Str(q, "keyboard") : "en";
      // Stops at an unknown keyboard before at() would throw.
      ASSERT_TRUE(alphabets.count(keyboard)) << keyboard;
      // Both sides are compared as code points, not bytes. É is the two bytes C3 89, which Decode
      // joins into the single value C9; a byte search could match halves of different letters.
      const std::u32string alphabet = Decode(alphabets.at(keyboard));
      for (char32_t c : CleanAnswer(Str(q, "answerTxt")))
        EXPECT_NE(alphabet.find(c), std::u32string::npos) << Str(q, "answerTxt") << " (" << keyboard << ")";
    }
  }
}

TEST_F(OfflineCopy, AnswersExerciseEveryTileLayout) {
  bool oneLinePair = false, brokenPair = false, threeAfterSecond = false, threeAfterFirst = false, four = false;
  bool hyphen = false, apostrophe = false, stop = false;
  for (const auto& q : List(Doc("data_worldwide"), "questions_list").GetArray()) {
    const std::string a = Str(q, "answerTxt");
    std::vector<std::string> words;
    std::stringstream ss(a);
    for (std::string w; ss >> w;) words.push_back(w);
    // Counts code points with the spaces included, so an accented letter counts once.
    const size_t chars = Decode(a).size();
    // The conditional selects which flag is set. "ABC DEF" has 7 characters and sets oneLinePair;
    // "ABCD EFGHI" has 4 + 1 + 5 = 10 and sets brokenPair.
    if (words.size() == 2) (chars < 10 ? oneLinePair : brokenPair) = true;
    if (words.size() == 3) {
      // The middle word is in both sums, so the outer words decide. "AB CD EFGH" gives 4 < 6 and
      // sets threeAfterSecond; when both sums are equal, threeAfterFirst is set.
      const size_t first = Decode(words[0] + words[1]).size(), last = Decode(words[1] + words[2]).size();
      (first < last ? threeAfterSecond : threeAfterFirst) = true;
    }
    // The flags only ever go from false to true, so one suitable answer anywhere in the main
    // document is enough for each layout.
    four = four || words.size() == 4;
    hyphen = hyphen || a.find('-') != std::string::npos;
    apostrophe = apostrophe || a.find('\'') != std::string::npos;
    stop = stop || a.find('.') != std::string::npos;
  }
  EXPECT_TRUE(oneLinePair);
  EXPECT_TRUE(brokenPair);
  EXPECT_TRUE(threeAfterSecond);
  EXPECT_TRUE(threeAfterFirst);
  EXPECT_TRUE(four);
  EXPECT_TRUE(hyphen);
  EXPECT_TRUE(apostrophe);
  EXPECT_TRUE(stop);
}

TEST_F(OfflineCopy, EveryPictureTheContentNamesIsPackaged) {
  std::vector<std::pair<std::string, std::string>> docs = {{"data_worldwide", "questions_list"}};
  for (const std::string& code : ExtraCountries()) docs.emplace_back("extra_" + code, "questions");
  for (const auto& [name, key] : docs) {
    for (const auto& q : List(Doc(name), key.c_str()).GetArray()) {
      const std::string image = Str(q, "image");
      EXPECT_TRUE(std::filesystem::is_regular_file(PackagedPicture(image))) << image;
      // The prefix goes before the whole name: "mirva.png" becomes "full_mirva.png", and
      // PackagedPicture removes the extension and puts it back.
      EXPECT_TRUE(std::filesystem::is_regular_file(PackagedPicture("full_" + image))) << "full_" << image;
    }
    for (const auto& l : List(Doc(name), "levels").GetArray()) {
      const std::string image = Str(l, "image");
      // A level may have an empty image name, which means there is no file to look for; a question
      // may not.
      EXPECT_TRUE(image.empty() || std::filesystem::is_regular_file(PackagedPicture(image))) << name << " level " << image;
    }
  }
}

// A partial logo either covers its hidden letters with one mark each or crops them away, so no
// logo suggests a different number of letters than its name has.
TEST_F(OfflineCopy, EveryPartialLogoCountsItsHiddenLettersOrShowsNoCount) {
  std::vector<std::pair<std::string, std::string>> docs = {{"data_worldwide", "questions_list"}};
  for (const std::string& code : ExtraCountries()) docs.emplace_back("extra_" + code, "questions");
  int logos = 0;
  for (const auto& [name, key] : docs) {
    for (const auto& q : List(Doc(name), key.c_str()).GetArray()) {
      const std::string image = Str(q, "image");
      std::ifstream report(kBinary / "logo-report" / (image + ".txt"));
      std::string style;
      int letters = 0, hidden = 0, marks = -1;
      // The report starts with a style word and three numbers, read in this order. A missing file
      // or a malformed number makes the extraction fail, which ends the test before default values
      // are judged.
      ASSERT_TRUE(report >> style >> letters >> hidden >> marks) << image;
      ++logos;
      EXPECT_GT(hidden, 0) << image;
      // With the check above, at least one letter is hidden and at least one stays visible.
      EXPECT_LT(hidden, letters) << image;
      // "cover 5 2 2" passes, with one mark for each hidden letter, and so does "crop 5 2 0".
      // "cover 5 2 1" fails, as does any other style word.
      if (style == "cover")
        EXPECT_EQ(marks, hidden) << image;
      else
        EXPECT_TRUE(style == "crop" && marks == 0) << image << ": " << style << " with " << marks << " marks";
    }
  }
  // Shows that the loops went through the real catalogue and did not pass on empty lists.
  EXPECT_GT(logos, 100);
}

TEST(PackagedResources, NamesListsHoldSixtyPlainWordsEach) {
  const auto names = LoadJson(kAssets / "names.json");
  for (const char* key : {"first_word", "second_word"}) {
    ASSERT_TRUE(names.HasMember(key) && names[key].IsArray()) << key;
    EXPECT_GE(names[key].Size(), 60u) << key;
    for (const auto& w : names[key].GetArray()) {
      // An entry that is not a string becomes empty here and then fails the check, so GetString is
      // never called on the wrong type.
      const std::string s = w.IsString() ? w.GetString() : "";
      EXPECT_TRUE(!s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) << s;
    }
  }
}

TEST(PackagedResources, FlagsCoverTheCountryChoiceAndMore) {
  for (const char* code : {"WW", "AR", "AU", "BE", "BR", "CA", "FR", "DE", "GB", "IN", "IT", "JP", "MX", "NL", "PH", "PL", "ES", "IL", "US"})
    EXPECT_TRUE(std::filesystem::is_regular_file(kAssets / "flags" / (std::string(code) + ".png"))) << code;
  size_t count = 0;
  // Each comparison adds 1 or 0; files with another extension do not count towards the minimum.
  for (const auto& e : std::filesystem::directory_iterator(kAssets / "flags")) count += e.path().extension() == ".png";
  EXPECT_GE(count, 40u);
}

TEST(PackagedResources, EverySoundIdHasAShortWavAndTheMusicLoops) {
  // Works out the length from the header of a WAV file whose data chunk directly follows the
  // format chunk, which puts the header at 44 bytes. A file that does not qualify gives -1, which
  // is below each lower bound used here, so it fails without a separate check.
  auto seconds = [](const std::filesystem::path& p) -> double {
    const std::string b = ReadFile(p);
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
    // WAV numbers are little-endian. The casts to unsigned char keep a byte of 0x80 or more from
    // becoming negative and spoiling the higher bits.
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (u16(20) != 1 || u16(34) != 16) return -1;  // 16-bit PCM
    // Data bytes divided by bytes per second, where the 2 is the sample size that the 16-bit check
    // above guarantees. For example, 88200 bytes at 44100 samples per second in one channel give
    // 88200 / (44100 * 1 * 2) = 1 second.
    return static_cast<double>(u32(40)) / (u32(24) * u16(22) * 2);
  };
  for (const char* id : {"click", "correct", "error", "reward", "reward_anim", "star", "social_media_reward", "wheel_tick"}) {
    const double s = seconds(kAssets / "Sounds" / (std::string(id) + ".wav"));
    EXPECT_GT(s, 0.02) << id;
    EXPECT_LT(s, 2.0) << id;
  }
  // The music has its own range of 20 to 90 seconds, ends included, far above the two seconds that
  // limit the effects.
  const double music = seconds(kAssets / "Sounds" / "music.wav");
  EXPECT_GE(music, 20.0);
  EXPECT_LE(music, 90.0);
}

}  // namespace
