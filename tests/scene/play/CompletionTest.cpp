// Completion and rewards: counters, the gift every sixth solve with its immediate save and its
// multiplied claim, the skip tap, the last question of a level, unlocks and rating prompts.
#include <fstream>
#include <iterator>

#include "engine/Files.h"
#include "game/analytics/EventsManager.h"
#include "game/data/SaveManager.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayFinish.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "engine/Image.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

using players::Question;

// Plays rounds through the scene by opening a question, solving it and stepping simulated time,
// then compares the game data, the visible nodes and the current screen. Tests pick the outcome by
// presetting questionSolved, since gifts and rating windows follow from the count after the solve.
// Counters change with the solve itself, while texts, bars and buttons catch up over the following
// seconds, so the waits between Solve, Tap and the checks are part of each scenario. Loops that
// solve the same question repeatedly write a new record before Open and call Leave before the next
// case.
class CompletionTest : public SceneDriver {
 protected:
  CompletionTest() { setup = SceneSetup::Round(); }
  static constexpr double kToClaim = 9;  // the whole gift sequence
  bool ClaimOffered() { return Shown(RoundPath("completionArea/claimPanel/claimButton")); }
};

// The checks before the first wait cover what the solve changes at once; those after it cover what
// the completion sequence shows. Indices start at zero, so solving question 1 moves
// currentCelebIndex to 2, and the next button must open that same record.
TEST_F(CompletionTest, ASolveCountsOnceAndMovesToTheNextQuestion) {
  Open(0, 1);
  Solve();
  const LevelsDataBase& s = set();
  EXPECT_TRUE(question().isDone);
  EXPECT_EQ(s.questionSolved, 1);
  EXPECT_EQ(s.stars, 1);
  EXPECT_EQ(s.allTimeStars, 1);
  EXPECT_EQ(s.weekStars, 1);
  EXPECT_EQ(s.monthStars, 1);
  EXPECT_EQ(s.levelProgresses[0].doneCount, 1);
  EXPECT_EQ(controller().currentCelebIndex, 2);
  EXPECT_TRUE(GameData::Instance().isFinishTutorial);
  EXPECT_EQ(analytics_->Last(EventsManager::EventFinishQuestion)->ParamText().at(0), "count=1");
  // Input stays blocked while the star is on its way; the blocker has to be gone by the time the
  // next button is offered, or the tap below could not land.
  EXPECT_TRUE(Shown(RoundPath("inputBlocker")));

  // The star reaches the counter; the bar fills by one sixth; the next button is offered.
  Seconds(4);
  EXPECT_EQ(Text("Main/TopBar/StarController/amount"), "1");
  EXPECT_FLOAT_EQ(round().finish().view.giftBarFill->fillAmount, 1.f / 6);
  EXPECT_TRUE(Shown(RoundPath("completionArea/nextButtons/nextButton")));
  EXPECT_FALSE(Shown(RoundPath("inputBlocker")));
  EXPECT_EQ(Text(RoundPath("levelBarText")), "1/4");
  Tap(RoundPath("completionArea/nextButtons/nextButton"));
  Seconds(0.5);
  EXPECT_EQ(controller().currentScreen, Screens::gamePlay);
  EXPECT_EQ(round().questionProgress, &Record(0, 2));
}

// The count after the solve decides: 5, 11 and 17 become 6, 12 and 18, multiples of six, and give
// a gift; 6 becomes 7 and 0 becomes 1, which do not.
TEST_F(CompletionTest, EverySixthSolveOpensTheGift) {
  struct Case {
    int solvedBefore;
    bool gift;
  };
  GameData& data = GameData::Instance();
  const std::string saveFile = SaveManager::Instance()->GetSaveFilePath("game_data");
  for (Case c : {Case{5, true}, Case{6, false}, Case{11, true}, Case{17, true}, Case{0, false}}) {
    SCOPED_TRACE(c.solvedBefore);
    // Removing the file first makes its existence proof of a save by this solve, not one left by
    // an earlier case.
    std::filesystem::remove(saveFile);
    // The previous case left this question done, so each case needs an unsolved record.
    Record(0, 1) = Question(2, "BALL", u"LQBWLAEKRT");
    set().questionSolved = c.solvedBefore;
    Open(0, 1);
    Solve();
    EXPECT_EQ(round().finish().giftPending(), c.gift);
    // The write runs in the background; without this wait the existence check would race with it.
    SaveManager::Instance()->WaitForWrites();  // handed to the writer at the solve
    EXPECT_EQ(std::filesystem::exists(saveFile), c.gift) << "a gift is saved at once";
    // Read after the solve but before the claim, so the later difference is the gift alone.
    const int coins = data.coins;
    Seconds(kToClaim);
    EXPECT_EQ(ClaimOffered(), c.gift);
    if (c.gift) {
      // The amount is drawn between 8 and 11 inclusive, so the other checks compare with the drawn
      // value and not with a constant.
      EXPECT_GE(round().finish().coinsAnountPresent, 8);
      EXPECT_LE(round().finish().coinsAnountPresent, 11);
      EXPECT_EQ(Text(RoundPath("completionArea/coinPresent/amount")), std::to_string(round().finish().coinsAnountPresent));
      EXPECT_EQ(Text(RoundPath("completionArea/claimPanel/claimButton/label")), "COLLECT x5");
      EXPECT_FALSE(Shown(RoundPath("completionArea/claimPanel/noThanksButton")));
      // The plain choice appears later than the multiplied one: it is still hidden when the claim
      // is first offered and must be there after this wait.
      Seconds(1.6);
      ASSERT_TRUE(Shown(RoundPath("completionArea/claimPanel/noThanksButton")));
      Tap(RoundPath("completionArea/claimPanel/noThanksButton"));
      // The balance changes with the tap itself; the counter on screen only matches it after the
      // flight.
      EXPECT_EQ(data.coins, coins + round().finish().coinsAnountPresent);
      Seconds(3);  // the coins fly to the counter
      EXPECT_EQ(Text("Main/TopBar/CoinController/amount"), std::to_string(data.coins));
      EXPECT_TRUE(Shown(RoundPath("completionArea/nextButtons/nextButton")));
    } else {
      EXPECT_EQ(data.coins, coins);
      EXPECT_TRUE(Shown(RoundPath("completionArea/nextButtons/nextButton")));
    }
    Leave();
  }
}

// Both ways of taking a gift are checked against the amount drawn for that solve. A gift of 8 pays
// 40 after the video and 8 with the back button.
TEST_F(CompletionTest, AVideoMultipliesTheGiftAndBackTakesThePlainOne) {
  LoadAds();
  GameData& data = GameData::Instance();
  set().questionSolved = 5;
  Open(0, 1);
  Solve();
  Seconds(kToClaim);
  ASSERT_TRUE(ClaimOffered());
  const int gift = round().finish().coinsAnountPresent, coins = data.coins;
  Tap(RoundPath("completionArea/claimPanel/claimButton"));
  ASSERT_TRUE(services_.ads->videoShowing);
  EXPECT_EQ(data.coins, coins) << "nothing before the video has run";
  services_.ads->CompleteVideo();
  EXPECT_EQ(data.coins, coins + gift * 5);
  EXPECT_EQ(analytics_->Last(EventsManager::EventRewardedFinish)->ParamText().at(0), "from=gameplay");
  Seconds(1.1);
  EXPECT_TRUE(Shown(RoundPath("completionArea/nextButtons/nextButton")));
  Leave();

  // The back button while the claim is offered takes the plain amount, once.
  set().questionSolved = 11;
  Open(0, 2);
  Solve();
  Seconds(kToClaim);
  ASSERT_TRUE(ClaimOffered());
  const int plain = round().finish().coinsAnountPresent, before = data.coins;
  // The key both pays the gift and leaves the round, so one press must end on the celebs screen
  // with the plain amount added exactly once.
  Key("Escape");
  Seconds(0.5);
  EXPECT_EQ(data.coins, before + plain);
  EXPECT_EQ(controller().currentScreen, Screens::celebs);
}

// The gift is saved as due when it is drawn; a quit before the player takes it pays the plain
// amount and saves it, whether the claim is on screen yet (the parameter: seconds after the
// solve) or still on its way.
class QuitDuringTheGift : public SceneDriver, public ::testing::WithParamInterface<double> {
 protected:
  QuitDuringTheGift() { setup = SceneSetup::Round(); }
};

TEST_P(QuitDuringTheGift, PaysThePlainAmountAndSavesIt) {
  GameData& data = GameData::Instance();
  set().questionSolved = 5;
  Open(0, 1);
  Solve();
  Seconds(GetParam());
  // The gift must still be unpaid here; otherwise the quit would have nothing to pay and the coin
  // check below would prove nothing.
  ASSERT_TRUE(round().finish().giftPending());
  const int gift = round().finish().coinsAnountPresent, coins = data.coins;
  app_->Quit();
  Frames();
  EXPECT_EQ(data.coins, coins + gift);
  EXPECT_FALSE(round().finish().giftPending());
  // The save is written asynchronously, so it has to be flushed before the file is read back.
  engine::Files::FlushAsyncWrites();
  std::ifstream file(SaveManager::Instance()->GetSaveFilePath("game_data"));
  const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("\"coins\":" + std::to_string(coins + gift)), std::string::npos) << saved.substr(0, 300);
}

// 0.5 falls before the claim appears; 9.0 equals kToClaim, when it is on offer.
INSTANTIATE_TEST_SUITE_P(Moments, QuitDuringTheGift, ::testing::Values(0.5, 9.0));

TEST_F(CompletionTest, ASkipTapGoesStraightToTheClaimWithTheSameAmount) {
  set().questionSolved = 5;
  Open(0, 1);
  Solve();
  Seconds(4.5);  // the gift bar is full, the gift is opening
  ASSERT_TRUE(Shown(RoundPath("skipArea")));
  // Noted before the tap to show that skipping keeps the amount already drawn and does not draw
  // again.
  const int gift = round().finish().coinsAnountPresent;
  Tap(RoundPath("skipArea"));
  EXPECT_TRUE(ClaimOffered());
  EXPECT_EQ(round().finish().coinsAnountPresent, gift);
  EXPECT_FALSE(Shown(RoundPath("overlay")));
  EXPECT_FALSE(Shown(RoundPath("skipArea")));
  EXPECT_EQ(Text(RoundPath("levelBarText")), "1/4");
  // The skip shows the claim but not yet the plain choice, which needs its usual delay before it
  // can be tapped.
  Seconds(2);
  const int coins = GameData::Instance().coins;
  Tap(RoundPath("completionArea/claimPanel/noThanksButton"));
  EXPECT_EQ(GameData::Instance().coins, coins + gift);

  // Without a gift the skip tap goes to the next button.
  Leave();
  // This is the seventh solve, one past the gift, so the bar starts over at one sixth.
  Open(0, 2);
  Solve();
  Seconds(0.5);
  Tap(RoundPath("skipArea"));
  EXPECT_TRUE(Shown(RoundPath("completionArea/nextButtons/nextButton")));
  EXPECT_FLOAT_EQ(round().finish().view.giftBarFill->fillAmount, 1.f / 6);
}

TEST_F(CompletionTest, TheLastQuestionOfALevelCompletesIt) {
  // Three of the four questions are marked done and doneCount is set to match, so solving the
  // remaining one, index 2, completes the level although it is not the last in order.
  LevelProgress& level = set().levelProgresses.EditAll()[0];
  for (int i : {0, 1, 3}) level.levels[size_t(i)].isDone = true;
  level.doneCount = 3;
  Open(0, 2);
  Solve();
  EXPECT_EQ(GameData::Instance().levelCompleted, 1);
  EXPECT_EQ(level.levelState, LevelState::done);
  EXPECT_TRUE(round().finish().isLastLevel);
  Seconds(4);
  Tap(RoundPath("completionArea/nextButtons/nextButton"));
  Seconds(0.5);
  EXPECT_EQ(controller().currentScreen, Screens::levels);
}

TEST_F(CompletionTest, StarsUnlockTheNextLevel) {
  // Level 2 opens at three stars: the first solve gives one and leaves two missing. Presetting two
  // stars then makes the second solve reach three and unlock it, which sends the next button to
  // the levels screen.
  ASSERT_EQ(controller().nextUnlockedLevel, &set().levelProgresses[1]);
  // Two stars short: the prompt shows what is missing.
  Open(0, 0);
  Solve();
  EXPECT_TRUE(Shown(RoundPath("completionArea/unlockPrompt")));
  EXPECT_EQ(Text(RoundPath("completionArea/unlockPrompt/text")), "TO UNLOCK LEVEL 2");
  EXPECT_EQ(Text(RoundPath("completionArea/unlockPrompt/stars")), "2");
  Leave();

  set().stars = 2;
  Open(0, 1);
  Solve();
  EXPECT_EQ(set().levelProgresses[1].levelState, LevelState::progress);
  EXPECT_TRUE(controller().isNewLevelOpen);
  EXPECT_FALSE(Shown(RoundPath("completionArea/unlockPrompt")));
  Seconds(4);
  Tap(RoundPath("completionArea/nextButtons/nextButton"));
  Seconds(0.5);
  EXPECT_EQ(controller().currentScreen, Screens::levels);
}

// Counts the rating windows opened (in place of the window that closes at once).
class CountedPopUp : public PopUp {
 public:
  // Static because the registered factory captures nothing and the count must outlive the windows
  // it creates; each case resets it.
  static inline int opened = 0;
};

TEST_F(CompletionTest, TheRatingWindowOpensOnTheThirdSolveAndEveryFifteenthAfter) {
  CountedPopUp::opened = 0;
  Session().popUpManager->Register(std::string(PopUpManager::kRateUs), [](engine::Node* parent) -> PopUp* {
    ++CountedPopUp::opened;
    return PopUp::CreateWindow<CountedPopUp>(parent, "CountedPopUp", {400, 400});
  });
  struct Case {
    int solvedBefore;
    bool rated;
    bool opens;
    bool inlinePrompt;  // only after a gift, whose coins land before the window opens
  };
  // Counts after the solve are 3, 18 and 33 for the opening cases, that is 3 plus multiples of 15.
  // Only 18 is also a multiple of six, so that case alone has both a gift and a window. The last
  // case repeats it with isRateUs set, which suppresses both window and inline prompt.
  const Case cases[] = {{0, false, false, false}, {2, false, true, false}, {3, false, false, false},
                        {17, false, true, true},  {32, false, true, false}, {17, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.solvedBefore);
    CountedPopUp::opened = 0;
    GameData::Instance().isRateUs = c.rated;
    Record(0, 1) = Question(2, "BALL", u"LQBWLAEKRT");
    set().questionSolved = c.solvedBefore;
    Open(0, 1);
    Solve();
    Seconds(0.5);
    Tap(RoundPath("skipArea"));
    // With a gift pending, the skip tap stops at the claim, so the plain amount has to be taken
    // before the window can open. It must still be closed 1.05 seconds after that tap and open 1.8
    // seconds later.
    if (round().finish().giftPending()) {
      Seconds(1.6);
      Tap(RoundPath("completionArea/claimPanel/noThanksButton"));
      Seconds(1.05);
      EXPECT_EQ(CountedPopUp::opened, 0) << "not while the gift's coins fly";
      Seconds(1.8);
    }
    EXPECT_EQ(CountedPopUp::opened, c.opens ? 1 : 0);
    Seconds(0.6);
    EXPECT_EQ(Shown(RoundPath("completionArea/rateUsInline")), c.inlinePrompt);
    // CurrentPopUp is null in the cases that open nothing; an open window is closed before leaving
    // so it cannot carry over into the next case.
    if (auto* open = Session().popUpManager->CurrentPopUp()) open->ClosePopUp();
    Seconds(0.5);
    Leave();
  }
}

// The wrong X costs a heart reminder. After the judging delay a single C finishes the answer, so
// the correctly placed A, B and D must have stayed. The solve then has to clear both the stored
// reminder and the notification pending with the service.
TEST_F(CompletionTest, AHeartReminderGoesWithTheSolve) {
  Open(0, 0);
  TapLetters(u"ABXD");
  Seconds(1.05);
  ASSERT_EQ(GameData::Instance().heartNotificationObjects.size(), 1u);
  TapLetter(u'C');
  EXPECT_TRUE(question().isDone);
  EXPECT_TRUE(GameData::Instance().heartNotificationObjects.empty());
  EXPECT_TRUE(services_.notifications->pending.empty());
}

}  // namespace
}  // namespace zintora::testing
