// The packaged copy: a first start without a connection, the version rules for its settings
// and its content, the keyboard rule of its merge, copies that lack parts, and the real "db"
// the content tool builds, followed by a cloud refresh from the tool's server edition.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/unit/content/LevelsContentSupport.h"

namespace zintora::testing {
namespace {

// Runs the loading of packaged content from start to finish and checks what it leaves in the
// settings and level-set singletons. Each test prepares the held state or resource root first,
// because Offline() starts the load for "data_worldwide" and settles it at once, so later changes
// would come too late. The recorded loader events, console entries and singletons are then
// compared with the expected result. Tests that loop over cases rebuild that shared state by hand,
// and the last two need the built assets and skip without them.
class OfflineContent : public LevelsContentTest {
 protected:
  void Offline() {
    OfflineData::OfflineMode("data_worldwide");
    Settle();
  }
};

TEST_F(OfflineContent, AFirstStartTakesSettingsAndTheWholeSetFromTheCopy) {
  // Set before the load, since this code decides which extra levels join the set: FR brings in
  // level 501 below.
  data().extraCountryCode = "FR";
  Offline();
  // The whole event list is compared, so a second "finish" or any other loader event fails the
  // test too.
  EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));
  EXPECT_EQ(FireStoreData::Instance().generalDBVersion, 1);
  EXPECT_EQ(FireStoreData::Instance().hintCost, 55);
  ASSERT_NE(set(), nullptr);
  EXPECT_EQ(set()->version, 1);
  // Level 4 has no question; level 3 is a bonus level.
  EXPECT_EQ(Ids(set()->levelProgresses), (std::vector<int>{1, 501, 2, 3}));
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 1)->levelState, LevelState::progress);
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 2)->levelState, LevelState::locked);
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 3)->levelState, LevelState::progress);
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 1)->levels[0].lifeNum, 5);
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 1)->levels[1].keyboardLang, "en");
  // Document order 2, 1: level 2 was priced first.
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 2)->coinAmount, 50);
  // Level 1 comes second in document order, so it gets 100 although it stands first in the
  // finished list.
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 1)->coinAmount, 100);
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 501)->extraCountryCode, "FR");
}

TEST_F(OfflineContent, ASetNewerThanTheCopyStaysAndOnlyANewerCopyOfTheSettingsApplies) {
  struct Case {
    int heldSettingsVersion;
    int wantHintCost;
  };
  // The copy's settings have version 1. Held version 0 is older, so hintCost becomes the copy's
  // 55; held version 3 is newer, so the 50 of a fresh instance stays.
  for (const Case& c : {Case{0, 55}, Case{3, 50}}) {
    SCOPED_TRACE(c.heldSettingsVersion);
    // Both cases run inside one test, so the singletons are dropped by hand; otherwise the second
    // case would start with the settings and set left by the first.
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    loader_.events.clear();
    data().extraCountryCode = "PT";  // no extra levels in the copy
    FireStoreData::Instance().generalDBVersion = c.heldSettingsVersion;
    SetCatalogue({{"data_worldwide", 5}});
    LevelsDataBase cloudSet;
    LevelsContent::BuildSet(cloudSet, ReadContent(ContentJson({{1, 1, 10}}, {{11, 1, 1, "CLOUD ONE"}})));
    // The version is assigned by hand after the build. With 5 against the copy's 1, the held set
    // counts as the newer one.
    cloudSet.version = 5;
    data().levelsDataBase.push_back(cloudSet);

    Offline();
    EXPECT_EQ(FireStoreData::Instance().hintCost, c.wantHintCost);
    // Compares the complete set, so even a partial merge of the copy's levels or questions would
    // show.
    EXPECT_EQ(*set(), cloudSet);
    EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));
  }
}

TEST_F(OfflineContent, AMergedChangedQuestionWithoutKeyboardTakesEnglish) {
  // An older set on the device: question 12 was half played with another answer.
  LevelsDataBase old;
  LevelsContent::BuildSet(old, ReadContent(ContentJson({{1, 1, 10}}, {{12, 1, 1, "OLD", "", "he"}})));
  // Edits the question in place before the set is handed over. Its word has three slots for "OLD"
  // with only the first filled, and lifeNum 4 differs from the 8 that a newly merged question gets
  // below.
  QuestionProgress& q = old.levelProgresses.EditAll()[0].levels[0];
  q.word = std::vector<char16_t>{u'O', u'\0', u'\0'};
  q.lifeNum = 4;
  data().levelsDataBase.push_back(old);

  Offline();
  // Version 1 shows that the merge took place; without this, the checks below could be reading the
  // old set.
  ASSERT_EQ(set()->version, 1);
  const LevelProgress& l1 = *FindLevel(set()->levelProgresses.EditAll(), 1);
  // FindQuestion wants a mutable level. The cast is legal because l1 refers to an element obtained
  // through EditAll(), which is not itself const.
  const QuestionProgress& changed = *FindQuestion(const_cast<LevelProgress&>(l1), 12);
  EXPECT_EQ(changed.answer, "OFFLINE TWO");
  EXPECT_EQ(changed.keyboardLang, "en");
  // The typed letters belonged to the old answer "OLD", so they are dropped once the answer is
  // "OFFLINE TWO", while the lifeNum of 4 survives.
  EXPECT_FALSE(changed.word.has_value());
  EXPECT_EQ(changed.lifeNum, 4);
  // Question 11 was not in the old set, so it arrives as a new question with its own lifeNum.
  EXPECT_EQ(FindQuestion(const_cast<LevelProgress&>(l1), 11)->lifeNum, 8);
}

TEST_F(OfflineContent, ACopyThatLacksItsPartsStillEndsTheLoading) {
  struct Case {
    std::string root;
    bool wantSet;
  };
  const std::string fixtures = std::string(ZINTORA_SOURCE_DIR) + "/tests/fixtures/levels_content/";
  // With the "absent" root no set is created at all; with "no_content" a set exists but has no
  // levels and keeps version 0. Both must still report "finish" and log an error.
  for (const Case& c : {Case{fixtures + "absent", false}, Case{fixtures + "no_content", true}}) {
    SCOPED_TRACE(c.root);
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    loader_.events.clear();
    // Without this, the error logged by the first case would satisfy the console check of the
    // second.
    console_.clear();
    data().extraCountryCode = "FR";
    engine::Resources::SetRoot(c.root);
    Offline();
    EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));
    EXPECT_EQ(set() != nullptr, c.wantSet);
    if (set()) {
      EXPECT_TRUE(set()->levelProgresses.empty());
      EXPECT_EQ(set()->version, 0);
    }
    EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "offline"));
  }
}

std::string ReadFile(const std::filesystem::path& p) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
  // string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(OfflineContent, TheBuiltCopysAddressesFollowTheServerTheGameWasGiven) {
  const std::filesystem::path assets = std::filesystem::path(ZINTORA_BINARY_DIR) / "assets";
  if (!std::filesystem::exists(assets / "db.json"))
    GTEST_SKIP() << "No built copy at " << (assets / "db.json") << "; build the target zintora_content_assets";
  engine::Resources::SetRoot(assets.string());
  FireStoreData::SetServerBase("http://127.0.0.1:9");
  Offline();
  // The server base outlives this test, so it is put back before the first ASSERT, which could
  // otherwise leave the test early with the local address still set.
  FireStoreData::SetServerBase(std::string(FireStoreDefaults::kServerBase));

  const FireStoreData& s = FireStoreData::Instance();
  ASSERT_GT(s.generalDBVersion, 0) << "the copy's settings were applied";
  std::vector<std::string> addresses = {s.ipLink, s.timerURL, s.iosDeveloperPage, s.androidDeveloperPage,
                                        s.share_link, s.imageBaseUrl};
  for (const auto& [network, page] : s.socialLinks) addresses.push_back(page);
  // rfind with position 0 is a prefix test: it returns 0 only when the address begins with the
  // base. The closing slash keeps a port such as 90 from passing as 9.
  for (const auto& a : addresses) EXPECT_EQ(a.rfind("http://127.0.0.1:9/", 0), 0u) << a;
  EXPECT_EQ(s.ipLink.rfind("http://127.0.0.1:9/country/?key=", 0), 0u) << s.ipLink;
}

TEST_F(OfflineContent, TheBuiltCopyLoadsWholeAndTheServerEditionMergesIntoIt) {
  const std::filesystem::path assets = std::filesystem::path(ZINTORA_BINARY_DIR) / "assets";
  if (!std::filesystem::exists(assets / "db.json"))
    GTEST_SKIP() << "No built copy at " << (assets / "db.json") << "; build the target zintora_content_assets";
  engine::Resources::SetRoot(assets.string());
  data().extraCountryCode = "FR";
  Offline();

  EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));
  EXPECT_EQ(ConsoleErrors(), "");
  ASSERT_NE(set(), nullptr);
  const auto catalogueVersion = LevelsContent::CatalogueVersion("data_worldwide");
  ASSERT_TRUE(catalogueVersion.has_value());
  EXPECT_EQ(set()->version, *catalogueVersion);
  const auto& levels = set()->levelProgresses;
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front().levelState, LevelState::progress);
  int extra = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].id);
    EXPECT_FALSE(levels[i].levels.empty());
    if (i > 0) {
      // Equal orders are allowed; only a step backwards fails.
      EXPECT_LE(levels[i - 1].order, levels[i].order);
    }
    if (levels[i].extraCountryCode == "FR") {
      ++extra;
    } else {
      EXPECT_EQ(levels[i].extraCountryCode, "NONE");
    }
    for (const auto& q : levels[i].levels) {
      EXPECT_FALSE(q.answer.empty());
      EXPECT_FALSE(q.imageName.empty());
    }
  }
  // Guards the FR branch above: without a single extra level, the loop would pass having tested
  // nothing of it.
  EXPECT_GT(extra, 0);

  // The tool's server edition, served by the fake cloud, refreshes what the copy built.
  const std::filesystem::path server = std::filesystem::path(ZINTORA_BINARY_DIR) / "server-content" / "General";
  // A plain return rather than a skip, because the checks of the packaged copy have already run
  // and their result should count.
  if (!std::filesystem::exists(server / "generalData.json")) return;
  // The file name without its extension becomes the document name, so generalData.json is served
  // as "generalData" in "General".
  for (const auto& entry : std::filesystem::directory_iterator(server))
    cloud_->Put("General", entry.path().stem().string(), ReadFile(entry.path()));
  LevelProgress& first = set()->levelProgresses.EditAll().front();
  for (auto& q : first.levels) q.isDone = true;
  // The count and id are copied out now because the refresh may change the set that the reference
  // points into; afterwards the level is looked up again by id.
  const size_t solved = first.levels.size();
  const int firstId = first.id;
  loader_.events.clear();
  FireStoreInit::Initialize();
  Settle();

  EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));
  EXPECT_EQ(ConsoleErrors(), "");
  // A catalogue without this entry turns into -1 here, so the comparison fails instead of reading
  // an empty optional.
  EXPECT_EQ(set()->version, LevelsContent::CatalogueVersion("data_worldwide").value_or(-1));
  const LevelProgress* kept = FindLevel(set()->levelProgresses.EditAll(), firstId);
  ASSERT_NE(kept, nullptr);
  size_t stillSolved = 0;
  for (const auto& q : kept->levels) stillSolved += q.isDone ? 1 : 0;
  // Questions the server edition adds arrive unsolved and leave this sum alone; a lost or reset
  // one lowers it.
  EXPECT_EQ(stillSolved, solved);
  for (const auto& l : set()->levelProgresses) {
    if (l.extraCountryCode == "FR") {
      EXPECT_EQ(l.versionExtraCountry, LevelsContent::CatalogueVersion("extra_FR"));
    }
  }
}

}  // namespace
}  // namespace zintora::testing
