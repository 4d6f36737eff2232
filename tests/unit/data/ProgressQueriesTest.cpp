// The shared queries over the game data: current set, totals, leaderboard stars, the champion
// draw, the version check, the short number format, the language code and the clock.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "game/data/Random.h"
#include "game/data/Utilities.h"
#include "tests/fakes/FakeServices.h"
#include "tests/unit/data/DataTestSupport.h"

namespace zintora::testing {
namespace {

// Builds small progress records in memory, puts them into the one GameData instance and checks
// what the static Utilities queries return or change. Level and Set make the records, and the
// fixture starts a run before each test, after which there is no current set until a test assigns
// one. Several queries also write: the all-time star query, the star resets, the champion draw and
// the version check change GameData, so the order of calls inside those tests matters. The app
// version, the device service and the random seed are set outside GameData by the tests that need
// them.
LevelProgress Level(const std::string& prefix, int questions, bool vip = false) {
  LevelProgress level;
  level.isVip = vip;
  for (int i = 0; i < questions; ++i) {
    QuestionProgress q;
    q.imageName = prefix + std::to_string(i);
    q.answer = "ANSWER " + prefix + std::to_string(i);
    q.keyboardLang = "he";
    q.lifeNum = 2;
    q.isDone = true;
    q.id = i + 1;
    // The answer state, lives, id and word are filled with used-up values on purpose, so the draw
    // test can tell a fresh question from a copied one.
    q.word = std::vector<char16_t>{u'A'};
    level.levels.push_back(q);
  }
  return level;
}

LevelsDataBase Set(int32_t dataBase, int stars) {
  LevelsDataBase set;
  set.dataBase = static_cast<DataBase>(dataBase);
  set.stars = stars;
  return set;
}

class ProgressQueries : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    StartRun();
  }
  // A reference to the live instance: what a test assigns through it is what the next query reads.
  GameData& data() { return GameData::Instance(); }
};

TEST_F(ProgressQueries, CurrentSetIsTheFirstOfTheCurrentDataBase) {
  EXPECT_EQ(Utilities::GetCurrentDataBase(), nullptr);
  // Two sets share data base 1 and neither is at the front, so 20 shows that the match goes by
  // data base and takes the earlier of equals. Data base 2 then finds the set at index 0.
  data().levelsDataBase = {Set(2, 10), Set(1, 20), Set(1, 30)};
  ASSERT_NE(Utilities::GetCurrentDataBase(), nullptr);
  EXPECT_EQ(Utilities::GetCurrentDataBase()->stars, 20);
  data().currentDataBase = 2;
  EXPECT_EQ(Utilities::GetCurrentDataBase()->stars, 10);
  // A data base without a set gives null, not some other set.
  data().currentDataBase = 5;
  EXPECT_EQ(Utilities::GetCurrentDataBase(), nullptr);
}

TEST_F(ProgressQueries, TotalsSkipBonusLevels) {
  EXPECT_EQ(Utilities::GetStarsAmountToFinish(), 0);
  EXPECT_EQ(Utilities::GetAllQuestionSolved(), 0);
  auto current = Set(1, 0);
  current.questionSolved = 7;
  current.levelProgresses = {Level("a", 20), Level("vip", 6, true), Level("b", 4)};
  auto other = Set(2, 0);
  other.questionSolved = 5;
  // The current set is second and the first has no levels, so taking the front set would give 0
  // instead of 20 + 4 = 24. Solved questions are summed over both sets: 5 + 7 = 12.
  data().levelsDataBase = {other, current};
  EXPECT_EQ(Utilities::GetStarsAmountToFinish(), 24);
  EXPECT_EQ(Utilities::GetAllQuestionSolved(), 12);
}

TEST_F(ProgressQueries, MostStarsPerLeaderboardKind) {
  // With no sets at all the star query gives 0 and the set query gives null.
  EXPECT_EQ(Utilities::GetLeaderBoardMostStars(LeaderBoardTypeEnum::allTime), 0);
  EXPECT_EQ(Utilities::GetDataBaseWithMostStars(), nullptr);
  auto a = Set(1, 40);
  a.weekStars = 3;
  a.monthStars = 9;
  a.allTimeStars = 1;
  auto b = Set(2, 40);
  b.weekStars = 8;
  b.monthStars = 2;
  data().levelsDataBase = {a, b};
  EXPECT_EQ(Utilities::GetLeaderBoardMostStars(LeaderBoardTypeEnum::week), 8);
  EXPECT_EQ(Utilities::GetLeaderBoardMostStars(LeaderBoardTypeEnum::month), 9);
  // Still 1 after the week and month queries. The all-time query that follows is the one that
  // raises each set's value to its stars, 40, before it answers.
  EXPECT_EQ(data().levelsDataBase[0].allTimeStars, 1);
  EXPECT_EQ(Utilities::GetLeaderBoardMostStars(LeaderBoardTypeEnum::allTime), 40);
  EXPECT_EQ(data().levelsDataBase[0].allTimeStars, 40);  // brought up to date
  EXPECT_EQ(data().levelsDataBase[1].allTimeStars, 40);
  // Comparing addresses shows that the result points into the stored list and is not a copy. It
  // stops being valid once that list is reassigned.
  EXPECT_EQ(Utilities::GetDataBaseWithMostStars(), &data().levelsDataBase[0]);  // tie: the earlier
}

TEST_F(ProgressQueries, ResetStarsPerKind) {
  auto a = Set(1, 10);
  a.weekStars = 3;
  a.monthStars = 4;
  a.allTimeStars = 25;
  auto b = Set(2, 10);
  b.weekStars = 5;
  b.monthStars = 6;
  b.allTimeStars = 7;
  data().levelsDataBase = {a, b};
  Utilities::ResetStarsInAlldataBases(LeaderBoardTypeEnum::week);
  EXPECT_EQ(data().levelsDataBase[0].weekStars + data().levelsDataBase[1].weekStars, 0);
  // A week reset must leave the month count alone, so each kind is cleared by its own call.
  EXPECT_EQ(data().levelsDataBase[1].monthStars, 6);
  Utilities::ResetStarsInAlldataBases(LeaderBoardTypeEnum::month);
  EXPECT_EQ(data().levelsDataBase[0].monthStars + data().levelsDataBase[1].monthStars, 0);
  Utilities::ResetStarsInAlldataBases(LeaderBoardTypeEnum::allTime);
  // Unlike week and month, an all-time reset does not clear to zero: data base 1 is current with
  // 25, and the 7 of the other set becomes 25.
  EXPECT_EQ(data().levelsDataBase[1].allTimeStars, 25);  // the current set's value
  data().currentDataBase = 9;                             // no current set: nothing changes
  data().levelsDataBase[1].allTimeStars = 3;
  Utilities::ResetStarsInAlldataBases(LeaderBoardTypeEnum::allTime);
  EXPECT_EQ(data().levelsDataBase[1].allTimeStars, 3);
}

TEST_F(ProgressQueries, ChampionDrawNeverRepeatsUntilThePoolRefills) {
  EXPECT_TRUE(Utilities::GetListOfLevels(5).empty());  // no current set
  // A fixed seed makes the draws the same on every run.
  Random::Seed(42);
  auto set = Set(1, 0);
  // Three ordinary levels give 60 questions that can be drawn; the 5 of the bonus level must never
  // appear. A draw of 50 therefore leaves a pool of 10.
  set.levelProgresses = {Level("a", 20), Level("vip", 5, true), Level("b", 20), Level("c", 20)};
  data().levelsDataBase = {set};
  // This reference stays valid through the test because the list of sets is not assigned again;
  // the draws change the pool inside this same set.
  auto& current = *Utilities::GetCurrentDataBase();

  const auto first = Utilities::GetListOfLevels(50);
  ASSERT_EQ(first.size(), 50u);
  ASSERT_TRUE(current.championObjectQuestionList);
  EXPECT_EQ(current.championObjectQuestionList->size(), 10u);
  std::set<std::string> seen;
  for (const auto& q : first) {
    // insert reports false for a name already seen, which would be a repeat within the draw.
    EXPECT_TRUE(seen.insert(q.imageName).second) << q.imageName;
    EXPECT_NE(q.imageName.substr(0, 3), "vip");
    EXPECT_EQ(q.answer, "ANSWER " + q.imageName);
    EXPECT_EQ(q.keyboardLang, "he");
    // A drawn question keeps its image name, answer and keyboard language, while its progress
    // starts over: lives go from 2 to 8, and done, word and id are cleared.
    EXPECT_EQ(q.lifeNum, 8);
    EXPECT_FALSE(q.isDone);
    EXPECT_FALSE(q.word.has_value());
    EXPECT_EQ(q.id, 0);
  }
  // What was drawn must have left the pool, otherwise a later draw could repeat it.
  for (const auto& q : *current.championObjectQuestionList) EXPECT_EQ(seen.count(q.imageName), 0u);

  // 50 from a pool of 10: the pool is refilled to all 60 first.
  const auto second = Utilities::GetListOfLevels(50);
  EXPECT_EQ(second.size(), 50u);
  EXPECT_EQ(current.championObjectQuestionList->size(), 10u);
  std::set<std::string> secondSeen;
  for (const auto& q : second) secondSeen.insert(q.imageName);
  EXPECT_EQ(secondSeen.size(), 50u);

  // Small draws use the pool up without a repeat until a draw would empty it.
  current.championObjectQuestionList.reset();
  std::set<std::string> all;
  // Eleven draws of 5 take 55 different questions and leave 5.
  for (int draw = 0; draw < 11; ++draw)
    for (const auto& q : Utilities::GetListOfLevels(5)) EXPECT_TRUE(all.insert(q.imageName).second);
  EXPECT_EQ(all.size(), 55u);
  EXPECT_EQ(current.championObjectQuestionList->size(), 5u);
  // The pool holds exactly the 5 asked for. Since this draw would empty it, it is first refilled
  // to 60, which leaves 55 and not 0.
  Utilities::GetListOfLevels(5);
  EXPECT_EQ(current.championObjectQuestionList->size(), 55u);
}

// Asking whether a draw can be made agrees with the draw and leaves the pool untouched.
TEST_F(ProgressQueries, AskingWhetherADrawIsPossibleDrawsNothing) {
  EXPECT_FALSE(Utilities::CanDrawChampionQuestions(1));  // no current set
  // With amount above zero, the answer depends on what is left after a possible refill. A pool of
  // 4 covers a draw of 3 without one, even when no ordinary level exists; an empty pool over a
  // bonus level alone cannot be refilled.
  struct Case {
    int ordinary;   // questions of the ordinary level
    int pool;       // questions left in the pool; -1: no pool yet
    int amount;
    bool possible;
  };
  const Case cases[] = {
      {20, -1, 5, true}, {20, 10, 5, true}, {20, 3, 5, true},  // a small pool is refilled first
      {20, 10, 0, false},                                      // a draw of nothing makes no quiz
      {0, -1, 1, false}, {0, 0, 1, false},                     // only a bonus level
      {0, 4, 3, true},                                         // a pool left from earlier content
  };
  for (const Case& c : cases) {
    auto set = Set(1, 0);
    set.levelProgresses = {Level("a", c.ordinary), Level("vip", 5, true)};
    // A pool of 0 is present but empty, which is a different case from no pool at all.
    if (c.pool >= 0) set.championObjectQuestionList = Level("p", c.pool).levels;
    data().levelsDataBase = {set};
    // This is a copy, taken before the question is asked, so a change to the stored pool would
    // show in the comparison.
    const auto before = Utilities::GetCurrentDataBase()->championObjectQuestionList;
    const bool possible = Utilities::CanDrawChampionQuestions(c.amount);
    EXPECT_EQ(possible, c.possible) << c.ordinary << " " << c.pool << " " << c.amount;
    EXPECT_EQ(Utilities::GetCurrentDataBase()->championObjectQuestionList, before);
    // The real draw comes last because it does change the pool.
    EXPECT_EQ(!Utilities::GetListOfLevels(c.amount).empty(), possible) << c.ordinary << " " << c.pool << " " << c.amount;
  }
}

TEST_F(ProgressQueries, FullLogoByImageName) {
  LevelProgress level = Level("x", 3);
  // Image names count from 0, so index 1 is "x1". The lookup matches case, and an unknown name
  // gives false.
  level.levels[1].hasFullLogo = true;
  EXPECT_TRUE(Utilities::CheckIfFinishLevelByImageNameHasFullLogo("x1", level));
  EXPECT_FALSE(Utilities::CheckIfFinishLevelByImageNameHasFullLogo("x0", level));
  EXPECT_FALSE(Utilities::CheckIfFinishLevelByImageNameHasFullLogo("X1", level));
  EXPECT_FALSE(Utilities::CheckIfFinishLevelByImageNameHasFullLogo("missing", level));
}

// When both versions can be read and differ, the stored one becomes the app's, even if the app is
// older: "1.0" over "1.0.0" needs no update but still stores "1.0". An app version that cannot be
// read changes nothing.
struct VersionCase {
  const char* app;
  const char* stored;
  bool needsUpdate;
  const char* storedAfter;
};

TEST_F(ProgressQueries, VersionComparison) {
  // Parts compare as numbers, so 1.10 is above 1.9, and a leading zero makes no difference. A
  // missing part ranks below a zero, so "1.0.0" is newer than "1.0". Two to four parts are
  // accepted; one, five, empty or negative parts are not. A stored text that cannot be read counts
  // as older.
  const VersionCase cases[] = {
      {"1.0.6", "1.0.0", true, "1.0.6"},   {"1.0.6", "1.0.6", false, "1.0.6"},
      {"1.0", "1.0.0", false, "1.0"},      {"1.0.0", "1.0", true, "1.0.0"},
      {"1.10", "1.9", true, "1.10"},       {"2.0", "1.9.9.9", true, "2.0"},
      {"01.2.3", "1.2.3", false, "1.2.3"}, {"1.2.3", "garbage", true, "1.2.3"},
      {"1.2.3", "", true, "1.2.3"},        {"bad", "1.0.0", false, "1.0.0"},
      {"1", "1.0.0", false, "1.0.0"},      {"1.2.3.4.5", "1.0", false, "1.0"},
      {"1..2", "1.0", false, "1.0"},       {"1.-2", "1.0", false, "1.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " over " + c.stored);
    Utilities::SetAppVersion(std::string(c.app));
    data().gameVersion = c.stored;
    EXPECT_EQ(Utilities::IsNeedsToUpdateVersion(), c.needsUpdate);
    EXPECT_EQ(data().gameVersion, c.storedAfter);
  }
  Utilities::SetAppVersion(std::string("1.0.6"));
  data().gameVersion = "1.0.0";
  EXPECT_TRUE(Utilities::IsNeedsToUpdateVersion());
  EXPECT_FALSE(Utilities::IsNeedsToUpdateVersion());  // the second call finds it stored
  // Clears the version set here, so it does not carry over into later tests.
  Utilities::SetAppVersion(std::nullopt);
}

TEST_F(ProgressQueries, AppVersionComesFromTheDevice) {
  auto device = std::make_shared<fakes::FakeDeviceInfo>();
  device->appVersion = "3.4.5";
  engine::Services::Get().device = device;
  EXPECT_EQ(Utilities::AppVersion(), "3.4.5");
  // Without a device service the version falls back to "1.0.0".
  engine::Services::Get().device.reset();
  EXPECT_EQ(Utilities::AppVersion(), "1.0.0");
}

// Values up to 9,999 and all negative ones are written in full with grouping; shortening starts at
// 10,000. The unit is chosen before rounding, which is why 999,999 becomes "1000K" and not "1M".
// Above billions there is no larger unit, so the number in front of B grows and is grouped.
TEST(ShortNumberFormat, Table) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {9'999, "9,999"},
      {10'000, "10K"},
      {12'344, "12.34K"},
      {12'345, "12.35K"},  // half away from zero
      {99'999, "100K"},
      {100'000, "100K"},
      {150'000, "150K"},
      {123'450, "123.5K"},
      {999'999, "1000K"},
      {1'000'000, "1M"},
      {1'234'500, "1.235M"},
      {1'234'567, "1.235M"},
      {150'000'000, "150M"},
      {2'500'000'000, "2.5B"},
      {150'000'000'000, "150B"},
      {2'500'000'000'000, "2,500B"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,037B"},
      {-5, "-5"},
      {-12'345, "-12,345"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  // The smallest int64 has no positive counterpart, so the formatter must not depend on negating
  // its input.
  for (const auto& [n, text] : cases) EXPECT_EQ(Utilities::ConvertToShortFormatNum(n), text) << n;
}

TEST_F(ProgressQueries, LanguageCodeOfTheCurrentLanguage) {
  // The last listed index, 11, gives "en" just as index 0 does, and so do indexes outside the list
  // on either side.
  const char* expected[] = {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "en"};
  for (int i = 0; i < 12; ++i) {
    data().currentLanguage = i;
    EXPECT_EQ(Utilities::GetCurrentLangString(), expected[i]) << i;
  }
  data().currentLanguage = -1;
  EXPECT_EQ(Utilities::GetCurrentLangString(), "en");
  data().currentLanguage = 99;
  EXPECT_EQ(Utilities::GetCurrentLangString(), "en");
}

TEST_F(ProgressQueries, NowIsTheEngineClockWithItsOffset) {
  clock_->SetUnixMillis(1767225600000);  // 2026-01-01 00:00 UTC
  // An offset of 150 minutes moves midnight UTC to 02:30 local time. ToUnixSeconds takes the
  // offset off again and returns the original instant.
  clock_->SetUtcOffsetMinutes(150);
  const DateTimeOffset now = Utilities::GetDateTimeNow();
  EXPECT_EQ(now.dateTime.year, 2026);
  EXPECT_EQ(now.dateTime.hour, 2);
  EXPECT_EQ(now.dateTime.minute, 30);
  EXPECT_EQ(now.offsetMinutes, 150);
  EXPECT_EQ(now.ToUnixSeconds(), 1767225600);
}

}  // namespace
}  // namespace zintora::testing
