// Hearts: the refill applied on opening and while counting, the out-of-hearts window's refill
// for coins and its video heart, heart reminders, champion hearts and the offline display.
#include "game/play/HeartRefill.h"
#include "engine/Clock.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayRound.h"
#include "game/play/GameplayHearts.h"
#include "game/play/Letter.h"
#include "game/play/LifeTimerController.h"
#include "game/play/PopUpOutOfHearts.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "engine/Image.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

using players::Question;

// Shared ground for the heart tests: each one opens a question in a round, changes its hearts or
// their due time, and reads back the record, the display and the pending reminders. The expected
// numbers rest on a full count of 8 and one heart per 60 seconds.
class HeartsTest : public SceneDriver {
 protected:
  HeartsTest() { setup = SceneSetup::Round(); }
  int64_t Now() const { return engine::Clock::UnixSeconds(); }
  // Runs hearts out on the open question and opens the window.
  void OpenOutOfHearts() {
    // Written straight into the record, so a refill already counting keeps its due time. With the
    // tutorial flag set, the first-time explanation does not come up over the keys.
    question().lifeNum = 0;
    GameData::Instance().isLifeTutorial = true;
    // One refused tap is enough to open the window, hence the break. Keys already in tiles and
    // greyed ones are passed over, as they could not be tapped for a new letter.
    for (Letter* k : round().round().keyboardObjects)
      if (k->IsKeyBoard() && k->button->IsInteractable()) {
        Tap(k->node());
        break;
      }
    Seconds(0.4);
    // ASSERT macros return from the function they stand in, which is why this helper is void.
    ASSERT_EQ(PopUpsNamed("PopUpOutOfHearts"), 1);
  }
  // Copies out the pending notifications tagged "hearts", so other kinds do not disturb the
  // counts. The copy is a snapshot: call it again after anything that may reschedule.
  std::vector<engine::LocalNotification> Hearts() const {
    std::vector<engine::LocalNotification> out;
    for (auto& n : services_.notifications->pending)
      if (n.data == "hearts") out.push_back(n);
    return out;
  }
};

// Hearts fell due at t, t + 60 and t + 120, so 3 become 6. The next is due at t + 180, 30 seconds
// from now, and not a full interval after opening. The fill is 6 of 8, or 0.75.
TEST_F(HeartsTest, OpeningAppliesWholeIntervalsAndKeepsTheRhythm) {
  // 3 hearts with the next one due at T, opened 150 s after T (r = 60).
  const int64_t t = Now() - 150;
  QuestionProgress& q = Record(0, 0);
  q.lifeNum = 3;
  q.timeNextLifeURL = q.timeNextLifeLocal = t;
  Open(0, 0);
  EXPECT_EQ(q.lifeNum, 6);
  EXPECT_EQ(q.timeNextLifeURL, t + 180);
  EXPECT_EQ(Text(RoundPath("heartDisplayHome/heartDisplay/heartIcon/heartCount")), "6");
  EXPECT_EQ(Text(RoundPath("heartDisplayHome/heartDisplay/heartTimer")), "00:30");
  EXPECT_FLOAT_EQ(round().hearts().view.heartFill->fillAmount, 0.75f);

  // Half a second past t + 180, so the seventh heart has arrived and the due time moves on by
  // exactly one interval.
  Seconds(30.5);
  EXPECT_EQ(q.lifeNum, 7);
  EXPECT_EQ(q.timeNextLifeURL, t + 240);
  Seconds(60);
  // The eighth heart completes the count. Zero in both due times means that no refill is running,
  // and the display swaps the timer for the full label.
  EXPECT_EQ(q.lifeNum, 8);
  EXPECT_EQ(q.timeNextLifeURL, 0);
  EXPECT_EQ(q.timeNextLifeLocal, 0);
  EXPECT_TRUE(Shown(RoundPath("heartDisplayHome/heartDisplay/fullLabel")));
  EXPECT_FALSE(Shown(RoundPath("heartDisplayHome/heartDisplay/heartTimer")));
  EXPECT_EQ(Text(RoundPath("heartDisplayHome/heartDisplay/fullLabel")), "FULL");
}

// X is the one wrong letter, which costs one heart of 8. The wait of 1.05 seconds outlasts the
// second for which the wrong attempt stays on show.
TEST_F(HeartsTest, AWrongAttemptStartsTheRefillAndTheReminder) {
  Open(0, 0);
  TapLetters(u"ABXD");
  Seconds(1.05);
  QuestionProgress& q = question();
  EXPECT_EQ(q.lifeNum, 7);
  // The due time was set when the row was judged, about a second before this reading of the clock,
  // hence the tolerance of 1.
  EXPECT_NEAR(double(q.timeNextLifeURL), double(Now() + 60), 1) << "server time, one interval ahead";
  auto pending = Hearts();
  ASSERT_EQ(pending.size(), 1u);
  // With a single heart missing, the moment of the next heart and the moment of full hearts are
  // the same.
  EXPECT_NEAR(double(pending[0].fireUnixSeconds), double(Now() + 60), 1);
}

TEST_F(HeartsTest, TwoQuestionsGiveOneReminderAtTheLaterMoment) {
  Open(0, 0);
  TapLetters(u"ABXD");
  Seconds(1.05);
  ASSERT_EQ(Hearts().size(), 1u);
  // Kept for the end of the test, where the reminder must return to exactly this moment.
  const int64_t firstFull = Hearts()[0].fireUnixSeconds;
  Leave();
  Seconds(20);
  // Two wrong attempts on BALL: its hearts are all back two intervals from now.
  Open(0, 1);
  // None of these letters is in BALL, so their keys turn grey. The second attempt therefore needs
  // four other keys, and it puts B and A in the wrong tiles so that the question stays unsolved.
  TapLetters(u"QWER");
  Seconds(1.05);
  TapLetters(u"KTBA");
  Seconds(1.05);
  auto pending = Hearts();
  ASSERT_EQ(pending.size(), 1u);
  // Two hearts are missing, 8 down to 6, which takes two intervals of 60 seconds. The reminder
  // waits for the later question instead of adding a second entry.
  EXPECT_NEAR(double(pending[0].fireUnixSeconds), double(Now() + 120), 1);
  EXPECT_GT(pending[0].fireUnixSeconds, firstFull);

  // Solving the question it was for moves it to the other question's moment.
  Solve();
  pending = Hearts();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireUnixSeconds, firstFull);
}

// Takes the refill button through both outcomes, first with 50 coins and then with 130, against a
// price of 100.
TEST_F(HeartsTest, ACoinRefillFillsAllHeartsAndCancelsTheReminder) {
  GameData& data = GameData::Instance();
  Open(0, 0);
  TapLetters(u"ABXD");
  Seconds(1.05);
  ASSERT_EQ(Hearts().size(), 1u);

  // Too few coins: nothing is spent, the coin panel opens, the window closes.
  data.coins = 50;
  OpenOutOfHearts();
  Tap("Main/PopUpManager/PopUpOutOfHearts/window/refillButton");
  Seconds(0.4);
  EXPECT_EQ(data.coins, 50);
  EXPECT_EQ(question().lifeNum, 0);
  EXPECT_TRUE(store_->activeSelf());
  EXPECT_EQ(PopUpsNamed("PopUpOutOfHearts"), 0);
  // The flag has to drop with the window, because the second half of the test opens it again by
  // tapping a key.
  EXPECT_FALSE(controller().isOutOfHeartsOpen);
  store_->SetActive(false);

  data.coins = 130;
  OpenOutOfHearts();
  EXPECT_EQ(Text("Main/PopUpManager/PopUpOutOfHearts/window/refillButton/cost/costText"), "100");
  Tap("Main/PopUpManager/PopUpOutOfHearts/window/refillButton");
  Seconds(0.4);
  // 130 less the price of 100. The refused attempt left no trace in the total spent, which stands
  // at 100 and not 200.
  EXPECT_EQ(data.coins, 30);
  EXPECT_EQ(data.totalCoinsSpend, 100);
  EXPECT_EQ(question().lifeNum, 8);
  EXPECT_EQ(question().timeNextLifeURL, 0);
  // The refill ends the wait, so both the scheduled notification and the saved entry behind it
  // must be gone.
  EXPECT_TRUE(Hearts().empty());
  EXPECT_TRUE(data.heartNotificationObjects.empty());
  EXPECT_TRUE(Shown(RoundPath("heartDisplayHome/heartDisplay/fullLabel")));
}

TEST_F(HeartsTest, AVideoGivesOneHeartAndMovesTheReminder) {
  LoadAds();
  Open(0, 0);
  TapLetters(u"ABXD");
  Seconds(1.05);
  OpenOutOfHearts();
  Tap("Main/PopUpManager/PopUpOutOfHearts/window/videoButton");
  // The reward depends on the video being finished: the tap merely starts it, and CompleteVideo
  // plays the part of a player who watched to the end.
  ASSERT_TRUE(services_.ads->videoShowing);
  services_.ads->CompleteVideo();
  Seconds(0.4);
  // From 0 to 1, where the coin refill goes straight to 8.
  EXPECT_EQ(question().lifeNum, 1);
  EXPECT_EQ(analytics_->Last(EventsManager::EventRewardedFinish)->ParamText().at(0), "from=heart_popup");
  auto pending = Hearts();
  ASSERT_EQ(pending.size(), 1u);
  // Seven of 8 hearts are still missing, so full hearts are 7 * 60 = 420 seconds away.
  EXPECT_EQ(pending[0].fireUnixSeconds, Now() + 7 * 60);
  EXPECT_EQ(PopUpsNamed("PopUpOutOfHearts"), 0);
  EXPECT_EQ(GameData::Instance().rewardedCounter, 1);
}

TEST_F(HeartsTest, TheWindowCountsDownAndClosesWhenTheHeartArrives) {
  Open(0, 0);
  TapLetters(u"ABXD");
  Seconds(1.05);
  Seconds(20);
  OpenOutOfHearts();
  const int64_t left = Session().lifeTimerController->GetTime();
  // About 21 of the 60 seconds have gone by since the wrong attempt. Emptying the hearts by hand
  // did not restart the interval.
  EXPECT_NEAR(double(left), 40, 1.5);
  ASSERT_NE(Session().popUpOutOfHearts, nullptr);
  // The window keeps a countdown of its own, which must agree with the round's timer to within a
  // second.
  EXPECT_NEAR(double(Session().popUpOutOfHearts->time_), double(left), 1);
  EXPECT_EQ(Text("Main/PopUpManager/PopUpOutOfHearts/window/timeText"),
            FormatMinutesSeconds(Session().popUpOutOfHearts->time_));
  // Two seconds beyond the due time leave room for the heart to arrive and for the window to close
  // by itself.
  Seconds(double(left) + 2);
  EXPECT_EQ(PopUpsNamed("PopUpOutOfHearts"), 0);
  EXPECT_EQ(question().lifeNum, 1);
}

// By the saved due time, 500 seconds ago, nine hearts would be owed, yet the count stays at 3
// while there is no connection.
TEST_F(HeartsTest, OfflineTheTimerSaysSoAndNoHeartIsAdded) {
  GameHelper::Get().internetState = InternetState::noInternet;
  QuestionProgress& q = Record(0, 0);
  q.lifeNum = 3;
  q.timeNextLifeURL = q.timeNextLifeLocal = Now() - 500;
  Open(0, 0);
  EXPECT_EQ(q.lifeNum, 3);
  EXPECT_EQ(Text(RoundPath("heartDisplayHome/heartDisplay/heartTimer")), "NO INTERNET");

  // The next settled time check applies what fell due meanwhile.
  GameHelper::Get().internetState = InternetState::noApiYeaInternet;
  // Raised by hand, and the result is read with no frame in between, so the handler must apply the
  // hearts at once. Of the nine due, five are added, because the count stops at 8.
  GameHelper::Get().takeInternetTime.Raise();
  EXPECT_EQ(q.lifeNum, 8);
}

TEST_F(HeartsTest, OfflineTheWindowSaysSoInsteadOfACountdown) {
  GameHelper::Get().internetState = InternetState::noInternet;
  Open(0, 0);
  OpenOutOfHearts();
  const std::string window = "Main/PopUpManager/PopUpOutOfHearts/window/";
  EXPECT_EQ(Text(window + "timeText"), "NO INTERNET");
  EXPECT_FALSE(Find(window + "timeLabel")->activeSelf());
  Seconds(2);
  EXPECT_EQ(Text(window + "timeText"), "NO INTERNET");
  // Back online the countdown returns.
  GameHelper::Get().internetState = InternetState::noApiYeaInternet;
  // No time event is raised here: the open window has to notice the changed connection state while
  // it runs.
  Seconds(0.2);
  EXPECT_TRUE(Find(window + "timeLabel")->activeSelf());
  EXPECT_EQ(Text(window + "timeText"), FormatMinutesSeconds(Session().popUpOutOfHearts->time_));
}

// Gives the first set a champion object with three questions, so that a change made through one of
// them can be checked on the others.
class ChampionHeartsTest : public SceneDriver {
 protected:
  ChampionHeartsTest() { setup = SceneSetup::Round(); }
  void PrepareData(GameData& data) override {
    // The base class goes first, so nothing it writes can replace the champion object added below.
    SceneDriver::PrepareData(data);
    ChampionObject champion;
    champion.levelProgress.levels = {Question(11, "ABCD", u"DXACYBZQWV"), Question(12, "BALL", u"LQBWLAEKRT"),
                                     Question(13, "MOON", u"NOMOXQWRTY")};
    data.levelsDataBase[0].championObject = champion;
  }
};

TEST_F(ChampionHeartsTest, ChampionQuestionsShareTheirHearts) {
  // Must be set before Open, which then leads to the champion question instead of the ordinary one
  // at the same indexes.
  controller().isChampionEnter = true;
  Open(0, 0);
  // Compares addresses: the round has to work on the stored record itself, or progress would go
  // into a copy.
  ASSERT_EQ(round().questionProgress, &set().championObject->levelProgress.levels[0]);
  EXPECT_EQ(Text(RoundPath("title")), "CHAMPIONS QUIZ");
  TapLetters(u"ABXD");
  Seconds(1.05);
  // The attempt was made on the first question, but the lost heart and the due time must show up
  // in all three.
  for (auto& q : set().championObject->levelProgress.levels) {
    EXPECT_EQ(q.lifeNum, 7);
    EXPECT_EQ(q.timeNextLifeURL, question().timeNextLifeURL);
  }
  // A, B and D are green and still in their tiles, so C alone completes ABCD.
  TapLetter(u'C');
  ASSERT_TRUE(question().isDone);
  EXPECT_EQ(set().championObject->questionSolved, 1);
  EXPECT_EQ(set().championQuestionSolvedDay, 1);
  Seconds(4);
  Tap(RoundPath("completionArea/nextButtons/nextButton"));
  Seconds(0.5);
  EXPECT_EQ(round().questionProgress, &set().championObject->levelProgress.levels[1]);
  // The next question opens with the shared 7 hearts. Solving the first one did not refill them.
  EXPECT_EQ(Text(RoundPath("heartDisplayHome/heartDisplay/heartIcon/heartCount")), "7");

  // Away from the app a champion question loses a heart until it returns.
  app_->SetPaused(true);
  Frames();
  // Checked on the third question, which is not the open one, to show that the heart taken on
  // pausing is shared too.
  EXPECT_EQ(set().championObject->levelProgress.levels[2].lifeNum, 6);
  app_->SetPaused(false);
  Frames();
  EXPECT_EQ(set().championObject->levelProgress.levels[2].lifeNum, 7);
}

}  // namespace
}  // namespace zintora::testing
