// The champions quiz as a player meets it: the lock at the threshold, entering and continuing a
// quiz, the rewards of a finished quiz (also when the run ends on them), the day's countdown and
// the day's end on the server's clock, quitting a question, buying another quiz, and what needs
// the server's time.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/SaveManager.h"
#include "game/play/Gameplay.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/social/ChampionButton.h"
#include "game/social/ChampionRegistration.h"
#include "game/social/ChampionScreen.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// This path ends with a slash because C() appends the rest directly. The entry path below has
// none, so its children are added with a leading slash.
constexpr const char* kScreen = "Main/Screens/ChampionScreen/";
constexpr const char* kEntry = "Main/Screens/LevelsScreen/championEntry";

// Twelve levels of ten questions (120 ordinary questions), the player one star short.
void ChampionPlayer(GameData& data) {
  // With the tutorials marked as done, none of their steps can come between the taps of a test.
  data.isFingerTutorial = true;
  data.isFinishTutorial = true;
  data.isLifeTutorial = true;
  // Rated already: otherwise the rating window opens on the third solve and covers the next button.
  data.isRateUs = true;
  LevelsDataBase s;
  s.dataBase = DataBase::data_worldwide;
  const char* answers[] = {"ABCD", "BALL", "MOON", "STAR", "LAMP"};
  for (int l = 0; l < 12; ++l) {
    LevelProgress level;
    level.levelNum = l + 1;
    level.order = l;
    // The number given to each question runs on across the levels: the first level gets 1 to 10
    // and the twelfth 111 to 120, so none repeats. The five answers come round twice in each
    // level.
    for (int q = 0; q < 10; ++q)
      level.levels.push_back(players::Question(l * 10 + q + 1, answers[q % 5], u"ABCDLMNOST"));
    s.levelProgresses.push_back(level);
  }
  // The quiz opens at the number of questions, 12 × 10 = 120, so one more star unlocks it.
  s.stars = 119;
  data.levelsDataBase = {s};
  data.currentDataBase = int32_t(DataBase::data_worldwide);
}

class ChampionQuizTest : public SceneDriver {
 protected:
  ChampionQuizTest() {
    setup = SceneSetup::Browsing();
    setup.serverTime = true;
    setup.player = ChampionPlayer;
  }
  void BeforeStart() override {
    RegisterChampionsQuiz();
    FireStoreData::Instance().championsQuizQuestionsAmount = 10;
    FireStoreData::Instance().championsQuizExtraQuestionsAmount = 5;
    FireStoreData::Instance().championsQuizExtraQuestionsPrice = 100;
  }
  std::string C(const std::string& rest) const { return std::string(kScreen) + rest; }
  ChampionObject* quiz() { return set().championObject ? &*set().championObject : nullptr; }
  void TapEntry() {
    Tap(kEntry);
    Seconds(0.6);
  }
  void Enter() {
    TapEntry();
    Tap(C("enterScreen/enterButton"));
    Seconds(0.8);
  }
  // Solves the champion question on screen, declines the coin gift of every few solves, and goes
  // on with the next button.
  void SolveAndNext() {
    Solve();
    const std::string next = RoundPath("completionArea/nextButtons/nextButton");
    const std::string noThanks = RoundPath("completionArea/claimPanel/noThanksButton");
    ASSERT_TRUE(RunUntil([&] { return Shown(next) || Shown(noThanks); }, 15));
    if (Shown(noThanks)) {
      Tap(noThanks);
      ASSERT_TRUE(RunUntil([&] { return Shown(next); }, 5));
    }
    Tap(RoundPath("completionArea/nextButtons/nextButton"));
    Seconds(0.8);
  }
  // A finished quiz of one question; its reward is still to be paid unless said otherwise.
  void FinishedQuiz(bool rewardOwed) {
    ChampionObject finished;
    finished.levelProgress.levels = {players::Question(1, "ABCD", u"ABCDLMNOST")};
    finished.levelProgress.levels[0].isDone = true;
    finished.questionSolved = 1;
    finished.needsToTakePrize = rewardOwed;
    set().championObject = finished;
  }
  // The server's time answers `unixSeconds`, as the run's time request hears it.
  void ServerTimeAnswers(int64_t unixSeconds) {
    GameHelperRun::Get();
    AnswerTime(unixSeconds);
    GameHelper::Get().GetInternetTime();
    Frames(2);
  }
  // The server's time a given number of seconds before the next UTC midnight.
  static int64_t BeforeMidnight(int64_t seconds) {
    const int64_t now = engine::Clock::UnixSeconds();
    return now - now % 86400 + 86400 - seconds;
  }
  std::string SavedGameData() {
    engine::Files::FlushAsyncWrites();
    std::ifstream file(SaveManager::Instance()->GetSaveFilePath("game_data"));
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ChampionQuizTest, TheQuizOpensAtTheContentSetsQuestionCount) {
  TapEntry();
  EXPECT_TRUE(Shown(C("lockScreen")));
  EXPECT_FALSE(Shown(C("enterScreen")));
  EXPECT_EQ(Text(C("lockScreen/starsBadge/starsToUnlockChampionText")), "120");
  Back();
  Seconds(0.6);
  EXPECT_EQ(Text(std::string(kEntry) + "/starBG/starsToUnlockChampionText"), "120");
  set().stars = 120;
  // The screen has to be entered again, since the stars changed while the levels screen was
  // showing.
  TapEntry();
  EXPECT_TRUE(Shown(C("enterScreen")));
  EXPECT_FALSE(Shown(C("lockScreen")));
}

TEST_F(ChampionQuizTest, AQuizOfTenContinuesAtItsFourthQuestionAfterThree) {
  set().stars = 120;
  Enter();
  ASSERT_NE(quiz(), nullptr);
  EXPECT_EQ(quiz()->levelProgress.levels.size(), 10u);
  ASSERT_EQ(controller().currentScreen, Screens::gamePlay);
  EXPECT_TRUE(controller().isChampionEnter);
  // Three solves leave the quiz at index 3, its fourth question.
  for (int i = 0; i < 3; ++i) SolveAndNext();
  Back();
  Seconds(0.3);
  ASSERT_EQ(PopUpsNamed("PopUpQuitChampion"), 1);
  Key("Escape");  // closes the window: keep playing
  Seconds(0.5);
  EXPECT_EQ(controller().currentScreen, Screens::gamePlay);
  // Leave by the quit window this time, then look at the entry.
  Back();
  Seconds(0.3);
  Tap("Main/PopUpManager/PopUpQuitChampion/window/quitButton");
  Seconds(0.8);
  ASSERT_EQ(controller().currentScreen, Screens::levels);
  // Once a quiz is under way the entry shows solved out of total instead of the star threshold.
  EXPECT_EQ(Text(std::string(kEntry) + "/starBG/starsToUnlockChampionText"), "3/10");
  TapEntry();
  ASSERT_EQ(controller().currentScreen, Screens::gamePlay);
  // The addresses are compared, so the round must play the stored question itself. Progress made
  // on a copy would be lost to the quiz.
  EXPECT_EQ(&question(), &quiz()->levelProgress.levels[3]);
}

TEST_F(ChampionQuizTest, ABoughtQuizPaysTheLevelRewardAndAVideoQuestionDoesNot) {
  set().stars = 120;
  ChampionObject finished;
  finished.levelProgress.levels = {players::Question(1, "ABCD", u"ABCDLMNOST")};
  finished.levelProgress.levels[0].isDone = true;
  finished.questionSolved = 1;
  set().championObject = finished;
  GameData::Instance().coins = 150;
  TapEntry();
  ASSERT_TRUE(Shown(C("doneScreen")));
  Tap(C("doneScreen/card/buyButton"));
  Seconds(0.8);
  ASSERT_NE(quiz(), nullptr);
  EXPECT_EQ(quiz()->levelProgress.levels.size(), 5u);
  EXPECT_EQ(GameData::Instance().coins, 50);
  for (int i = 0; i < 5; ++i) SolveAndNext();
  // The last one leads to the levels screen, whose entry opens the quiz screen with the reward.
  ASSERT_TRUE(RunUntil([&] { return controller().currentScreen == Screens::championQuiz; }, 5));
  Seconds(0.5);
  EXPECT_EQ(PopUpsNamed("PopUpLevelCompleted"), 1);
  EXPECT_TRUE(quiz()->needsToTakePrize) << "owed until the window pays it";

  // A question won by a video pays nothing at its end. (Closing the window as no video does.)
  popUps().CurrentPopUp()->ClosePopUp();
  Seconds(0.5);
  EXPECT_FALSE(quiz()->needsToTakePrize);
  Session().championScreen->OnRewardedAdFromVideo();
  Seconds(0.8);
  ASSERT_TRUE(quiz()->isFromVideo);
  SolveAndNext();
  ASSERT_TRUE(RunUntil([&] { return controller().currentScreen == Screens::championQuiz; }, 5));
  Seconds(0.5);
  EXPECT_EQ(PopUpsNamed("PopUpLevelCompleted"), 0);
  EXPECT_FALSE(quiz()->isFromVideo);
}

TEST_F(ChampionQuizTest, TheDaysCountdownEndsTheQuizAtUtcMidnight) {
  set().stars = 120;
  ChampionObject finished;
  finished.levelProgress.levels = {players::Question(1, "ABCD", u"ABCDLMNOST")};
  finished.levelProgress.levels[0].isDone = true;
  finished.questionSolved = 1;
  set().championObject = finished;
  // 23:59:30 UTC.
  const int64_t now = GameHelper::Get().ServerNowUnixSeconds();
  // Subtracting now % 86400 gives the last UTC midnight, adding a day gives the next one, and 30
  // seconds come off that. For now = 100000 this is 100000 - 13600 + 86400 - 30 = 172770, half a
  // minute before 172800.
  GameHelper::Get().SetServerTime(now - now % 86400 + 86400 - 30);
  TapEntry();
  ASSERT_TRUE(Shown(C("doneScreen")));
  EXPECT_EQ(Text(C("doneScreen/timerPanel/timer")), "00:00:30");
  // One second more than the countdown carries the clock past midnight. The screen must then leave
  // for the levels by itself, without a tap.
  Seconds(31);
  EXPECT_EQ(controller().currentScreen, Screens::levels);
  EXPECT_EQ(quiz(), nullptr);
  TapEntry();
  EXPECT_TRUE(Shown(C("enterScreen")));
}

TEST_F(ChampionQuizTest, QuittingWithThreeHeartsLeavesTwoOnEveryQuestion) {
  set().stars = 120;
  Enter();
  ASSERT_NE(quiz(), nullptr);
  for (QuestionProgress& q : quiz()->levelProgress.levels) q.lifeNum = 3;
  // The question in play is set as well, so the round on screen also starts from three hearts.
  question().lifeNum = 3;
  Back();
  Seconds(0.3);
  Tap("Main/PopUpManager/PopUpQuitChampion/window/quitButton");
  Seconds(0.8);
  EXPECT_EQ(controller().currentScreen, Screens::levels);
  EXPECT_FALSE(controller().isChampionEnter);
  ASSERT_NE(quiz(), nullptr);
  // Quitting costs one heart across the whole quiz, not only on the question that was left.
  for (const QuestionProgress& q : quiz()->levelProgress.levels) EXPECT_EQ(q.lifeNum, 2);
}

TEST_F(ChampionQuizTest, BuyingNeedsThePriceAndExactlyThePriceIsEnough) {
  set().stars = 120;
  ChampionObject finished;
  finished.levelProgress.levels = {players::Question(1, "ABCD", u"ABCDLMNOST")};
  finished.levelProgress.levels[0].isDone = true;
  finished.questionSolved = 1;
  set().championObject = finished;
  GameData& data = GameData::Instance();
  data.coins = 99;
  TapEntry();
  Tap(C("doneScreen/card/buyButton"));
  Frames(2);
  EXPECT_EQ(data.coins, 99);
  EXPECT_EQ(quiz()->levelProgress.levels.size(), 1u);
  EXPECT_TRUE(store_->activeSelf());
  controller().CloseStore();
  data.coins = 100;
  const int32_t spent = data.totalCoinsSpend;
  set().championObjectQuestionList = std::vector<QuestionProgress>(set().levelProgresses[0].levels);
  Tap(C("doneScreen/card/buyButton"));
  Seconds(0.8);
  EXPECT_EQ(data.coins, 0);
  EXPECT_EQ(data.totalCoinsSpend, spent + 100);
  EXPECT_EQ(quiz()->levelProgress.levels.size(), 5u);
  ASSERT_TRUE(set().championObjectQuestionList);
  EXPECT_EQ(set().championObjectQuestionList->size(), 5u) << "the ten of the pool less the five bought, none wasted";
  EXPECT_EQ(controller().currentScreen, Screens::gamePlay);
}

TEST_F(ChampionQuizTest, WithoutServerTimeTheEntryOnlySaysSo) {
  set().stars = 120;
  // The state is changed after the start and just before the tap, so the entry must check it at
  // the moment it is used.
  GameHelper::Get().internetState = InternetState::noApiYeaInternet;
  TapEntry();
  EXPECT_EQ(PopUpsNamed("PopUpNoInternet"), 1);
  EXPECT_EQ(controller().currentScreen, Screens::levels);
}

TEST_F(ChampionQuizTest, TheDayChangeDropsTheQuizOrMarksItInTheRound) {
  set().stars = 120;
  Enter();
  ASSERT_EQ(controller().currentScreen, Screens::gamePlay);
  // Moving the stored day back by one makes it differ from the current day, which HandleDayPass
  // takes as a day change.
  GameData::Instance().dayOfYear -= 1;
  GameHelperRun::Get().HandleDayPass();
  ASSERT_NE(quiz(), nullptr);
  // The question on screen lives inside the quiz, so during a round the quiz is only marked. It is
  // dropped when the player leaves, as the checks at the end show.
  EXPECT_TRUE(quiz()->needsToDelete);
  Back();
  Seconds(0.3);
  Tap("Main/PopUpManager/PopUpQuitChampion/window/quitButton");
  Seconds(0.8);
  EXPECT_EQ(quiz(), nullptr);
  EXPECT_EQ(set().championQuestionSolvedDay, 0);
}

// The run ends on the reward window of a finished quiz, shown or still waiting behind another
// window: the plain reward is paid once and saved.
class QuitOnTheQuizReward : public ChampionQuizTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitOnTheQuizReward, PaysThePlainRewardOnceAndSavesIt) {
  const bool waiting = GetParam();
  set().stars = 120;
  FinishedQuiz(true);
  GameData& data = GameData::Instance();
  const int coins = data.coins, reward = FireStoreData::Instance().levelCompleteReward;
  if (waiting) popUps().OpenNoInternetPopUp();
  Go(Screens::championQuiz);
  ASSERT_EQ(PopUpsNamed("PopUpLevelCompleted"), 1);
  EXPECT_EQ(popUps().waitingPopUps.size(), waiting ? 1u : 0u);
  EXPECT_TRUE(quiz()->needsToTakePrize);
  app_->Quit();
  Frames();
  EXPECT_EQ(data.coins, coins + reward);
  EXPECT_FALSE(quiz()->needsToTakePrize);
  const std::string saved = SavedGameData();
  EXPECT_NE(saved.find("\"coins\":" + std::to_string(coins + reward)), std::string::npos) << saved.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Window, QuitOnTheQuizReward, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Waiting" : "Shown"; });

// A game left open past midnight UTC: the quiz of the day it was entered on ends at the boundary
// of the server's time estimate, with no new answer from the server.
struct MidnightCase {
  const char* name;
  Screens screen;   // where the player is when the day turns
  bool dropped;     // the quiz is gone at once (else marked, and dropped when the round is left)
};

class QuizAtMidnight : public ChampionQuizTest, public ::testing::WithParamInterface<MidnightCase> {};

TEST_P(QuizAtMidnight, EndsAtTheDayBoundary) {
  const MidnightCase& c = GetParam();
  set().stars = 120;
  ServerTimeAnswers(BeforeMidnight(30));
  Enter();
  ASSERT_EQ(controller().currentScreen, Screens::gamePlay);
  if (c.screen == Screens::levels) {
    Back();
    Seconds(0.3);
    Tap("Main/PopUpManager/PopUpQuitChampion/window/quitButton");
    Seconds(0.8);
    ASSERT_EQ(controller().currentScreen, Screens::levels);
    EXPECT_EQ(Text(std::string(kEntry) + "/starBG/starsToUnlockChampionText"), "0/10");
  }
  set().championQuestionSolvedDay = 3;
  Seconds(20);
  ASSERT_NE(quiz(), nullptr) << "still the same day";
  Seconds(12);
  EXPECT_EQ(set().championQuestionSolvedDay, 0);
  if (c.dropped) {
    EXPECT_EQ(quiz(), nullptr);
    EXPECT_TRUE(Shown(std::string(kEntry) + "/EnterText")) << "the entry offers the new day's quiz";
    EXPECT_FALSE(Shown(std::string(kEntry) + "/starBG"));
  } else {
    ASSERT_NE(quiz(), nullptr);
    EXPECT_TRUE(quiz()->needsToDelete);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, QuizAtMidnight,
                         ::testing::Values(MidnightCase{"OnTheLevelsScreen", Screens::levels, true},
                                           MidnightCase{"InTheRound", Screens::gamePlay, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The last question is solved just before midnight and the next button tapped just after: the
// quiz goes with the day, its reward does not.
TEST_F(ChampionQuizTest, AFinishedQuizTheDayEndsOnStillPaysItsReward) {
  set().stars = 120;
  FireStoreData::Instance().championsQuizQuestionsAmount = 1;
  ServerTimeAnswers(BeforeMidnight(20));
  Enter();
  Solve();
  const std::string next = RoundPath("completionArea/nextButtons/nextButton");
  ASSERT_TRUE(RunUntil([&] { return Shown(next); }, 15));
  ASSERT_TRUE(quiz()->needsToTakePrize);
  Seconds(20);
  ASSERT_TRUE(quiz()->needsToDelete);
  GameData& data = GameData::Instance();
  const int coins = data.coins;
  Tap(next);
  Seconds(1);
  EXPECT_EQ(controller().currentScreen, Screens::levels);
  EXPECT_EQ(quiz(), nullptr);
  EXPECT_EQ(data.coins, coins + FireStoreData::Instance().levelCompleteReward);
  EXPECT_EQ(PopUpsNamed("PopUpLevelCompleted"), 0) << "paid once";
}

}  // namespace
}  // namespace zintora::testing
