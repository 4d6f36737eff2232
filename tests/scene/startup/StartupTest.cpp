// The start-up from the pre-load scene to the main scene: the terms on the first start, the bar,
// the country step, the content fallbacks and the services started once per run.
#include <gtest/gtest.h>

#include "game/locale/ui/PopUpLanguages.h"
#include "game/data/Utilities.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/Game.h"
#include "game/content/LoaderController.h"
#include "game/content/SceneController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/MainScene.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// Drives the game from its first scene into the main scene and checks what each kind of player
// meets on the way. The fixtures differ in the SceneSetup they begin with: a first start, a
// returning player with a known country, one from Israel and one whose country is still "WW". Each
// test prepares the fake web, cloud or platform services before running frames, because the
// start-up asks them as it goes. It then steps the game with RunUntil, Frames or Seconds and reads
// the loader, the game data and the recorded requests and events.
class FirstStart : public SceneDriver {
 protected:
  FirstStart() { setup = SceneSetup::GameStart(); }
  // The answer is set before the tap because accepting the terms sends the lookup. A refused
  // answer ends like a failed lookup: the country choice opens and countryCode stays "WW".
  void ExpectAnswerIgnored(const std::string& answer) {
    AnswerCountry(answer);
    ASSERT_TRUE(RunUntil([&] { return Session().loaderController && Shown(kAccept); }, 2));
    Tap(kAccept);
    EXPECT_TRUE(RunUntil([&] { return Shown(kCountryOk); }, 2));
    EXPECT_EQ(GameData::Instance().countryCode, "WW");
  }
};

TEST_F(FirstStart, TermsWaitForTheAcceptanceThenTheBarStopsAtHalfDuringTheLookup) {
  // Nothing in this test releases the held requests, so the lookup stays open to the end.
  http_->SetHeld(true);
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController && Shown(kAccept); }, 2));
  EXPECT_FALSE(Shown("Loading/LoaderController/safeArea/loading"));
  Seconds(5);
  EXPECT_EQ(loader().currentTime, 0) << "the bar waits for the terms";
  EXPECT_EQ(Requests(kCountryPath), 0);
  EXPECT_NE(GameData::Instance().firstOpenInUnixTime, 0);

  Tap(kAccept);
  EXPECT_TRUE(Shown("Loading/LoaderController/safeArea/loading"));
  EXPECT_FALSE(Shown(kAccept));
  EXPECT_EQ(Requests(kCountryPath), 1);
  // Twice the full loading time passes, so a bar that did not stop would be well past the middle.
  Seconds(loader().loadingTime * 2);
  EXPECT_FLOAT_EQ(loader().currentTime, loader().loadingTime / 2) << "the bar stops at half until the lookup ends";
  EXPECT_FALSE(loader().startloadData);
  // The image is shifted left by half its width: at a width of 600, for example, x is -300.
  EXPECT_FLOAT_EQ(loader().loadingImage->rect.anchoredPosition.x, -loader().loadingImage->rect.sizeDelta.x / 2);
}

TEST_F(FirstStart, AKnownCountrySkipsTheChoiceAndTheMainSceneWaitsForTheBar) {
  AnswerCountry("FR");
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController && Shown(kAccept); }, 2));
  // Copied while the loading controller is known to exist, for the wait further down.
  const float loadingTime = loader().loadingTime;
  Tap(kAccept);
  Frames(3);
  GameData& data = GameData::Instance();
  EXPECT_EQ(data.countryCode, "FR");
  EXPECT_EQ(data.extraCountryCode, "FR");
  EXPECT_FALSE(Shown("Loading/PopUpManager/PopUpLanguages"));
  EXPECT_TRUE(loader().startloadData);
  EXPECT_TRUE(RunUntil([&] { return loader().finishLoadingData; }, 1)) << "the packaged copy loads at once";
  EXPECT_NE(Utilities::GetCurrentDataBase(), nullptr);

  // No sooner than the bar's time after the acceptance.
  Seconds(loadingTime - 0.2);
  // The packaged content is already loaded here, so only the bar still holds the scene back. The
  // 0.2 seconds leave room for the frames already run since the tap.
  EXPECT_EQ(Scene(), kLoadingSceneIndex);
  EXPECT_TRUE(RunUntil([&] { return InMainScene(); }, 3));
  Frames(2);
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen"));
}

TEST_F(FirstStart, AFailedLookupOpensTheCountryChoiceWhichGoesOn) {
  // Nothing answers: the fake web client reports a network error.
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController && Shown(kAccept); }, 2));
  Tap(kAccept);
  ASSERT_TRUE(RunUntil([&] { return Shown(kCountryOk); }, 2));
  auto* window = Find("Loading/PopUpManager/PopUpLanguages")->GetBehaviour<PopUpLanguages>();
  EXPECT_FALSE(window->isFromSettings);
  EXPECT_FALSE(window->canClosePopUp);
  EXPECT_FALSE(Shown("Loading/PopUpManager/PopUpLanguages/window/exitButton"));
  // With the window open, time alone must not start the loading; only the player's confirmation
  // does.
  Seconds(1);
  EXPECT_FALSE(loader().startloadData);
  EXPECT_EQ(GameData::Instance().countryCode, "WW");

  // Confirming without picking anything keeps the preselected "WW", which is enough for the
  // loading to start.
  Tap(kCountryOk);
  EXPECT_EQ(GameData::Instance().extraCountryCode, "WW");
  EXPECT_TRUE(loader().startloadData);
  EXPECT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
  EXPECT_NE(Utilities::GetCurrentDataBase(), nullptr);
}

TEST_F(FirstStart, AnAnswerFromIsraelPlaysTheWorldsLevels) {
  AnswerCountry("IL");
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController && Shown(kAccept); }, 2));
  Tap(kAccept);
  Frames(3);
  // Here the two codes part: countryCode keeps the answer "IL" while extraCountryCode becomes
  // "WW". For "FR" above, both took the answer.
  EXPECT_EQ(GameData::Instance().countryCode, "IL");
  EXPECT_EQ(GameData::Instance().extraCountryCode, "WW");
  EXPECT_TRUE(loader().startloadData);
}

// The code names content documents and flag resources, so only two capital letters are taken.
TEST_F(FirstStart, AThreeLetterAnswerIsIgnored) { ExpectAnswerIgnored("FRA"); }
TEST_F(FirstStart, ALowerCaseAnswerIsIgnored) { ExpectAnswerIgnored("fr"); }

// Begins with a country already stored, so neither the terms nor the lookup stand before the
// loading; the tests on this fixture see extraCountryCode "DE".
class KnownCountry : public SceneDriver {
 protected:
  KnownCountry() { setup = SceneSetup::Returning(); }
};

TEST_F(KnownCountry, NoTermsNoLookupAndTheLoadingStartsAtOnce) {
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController != nullptr; }, 2));
  Frames(2);
  EXPECT_FALSE(Shown(kAccept));
  EXPECT_TRUE(Shown("Loading/LoaderController/safeArea/loading"));
  EXPECT_TRUE(loader().startloader);
  EXPECT_TRUE(loader().startloadData);
  EXPECT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
  EXPECT_EQ(Requests(kCountryPath), 0);
  EXPECT_EQ(GameData::Instance().extraCountryCode, "DE");
}

class ReturningFromIsrael : public SceneDriver {
 protected:
  // The stored extra country is "NONE", so the "WW" expected below has to be worked out from "IL"
  // during the start, without a request.
  ReturningFromIsrael() { setup = SceneSetup::Returning("IL", "NONE"); }
};

TEST_F(ReturningFromIsrael, GetsTheWorldsLevels) {
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController != nullptr; }, 2));
  Frames(2);
  EXPECT_EQ(GameData::Instance().extraCountryCode, "WW");
  EXPECT_EQ(Requests(kCountryPath), 0);
}

class UnknownCountry : public SceneDriver {
 protected:
  // A stored countryCode of "WW" counts as not known yet and brings the lookup back; the second
  // "WW" is the extra country, which the answer must leave alone.
  UnknownCountry() { setup = SceneSetup::Returning("WW", "WW"); }
};

TEST_F(UnknownCountry, IsLookedUpAgainWithoutTheTerms) {
  AnswerCountry("JP");
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController != nullptr; }, 2));
  Frames(3);
  EXPECT_FALSE(Shown(kAccept));
  EXPECT_EQ(Requests(kCountryPath), 1);
  EXPECT_EQ(GameData::Instance().countryCode, "JP");
  EXPECT_EQ(GameData::Instance().extraCountryCode, "WW") << "a chosen extra country stays";
}

TEST_F(KnownCountry, AnUnavailablePlatformFallsBackToThePackagedContent) {
  // Set before the first frame, since the platform is checked during the start-up. The single
  // check counted below shows that a failure is not tried again.
  services_.cloudPlatform->available = false;
  services_.cloudPlatform->status = "MissingDependencies";
  ASSERT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
  EXPECT_EQ(services_.cloudPlatform->checks, 1);
  EXPECT_FALSE(services_.cloudPlatform->analyticsCollection);
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "MissingDependencies"));
  EXPECT_TRUE(cloud_->requests.empty()) << "the cloud is not asked";
  EXPECT_GT(Utilities::GetCurrentDataBase()->levelProgresses.size(), 1u) << "the packaged levels are merged in";
}

TEST_F(KnownCountry, AFailedSettingsReadCountsAsAConnectionFailure) {
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Fault;
  ASSERT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
  // The platform itself came up, so both collections are on although the cloud read failed; with
  // the platform unavailable, analytics collection stays off.
  EXPECT_TRUE(services_.cloudPlatform->crashCollection);
  EXPECT_TRUE(services_.cloudPlatform->analyticsCollection);
  EXPECT_EQ(analytics_->Count(EventsManager::EventFirebaseConnectionFailed), 1);
  EXPECT_EQ(analytics_->Count(EventsManager::EventFirebaseFailBeforeLogin), 0);
}

// Mirrors the test above: there a returning player's failure sends only the connection event, here
// a first start's sends only the before-login one. Both still reach the main scene.
TEST_F(FirstStart, AFailureBeforeAnyContentCountsAsAFailureBeforeLogin) {
  AnswerCountry("GB");
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Cancel;
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController && Shown(kAccept); }, 2));
  Tap(kAccept);
  ASSERT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
  EXPECT_EQ(analytics_->Count(EventsManager::EventFirebaseFailBeforeLogin), 1);
  EXPECT_EQ(analytics_->Count(EventsManager::EventFirebaseConnectionFailed), 0);
}

TEST_F(KnownCountry, ServicesStartOnceAndNotAgainAfterAReset) {
  int userStatus = 0;
  int imageStoreStarts = 0;
  // The real hook is kept so that the counting one can pass the call on; without that the image
  // store would not start at all.
  auto startImageStore = RunServiceHooks::Get().initImagesData;
  ASSERT_TRUE(startImageStore);
  RunServiceHooks::Get().initImagesData = [&] {
    ++imageStoreStarts;
    startImageStore();
  };
  ASSERT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
  ASSERT_NE(Session().gameHelperRun, nullptr);
  EXPECT_TRUE(Session().gameHelperRun->isGameInit);
  EXPECT_EQ(services_.ads->initializeCalls, 1);
  EXPECT_EQ(Requests(kTimePath), 1);
  // Remembered to compare after the reset: one event now, and still one once the loading scene has
  // run a second time.
  userStatus = analytics_->Count(EventsManager::EventUserStatus);
  EXPECT_EQ(userStatus, 1);
  EXPECT_EQ(GameData::Instance().gameFirstVersion, Utilities::AppVersion());

  // A reset of the game runs the loading scene again.
  SceneController::Get().LoadLoader();
  // Waiting for the loading scene first keeps the next wait from being met by the main scene that
  // was showing when LoadLoader was called.
  ASSERT_TRUE(RunUntil([&] { return Scene() == kLoadingSceneIndex && Session().loaderController; }, 3));
  ASSERT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
  EXPECT_EQ(services_.cloudPlatform->checks, 1) << "the platform is started once per run";
  EXPECT_EQ(services_.ads->initializeCalls, 1);
  EXPECT_EQ(Requests(kTimePath), 1);
  EXPECT_EQ(analytics_->Count(EventsManager::EventUserStatus), userStatus);
  // Requests add up over both passes, so two is the least that two content reads can leave; the
  // exact number per pass is not fixed here.
  EXPECT_GE(cloud_->requests.size(), 2u) << "the content is read again";
  EXPECT_EQ(imageStoreStarts, 1) << "the image store is started with the services, once";
}

TEST_F(KnownCountry, TheMainSceneLoadsBehindTheFade) {
  // The pointer is tested first, so loader() is not used before the controller exists.
  ASSERT_TRUE(RunUntil([&] { return Session().loaderController && loader().finishLoadingData; }, 5));
  ASSERT_TRUE(RunUntil([&] { return Session().sceneController && Session().sceneController->lastTrigger() == "fade_out"; }, 5));
  EXPECT_TRUE(Session().sceneController->node()->ActiveInHierarchy());
  // The fade-out has begun but the scene has not changed yet: the cover goes up over the loading
  // scene, and the switch happens behind it.
  EXPECT_EQ(Scene(), kLoadingSceneIndex);
  ASSERT_TRUE(RunUntil([&] { return InMainScene(); }, 3));
  EXPECT_EQ(Session().sceneController->lastTrigger(), "fade_in");
  // Gives the fade-in time to finish; its node is then switched off.
  Seconds(1);
  EXPECT_FALSE(Session().sceneController->node()->ActiveInHierarchy()) << "the fade uncovers the scene";
}

}  // namespace
}  // namespace zintora::testing
