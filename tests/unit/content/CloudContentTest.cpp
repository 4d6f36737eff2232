// The cloud readers of the level content over the fake cloud: when a request is made, building
// and merging through ReadLevelsData, the version rule, the failure hand-overs to the loader
// (and the offline copy it loads), and the cloud twin of the extra-country step.
#include <gtest/gtest.h>

#include "tests/unit/content/LevelsContentSupport.h"

namespace zintora::testing {
namespace {

class CloudContent : public LevelsContentTest {
 protected:
  void SetUp() override {
    LevelsContentTest::SetUp();
    data().extraCountryCode = "FR";
    // As if the cloud settings (newer than the packaged copy's, version 1) had just applied.
    FireStoreData::Instance().generalDBVersion = 5;
    SetCatalogue({{"data_worldwide", 2}, {"extra_FR", 1}, {"extra_DE", 1}});
    cloud_->Put("General", "data_worldwide", MainDoc());
    cloud_->Put("General", "extra_FR", ContentJson({{501, 1, 15, 50, false, "FRANCE"}}, {{1, 1, 50, "PARIS"}}, true));
    cloud_->Put("General", "extra_DE", ContentJson({{601, 1, 25, 60, false, "DEUTSCH"}}, {{1, 1, 60, "BERLIN"}}, true));
  }
  // Levels 1 (order 10) and 2 (order 20), two questions each.
  static std::string MainDoc(const std::string& answer = "ALPHA") {
    return ContentJson({{1, 1, 10}, {2, 2, 20}}, {{11, 1, 1, answer}, {12, 1, 1, "BETA"}, {21, 2, 1, "GAMMA"}, {22, 2, 1, "DELTA"}});
  }
  void Load() {
    FireStoreInit::ReadLevelsData();
    Settle();
  }
};

TEST_F(CloudContent, AFirstLoadBuildsTheSetThenPlacesTheCountryAndSignalsOnce) {
  Load();
  ASSERT_NE(set(), nullptr);
  EXPECT_EQ(set()->version, 2);
  EXPECT_EQ(set()->stars, 0);
  EXPECT_EQ(Requested(), (std::vector<std::string>{"data_worldwide", "extra_FR"}));
  EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));
  // The extra level is open, priceless, marked, and sorted between the ordinary ones.
  EXPECT_EQ(Ids(set()->levelProgresses), (std::vector<int>{1, 501, 2}));
  const LevelProgress& fr = set()->levelProgresses[1];
  EXPECT_EQ(fr.extraCountryCode, "FR");
  EXPECT_EQ(fr.versionExtraCountry, 1);
  EXPECT_EQ(fr.levelState, LevelState::progress);
  EXPECT_EQ(fr.title, "FRANCE");
  EXPECT_EQ(fr.starAmount, 0);
  EXPECT_EQ(fr.coinAmount, 0);
  ASSERT_EQ(fr.levels.size(), 1u);
  EXPECT_EQ(fr.levels[0].lifeNum, 8);
  EXPECT_EQ(set()->levelProgresses[0].levelState, LevelState::progress);
  EXPECT_EQ(set()->levelProgresses[2].levelState, LevelState::locked);
  EXPECT_EQ(set()->levelProgresses[2].starAmount, 1);  // 0.6 x 2 questions
}

TEST_F(CloudContent, ACurrentSetMakesNoContentRequestAndANewerCatalogueMerges) {
  Load();
  set()->levelProgresses.EditAll()[0].levels[0].isDone = true;
  cloud_->requests.clear();
  loader_.events.clear();

  Load();  // same catalogue
  EXPECT_EQ(Requested(), std::vector<std::string>{});
  EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));

  cloud_->Put("General", "data_worldwide", MainDoc("ALPHA PRIME"));
  SetCatalogue({{"data_worldwide", 3}, {"extra_FR", 1}});
  Load();
  EXPECT_EQ(Requested(), (std::vector<std::string>{"data_worldwide"}));
  EXPECT_EQ(set()->version, 3);
  const QuestionProgress& q = set()->levelProgresses[0].levels[0];
  EXPECT_TRUE(q.isDone);
  EXPECT_EQ(q.answer, "ALPHA PRIME");
  EXPECT_EQ(q.word->size(), 10u);
  // The merge walked the extra level in play too: it now has prices like the others.
  const LevelProgress* fr = FindLevel(set()->levelProgresses.EditAll(), 501);
  EXPECT_EQ(fr->coinAmount, 100);
  EXPECT_EQ(fr->starAmount, 1);  // 0.6 x 2
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 2)->coinAmount, 150);
}

TEST_F(CloudContent, AMissingDocumentLeavesTheSetAndItsVersionAndStillEnds) {
  cloud_->Erase("General", "data_worldwide");
  Load();
  ASSERT_NE(set(), nullptr);
  EXPECT_EQ(Ids(set()->levelProgresses), (std::vector<int>{501}));  // only the extra level
  EXPECT_EQ(set()->version, 0);
  EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));
}

TEST_F(CloudContent, AFailedFirstReadMergesTheOfflineCopyThenRunsTheCloudExtraStep) {
  // The content read faults; the extra-levels read that follows it answers.
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Fault;
  FireStoreInit::ReadLevelsData();
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Answer;
  Settle();

  // The offline copy signalled, then the cloud extra step signalled again.
  EXPECT_EQ(loader_.events, (std::vector<std::string>{"data-failed", "finish", "finish"}));
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "The cloud database is unreachable"));
  ASSERT_NE(set(), nullptr);
  // The cloud read had created the set, so the copy was merged into it: new questions hold 8
  // hearts, new levels start locked, and the version is the (cloud) catalogue's.
  EXPECT_EQ(set()->version, 2);
  const LevelProgress* first = FindLevel(set()->levelProgresses.EditAll(), 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->levels[0].answer, "OFFLINE ONE");
  EXPECT_EQ(first->levels[0].lifeNum, 8);
  EXPECT_EQ(first->levelState, LevelState::locked);
  // The offline copy brought FR's levels at the catalogue version, so the cloud step found
  // them current and asked for nothing more.
  EXPECT_EQ(Requested(), (std::vector<std::string>{"data_worldwide"}));
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 501)->title, "FRANCE OFFLINE");
}

TEST_F(CloudContent, AFailedExtraReadHandsOverToTheOfflineCopyWithoutASignalOfItsOwn) {
  Load();
  SetCatalogue({{"data_worldwide", 2}, {"extra_FR", 2}});
  loader_.offlineOnFailure = false;
  loader_.events.clear();
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Cancel;
  Load();
  EXPECT_EQ(loader_.events, (std::vector<std::string>{"data-failed"}));
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Warning, "no country ip"));
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 501)->versionExtraCountry, 1);
}

TEST_F(CloudContent, MissingCatalogueEntriesAndUnusableDocumentsCountAsFailedReads) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> catalogue;
    std::string content;
    std::vector<std::string> wantRequests;
  };
  const std::string noAnswer = R"({"levels":[{"id":1,"image":"a","isVIP":false,"isSpecialLevel":false,"levelNum":1,"order":1,"topicId":1}],
      "questions_list":[{"id":1,"levelNum":1,"topicId":1,"image":"x"}]})";
  for (const Case& c : {Case{"no entry for the set", {{"extra_FR", 1}}, MainDoc(), {}},
                        Case{"a question without answerTxt", {{"data_worldwide", 2}, {"extra_FR", 1}}, noAnswer,
                             {"data_worldwide"}},
                        Case{"not JSON", {{"data_worldwide", 2}, {"extra_FR", 1}}, "{\"levels\":[", {"data_worldwide"}},
                        // Texts of the set reach the save file, whose reader refuses what is not UTF-8.
                        Case{"a byte that is not UTF-8", {{"data_worldwide", 2}, {"extra_FR", 1}}, MainDoc("AL\xffPHA"),
                             {"data_worldwide"}},
                        Case{"an escaped lone surrogate", {{"data_worldwide", 2}, {"extra_FR", 1}},
                             MainDoc("AL\\udc00PHA"), {"data_worldwide"}}}) {
    SCOPED_TRACE(c.name);
    GameData::DestroyInstance();
    data().extraCountryCode = "FR";
    cloud_->requests.clear();
    loader_.events.clear();
    SetCatalogue(c.catalogue);
    cloud_->Put("General", "data_worldwide", c.content);
    loader_.offlineOnFailure = false;
    Load();
    EXPECT_EQ(loader_.events, (std::vector<std::string>{"data-failed", "finish"}));
    // Nothing half-built: a set the cloud created stays empty at version 0.
    if (c.wantRequests.empty()) {
      EXPECT_EQ(set(), nullptr);  // the offline copy builds it afresh
    } else {
      ASSERT_NE(set(), nullptr);
      EXPECT_EQ(set()->version, 0);
      EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 1), nullptr);
    }
    std::vector<std::string> requests = Requested();
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + c.wantRequests.size()), c.wantRequests);
  }
}

TEST_F(CloudContent, ANoEntryFallbackStillEndsWithTheOfflineSetBuilt) {
  FireStoreData::Instance().generalDBVersion = 0;
  SetCatalogue({{"extra_FR", 1}});
  Load();
  ASSERT_NE(set(), nullptr);
  // The copy's own settings are newer, so its catalogue (version 1) applied and the set was built.
  EXPECT_EQ(set()->version, 1);
  EXPECT_EQ(set()->levelProgresses.front().levelState, LevelState::progress);
  EXPECT_GE(loader_.Count("finish"), 1);
}

TEST_F(CloudContent, SwitchingCountriesMovesLevelsAsideWithProgressAndBringsThemBack) {
  Load();
  LevelProgress& fr = *FindLevel(set()->levelProgresses.EditAll(), 501);
  fr.levels[0].isDone = true;
  fr.levels[0].lifeNum = 2;
  fr.levelState = LevelState::done;
  const LevelProgress frPlayed = fr;

  data().extraCountryCode = "DE";
  cloud_->requests.clear();
  Load();
  EXPECT_EQ(Requested(), (std::vector<std::string>{"extra_DE"}));
  EXPECT_EQ(Ids(set()->levelProgresses), (std::vector<int>{1, 2, 601}));
  ASSERT_EQ(set()->extraCountrieslevelProgresses.size(), 1u);
  EXPECT_EQ(set()->extraCountrieslevelProgresses[0], frPlayed);

  data().extraCountryCode = "FR";
  cloud_->requests.clear();
  Load();
  EXPECT_EQ(Requested(), std::vector<std::string>{});  // brought back, current: no request
  EXPECT_EQ(Ids(set()->levelProgresses), (std::vector<int>{1, 501, 2}));
  EXPECT_EQ(*FindLevel(set()->levelProgresses.EditAll(), 501), frPlayed);
  ASSERT_EQ(set()->extraCountrieslevelProgresses.size(), 1u);
  EXPECT_EQ(set()->extraCountrieslevelProgresses[0].id, 601);
  EXPECT_EQ(loader_.Count("finish"), 3);
}

TEST_F(CloudContent, ANewerCountryVersionRefreshesItsLevelsInPlace) {
  Load();
  LevelProgress& fr = *FindLevel(set()->levelProgresses.EditAll(), 501);
  fr.levels[0].isDone = true;
  SetCatalogue({{"data_worldwide", 2}, {"extra_FR", 4}});
  cloud_->Put("General", "extra_FR",
              ContentJson({{501, 1, 30, 50, false, "FRANCE II"}, {502, 2, 5, 50, true, "BONUS"}},
                          {{1, 1, 50, "PARIS-NORD"}, {2, 2, 50, "LYON"}}, true));
  Load();
  EXPECT_EQ(Ids(set()->levelProgresses), (std::vector<int>{502, 1, 2, 501}));
  const LevelProgress& refreshed = *FindLevel(set()->levelProgresses.EditAll(), 501);
  EXPECT_EQ(refreshed.title, "FRANCE II");
  EXPECT_EQ(refreshed.versionExtraCountry, 4);
  EXPECT_TRUE(refreshed.levels[0].isDone);
  EXPECT_EQ(refreshed.levels[0].answer, "PARIS-NORD");
  EXPECT_EQ(refreshed.levels[0].word->size(), 9u);
  const LevelProgress& added = *FindLevel(set()->levelProgresses.EditAll(), 502);
  EXPECT_TRUE(added.isVip);
  EXPECT_EQ(added.extraCountryCode, "FR");
  EXPECT_EQ(added.versionExtraCountry, 4);
}

TEST_F(CloudContent, ACountryWithoutExtrasEndsAfterOneRequestAndWorldwideAsksForItsOwn) {
  for (const char* country : {"PT", "WW"}) {
    SCOPED_TRACE(country);
    GameData::DestroyInstance();
    data().extraCountryCode = country;
    cloud_->requests.clear();
    loader_.events.clear();
    Load();
    EXPECT_EQ(Requested(), (std::vector<std::string>{"data_worldwide", std::string("extra_") + country}));
    EXPECT_EQ(loader_.events, (std::vector<std::string>{"finish"}));
    EXPECT_EQ(Ids(set()->levelProgresses), (std::vector<int>{1, 2}));
  }
}

TEST_F(CloudContent, ExtraLevelsInPlayWithoutACatalogueEntryFallBackToTheCopy) {
  Load();
  SetCatalogue({{"data_worldwide", 2}});
  loader_.offlineOnFailure = false;
  loader_.events.clear();
  cloud_->requests.clear();
  Load();
  EXPECT_EQ(Requested(), std::vector<std::string>{});
  EXPECT_EQ(loader_.events, (std::vector<std::string>{"data-failed"}));
}

TEST_F(CloudContent, WithoutALoaderAFailureLoadsTheOfflineCopyDirectly) {
  LoaderCallbacks::Set(nullptr);
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Fault;
  Load();
  ASSERT_NE(set(), nullptr);
  EXPECT_EQ(FindLevel(set()->levelProgresses.EditAll(), 1)->levels[0].answer, "OFFLINE ONE");
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Message, "The content is loaded"));
}

}  // namespace
}  // namespace zintora::testing
