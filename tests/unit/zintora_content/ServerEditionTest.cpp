// The newer edition served by the game's server: higher versions, more levels, renamed brands
// whose new pictures exist only on the server, and every picture it names.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/unit/zintora_content/ContentFiles.h"

using namespace content_test;

namespace {

// Each edition is three kinds of parsed JSON: the settings with their dbInfo version list, the
// main level set, and one document per extra country, keyed by country code.
struct Edition {
  rapidjson::Document general, main;
  std::map<std::string, rapidjson::Document> extras;
};

// A key that is absent or not an array yields one shared empty array, so loops over it simply do
// not run. A missing list therefore shows up only where a test also checks a count. The document
// itself must be an object, as HasMember requires.
const rapidjson::Value& List(const rapidjson::Value& doc, const char* key) {
  static const rapidjson::Value empty(rapidjson::kArrayType);
  return doc.HasMember(key) && doc[key].IsArray() ? doc[key] : empty;
}

// Maps each dbInfo code to its version. Entries lacking either field are skipped, and a repeated
// code keeps its last version.
std::map<std::string, int> Versions(const rapidjson::Value& general) {
  std::map<std::string, int> v;
  for (const auto& e : List(general, "dbInfo").GetArray())
    if (e.HasMember("code") && e.HasMember("version")) v[e["code"].GetString()] = e["version"].GetInt();
  return v;
}

class ServerEdition : public ::testing::Test {
 protected:
  // Runs once for the whole suite; the tests share both editions and only read the documents.
  static void SetUpTestSuite() {
    const auto db = LoadJson(kAssets / "db.json");
    packed_ = new Edition;
    served_ = new Edition;
    // CopyFrom makes a deep copy with the target's own allocator. A name db.json lacks becomes an
    // empty object, so later HasMember calls still have an object to ask.
    auto copy = [&](const char* name, rapidjson::Document& into) {
      if (db.HasMember("General") && db["General"].HasMember(name)) into.CopyFrom(db["General"][name], into.GetAllocator());
      else into.SetObject();
    };
    copy("generalData", packed_->general);
    copy("data_worldwide", packed_->main);
    served_->general = LoadJson(kServer / "General" / "generalData.json");
    served_->main = LoadJson(kServer / "General" / "data_worldwide.json");
    for (const std::string& code : ExtraCountries()) {
      // Both editions get an entry for every code here, so extras[code] in the tests finds a
      // loaded document instead of inserting a null one.
      copy(("extra_" + code).c_str(), packed_->extras[code]);
      served_->extras[code] = LoadJson(kServer / "General" / ("extra_" + code + ".json"));
    }
  }
  static void TearDownTestSuite() {
    delete packed_;
    delete served_;
  }
  static Edition* packed_;
  static Edition* served_;
};
Edition* ServerEdition::packed_ = nullptr;
Edition* ServerEdition::served_ = nullptr;

TEST_F(ServerEdition, VersionsAreHigherSoDevicesFetchIt) {
  // An ASSERT, because reading a missing member with operator[] on the next line is not allowed by
  // rapidjson.
  ASSERT_TRUE(served_->general.HasMember("generalDBVersion") && packed_->general.HasMember("generalDBVersion"));
  EXPECT_GT(served_->general["generalDBVersion"].GetInt(), packed_->general["generalDBVersion"].GetInt());
  auto packed = Versions(packed_->general), served = Versions(served_->general);
  EXPECT_GT(served["data_worldwide"], packed["data_worldwide"]);
  EXPECT_EQ(served.size(), packed.size());
  // A code the served list lacks reads as 0 here and fails against any positive packaged version.
  // That lookup also inserts the code, so the sizes are compared before this loop.
  for (const auto& [code, version] : packed) EXPECT_GE(served[code], version) << code;
}

TEST_F(ServerEdition, SettingsCarryTheSameKeys) {
  // Only the key names are compared; order and values may differ between the editions.
  std::set<std::string> a, b;
  for (const auto& m : packed_->general.GetObject()) a.insert(m.name.GetString());
  for (const auto& m : served_->general.GetObject()) b.insert(m.name.GetString());
  EXPECT_EQ(a, b);
}

TEST_F(ServerEdition, AddsLevelsAndKeepsEveryOldOne) {
  std::set<int> served;
  for (const auto& l : List(served_->main, "levels").GetArray()) served.insert(l["id"].GetInt());
  size_t packed = 0;
  for (const auto& l : List(packed_->main, "levels").GetArray()) {
    ++packed;
    EXPECT_TRUE(served.count(l["id"].GetInt())) << "level " << l["id"].GetInt() << " dropped";
  }
  // With every old id present, this means at least two new ones: 10 packaged levels need 12
  // distinct served ids.
  EXPECT_GE(served.size(), packed + 2);
}

// One renamed brand sits in the first level (likely solved: stays solved with the new name),
// one further on (likely not: its tiles are rebuilt).
TEST_F(ServerEdition, RenamesABrandPlayersSolvedAndOneTheyDidNot) {
  // Starts above the orders in use so that the first ordinary level replaces it; the lowest order
  // then wins, and bonus levels are passed over.
  int firstOrder = 1 << 30;
  std::pair<int, int> firstLevel;
  for (const auto& l : List(packed_->main, "levels").GetArray()) {
    if (!l["isVIP"].GetBool() && l["order"].GetInt() < firstOrder) {
      firstOrder = l["order"].GetInt();
      firstLevel = {l["levelNum"].GetInt(), l["topicId"].GetInt()};
    }
  }
  // The pointers lead into the packaged document, which stays unchanged while the map is in use.
  std::map<std::pair<int, int>, const rapidjson::Value*> packed;
  for (const auto& q : List(packed_->main, "questions_list").GetArray()) packed[{q["id"].GetInt(), q["topicId"].GetInt()}] = &q;
  int inFirst = 0, elsewhere = 0;
  for (const auto& q : List(served_->main, "questions_list").GetArray()) {
    auto it = packed.find({q["id"].GetInt(), q["topicId"].GetInt()});
    // Questions that are new on the server or kept their answer are no renames and are left out of
    // both counts.
    if (it == packed.end() || Str(*it->second, "answerTxt") == Str(q, "answerTxt")) continue;
    const std::pair<int, int> level{q["levelNum"].GetInt(), q["topicId"].GetInt()};
    (level == firstLevel ? inFirst : elsewhere) += 1;
    const std::string image = Str(q, "image");
    EXPECT_NE(image, Str(*it->second, "image")) << "a renamed brand gets a new picture";
    for (const std::string& name : {image, "full_" + image}) {
      EXPECT_TRUE(std::filesystem::is_regular_file(kServer / "images" / name)) << name;
      EXPECT_FALSE(std::filesystem::exists(PackagedPicture(name))) << name << " must exist only on the server";
    }
  }
  EXPECT_GE(inFirst, 1);
  EXPECT_GE(elsewhere, 1);
}

TEST_F(ServerEdition, ServesEveryPictureItNames) {
  // The main set keeps its questions under "questions_list", the country sets under "questions";
  // the levels have the same key in both.
  std::vector<std::pair<const rapidjson::Value*, const char*>> docs = {{&served_->main, "questions_list"}};
  for (auto& [code, d] : served_->extras) docs.emplace_back(&d, "questions");
  size_t questions = 0;
  for (const auto& [doc, key] : docs) {
    for (const auto& q : List(*doc, key).GetArray()) {
      ++questions;
      const std::string image = Str(q, "image");
      EXPECT_TRUE(std::filesystem::is_regular_file(kServer / "images" / image)) << image;
      EXPECT_TRUE(std::filesystem::is_regular_file(kServer / "images" / ("full_" + image))) << image;
    }
    for (const auto& l : List(*doc, "levels").GetArray())
      EXPECT_TRUE(std::filesystem::is_regular_file(kServer / "images" / Str(l, "image"))) << Str(l, "image");
  }
  // Without this, an edition whose question lists were missing would pass with nothing checked.
  EXPECT_GT(questions, 0u);
}

TEST_F(ServerEdition, NewLevelsPicturesAreNotPackaged) {
  std::set<int> packed;
  // Packs the pair that selects a level into one number: levelNum 3 with topicId 7 gives 3007.
  // Pairs stay distinct while topicId lies between 0 and 999.
  for (const auto& l : List(packed_->main, "levels").GetArray()) packed.insert(l["levelNum"].GetInt() * 1000 + l["topicId"].GetInt());
  int fresh = 0;
  for (const auto& q : List(served_->main, "questions_list").GetArray()) {
    if (packed.count(q["levelNum"].GetInt() * 1000 + q["topicId"].GetInt())) continue;
    ++fresh;
    EXPECT_FALSE(std::filesystem::exists(PackagedPicture(Str(q, "image")))) << Str(q, "image");
  }
  // Counts questions, so the test cannot pass on an edition that has no new level at all.
  EXPECT_GE(fresh, 2);
}

// The packaged copy is a first evening of play that starts fast; the served edition lasts weeks,
// and every country set has levels of its own to come back to.
TEST_F(ServerEdition, CarriesWeeksOfLevelsWhileThePackagedCopyStaysAFirstEvening) {
  // Bonus levels are left out: each ordinary level adds 1, each VIP one 0.
  auto ordinary = [](const Edition& e) {
    int n = 0;
    for (const auto& l : List(e.main, "levels").GetArray()) n += !l["isVIP"].GetBool();
    return n;
  };
  EXPECT_GE(ordinary(*served_), 60);
  EXPECT_GE(List(served_->main, "questions_list").Size(), 700u);
  // An upper limit, unlike the served edition's lower one: the packaged copy has to stay small.
  EXPECT_LE(ordinary(*packed_), 14);
  EXPECT_GE(List(packed_->main, "questions_list").Size(), 150u);
  for (const std::string& code : ExtraCountries()) {
    EXPECT_GE(List(served_->extras[code], "levels").Size(), 3u) << code;
    EXPECT_GE(List(served_->extras[code], "questions").Size(), 30u) << code;
    EXPECT_EQ(List(packed_->extras[code], "levels").Size(), 1u) << code << ": only the first level is packaged";
  }
}

}  // namespace
