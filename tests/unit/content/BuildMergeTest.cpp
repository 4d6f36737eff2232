// Building a content set from a document and merging newer documents into it: thresholds,
// level states, removal of empty levels, changed answers of solved and unsolved questions,
// reopened levels, orphaned questions, and the documents a reader refuses.
#include <gtest/gtest.h>

#include "tests/unit/content/LevelsContentSupport.h"

namespace zintora::testing {
namespace {

using CS = ColorLetterState;

// Feeds small JSON documents to LevelsContent and checks the resulting LevelsDataBase. ReadContent
// turns the text into a document, BuildSet replaces whatever the set held, and MergeSet updates a
// set in place while keeping the player's progress. The two differ in ways these tests pin down: a
// build prices levels in document order and gives questions 5 hearts, while a merge prices in
// sorted order and gives added questions 8. Only the last test calls ReadDocument directly, to see
// its refusals.
class BuildMerge : public LevelsContentTest {};

// Stars are a factor times the ordinary questions before the level, cut to a whole number; coins
// are 50 per ordinary level so far. Level 3 has 20 such questions, and 0.62 x 20 = 12.4 gives 12.
// Had the bonus level after level 1 counted, it would have 30.
TEST_F(BuildMerge, ThresholdsOfLevelsOfTenFollowTheFloatTableAndSkipBonusLevels) {
  // 15 ordinary levels of 10 questions, with bonus levels after the 1st and the 7th.
  std::vector<L> levels;
  std::vector<Q> questions;
  int order = 0;
  for (int n = 1; n <= 15; ++n) {
    levels.push_back({n, n, ++order});
    // Question ids start at the level number times 100, so level 1 gets 100 to 109 and bonus level
    // 901 gets 90100 to 90109, and none collide.
    auto qs = QuestionsFor(n, 1, 10, n * 100);
    questions.insert(questions.end(), qs.begin(), qs.end());
    if (n == 1 || n == 7) {
      const int bonus = 900 + n;
      levels.push_back({bonus, bonus, ++order, 1, true});
      auto bq = QuestionsFor(bonus, 1, 10, bonus * 100);
      questions.insert(questions.end(), bq.begin(), bq.end());
    }
  }
  LevelsDataBase s;
  LevelsContent::BuildSet(s, ReadContent(ContentJson(levels, questions)));

  struct Row {
    int level, stars, coins;
  };
  // Levels 2 and 12 show the float arithmetic: 0.6 x 10 and 0.8 x 110 would be 6 and 88 exactly,
  // but the results fall just short and are cut to 5 and 87. From level 12 the factor stays at
  // 0.8, so level 13 needs 0.8 x 120 = 96.
  for (const Row& r : {Row{1, 0, 50}, Row{2, 5, 100}, Row{3, 12, 150}, Row{4, 19, 200}, Row{5, 26, 250},
                       Row{8, 50, 400}, Row{12, 87, 600}, Row{13, 96, 650}, Row{15, 112, 750}}) {
    const LevelProgress* l = FindLevel(s.levelProgresses.EditAll(), r.level);
    ASSERT_NE(l, nullptr) << r.level;
    EXPECT_EQ(l->starAmount, r.stars) << "level " << r.level;
    EXPECT_EQ(l->coinAmount, r.coins) << "level " << r.level;
  }
  for (int bonus : {901, 907}) {
    const LevelProgress* l = FindLevel(s.levelProgresses.EditAll(), bonus);
    EXPECT_EQ(l->starAmount, 0);
    EXPECT_EQ(l->coinAmount, 0);
    // Bonus levels are open from the start, although they are not the first level.
    EXPECT_EQ(l->levelState, LevelState::progress);
  }
}

TEST_F(BuildMerge, ABuildTakesDocumentOrderForThresholdsThenSortsAndOpensTheFirstLevel) {
  // Document order 3, 1, 2 (by "order" 30, 10, 20); level 4 gets no question and is removed
  // after it has counted as an empty level; the question naming level 9 finds no level.
  std::vector<Q> questions = QuestionsFor(3, 1, 10, 300);
  for (const Q& q : QuestionsFor(1, 1, 10, 100)) questions.push_back(q);
  // A question finds its level by level number and topic together, so of the four added here only
  // 201 and 203 land in level 2.
  questions.push_back({201, 2, 1, "TWO"});
  questions.push_back({901, 9, 1, "ORPHAN"});
  questions.push_back({202, 2, 2, "OTHER TOPIC"});  // level 2 exists only with topic 1
  Q noKeyboard{203, 2, 1, "HEB", "", "-"};
  questions.push_back(noKeyboard);
  const std::string doc = ContentJson({{3, 3, 30}, {4, 4, 5}, {1, 1, 10}, {2, 2, 20}}, questions);

  LevelsDataBase s;
  s.levelProgresses.push_back({});  // whatever was there is replaced
  LevelsContent::BuildSet(s, ReadContent(doc));

  // Sorted by order (10, 20, 30), no longer as the document lists them.
  EXPECT_EQ(Ids(s.levelProgresses), (std::vector<int>{1, 2, 3}));
  const auto& l1 = s.levelProgresses[0];
  const auto& l2 = s.levelProgresses[1];
  const auto& l3 = s.levelProgresses[2];
  // Level 4 has the lowest order, 5, so the empty levels must be gone before the first one is
  // opened; otherwise the opening would be spent on level 4 and level 1 would stay locked.
  EXPECT_EQ(l1.levelState, LevelState::progress);
  EXPECT_EQ(l2.levelState, LevelState::locked);
  EXPECT_EQ(l3.levelState, LevelState::locked);
  // Document order: 3 (Q 0), 4 (Q 10, empty), 1 (Q 10), 2 (Q 20).
  EXPECT_EQ(l3.starAmount, 0);
  // Coins follow the place in the document: level 3 is first with 50, the removed level 4 took
  // 100, then level 1 gets 150 and level 2 gets 200.
  EXPECT_EQ(l3.coinAmount, 50);
  EXPECT_EQ(l1.starAmount, 6);  // 0.62 x 10, the empty level having advanced the factor
  EXPECT_EQ(l1.coinAmount, 150);
  // The product is 12.8, so the result is cut and not rounded to 13.
  EXPECT_EQ(l2.starAmount, 12);  // 0.64 x 20
  EXPECT_EQ(l2.coinAmount, 200);

  // A level without a title gets a single space, not an empty text.
  EXPECT_EQ(l1.title, " ");
  EXPECT_FALSE(l1.titleLang.has_value());
  EXPECT_EQ(l1.imageName, "level1.png");
  ASSERT_EQ(l2.levels.size(), 2u);
  EXPECT_EQ(l2.levels[0].answer, "TWO");
  EXPECT_EQ(l2.levels[0].imageName, "q201.png");
  EXPECT_EQ(l2.levels[0].lifeNum, 5);
  EXPECT_EQ(l2.levels[0].topicId, 1);
  EXPECT_FALSE(l2.levels[0].word.has_value());
  // Question 203 came without a keyboard and falls back to "en".
  EXPECT_EQ(l2.levels[1].keyboardLang, "en");
  EXPECT_EQ(s.version, 0);  // the callers raise it
}

TEST_F(BuildMerge, TitlesPerLanguageAreKeptInTheirOrderAndDropWhenTheKeyGoes) {
  const std::string withTitles =
      R"({"levels":[{"id":1,"image":"a.png","title_lang":{"he":"רמה","en":"Level"},"isVIP":false,
      "isSpecialLevel":true,"levelNum":1,"order":1,"topicId":1}],
      "questions_list":[{"id":1,"levelNum":1,"topicId":1,"answerTxt":"X","image":"x.png"}]})";
  LevelsDataBase s;
  LevelsContent::BuildSet(s, ReadContent(withTitles));
  ASSERT_TRUE(s.levelProgresses[0].titleLang.has_value());
  // "he" stands before "en" in the document, and comparing the text shows that the keys are not
  // sorted.
  EXPECT_EQ(fields::ToJsonText(*s.levelProgresses[0].titleLang), R"({"he":"רמה","en":"Level"})");
  EXPECT_TRUE(s.levelProgresses[0].isSpecialLevel);

  // This document has no "title_lang", and a merge takes that absence over instead of keeping the
  // old titles.
  LevelsContent::MergeSet(s, ReadContent(ContentJson({{1, 1, 1}}, {{1, 1, 1, "X"}})));
  EXPECT_FALSE(s.levelProgresses[0].titleLang.has_value());
  EXPECT_FALSE(s.levelProgresses[0].isSpecialLevel);
}

// A set of one level with two questions: 1 "OLD NAME" and 2 "KEEP".
LevelsDataBase PlayedSet(bool solved) {
  LevelsDataBase s;
  LevelsContent::BuildSet(s, ReadContent(ContentJson({{1, 1, 1}}, {{1, 1, 1, "OLD NAME", "", "he"}, {2, 1, 1, "KEEP"}})));
  QuestionProgress& q = s.levelProgresses.EditAll()[0].levels[0];
  // Only isDone and hasFullLogo depend on the argument. The tiles are the same unfinished ones in
  // both variants, so finished tiles seen after a merge can only come from the merge.
  q.isDone = solved;
  q.lifeNum = 3;
  q.timeNextLifeURL = 1000;
  q.timeNextLifeLocal = 2000;
  q.hasFullLogo = solved;
  q.word = std::vector<char16_t>{u'O', u'L', u'D', u'\0'};
  // One colour per tile: four for the word here, and eight for the letters below.
  q.wordColorState = std::vector<CS>{CS::green, CS::yellow, CS::white, CS::white};
  q.letters = std::vector<char16_t>{u'O', u'L', u'D', u'N', u'A', u'M', u'E', u'X'};
  q.lettersColorState = std::vector<CS>(8, CS::white);
  return s;
}

TEST_F(BuildMerge, AChangedAnswerKeepsASolvedQuestionSolvedAndClearsAnUnsolvedOne) {
  struct Case {
    const char* name;
    bool solved;
    std::string keyboard;  // of the new map; "-" absent
    std::string wantKeyboard;
  };
  // The old keyboard is "he". A solved question keeps it whatever the map says; an unsolved one
  // takes the map's, and without one it goes to "en", not back to "he".
  for (const Case& c : {Case{"solved", true, "ru", "he"}, Case{"unsolved with keyboard", false, "ru", "ru"},
                        Case{"unsolved without keyboard", false, "-", "en"}}) {
    SCOPED_TRACE(c.name);
    LevelsDataBase s = PlayedSet(c.solved);
    // A copy, because the merge changes the question in place.
    const QuestionProgress before = s.levelProgresses[0].levels[0];
    LevelsContent::MergeSet(
        s, ReadContent(ContentJson({{1, 1, 1}}, {{1, 1, 1, "NEW-NAME 2", "new.png", c.keyboard}, {2, 1, 1, "KEEP"}})));

    const QuestionProgress& q = s.levelProgresses[0].levels[0];
    EXPECT_EQ(q.answer, "NEW-NAME 2");
    EXPECT_EQ(q.imageName, "new.png");
    EXPECT_EQ(q.keyboardLang, c.wantKeyboard);
    EXPECT_EQ(q.isDone, before.isDone);
    // Hearts and both timers survive a changed answer, so new content neither refills nor takes
    // hearts.
    EXPECT_EQ(q.lifeNum, 3);
    EXPECT_EQ(q.timeNextLifeURL, 1000);
    EXPECT_EQ(q.timeNextLifeLocal, 2000);
    EXPECT_EQ(q.hasFullLogo, before.hasFullLogo);
    if (c.solved) {
      // The solved tiles are rebuilt from the new answer without its hyphen and space: "NEW-NAME
      // 2" becomes 8 letters, all green, in both the word and the letters.
      const std::vector<char16_t> letters(std::u16string_view(u"NEWNAME2").begin(),
                                          std::u16string_view(u"NEWNAME2").end());
      EXPECT_EQ(q.word, letters);
      EXPECT_EQ(q.letters, letters);
      EXPECT_EQ(q.wordColorState, std::vector<CS>(8, CS::green));
      EXPECT_EQ(q.lettersColorState, std::vector<CS>(8, CS::green));
      EXPECT_EQ(s.levelProgresses[0].levelState, LevelState::progress);  // question 2 is open
    } else {
      // The tiles of the old answer no longer fit, so they are unset, which is not the same as
      // being empty.
      EXPECT_FALSE(q.word.has_value());
      EXPECT_FALSE(q.wordColorState.has_value());
      EXPECT_FALSE(q.letters.has_value());
      EXPECT_FALSE(q.lettersColorState.has_value());
    }
  }
}

TEST_F(BuildMerge, AnUnchangedAnswerKeepsTilesAndKeyboardEvenWhenTheMapNamesAnother) {
  LevelsDataBase s = PlayedSet(false);
  const QuestionProgress before = s.levelProgresses[0].levels[0];
  LevelsContent::MergeSet(s, ReadContent(ContentJson({{1, 1, 1}}, {{1, 1, 1, "OLD NAME", "moved.png", "ru"}})));
  // The expected question is the old one with just the image replaced. Comparing whole objects
  // also catches a change to the tiles, the hearts or the "he" keyboard, which must not become
  // "ru".
  QuestionProgress want = before;
  want.imageName = "moved.png";
  EXPECT_EQ(s.levelProgresses[0].levels[0], want);
  // Question 2 is not in the document and stays.
  EXPECT_EQ(s.levelProgresses[0].levels.size(), 2u);
}

TEST_F(BuildMerge, AMergeThatAddsAQuestionReopensADoneLevelAndPricesInTheSortedOrder) {
  LevelsDataBase s;
  // The lambda is called on the spot, only to add level 2's single question to the ten of level 1.
  LevelsContent::BuildSet(s, ReadContent(ContentJson({{1, 1, 1}, {2, 2, 2}}, [] {
                            auto q = QuestionsFor(1, 1, 10, 100);
                            q.push_back({200, 2, 1, "TWO"});
                            return q;
                          }())));
  LevelProgress& done = s.levelProgresses.EditAll()[0];
  // Level 1 is made consistently done, with every question solved and a count of 10, so only the
  // question added by the merge can reopen it.
  for (auto& q : done.levels) q.isDone = true;
  done.levelState = LevelState::done;
  done.doneCount = 10;
  s.levelProgresses.EditAll()[1].levelState = LevelState::done;  // done but holding an open question: reopens too

  // Version 2 moves level 2 first, adds question 110 to level 1 and a new level 3 between them.
  auto questions = QuestionsFor(1, 1, 11, 100);
  questions.push_back({200, 2, 1, "TWO"});
  questions.push_back({300, 3, 1, "THREE"});
  LevelsContent::MergeSet(s, ReadContent(ContentJson({{1, 1, 30}, {2, 2, 10}, {3, 3, 20}}, questions)));

  // Sorted by the new orders 10, 20 and 30.
  EXPECT_EQ(Ids(s.levelProgresses), (std::vector<int>{2, 3, 1}));
  LevelProgress& l1 = *FindLevel(s.levelProgresses.EditAll(), 1);
  EXPECT_EQ(l1.levelState, LevelState::progress);
  // Reopening leaves the count of solved questions alone: 10 of the now 11 are done.
  EXPECT_EQ(l1.doneCount, 10);
  ASSERT_EQ(l1.levels.size(), 11u);
  // The added question goes to the end and starts with 8 hearts, where a build would give 5.
  EXPECT_EQ(l1.levels.back().lifeNum, 8);
  EXPECT_FALSE(l1.levels.back().isDone);
  EXPECT_EQ(FindLevel(s.levelProgresses.EditAll(), 2)->levelState, LevelState::progress);
  EXPECT_EQ(FindLevel(s.levelProgresses.EditAll(), 3)->levelState, LevelState::locked);  // new levels start locked
  // Sorted walk: 2 (Q 0), 3 (Q 1), 1 (Q 2).
  EXPECT_EQ(FindLevel(s.levelProgresses.EditAll(), 2)->coinAmount, 50);
  EXPECT_EQ(FindLevel(s.levelProgresses.EditAll(), 3)->coinAmount, 100);
  // Level 1 is listed first in the document but comes third once sorted. Pricing in document order
  // would give it 50 coins and no stars.
  EXPECT_EQ(l1.coinAmount, 150);
  EXPECT_EQ(l1.starAmount, 1);  // 0.62 x 2
}

TEST_F(BuildMerge, AChangedLevelNumKeepsTheOldNumberAndOrphansTheQuestionsThatNameTheNewOne) {
  LevelsDataBase s;
  LevelsContent::BuildSet(s, ReadContent(ContentJson({{1, 1, 1}}, {{10, 1, 1, "A"}})));
  // The entry matches the old level by id 1 but now says level number 5. The image is refreshed
  // while the number stays 1, so both questions naming level 5 find no level, and even question 10
  // keeps its old answer.
  LevelsContent::MergeSet(
      s, ReadContent(ContentJson({{1, 5, 1, 1, false, "", "renamed.png"}}, {{10, 5, 1, "A CHANGED"}, {11, 5, 1, "NEW"}})));
  ASSERT_EQ(s.levelProgresses.size(), 1u);
  const LevelProgress& l = s.levelProgresses[0];
  EXPECT_EQ(l.levelNum, 1);
  EXPECT_EQ(l.imageName, "renamed.png");
  ASSERT_EQ(l.levels.size(), 1u);
  EXPECT_EQ(l.levels[0].answer, "A");
}

TEST_F(BuildMerge, AMergeRemovesLevelsLeftWithoutQuestionsAndKeepsLevelsTheDocumentDropped) {
  LevelsDataBase s;
  LevelsContent::BuildSet(s, ReadContent(ContentJson({{1, 1, 1}, {2, 2, 2}}, {{10, 1, 1, "A"}, {20, 2, 1, "B"}})));
  // Level 2 and question 20 are both missing from this document. A merge does not delete what a
  // document leaves out; it removes only levels that hold no question.
  LevelsContent::MergeSet(s, ReadContent(ContentJson({{1, 1, 1}, {3, 3, 3}}, {{10, 1, 1, "A"}})));
  EXPECT_EQ(Ids(s.levelProgresses), (std::vector<int>{1, 2}));  // 3 came empty, 2 was not listed
}

TEST_F(BuildMerge, AnIdListedTwiceRefreshesTheFirstLevelOfThatIdWhetherOldOrJustAdded) {
  LevelsDataBase s;
  // Building does not join entries with the same id: both levels of id 1 are kept, with numbers 1
  // and 2.
  LevelsContent::BuildSet(s, ReadContent(ContentJson({{1, 1, 1}, {1, 2, 2}}, {{10, 1, 1, "A"}, {20, 2, 1, "B"}})));
  ASSERT_EQ(s.levelProgresses.size(), 2u);  // an old set may hold an id twice
  // Ids 1 and 3 are each listed twice, and the later entry wins: level 1 ends with order 6 and
  // "again.png", level 3 with order 4. Question 30 is there so that level 3 is not removed as
  // empty.
  LevelsContent::MergeSet(s, ReadContent(ContentJson({{1, 1, 5, 1, false, "", "first.png"},
                                                      {3, 3, 3, 1, false, "", "new.png"},
                                                      {3, 3, 4, 1, false, "", "new-again.png"},
                                                      {1, 1, 6, 1, false, "", "again.png"}},
                                                     {{30, 3, 1, "C"}})));
  ASSERT_EQ(s.levelProgresses.size(), 3u);
  const LevelProgress* added = FindLevel(s.levelProgresses.EditAll(), 3);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->imageName, "new-again.png");
  EXPECT_EQ(added->order, 4);
  // Sorted by order: the second level of id 1 (order 2), the new one (4), the refreshed first (6).
  EXPECT_EQ(s.levelProgresses[0].imageName, "level1.png");
  // The level number tells the two levels of id 1 apart. Number 2 is untouched, because a match
  // stops at the first level with the id.
  EXPECT_EQ(s.levelProgresses[0].levelNum, 2);
  EXPECT_EQ(s.levelProgresses[2].imageName, "again.png");
  EXPECT_EQ(s.levelProgresses[2].levelNum, 1);
}

TEST_F(BuildMerge, AReaderRefusesAMapWithoutARequiredKeyAndNamesIt) {
  const std::string level = R"({"id":1,"image":"a.png","isVIP":false,"isSpecialLevel":false,"levelNum":1,"order":1,"topicId":1})";
  const std::string question = R"({"id":1,"levelNum":1,"topicId":1,"answerTxt":"X","image":"x.png"})";
  // Cuts one member out of a flat JSON map, from its quoted key to the next comma or brace. The
  // key must be present, and no value may contain a comma or a brace, which holds for the two maps
  // above.
  auto without = [](std::string map, const std::string& key) {
    size_t at = map.find("\"" + key + "\":");
    size_t end = map.find_first_of(",}", at);
    // A member in the middle takes the comma after it along, so the remaining text is still valid
    // JSON.
    if (map[end] == ',') ++end;
    else if (map[at - 1] == ',') --at;  // last member: drop the comma before it
    map.erase(at, end - at);
    return map;
  };
  struct Case {
    std::string doc, key;
  };
  std::vector<Case> cases;
  for (const char* key : {"id", "image", "isVIP", "isSpecialLevel", "levelNum", "order", "topicId"})
    cases.push_back({"{\"levels\":[" + without(level, key) + "],\"questions_list\":[" + question + "]}", key});
  for (const char* key : {"id", "levelNum", "topicId", "answerTxt", "image"})
    cases.push_back({"{\"levels\":[" + level + "],\"questions_list\":[" + without(question, key) + "]}", key});
  cases.push_back({"{\"levels\":[" + level + "]}", "questions_list"});
  cases.push_back({"{\"questions_list\":[]}", "levels"});
  // A key that is present with an unusable value is refused like a missing one: "one" is not a
  // number, and 1 is not accepted for a boolean.
  cases.push_back({R"({"levels":[{"id":"one","image":"a","isVIP":false,"isSpecialLevel":false,"levelNum":1,"order":1,"topicId":1}],"questions_list":[]})", "id"});
  cases.push_back({R"({"levels":[{"id":1,"image":"a","isVIP":1,"isSpecialLevel":false,"levelNum":1,"order":1,"topicId":1}],"questions_list":[]})", "isVIP"});
  for (const Case& c : cases) {
    auto doc = fields::ParseJson(c.doc);
    // The text itself must parse, so that the refusal below comes from the reader and not from
    // broken JSON.
    ASSERT_TRUE(doc) << c.doc;
    LevelsContent::Document out;
    std::string error;
    EXPECT_FALSE(LevelsContent::ReadDocument(*doc, LevelsContent::Kind::Main, out, error)) << c.doc;
    // The key is looked for with its quotes, so an error about "topicId" cannot pass for one about
    // "id".
    EXPECT_NE(error.find("\"" + c.key + "\""), std::string::npos) << error;
  }

  // Extra levels need "title" and "questions" instead, and no "isSpecialLevel".
  const std::string extra = R"({"levels":[{"id":1,"topicId":1,"image":"a","isVIP":false,"order":1,"levelNum":1}],"questions":[]})";
  LevelsContent::Document out;
  std::string error;
  EXPECT_FALSE(LevelsContent::ReadDocument(*fields::ParseJson(extra), LevelsContent::Kind::Extra, out, error));
  EXPECT_NE(error.find("\"title\""), std::string::npos) << error;
  // Numbers as text and fractions convert as the settings do; "keyboard" may be absent.
  const std::string lenient =
      R"({"levels":[{"id":"7","image":"a","isVIP":false,"isSpecialLevel":false,"levelNum":2.5,"order":3.5,"topicId":1}],"questions_list":[]})";
  ASSERT_TRUE(LevelsContent::ReadDocument(*fields::ParseJson(lenient), LevelsContent::Kind::Main, out, error));
  EXPECT_EQ(out.levels[0].id, 7);
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Cutting would make the
  // second 3, and rounding halves up would make the first 3.
  EXPECT_EQ(out.levels[0].levelNum, 2);
  EXPECT_EQ(out.levels[0].order, 4);
}

}  // namespace
}  // namespace zintora::testing
