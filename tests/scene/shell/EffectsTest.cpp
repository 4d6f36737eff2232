// The shared UI effects and small players: coin and star flights and the counters they feed,
// timed fades and the fade component, the double-tap guard, sound effects, music fades and the
// background pause, the canvas scale and the safe area.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/data/Utilities.h"
#include "game/shell/CanvasAdjust.h"
#include "game/shell/CoinController.h"
#include "game/shell/FadeInAndOut.h"
#include "game/shell/FlyingObjects.h"
#include "game/shell/MusicBackround.h"
#include "game/shell/SafeAreaFiltter.h"
#include "game/shell/SoundController.h"
#include "game/shell/StarController.h"
#include "game/shell/UiEffects.h"
#include "engine/Button.h"
#include "game/data/FireStoreData.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/ShellHooks.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// Tests timed effects by advancing the running scene with Frames and Seconds, then reading
// counters, alpha, volume and the calls recorded by the driver's services. Waits are placed just
// before and just after the moment a change is due, so a changed duration needs its waits changed
// too. The coin split and the canvas scale need no scene: two value-parameterized suites call them
// directly with tables of inputs and results. The remaining tests share the Effects fixture, which
// starts the shell scene and looks up its nodes by path.
struct SplitCase {
  int64_t amount;
  size_t coins;
  int64_t firstCarries;
  size_t coinsOfOne;
};

class CoinSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CoinSplit, AddsUpOverAtMostEighteenPlusTheRemainder) {
  const SplitCase& c = GetParam();
  // 100 gives 18 parts of 5, which make 90, and 10 parts of 1 for the rest: 28 parts in all.
  auto parts = Utilities::SplitCoinAmount(c.amount);
  ASSERT_EQ(parts.size(), c.coins);
  // Zero and negative amounts give no parts, and front() on an empty container is undefined, so
  // those cases end here.
  if (parts.empty()) return;
  EXPECT_EQ(parts.front(), c.firstCarries);
  EXPECT_EQ(size_t(std::count(parts.begin(), parts.end(), 1)), c.coinsOfOne);
  EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), int64_t(0)), c.amount);
}

// 18 and 19 give nothing but ones, 36 divides evenly into 18 twos with no remainder, and 1 is too
// small to share, so its remainder is the single part.
INSTANTIATE_TEST_SUITE_P(Amounts, CoinSplit,
                         ::testing::Values(SplitCase{100, 28, 5, 10}, SplitCase{18, 18, 1, 18},
                                           SplitCase{19, 19, 1, 19}, SplitCase{36, 18, 2, 0},
                                           SplitCase{1, 1, 1, 1}, SplitCase{0, 0, 0, 0}, SplitCase{-5, 0, 0, 0}));

class Effects : public SceneDriver {
 protected:
  Effects() { setup = SceneSetup::Shell(); }
  CoinController* coins() { return Find("Main/TopBar/CoinController")->GetBehaviour<CoinController>(); }
  StarController* stars() { return Find("Main/TopBar/StarController")->GetBehaviour<StarController>(); }
  // Adds a fresh 200 by 200 target in the centre of the levels screen. As a child of that screen
  // it is hidden along with it, which the guard test relies on.
  engine::Node* Panel() {
    engine::Node* n = Find("Main/Screens/LevelsScreen")->AddChild("panel");
    n->rect.Place({0.5f, 0.5f}, {200, 200});
    n->AddBehaviour<engine::Image>();
    return n;
  }
};

TEST_F(Effects, CoinsFlyScatteredAndTheCounterClimbsAsTheyArrive) {
  EXPECT_EQ(coins()->coinText->text, "100");
  // Raises the data without calling UpdateCoins, so the counter still shows 100 and any climb seen
  // below comes from arriving coins.
  GameData::Instance().coins += 100;
  MainMenuController& c = controller();
  auto flying = Utilities::Animation(c.coinAnimPrefab, Find("Main/Screens/LevelsScreen"), c.mainCanvas,
                                     c.coinAnimTarget, 100);
  ASSERT_EQ(flying.size(), 28u);
  EXPECT_EQ(flying[0]->rect.scale.x, 1.5f);
  Frames();
  EXPECT_EQ(coins()->coinTextAmount, 100);  // nothing has arrived yet
  Seconds(1.2);
  // Read after about 1.2 seconds, in the middle of the arrivals: some of the 28 coins have landed
  // and some have not. By about 1.9 seconds the whole 100 has been counted.
  int64_t partly = coins()->coinTextAmount;
  Seconds(0.7);
  EXPECT_EQ(coins()->coinTextAmount, 200);
  EXPECT_GT(partly, 100);  // the coins arrive at different moments
  EXPECT_LT(partly, 200);
  // One sound and one haptic for each of the 28 coins, not one for the whole flight.
  EXPECT_EQ(Played("Sounds/reward_anim"), 28u);
  EXPECT_EQ(services_.haptics->played.size(), 28u);
  Seconds(0.3);
  EXPECT_EQ(Find("Main/CoinAnim"), nullptr);  // shrunk away and destroyed
  EXPECT_EQ(coins()->coinText->text, "200");
}

TEST_F(Effects, NothingFliesForNoCoins) {
  MainMenuController& c = controller();
  EXPECT_TRUE(Utilities::Animation(c.coinAnimPrefab, c.mainCanvas, c.mainCanvas, c.coinAnimTarget, 0).empty());
  EXPECT_TRUE(Utilities::Animation(c.coinAnimPrefab, c.mainCanvas, c.mainCanvas, c.coinAnimTarget, -3).empty());
  EXPECT_EQ(Find("Main/CoinAnim"), nullptr);
}

TEST_F(Effects, StarFliesToTheStarCounter) {
  MainMenuController& c = controller();
  engine::Node* star = Utilities::StarAnimation(c.starAnimPrefab, Find("Main/Screens/LevelsScreen"), c.mainCanvas,
                                                c.starAnimTarget, 1);
  ASSERT_NE(star, nullptr);
  // The star lands between 1.3 and 1.5 seconds; the counter must hold its old value until then.
  Seconds(1.3);
  EXPECT_EQ(stars()->starTextAmount, 0);
  Seconds(0.2);
  EXPECT_EQ(stars()->starTextAmount, 1);
  EXPECT_EQ(Played("Sounds/star"), 1u);
  EXPECT_EQ(services_.haptics->played.back(), engine::HapticPreset::MediumImpact);
}

TEST_F(Effects, CountersFollowTheDataOnRefresh) {
  GameData::Instance().coins = 12345;
  Utilities::GetCurrentDataBase()->stars = 7;
  // Writing the data alone does not redraw the counters; these calls bring both texts up to date
  // without any flight.
  controller().UpdateCoins();
  controller().UpdateStars();
  EXPECT_EQ(coins()->coinText->text, Utilities::ConvertToShortFormatNum(12345));
  EXPECT_EQ(stars()->starText->text, "7");
}

TEST_F(Effects, FadeOutHoldsThenFadesLinearlyAndHides) {
  engine::Node* panel = Panel();
  auto* group = panel->AddBehaviour<engine::CanvasGroup>();
  // The 3 is the whole length and the 1 is the fade at its end: alpha holds at 1 for 3 - 1 = 2
  // seconds, is 0.5 at 2.5 and reaches 0 at 3. The waits add up to 1.95, 2.5 and 3.05.
  Utilities::FadeOut(group, 1, 3, true, 0, controller().node());
  Seconds(1.95);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Seconds(0.55);
  EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
  Seconds(0.55);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Effects, FadeInRisesToItsTargetAndStops) {
  engine::Node* panel = Panel();
  auto* group = panel->AddBehaviour<engine::CanvasGroup>();
  group->alpha = 0;
  Utilities::FadeIn(group, 0.5f, 0.5f, 0.6f);
  Seconds(0.25);
  // The speed is that of a full rise from 0 to 1 in 0.5 seconds, whatever the target: 0.25 / 0.5 =
  // 0.5 here, and 0.6 is reached at about 0.3 seconds. A rise stretched to fit the target would
  // stand at 0.3.
  EXPECT_NEAR(group->alpha, 0.5f, 0.04f);
  Seconds(0.4);
  EXPECT_NEAR(group->alpha, 0.6f, 0.04f);  // stops changing once at its target
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(Effects, FadeComponentFadesInOnShowAndOutOnRequest) {
  engine::Node* panel = Panel();
  // Hidden before the component is added, so that the later SetActive(true) is a real change from
  // hidden to shown and starts the fade in.
  panel->SetActive(false);
  auto* fade = panel->AddBehaviour<FadeInAndOut>();
  panel->SetActive(true);
  EXPECT_EQ(fade->canvasGroup()->alpha, 0);
  Seconds(0.35);
  EXPECT_FLOAT_EQ(fade->canvasGroup()->alpha, 1);
  fade->FadeOut(true);
  Seconds(0.35);
  EXPECT_FLOAT_EQ(fade->canvasGroup()->alpha, 0);
  EXPECT_FALSE(panel->activeSelf());

  // Shown again first, so the panel is active and fully faded in when the request comes; staying
  // active then shows that the request was ignored.
  fade->fadeOut = false;
  panel->SetActive(true);
  Seconds(0.35);
  fade->FadeOut(true);
  Seconds(0.35);
  EXPECT_TRUE(panel->activeSelf());  // with its direction unset the call does nothing
}

TEST_F(Effects, GuardedButtonIgnoresASecondTapWithinOneSecond) {
  engine::Node* panel = Panel();
  auto* button = panel->AddBehaviour<engine::Button>();
  int taps = 0;
  button->AddListener([&] {
    ++taps;
    Utilities::DisableButtonAfterClick(button);
  });
  Tap(panel);
  Tap(panel);
  Seconds(0.5);
  Tap(panel);
  EXPECT_EQ(taps, 1);
  Seconds(0.6);
  // About 1.1 seconds after the counted tap. The ignored tap at 0.5 must not restart the guard, or
  // it would still hold here.
  Tap(panel);
  EXPECT_EQ(taps, 2);
}

TEST_F(Effects, GuardSurvivesItsScreenBeingHidden) {
  engine::Node* panel = Panel();
  auto* button = panel->AddBehaviour<engine::Button>();
  Utilities::DisableButtonAfterClick(button);
  // Hides the levels screen and the panel with it while the guard is running, so the release
  // cannot depend on the button's own node staying active.
  controller().GoToScreen(Screens::celebs);
  Seconds(1.1);
  EXPECT_TRUE(button->interactable);
  // A guarded button destroyed meanwhile is left alone.
  Utilities::DisableButtonAfterClick(button);
  panel->Destroy();
  Seconds(1.1);
  // There is no value left to compare: the test passes by getting through the moment when the
  // release falls due for a destroyed button.
  SUCCEED();
}

TEST_F(Effects, LinksOpenInTheBrowser) {
  FireStoreData::Instance().androidDeveloperPage = "https://developer.example/zintora";
  Utilities::OpenTermOfUse();
  Utilities::OpenPrivacyPolicy();
  Utilities::OpenDeveloperPage();
  ASSERT_EQ(services_.web->opened.size(), 3u);
  // Pages are recorded in calling order, so index 2 is the developer page, whose address comes
  // from the remote data set above.
  EXPECT_EQ(services_.web->opened[2], "https://developer.example/zintora");
}

TEST_F(Effects, SoundsFollowTheSoundSwitch) {
  // Drops whatever the scene's start has played, so the list compared below holds just this test's
  // sounds.
  audio().clips.clear();
  Session().soundController->Play("click");
  Session().soundController->Play("reward");  // the same frame: both play
  Session().soundController->Play("no_such_sound");
  EXPECT_EQ(audio().clips, (std::vector<std::string>{"Sounds/click", "Sounds/reward"}));
  GameData::Instance().isSoundOn = false;
  Session().soundController->Play("click");
  EXPECT_EQ(audio().clips.size(), 2u);
  // Looking a clip up works with the sound switched off; the switch matters to Play. Names are
  // matched with their case, so "Click" finds nothing.
  EXPECT_EQ(Session().soundController->GetClip("reward_anim")->audioClip, "Sounds/reward_anim");
  EXPECT_EQ(Session().soundController->GetClip("Click"), nullptr);
}

TEST_F(Effects, RunObjectsSurviveSceneLoadsAndStayUnique) {
  SoundController* sounds = Session().soundController;
  world().LoadSceneAsync(kMainSceneIndex);
  Frames(3);
  EXPECT_EQ(Session().soundController, sounds);
  // Asking for the run objects again hands back the existing Audio root instead of building a
  // second one.
  EXPECT_EQ(EnsureRunObjects(), Find("Audio"));
  // A second controller destroys itself.
  engine::Node* extra = world().CreateRoot("Extra");
  extra->AddBehaviour<SoundController>();
  Frames();
  EXPECT_EQ(Session().soundController, sounds);
  EXPECT_EQ(Find("Extra"), nullptr);
}

TEST_F(Effects, MusicFadesInAndOutOverItsFadeTime) {
  MusicBackround& music = *Session().musicBackround;
  EXPECT_TRUE(audio().playing);  // started when first shown, music being on
  EXPECT_EQ(audio().music, "Sounds/music");
  music.fadeTime = 2;
  music.maxVolume = 0.5f;
  music.PlayMusic();
  EXPECT_EQ(audio().musicVolume, 0);
  Seconds(0.5);
  // Volume moves by 1 / fadeTime a second, not by maxVolume / fadeTime: 0.5 seconds at 1 / 2 gives
  // 0.25, and the limit of 0.5 is reached after one second.
  EXPECT_NEAR(audio().musicVolume, 0.25f, 0.02f);
  // Off in the middle of the fade in: up to the full volume, then down over the whole fade time.
  music.StopMusic();
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);
  EXPECT_FALSE(music.FadingIn());
  Seconds(1);
  // Falling at the same speed, 0.5 takes one second to reach 0. Playback ends slightly later,
  // hence the separate checks of volume and playing.
  EXPECT_NEAR(audio().musicVolume, 0.0f, 0.02f);
  EXPECT_TRUE(audio().playing);
  Seconds(0.1);
  EXPECT_FALSE(audio().playing);
  // On again: from the beginning.
  music.PlayMusic();
  EXPECT_TRUE(audio().playing);
  Seconds(3);
  EXPECT_FALSE(music.FadingIn());
  EXPECT_GE(audio().musicVolume, 0.5f);
}

TEST_F(Effects, MusicPausesInTheBackgroundOnlyAfterTheMainScene) {
  ShellHooks::Get().isStartSessionMainMenu = false;  // as on the loading scene
  // The first pause and resume run with the flag off and must leave the music alone; the second
  // pair repeats them with it on.
  app_->SetPaused(true);
  EXPECT_FALSE(audio().paused);
  app_->SetPaused(false);
  Frames();
  ShellHooks::Get().isStartSessionMainMenu = true;
  app_->SetPaused(true);
  EXPECT_TRUE(audio().paused);
  app_->SetPaused(false);
  EXPECT_TRUE(audio().paused);  // resumes at the end of the next frame
  Frames();
  EXPECT_FALSE(audio().paused);
}

struct ScaleCase {
  engine::Vec2 screen;
  engine::Rect safe;
  float expected;
};
class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};
TEST_P(CanvasScale, TallScreensByWidthOthersBySafeHeight) {
  const ScaleCase& c = GetParam();
  EXPECT_FLOAT_EQ(CanvasAdjust::CalculateCanvas(c.screen, c.safe), c.expected);
}
// A screen taller than 9:16 scales by width / 1080: 1080 by 2400 gives 1.0, where its safe height
// would give 2260 / 1920, about 1.18. At 9:16 or wider it is safe height / 1920: 540 by 960 with
// 900 safe gives about 0.47, where the width would give 0.5.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{{1080, 2400}, {0, 80, 1080, 2260}, 1.0f},
                                           ScaleCase{{1536, 2048}, {0, 0, 1536, 2000}, 2000.f / 1920},
                                           ScaleCase{{1080, 1920}, {0, 0, 1080, 1920}, 1.0f},
                                           ScaleCase{{540, 960}, {0, 0, 540, 900}, 900.f / 1920}));

TEST_F(Effects, SafeAreaPanelFillsExactlyTheSafeArea) {
  // Replaced while the scene is running, so the panel has to notice the change by itself. The area
  // begins at 60 and is 1780 high, so its far edge is at 1840; anchors are these values as
  // fractions of 1920.
  app_->safeAreaProvider = [](engine::Vec2) { return engine::Rect{0, 60, 1080, 1780}; };
  Frames(2);
  engine::Node* screens = Find("Main/Screens");
  EXPECT_FLOAT_EQ(screens->rect.anchorMin.y, 60.f / 1920);
  EXPECT_FLOAT_EQ(screens->rect.anchorMax.y, 1840.f / 1920);
  EXPECT_FLOAT_EQ(screens->rect.anchorMax.x, 1);
}

}  // namespace
}  // namespace zintora::testing
