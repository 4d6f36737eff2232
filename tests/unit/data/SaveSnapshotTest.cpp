// The copies a save hands to the writer: their text is byte for byte the record's own save text,
// for players of every size and after every kind of change, whether parts are shared or not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/Utilities.h"
#include "tests/unit/data/DataTestSupport.h"

namespace zintora::testing {
namespace {

QuestionProgress Question(int level, int q, bool opened) {
  QuestionProgress question;
  question.imageName = "brand_" + std::to_string(level) + "_" + std::to_string(q);
  question.answer = "BRAND \"" + std::to_string(q) + "\" \\ \xD7\x90";  // quotes, a backslash, Hebrew
  // Ids stay apart because q stays below 20 in FillPlayer: level 2, question 5 gets 45.
  question.id = level * 20 + q;
  // Opened questions carry the lists and counters; the others keep their defaults, so one text
  // holds both forms. The letters include a NUL, a quote, a backslash and a control character,
  // which JSON cannot hold bare.
  if (opened) {
    question.word = std::vector<char16_t>{u'B', u'\0', u'"'};
    question.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white,
                                                            ColorLetterState::yellow};
    question.letters = std::vector<char16_t>{u'\\', u'\x01', u'\u05D0'};
    question.lettersColorState = std::vector<ColorLetterState>(3, ColorLetterState::disable);
    question.lifeNum = 2;
    question.timeNextLifeURL = 1767225600 + q;
  }
  return question;
}

// Two sets go in even for zero levels, so the changes below can rely on front(). Every level has
// 20 questions, seven of them opened (0, 3 and so on up to 18), and levels 3, 10, 17 and onwards
// in steps of 7 have a titleLang. With a quiz the pool repeats every question, 800 for 40 levels.
void FillPlayer(GameData& data, int levels, bool withQuiz) {
  LevelsDataBase set;
  for (int l = 0; l < levels; ++l) {
    LevelProgress level;
    level.imageName = "level_" + std::to_string(l);
    level.levelNum = l + 1;
    if (l % 7 == 3) level.titleLang = OrderedMap<std::string>{{"en", "Cars"}, {"he", "\xD7\x9E"}};
    for (int q = 0; q < 20; ++q) level.levels.push_back(Question(l, q, q % 3 == 0));
    set.levelProgresses.push_back(std::move(level));
  }
  // front() on an empty list is undefined, so a player without levels gets no extra-country level.
  if (levels > 0) set.extraCountrieslevelProgresses = {set.levelProgresses.front()};
  if (withQuiz) {
    std::vector<QuestionProgress> pool;
    for (const auto& level : set.levelProgresses)
      for (const auto& q : level.levels) pool.push_back(q);
    set.championObjectQuestionList = std::move(pool);
    ChampionObject quiz;
    quiz.levelProgress.levels = {Question(0, 1, true)};
    set.championObject = quiz;
  }
  set.stars = levels * 3;
  LevelsDataBase other;
  other.dataBase = DataBase::data_worldwide;
  data.levelsDataBase = {std::move(set), std::move(other)};
  data.userName = "Name \"x\"\n";
  data.totalLTV = 0.1f;
  data.totalAdRevenue = -0.0f;
}

// The copy's text and the record's own, for a first copy and then after each change in turn.
void ExpectSameTextThroughChanges(GameData& data) {
  // The changes add up on one record and their order matters. A level is added before the last is
  // removed, so a player with no levels has one to remove; the pool is edited, then dropped, then
  // made anew with three default questions.
  const std::vector<std::pair<const char*, std::function<void(GameData&)>>> changes = {
      {"nothing", [](GameData&) {}},
      {"a question in the middle",
       [](GameData& d) {
         auto& levels = d.levelsDataBase.front().levelProgresses;
         // With no levels this changes nothing, and the copy must then report itself unchanged.
         // With 40 it edits level 20.
         if (!levels.empty()) levels.Edit(levels.size() / 2).levels[5].isDone = true;
       }},
      {"a level added", [](GameData& d) { d.levelsDataBase.front().levelProgresses.emplace_back(); }},
      {"the last level removed",
       [](GameData& d) {
         auto& levels = d.levelsDataBase.front().levelProgresses;
         levels.pop_back();
       }},
      {"a pooled question",
       [](GameData& d) {
         auto& pool = d.levelsDataBase.front().championObjectQuestionList;
         if (pool && !pool->empty()) pool->EditAll().back().lifeNum = 0;
       }},
      {"the pool dropped", [](GameData& d) { d.levelsDataBase.front().championObjectQuestionList.reset(); }},
      {"a pool made", [](GameData& d) { d.levelsDataBase.front().championObjectQuestionList.emplace(3); }},
      {"a content set added", [](GameData& d) { d.levelsDataBase.emplace_back(); }},
      {"plain values", [](GameData& d) {
         d.coins += 5;
         d.totalAdRevenue = 0.0f;  // -0 and 0 are written apart
         // JSON has no form for a NaN, so this holds the copy to whatever Save writes in its
         // place.
         d.totalLTV = std::numeric_limits<float>::quiet_NaN();
         d.heartNotificationObjects.emplace_back();
       }}};
  std::string previous = Utilities::ConvertToJsonString(data.Save());
  auto first = data.TakeSnapshot();
  // A first copy has nothing earlier to compare with, so it counts as changed. The record must
  // come here without a copy taken before.
  EXPECT_TRUE(first->changed);
  EXPECT_EQ(first->Text(), previous);
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(data);
    const std::string expected = Utilities::ConvertToJsonString(data.Save());
    auto copy = data.TakeSnapshot();
    EXPECT_EQ(copy->Text(), expected);
    // Checked both ways: changed must be set when the text differs from the last one and clear
    // when it does not.
    EXPECT_EQ(copy->changed, expected != previous);
    previous = expected;
  }
}

TEST(SaveSnapshot, TheTextEqualsTheRecordsOwnForPlayersOfEverySize) {
  struct Case {
    int levels;
    bool quiz;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{40, true}, Case{400, false}, Case{400, true}}) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels" + (c.quiz ? " with a quiz" : ""));
    GameData data;
    FillPlayer(data, c.levels, c.quiz);
    if (!c.quiz) data.levelsDataBase.front().championObjectQuestionList.emplace(1);  // a pool to change
    ExpectSameTextThroughChanges(data);
  }
}

TEST(SaveSnapshot, FreshRecordsAndTheRemoteSettings) {
  GameData fresh;
  EXPECT_EQ(fresh.TakeSnapshot()->Text(), Utilities::ConvertToJsonString(fresh.Save()));
  FireStoreData settings;
  EXPECT_EQ(settings.TakeSnapshot()->Text(), Utilities::ConvertToJsonString(settings.Save()));
  settings.hintCost = 75;
  settings.socialLinks.Set("x", "https://example.invalid/\"a\"");
  auto copy = settings.TakeSnapshot();
  // The settings' first copy set the baseline, so the new hint cost and link show as a change; the
  // very next copy finds none.
  EXPECT_TRUE(copy->changed);
  EXPECT_EQ(copy->Text(), Utilities::ConvertToJsonString(settings.Save()));
  EXPECT_FALSE(settings.TakeSnapshot()->changed);
  EXPECT_FALSE(settings.HoldsEarnedProgress());
  // The answer does not wait for anything to be earned: a fresh GameData with nothing played
  // already says true.
  EXPECT_TRUE(fresh.HoldsEarnedProgress());
}

// A copy is immutable: the record changing after the hand-over does not reach its text.
TEST(SaveSnapshot, ACopyKeepsTheRecordAsItWasWhenTaken) {
  GameData data;
  FillPlayer(data, 3, true);
  const std::string before = Utilities::ConvertToJsonString(data.Save());
  auto copy = data.TakeSnapshot();
  // The three writes reach a level, the pool and a plain value. Text() is asked for only
  // afterwards, so a copy that still looked at the live record would show them.
  data.levelsDataBase.front().levelProgresses.EditAll()[1].levels[2].answer = "CHANGED";
  data.levelsDataBase.front().championObjectQuestionList->clear();
  data.coins = 1;
  EXPECT_EQ(copy->Text(), before);
}

// The marks: whatever way a level is written, the next copy has it, and the check that makes the
// full comparison finds nothing it was not told of; a write that goes around the marks is what
// the check exists for.
TEST(SaveSnapshot, EveryMarkedWayOfWritingALevelReachesTheCopy) {
  using Levels = MarkedList<LevelProgress>;
  // Declared outside the steps because the hold taken in the third has to last through the ones
  // after it, until Release.
  Levels::Hold kept;
  const std::vector<std::pair<const char*, std::function<void(GameData&)>>> writes = {
      {"an edit by position", [](GameData& d) { d.levelsDataBase.front().levelProgresses.Edit(7).title = "Seven"; }},
      {"an edit by element",
       [](GameData& d) {
         auto& levels = d.levelsDataBase.front().levelProgresses;
         if (LevelProgress* level = levels.EditAt(&levels[3])) level->levels[1].lifeNum = 1;
       }},
      {"a hold taken and written at once",
       [&kept](GameData& d) {
         auto& levels = d.levelsDataBase.front().levelProgresses;
         LevelProgress* level = nullptr;
         std::tie(level, kept) = levels.Held(levels[5]);
         level->doneCount = 4;
       }},
      {"the held level written after a save",
       [](GameData& d) {
         // The const_cast goes around Edit, so no mark is set; only the hold on level 5 makes the
         // next copy look at it.
         auto& level = const_cast<LevelProgress&>(d.levelsDataBase.front().levelProgresses[5]);
         level.levels[0].isDone = true;  // what the round does through its pointer
       }},
      {"the sets moved while the level is held",
       [](GameData& d) {
         // Asking for more than the capacity makes the sets move in memory, so the hold must still
         // lead to its level when the set's address has changed.
         d.levelsDataBase.reserve(d.levelsDataBase.capacity() + 4);
         const_cast<LevelProgress&>(d.levelsDataBase.front().levelProgresses[5]).starAmount = 9;
       }},
      {"the held level written after the sets moved",
       [](GameData& d) { const_cast<LevelProgress&>(d.levelsDataBase.front().levelProgresses[5]).starAmount = 10; }},
      {"the levels reordered",
       [](GameData& d) {
         auto& levels = d.levelsDataBase.front().levelProgresses.EditAll();
         std::swap(levels.front(), levels.back());
       }},
      {"an extra-country level", [](GameData& d) { d.levelsDataBase.front().extraCountrieslevelProgresses.Edit(0).order = 2; }},
      {"the same level edited over and over",
       [](GameData& d) {
         for (int i = 0; i < 100; ++i) d.levelsDataBase.front().levelProgresses.Edit(2).coinAmount = i;
       }},
  };
  // These are shared by the whole process: the count starts from 0 here and the check is switched
  // off again below, so other tests do not run with it.
  snapshot::MarkCheck::on = true;
  snapshot::MarkCheck::missed = 0;
  GameData data;
  FillPlayer(data, 40, true);
  // This copy is the baseline. Without it the first write would be part of a first copy, which
  // takes in the whole record with or without a mark.
  data.TakeSnapshot();
  for (const auto& [what, write] : writes) {
    SCOPED_TRACE(what);
    write(data);
    EXPECT_EQ(data.TakeSnapshot()->Text(), Utilities::ConvertToJsonString(data.Save()));
    EXPECT_EQ(snapshot::MarkCheck::missed, 0);
  }

  // Released, the level is compared no more: a write through the old pointer is a missed mark.
  kept.Release();
  auto sneak = [&data](int n) { const_cast<LevelProgress&>(data.levelsDataBase.front().levelProgresses[5]).doneCount = n; };
  sneak(11);
  EXPECT_EQ(data.TakeSnapshot()->Text(), Utilities::ConvertToJsonString(data.Save())) << "the check takes it all the same";
  EXPECT_EQ(snapshot::MarkCheck::missed, 1);
  // With the check off nothing finds the unmarked write: the copy keeps a doneCount of 11 while
  // the record has 12, and the two texts differ.
  snapshot::MarkCheck::on = false;
  sneak(12);
  EXPECT_NE(data.TakeSnapshot()->Text(), Utilities::ConvertToJsonString(data.Save()));
}

}  // namespace
}  // namespace zintora::testing
