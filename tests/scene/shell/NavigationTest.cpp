// The main scene's screen controller: the start-of-scene checks, the screen switch with its
// end-of-frame show and top bar, the back rule with its one-shot actions, and Escape as back.
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "game/data/Utilities.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "tests/scene/SceneDriver.h"
#include "tests/scene/shell/TestPopUp.h"

namespace zintora::testing {
namespace {

// Counts how often a screen is shown.
class ShowCounter : public engine::Behaviour {
 public:
  // Compared with an earlier reading, not with a fixed number, because reaching the screen through
  // Stand already counts as a show.
  int shows = 0;

 protected:
  void OnShow() override { ++shows; }
};

class Navigation : public SceneDriver {
 protected:
  Navigation() { setup = SceneSetup::Shell(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    data.levelsDataBase[0].stars = 6;  // already pays for the second level
  }
  // Both hooks have to be in place before the scene starts: mainSceneStarted fires during the
  // start, and a later connection would leave the count at 0.
  void BeforeStart() override {
    ShellHooks::Get().mainSceneStarted.Connect(nullptr, [this] { ++leaderboardUploads; });
    MainMenuController::RegisterScreen(Screens::gamePlay, [this](engine::Node* parent) {
      engine::Node* n = parent->AddChild("Gameplay");
      n->rect.Stretch();
      // Remembered when the controller builds the screen; the node owns the counter, so the
      // pointer is good as long as that screen exists.
      gameplayShows = n->AddBehaviour<ShowCounter>();
      return n;
    });
  }
  // Puts the controller on a screen as a switch from `from` would have.
  void Stand(Screens from, Screens on) {
    controller().GoToScreen(from);
    Frames();
    controller().GoToScreen(on);
    Frames(2);  // shown at the end of the first frame, laid out in the second
    // A failed ASSERT in a helper ends the helper, not the calling test, which then goes on from
    // the wrong screen; look at this failure first.
    ASSERT_EQ(controller().currentScreen, on);
    ASSERT_EQ(controller().lastScreen, from);
  }
  // Counts the mainSceneStarted signals received.
  int leaderboardUploads = 0;
  ShowCounter* gameplayShows = nullptr;
};

TEST_F(Navigation, SceneStartOpensPaidLevelsAndFindsTheNextLockedOne) {
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->levelProgresses[1].levelState, LevelState::progress);
  EXPECT_EQ(set->levelProgresses[2].levelState, LevelState::locked);
  // Compares addresses: the controller points into the level set itself and holds no copy. With 6
  // stars the second level has opened, so the third is the next locked one.
  EXPECT_EQ(controller().nextUnlockedLevel, &set->levelProgresses[2]);
  EXPECT_FALSE(GameData::Instance().isFirstEnter);
  EXPECT_TRUE(ShellHooks::Get().isStartSessionMainMenu);
  EXPECT_EQ(leaderboardUploads, 1);
  EXPECT_EQ(controller().currentScreen, Screens::levels);
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen"));
  EXPECT_FALSE(Shown("Main/Screens/Gameplay"));
  EXPECT_TRUE(Shown("Main/TopBar/topBarSettings"));
  EXPECT_FALSE(Shown("Main/TopBar/topBarBack"));
}

TEST_F(Navigation, NoLockedLevelLeavesNoNextLevel) {
  Utilities::GetCurrentDataBase()->stars = 10;
  // The order matters: this opens the levels that 10 stars pay for, and the search after it then
  // finds none locked. Searching first would still meet the third level.
  controller().DefenceFromUnopendLevels();
  controller().CheckNextUnlockedLevel();
  EXPECT_EQ(controller().nextUnlockedLevel, nullptr);
}

TEST_F(Navigation, SwitchHidesAtOnceAndShowsAtTheEndOfTheFrame) {
  controller().GoToScreen(Screens::celebs);
  EXPECT_FALSE(Shown("Main/Screens/LevelsScreen"));
  EXPECT_FALSE(Shown("Main/Screens/CelebsScreen"));
  EXPECT_TRUE(controller().switching());
  EXPECT_TRUE(controller().fadeScreenAnimator->raycastTarget);  // the overlay takes touches
  Frames();
  EXPECT_TRUE(Shown("Main/Screens/CelebsScreen"));
  EXPECT_EQ(controller().currentScreen, Screens::celebs);
  EXPECT_EQ(controller().lastScreen, Screens::levels);
  EXPECT_TRUE(Shown("Main/TopBar/topBarBack"));
  EXPECT_FALSE(Shown("Main/TopBar/topBarSettings"));
  // The overlay must let go of touches once its fade is over, or the new screen would stay
  // unusable; 0.1 seconds are added to get past the end.
  Seconds(MainMenuController::kFadeTime + 0.1);
  EXPECT_FALSE(controller().fadeScreenAnimator->raycastTarget);

  controller().GoToScreen(Screens::levels);
  Frames();
  EXPECT_TRUE(Shown("Main/TopBar/topBarSettings"));
  EXPECT_FALSE(Shown("Main/TopBar/topBarBack"));
}

TEST_F(Navigation, SwitchToTheShownScreenShowsItAgain) {
  Stand(Screens::celebs, Screens::gamePlay);
  // Read after Stand, which has itself shown the screen, so the difference below belongs to the
  // repeated switch alone.
  int shows = gameplayShows->shows;
  controller().GoToScreen(Screens::gamePlay);
  Frames();
  EXPECT_EQ(gameplayShows->shows, shows + 1);
  // Switching to the same screen overwrites the last screen too, so the celebs screen from before
  // is forgotten.
  EXPECT_EQ(controller().lastScreen, Screens::gamePlay);
  EXPECT_EQ(controller().currentScreen, Screens::gamePlay);
}

// One row of the back rule: where the player came from and stands, the flags in force, and the
// screen and quit window expected after one back.
struct BackCase {
  const char* name;
  Screens from, on;
  bool champion = false;
  // What the championQuestionInPlay hook answers; a champion round with this set asks before
  // quitting.
  bool championInPlay = false;
  // -1 means no level was just completed; another value, such as 3, sends the back to the levels
  // screen.
  int levelCompleted = -1;
  bool newLevelOpen = false;
  Screens expected;
  bool quitPopUp = false;
};

class BackRule : public Navigation, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackRule, GoesWhereTheRuleSays) {
  const BackCase& c = GetParam();
  int quitWindows = 0, deletes = 0;
  // Replaces the real quit window with a counted plain one, so a row can tell whether the question
  // was asked.
  popUps().Register("quit_champion", [&](engine::Node* parent) {
    ++quitWindows;
    return TestPopUp::Create(parent);
  });
  ShellHooks::Get().championQuestionInPlay = [&] { return c.championInPlay; };
  ShellHooks::Get().checkDeleteChampion = [&] { ++deletes; };
  Stand(c.from, c.on);
  // Set after Stand and right before the back, so the two switches made to get here cannot alter
  // the conditions under test.
  controller().isChampionEnter = c.champion;
  controller().isNewLevelOpen = c.newLevelOpen;
  GameData::Instance().levelCompleted = c.levelCompleted;

  controller().BackClick();
  Frames();
  EXPECT_EQ(controller().currentScreen, c.expected);
  EXPECT_EQ(quitWindows, c.quitPopUp ? 1 : 0);
  // Asking to quit leaves the champion flag set and deletes nothing until the player answers.
  // Leaving directly clears the flag and calls the delete check exactly once.
  if (c.champion) {
    EXPECT_EQ(controller().isChampionEnter, c.quitPopUp);
    EXPECT_EQ(deletes, c.quitPopUp ? 0 : 1);
  }
}

// The first three rows differ in one condition each: from celebs a question goes back to celebs,
// but levelCompleted 3 or an opened level sends it to levels instead. The wheel row shows a return
// to the last screen, gamePlay.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackRule,
    ::testing::Values(
        BackCase{"QuestionBackToItsGrid", Screens::celebs, Screens::gamePlay, false, false, -1, false, Screens::celebs},
        BackCase{"QuestionAfterLastSolveToLevels", Screens::celebs, Screens::gamePlay, false, false, 3, false,
                 Screens::levels},
        BackCase{"QuestionAfterUnlockToLevels", Screens::celebs, Screens::gamePlay, false, false, -1, true,
                 Screens::levels},
        BackCase{"ChampionWithHeartsAsksToQuit", Screens::championQuiz, Screens::gamePlay, true, true, -1, false,
                 Screens::gamePlay, true},
        BackCase{"ChampionWithoutHeartsLeaves", Screens::championQuiz, Screens::gamePlay, true, false, -1, false,
                 Screens::levels},
        BackCase{"GridToLevels", Screens::levels, Screens::celebs, false, false, -1, false, Screens::levels},
        BackCase{"WheelReturnsToTheRound", Screens::gamePlay, Screens::luckyWheel, false, false, -1, false,
                 Screens::gamePlay},
        BackCase{"LeaderboardReturnsToLevels", Screens::levels, Screens::leaderBoard, false, false, -1, false,
                 Screens::levels},
        BackCase{"ChampionsScreenReturnsToLevels", Screens::levels, Screens::championQuiz, false, false, -1, false,
                 Screens::levels}),
    [](const ::testing::TestParamInfo<BackCase>& p) { return std::string(p.param.name); });

TEST_F(Navigation, BackActionsRunOnceBeforeTheRule) {
  Stand(Screens::levels, Screens::celebs);
  int runs = 0, removedRuns = 0;
  // Starts as a screen this test never visits, so the check below cannot pass unless the action
  // has run.
  Screens seenOn = Screens::championQuiz;
  controller().backClickEvent.Add([&] {
    ++runs;
    seenOn = controller().currentScreen;
  });
  auto removed = controller().backClickEvent.Add([&] { ++removedRuns; });
  // Add returns a handle that Remove takes; true means the action was found and dropped before it
  // could run.
  EXPECT_TRUE(controller().backClickEvent.Remove(removed));

  controller().BackClick();
  Frames();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seenOn, Screens::celebs);  // before the switch
  EXPECT_EQ(controller().currentScreen, Screens::levels);
  Stand(Screens::levels, Screens::celebs);
  // A second back from the same position: the switch happens again, but the used-up action does
  // not, so runs stays at 1.
  controller().BackClick();
  Frames();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(removedRuns, 0);
  EXPECT_TRUE(controller().backClickEvent.Empty());
}

TEST_F(Navigation, TopBarBackButtonAndEscapeApplyTheRule) {
  Stand(Screens::levels, Screens::celebs);
  // A real tap on the button, covering its wiring and click sound as well as the rule that
  // BackClick applies.
  Tap("Main/TopBar/topBarBack");
  Frames();
  EXPECT_EQ(controller().currentScreen, Screens::levels);
  EXPECT_GE(Played("Sounds/click"), 1u);

  Stand(Screens::levels, Screens::leaderBoard);
  Key("Escape");
  Frames();
  EXPECT_EQ(controller().currentScreen, Screens::levels);

  // On the levels screen there is no back button, so Escape does nothing.
  Stand(Screens::celebs, Screens::levels);
  Key("Escape");
  Frames();
  EXPECT_EQ(controller().currentScreen, Screens::levels);
  EXPECT_FALSE(controller().switching());
}

TEST_F(Navigation, EscapeClosesAnOpenWindowFirst) {
  popUps().Register("test", TestPopUp::Create);
  Stand(Screens::levels, Screens::celebs);
  PopUp* window = popUps().Show("test");
  Frames();
  Key("Escape");
  EXPECT_TRUE(window->isClosing());
  // The window uses up the key press: the back rule must not run too, or one Escape would close
  // the window and leave the screen.
  EXPECT_EQ(controller().currentScreen, Screens::celebs);

  // A window that cannot be closed by the background ignores Escape as well.
  auto* stubborn = popUps().ShowAs<TestPopUp>("test");
  // Changed on the opened window before the next frame. The first window is already closing, so
  // this one is the window that Escape meets.
  stubborn->canClosePopUp = false;
  Frames();
  Key("Escape");
  EXPECT_FALSE(stubborn->isClosing());
  EXPECT_EQ(controller().currentScreen, Screens::celebs);
}

TEST_F(Navigation, SettingsButtonOpensTheSettingsWindow) {
  int opened = 0;
  // Registers a counted plain window under the id the button asks for, so the test does not depend
  // on the real settings window.
  popUps().Register("settings", [&](engine::Node* parent) {
    ++opened;
    return TestPopUp::Create(parent);
  });
  Tap("Main/TopBar/topBarSettings");
  EXPECT_EQ(opened, 1);
}

TEST_F(Navigation, ReloadedSceneReopensTheLanguageWindowOnce) {
  // The request is kept outside the scene, so it outlives the reload and the new main scene can
  // act on it.
  ShellHooks::Get().isNeedsToOpenChooseLanguage = true;
  world().LoadSceneAsync(kMainSceneIndex);
  Frames(3);
  EXPECT_NE(Find("Main/PopUpManager/PopUpChangeLanguage"), nullptr);
  // Cleared once served; left set, it would open the window again on each later load.
  EXPECT_FALSE(ShellHooks::Get().isNeedsToOpenChooseLanguage);
  EXPECT_EQ(popUps().openPopUpsCounter, 1);
}

}  // namespace
}  // namespace zintora::testing
