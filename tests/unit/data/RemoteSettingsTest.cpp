// Remote settings: the saved record, and the settings document read at start-up with its
// version test, conversions, failure hand-overs and the edge cases of missing keys.
#include <gtest/gtest.h>

#include "engine/MainThread.h"
#include "game/content/FireStoreInit.h"
#include "game/data/Utilities.h"
#include "tests/fakes/FakeCloudDocuments.h"
#include "tests/unit/data/DataTestSupport.h"

namespace zintora::testing {
namespace {

// A settings document with every key, in the document's units.
std::string Document(int version, const std::string& overrides = "") {
  // The values differ from the defaults the tests look at, such as a hint cost of 70 against 50,
  // so a check can tell applied from untouched. The text is left open here so that overrides can
  // be added before the closing brace; an override brings its own leading comma.
  std::string doc = R"({"generalDBVersion":)" + std::to_string(version) + R"(,
    "ipLink":"http://127.0.0.1:9/country/?key=k","dbInfo":[{"code":"data_worldwide","version":4},{"code":"extra_FR","version":2}],
    "ratingDialogCycle":20,"ratingDialogQuestions":5,"timerURL":"http://127.0.0.1:9/get_time",
    "iosDeveloperPage":"http://127.0.0.1:9/ios","androidDeveloperPage":"http://127.0.0.1:9/android",
    "spinHoursInterval":6,"minToHeartsRefill":30,"hintCost":70,"levelCompleteReward":25,"multiplePrize":3,
    "prizeInterval":4,"prizeAmount":{"min":8,"max":11},"share_link":"http://127.0.0.1:9/s",
    "imageBaseUrl":"http://127.0.0.1:9/img/","minimumRateUsStars":5,"minimumRateUsStarsIOS":2,
    "socialLinks":{"facebook":"http://127.0.0.1:9/f","youtube":"http://127.0.0.1:9/y"},
    "notificationForgotSpinTimer":5,"championsQuizQuestionsAmount":40,"championsQuizExtraQuestionsAmount":8,
    "championsQuizExtraQuestionsPrice":90,"championQuizIsOn":false,"leaderboardIsOn":false,
    "notificationTimeoutEnd":22.5,"notificationTimeoutStart":9,"leaderboardGoldNames":"abc")";
  return doc + overrides + "}";
}

// Cuts a key, its value and the comma after it out of the JSON text. The key must be present, and
// its value must hold no commas or brackets inside strings, since the scan counts characters and
// does not parse.
std::string Remove(std::string doc, const std::string& key) {
  const auto at = doc.find("\"" + key + "\":");
  size_t end = at;
  int depth = 0;
  for (end = doc.find(':', at) + 1; end < doc.size(); ++end) {
    const char c = doc[end];
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') {
      // A closing bracket at depth 0 belongs to the object around the key, so the value ends just
      // before it.
      if (depth == 0) break;
      --depth;
    }
    // Only a comma at depth 0 ends the value: in "prizeAmount" the comma between "min" and "max"
    // is at depth 1 and is passed over. The ending comma is cut too, so that the remaining text
    // stays valid.
    if (c == ',' && depth == 0) {
      ++end;
      break;
    }
  }
  doc.erase(at, end - at);
  return doc;
}

class RemoteSettings : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    cloud_ = std::make_shared<fakes::FakeCloudDocuments>();
    engine::Services::Get().cloud = cloud_;
    // The hooks are given in the order faulted, canceled, levels. They capture the fixture, so
    // TearDown replaces them with empty ones before it is destroyed.
    FireStoreInit::SetHooks({[this] { ++faulted_; }, [this] { ++canceled_; }, [this] { ++levels_; }});
    // Pins the app version, because an app update alone makes a document apply even when its own
    // version is not newer.
    Utilities::SetAppVersion(std::string("1.0.0"));
    StartRun();
  }
  void TearDown() override {
    FireStoreInit::SetHooks({});
    Utilities::SetAppVersion(std::nullopt);
    engine::Services::Get().cloud.reset();
    DataTest::TearDown();
  }
  // Reads the settings document and runs the main-thread answers.
  void Read() {
    FireStoreInit::Initialize();
    // The hooks and new settings are visible only after the drain, so tests read through this
    // helper and not through Initialize alone.
    engine::MainThread::Drain();
  }
  FireStoreData& settings() { return FireStoreData::Instance(); }

  std::shared_ptr<fakes::FakeCloudDocuments> cloud_;
  // These count across all reads of a test, so later checks expect running totals unless the test
  // sets them back.
  int faulted_ = 0, canceled_ = 0, levels_ = 0;
};

TEST_F(RemoteSettings, ANewerDocumentAppliesEveryValueConverted) {
  cloud_->Put("General", "generalData", Document(3));
  Read();
  EXPECT_EQ(levels_, 1);
  EXPECT_EQ(faulted_ + canceled_, 0);
  const FireStoreData& s = settings();
  EXPECT_EQ(s.generalDBVersion, 3);
  EXPECT_EQ(s.ipLink, "http://127.0.0.1:9/country/?key=k");
  ASSERT_EQ(s.dbInfo.size(), 2u);
  EXPECT_EQ(s.dbInfo[1].Find("code")->AsString(), "extra_FR");
  EXPECT_EQ(s.dbInfo[0].Find("version")->AsInt(), 4);
  EXPECT_EQ(s.ratingDialogCycle, 20);
  EXPECT_EQ(s.ratingDialogQuestions, 5);
  EXPECT_EQ(s.timerURL, "http://127.0.0.1:9/get_time");
  // The document's units are converted while applying: 6 hours become 6 * 3600 = 21600 seconds, 30
  // minutes become 30 * 60 - 1 = 1799, and 5 minutes become 300.
  EXPECT_EQ(s.spinHoursInterval, 21600);
  EXPECT_EQ(s.minToHeartsRefill, 1799);
  EXPECT_EQ(s.notificationForgotSpinTimer, 300);
  EXPECT_EQ(s.hintCost, 70);
  EXPECT_EQ(s.prizeAmount, (OrderedMap<int32_t>{{"min", 8}, {"max", 11}}));
  EXPECT_EQ(s.socialLinks.size(), 2u);
  EXPECT_EQ(*s.socialLinks.Find("youtube"), "http://127.0.0.1:9/y");
  EXPECT_FALSE(s.championsQuizIsOn);  // from "championQuizIsOn"
  EXPECT_FALSE(s.leaderboardIsOn);
  EXPECT_EQ(s.notificationTimeoutEnd, 22.5f);
  EXPECT_EQ(s.notificationTimeoutStart, 9.0f);
  EXPECT_EQ(s.leaderboardGoldNames, "abc");
  EXPECT_EQ(cloud_->requests.at(0).collection, "General");
  EXPECT_EQ(cloud_->requests.at(0).document, "generalData");

  // Saved under the save keys, read back on the next start.
  SaveManager::Instance()->SaveDataAndWait();
  StartRun();
  // The saved record holds converted values, so loading must not convert again.
  EXPECT_EQ(settings().minToHeartsRefill, 1799);
  EXPECT_FALSE(settings().championsQuizIsOn);
  EXPECT_EQ(settings().dbInfo.size(), 2u);
  EXPECT_EQ(settings().generalDBVersion, 3);
  EXPECT_NE(ReadText(Main("firestore_data")).find(R"("champions_quiz_is_on":false)"), std::string::npos);
}

TEST_F(RemoteSettings, TheSameVersionAppliesNothingUnlessTheAppWasUpdated) {
  settings().generalDBVersion = 3;
  // Stored and app version are equal here, which leaves the document version as the only possible
  // reason to apply.
  GameData::Instance().gameVersion = "1.0.0";
  cloud_->Put("General", "generalData", Document(3));
  Read();
  // The levels hook still runs when nothing is applied: start-up goes on with the settings it
  // already has.
  EXPECT_EQ(levels_, 1);
  EXPECT_EQ(settings().hintCost, 50);

  Utilities::SetAppVersion(std::string("1.0.6"));
  Read();
  EXPECT_EQ(levels_, 2);
  // Document version 3 is unchanged, but the app went from 1.0.0 to 1.0.6, so the same document is
  // now applied and the hint cost moves from 50 to 70.
  EXPECT_EQ(settings().hintCost, 70);
  EXPECT_EQ(GameData::Instance().gameVersion, "1.0.6");
  EXPECT_EQ(settings().generalDBVersion, 3);
}

TEST_F(RemoteSettings, FaultedOrCancelledReadsHandOverAndApplyNothing) {
  cloud_->Put("General", "generalData", Document(3));
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Fault;
  Read();
  EXPECT_EQ(faulted_, 1);
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "unreachable"));
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Cancel;
  Read();
  // A cancelled read has its own hook and does not add to the faults; in neither case does the
  // levels hook run.
  EXPECT_EQ(canceled_, 1);
  EXPECT_EQ(levels_, 0);
  EXPECT_EQ(settings().generalDBVersion, 0);
  EXPECT_EQ(settings().hintCost, 50);
  EXPECT_EQ(GameData::Instance().gameVersion, "1.0.0");
}

TEST_F(RemoteSettings, NothingHappensUntilTheAnswerArrives) {
  cloud_->Put("General", "generalData", Document(3));
  cloud_->holdAnswers = true;
  // The drain inside Read finds nothing to run while the answer is held.
  Read();
  EXPECT_EQ(levels_ + faulted_ + canceled_, 0);
  EXPECT_EQ(settings().hintCost, 50);
  cloud_->ReleaseAll();
  // The release needs a drain after it before the hook and the settings are checked.
  engine::MainThread::Drain();
  EXPECT_EQ(levels_, 1);
  EXPECT_EQ(settings().hintCost, 70);
}

TEST_F(RemoteSettings, AMissingDocumentOrKeyCountsAsAFailedRead) {
  Read();  // no document at all
  EXPECT_EQ(faulted_, 1);
  EXPECT_EQ(levels_, 0);

  // Without its version the document cannot be compared, so the read ends as a fault.
  cloud_->Put("General", "generalData", Remove(Document(3), "generalDBVersion"));
  Read();
  EXPECT_EQ(faulted_, 2);
  EXPECT_EQ(GameData::Instance().gameVersion, "1.0.0");

  // A key missing half-way: the values before it stay, the version does not move.
  cloud_->Put("General", "generalData", Remove(Document(3), "prizeAmount"));
  Read();
  EXPECT_EQ(faulted_, 3);
  EXPECT_EQ(levels_, 0);
  EXPECT_EQ(settings().hintCost, 70);
  EXPECT_EQ(settings().prizeInterval, 4);
  // The share link comes after "prizeAmount" in the order of applying, so it still equals the
  // value of a newly made record.
  EXPECT_EQ(settings().share_link, FireStoreData().share_link);
  // The version staying at 0 matters: document 3 still counts as newer, so the next read tries
  // again and can complete the half-applied settings.
  EXPECT_EQ(settings().generalDBVersion, 0);
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "\"prizeAmount\""));
}

TEST_F(RemoteSettings, ValuesThatDoNotConvertStopLikeMissingOnes) {
  // Each entry names the key to take out and the text to put in its place. For the interval,
  // 1000000 * 3600 is 3.6 billion, while int32 ends at 2147483647; 1e12 is too large for the hint
  // cost even without a conversion.
  const std::pair<std::string, std::string> cases[] = {
      {"hintCost", R"("hintCost":"many")"},
      {"spinHoursInterval", R"("spinHoursInterval":1000000)"},  // seconds beyond int32
      {"leaderboardIsOn", R"("leaderboardIsOn":"yes")"},
      {"dbInfo", R"("dbInfo":[1,2])"},
      {"prizeAmount", R"("prizeAmount":{"min":"x"})"},
      {"hintCost", R"("hintCost":1e12)"},
  };
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(value);
    // Position 1 is just after the opening brace, so the new pair goes first and needs a comma
    // behind it.
    cloud_->Put("General", "generalData", Remove(Document(3), key).insert(1, value + ","));
    const int before = faulted_;
    Read();
    EXPECT_EQ(faulted_, before + 1);
    // Because no case moves the version, every following case is again a newer document and really
    // gets as far as the bad value.
    EXPECT_EQ(settings().generalDBVersion, 0);
  }
  // Fractions round to the nearest whole number, halves to even.
  cloud_->Put("General", "generalData", Remove(Remove(Document(3), "hintCost"), "prizeInterval")
                                            .insert(1, R"("hintCost":70.5,"prizeInterval":3.5,)"));
  Read();
  // 70.5 lies between 70 and 71 and goes to the even 70, while 3.5 goes to 4. Rounding halves up
  // would give 71 here.
  EXPECT_EQ(settings().hintCost, 70);
  EXPECT_EQ(settings().prizeInterval, 4);
}

TEST_F(RemoteSettings, TheOfflineCopyUsesTheSameRule) {
  auto doc = fields::ParseJson(Document(2));
  ASSERT_TRUE(doc);
  // Applying moves the stored version from 0 to 2, so the same document is no longer newer the
  // second time. No cloud read is involved.
  EXPECT_EQ(FireStoreInit::ApplySettingsDocument(*doc), FireStoreInit::ApplyOutcome::Applied);
  EXPECT_EQ(FireStoreInit::ApplySettingsDocument(*doc), FireStoreInit::ApplyOutcome::NotNewer);
  EXPECT_EQ(settings().generalDBVersion, 2);
}

TEST_F(RemoteSettings, ASavedRecordWithoutAKeyKeepsTheDefault) {
  std::string text = Utilities::ConvertToJsonString(FireStoreData().Save());
  // The trailing comma is part of the search text, so erasing it leaves valid JSON.
  const std::string hint = R"("hint_cost":50,)";
  text.erase(text.find(hint), hint.size());
  const std::string multi = R"("multiple_prize":5)";
  // The changed prize shows that the record was really read; a hint cost of 50 alone would also
  // result from a file that was ignored.
  text.replace(text.find(multi), multi.size(), R"("multiple_prize":9)");
  WriteText(Main("firestore_data"), text);
  StartRun();
  EXPECT_EQ(settings().hintCost, 50);
  EXPECT_EQ(settings().multiplePrize, 9);
}

TEST_F(RemoteSettings, ADocumentWithTextThatIsNotUtf8IsAFaultAndTheSaveStaysReadable) {
  // The first text ends after the lead byte of a two-byte character; the second is an escaped low
  // surrogate without its high half.
  for (const std::string& bad : {std::string("ab\xC3"), std::string("\\udc00")}) {
    SCOPED_TRACE(bad);
    faulted_ = levels_ = 0;
    std::string doc = Document(3);
    doc.replace(doc.find("\"abc\""), 5, "\"" + bad + "\"");
    cloud_->Put("General", "generalData", doc);
    Read();
    EXPECT_EQ(faulted_, 1);
    EXPECT_EQ(levels_, 0);
    EXPECT_EQ(settings().generalDBVersion, 0) << "nothing of it applied";
    SaveManager::Instance()->SaveData();
    StartRun();
    // Loading from the main file shows that the bad text did not get into the saved record.
    EXPECT_EQ(SaveManager::Instance()->LastLoadSource("firestore_data"), SaveManager::LoadSource::Main);
  }
}

TEST(RemoteSettingsAddresses, OnlyAPathResolvesAgainstTheServerBase) {
  // The base ends in a slash and the path begins with one, yet the joined address has a single
  // slash between them.
  FireStoreData::SetServerBase("http://127.0.0.1:9/");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/get_time", "http://127.0.0.1:9/get_time"},
      {"/", "http://127.0.0.1:9/"},
      {"https://cdn.invalid/images/", "https://cdn.invalid/images/"},
      {"//cdn.invalid/images/", "//cdn.invalid/images/"},  // another host, not a path
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FireStoreData::ResolveAddress(c.in), c.out) << c.in;
  // The base is static and outlives the test, so it is put back for the others.
  FireStoreData::SetServerBase(std::string(FireStoreDefaults::kServerBase));
}

TEST_F(RemoteSettings, RelativeAddressesOfADocumentAreHeldAgainstTheServerBase) {
  std::string doc = Document(3);
  // Erases the 18 characters of scheme, host and port wherever they occur, which leaves paths
  // starting with a slash.
  for (size_t at; (at = doc.find("http://127.0.0.1:9")) != std::string::npos;) doc.erase(at, 18);
  // This text looks like a path but is not an address field, so it must come through unchanged.
  doc.replace(doc.find("\"abc\""), 5, "\"/ab\"");
  cloud_->Put("General", "generalData", doc);
  FireStoreData::SetServerBase("http://127.0.0.1:7000");
  Read();
  // Putting the base back before the checks shows that addresses are resolved while applying, not
  // when they are read.
  FireStoreData::SetServerBase(std::string(FireStoreDefaults::kServerBase));
  const FireStoreData& s = settings();
  EXPECT_EQ(s.ipLink, "http://127.0.0.1:7000/country/?key=k");
  EXPECT_EQ(s.timerURL, "http://127.0.0.1:7000/get_time");
  EXPECT_EQ(s.imageBaseUrl, "http://127.0.0.1:7000/img/");
  EXPECT_EQ(*s.socialLinks.Find("youtube"), "http://127.0.0.1:7000/y");
  EXPECT_EQ(s.leaderboardGoldNames, "/ab") << "not an address";
  // Saved resolved, so a later start with the record alone keeps them.
  SaveManager::Instance()->SaveDataAndWait();
  StartRun();
  // The default base is active again by now, so this value can only come from the saved, already
  // resolved address.
  EXPECT_EQ(settings().timerURL, "http://127.0.0.1:7000/get_time");
}

TEST(RemoteSettingsDefaults, AddressesFollowTheServerBase) {
  FireStoreData::SetServerBase("http://127.0.0.1:9100/");
  FireStoreData::SetCountryServiceKey("testkey");
  // A new record takes its default addresses from the base and key in force at this moment.
  // Restoring both right after does not change it.
  const FireStoreData s;
  FireStoreData::SetServerBase(std::string(FireStoreDefaults::kServerBase));
  FireStoreData::SetCountryServiceKey(std::string(FireStoreDefaults::kCountryServiceKey));
  EXPECT_EQ(s.timerURL, "http://127.0.0.1:9100/get_time");
  EXPECT_EQ(s.ipLink, "http://127.0.0.1:9100/country/?key=testkey");
  EXPECT_EQ(s.imageBaseUrl.back(), '/');
  EXPECT_EQ(s.socialLinks.size(), 4u);
  EXPECT_EQ(FireStoreDefaults::kCountryServiceKey.size(), 50u);
}

}  // namespace
}  // namespace zintora::testing
