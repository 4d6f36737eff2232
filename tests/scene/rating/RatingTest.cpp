// Both rating prompts as a player meets them: stars, the minimum that decides between ending and
// the review, the delayed exit buttons, the review service and its store-page stand-in, the flags
// that keep prompts away, and the stars counted from the right on a right-to-left device.
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/rating/FlowingRateUs.h"
#include "game/rating/PopUpRateUs.h"
#include "game/rating/RateUsStars.h"
#include "game/rating/RatingRegistration.h"
#include "game/rating/ReviewFlow.h"
#include "game/shell/MainMenuController.h"
#include "tests/fakes/FakeAnalytics.h"
#include "engine/Text.h"
#include "engine/TextLines.h"
#include "game/locale/Languagecontroller.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// Ends in a slash so that a child's name can follow directly. As a plain character pointer it has
// to be wrapped in std::string before anything is added to it.
constexpr const char* kWindow = "Main/PopUpManager/PopUpRateUs/window/";

// Drives the pop-up window and the inline prompt from the shell, with helpers that open each of
// them and read back the reported star count.
class Rating : public SceneDriver {
 protected:
  Rating() { setup = SceneSetup::Shell(); }
  void BeforeStart() override {
    // Done before the scene starts, so that the window can be opened by the tests and by the
    // inline prompt.
    RegisterRatingPopUps();
    // The boundary for the cases below: 3 stars fall short, while 4 and 5 lead to the review.
    FireStoreData::Instance().minimumRateUsStars = 4;
  }
  // The delay is in seconds and holds back the exit buttons; 0 shows them at once. The two frames
  // let the new window settle before it is tapped.
  PopUpRateUs* OpenWindow(float delay) {
    PopUpRateUs* p = PopUpRateUs::Open(delay);
    Frames(2);
    return p;
  }
  FlowingRateUs* Inline(bool isGameplay) {
    FlowingRateUs* f = FlowingRateUs::Build(controller().mainCanvas, "inlinePrompt", {0.5f, 0.5f}, {900, 200},
                                            {0, -400}, isGameplay);
    // Set before the prompt becomes active. Counting the calls shows when the prompt asks the list
    // to close the gap it stood in.
    f->restoreListSpacing = [this] { ++spacingRestored_; };
    f->node()->SetActive(true);
    Frames(2);
    return f;
  }
  // Reads the count from the latest event of this name. The two marker texts keep a missing event
  // and a missing parameter apart when a comparison fails.
  std::string CountOf(const char* event) {
    const auto* e = analytics_->Last(event);
    if (!e) return "<none>";
    for (const auto& p : e->params)
      if (p.name == "count") return p.value;
    return "<no count>";
  }
  int spacingRestored_ = 0;
};

TEST_F(Rating, BelowTheMinimumTheWindowEndsAfterItsExitButtonsWaited) {
  PopUpRateUs* p = OpenWindow(2.5f);
  EXPECT_FALSE(Shown(std::string(kWindow) + "exitButton"));
  EXPECT_FALSE(Shown(std::string(kWindow) + "notThanksButton"));
  // No star is chosen yet, so the tap on the submit button must do nothing and leave the rated
  // flag unset.
  EXPECT_FALSE(p->submitButton->interactable);
  Tap(std::string(kWindow) + "submitButton");
  EXPECT_FALSE(GameData::Instance().isRateUs);
  // Just past the 2.5 seconds the window was opened with.
  Seconds(2.6);
  EXPECT_TRUE(Shown(std::string(kWindow) + "exitButton"));
  EXPECT_TRUE(Shown(std::string(kWindow) + "notThanksButton"));

  Tap(std::string(kWindow) + "stars/Star3");
  EXPECT_TRUE(p->submitButton->interactable);
  // The filled images count from zero: index 2 is Star3, the last one lit, and index 3 is Star4,
  // which stays transparent.
  EXPECT_FLOAT_EQ(p->starAnimator->filled[2]->color.a, 1);
  EXPECT_FLOAT_EQ(p->starAnimator->filled[3]->color.a, 0);
  Tap(std::string(kWindow) + "submitButton");
  EXPECT_TRUE(GameData::Instance().isRateUs);
  EXPECT_EQ(CountOf(EventsManager::EventRateUs), "3");
  // Three stars are below the minimum of 4, so the rating is stored and reported but no review is
  // requested.
  EXPECT_EQ(services_.review->requests, 0);
  Seconds(0.5);
  EXPECT_EQ(Find("Main/PopUpManager/PopUpRateUs"), nullptr);
  EXPECT_TRUE(services_.web->opened.empty());
}

// Declining closes the window like a low rating does, but without marking the player as having
// rated.
TEST_F(Rating, NoThanksLeavesTheFlagSoTheWindowMayComeAgain) {
  OpenWindow(0);
  EXPECT_TRUE(Shown(std::string(kWindow) + "notThanksButton"));
  Tap(std::string(kWindow) + "notThanksButton");
  Seconds(0.5);
  EXPECT_EQ(Find("Main/PopUpManager/PopUpRateUs"), nullptr);
  EXPECT_FALSE(GameData::Instance().isRateUs);
}

TEST_F(Rating, AHighRatingReachesTheReviewOrTheStorePage) {
  for (bool available : {true, false}) {
    // The first pass sets the flag, so it is cleared to let the second pass prove that it is set
    // again. The list of opened pages is emptied for the same reason.
    GameData::Instance().isRateUs = false;
    services_.review->available = available;
    services_.web->opened.clear();
    OpenWindow(0);
    Tap(std::string(kWindow) + "stars/Star5");
    Tap(std::string(kWindow) + "submitButton");
    // The loader covers the wait for the review service, and the window stays until that has
    // answered.
    EXPECT_TRUE(Shown(std::string(kWindow) + "loader"));
    Frames(2);
    Seconds(0.5);
    EXPECT_EQ(Find("Main/PopUpManager/PopUpRateUs"), nullptr) << available;
    EXPECT_TRUE(GameData::Instance().isRateUs);
    EXPECT_EQ(CountOf(EventsManager::EventRateUs), "5");
    if (available)
      EXPECT_TRUE(services_.web->opened.empty());
    else
      EXPECT_EQ(services_.web->opened, std::vector<std::string>{ReviewFlow::StorePageUrl()});
  }
  // One request per pass: the service is asked even when it turns out to be unavailable.
  EXPECT_EQ(services_.review->requests, 2);
}

// Three stars on the inline prompt do not count as a rating yet. They hand the player over to the
// window, so neither the rated flag nor the event may appear.
TEST_F(Rating, ALowInlineRatingOpensTheWindowAndHidesThePromptForTheRun) {
  FlowingRateUs* f = Inline(false);
  Tap(f->node()->Find("card/stars/Star3"));
  Frames(2);
  EXPECT_TRUE(Shown("Main/PopUpManager/PopUpRateUs"));
  EXPECT_TRUE(Shown(std::string(kWindow) + "exitButton"));  // at once
  EXPECT_FALSE(f->node()->activeSelf());
  EXPECT_EQ(spacingRestored_, 1);
  // Just the menu's flag is cleared, because this prompt was built for the list and not for the
  // round.
  EXPECT_FALSE(controller().canOpenRateUsMenu);
  EXPECT_TRUE(controller().canOpenRateUsGamePlay);
  EXPECT_FALSE(GameData::Instance().isRateUs);
  EXPECT_EQ(analytics_->Count(EventsManager::EventRateUs), 0);
}

TEST_F(Rating, AHighInlineRatingReviewsBehindTheWaitingOverlay) {
  services_.review->available = false;
  FlowingRateUs* f = Inline(true);
  // Four stars equal the minimum, which is enough for the review path.
  Tap(f->node()->Find("card/stars/Star4"));
  EXPECT_TRUE(GameData::Instance().isRateUs);
  EXPECT_EQ(CountOf(EventsManager::EventRateUs), "4");
  // The inline prompt has no loader of its own in this flow, so the shared overlay shows the wait
  // and must be gone once the store page has opened.
  EXPECT_TRUE(Shown("LoadingHelper"));
  Frames(2);
  Seconds(0.5);
  EXPECT_FALSE(Shown("LoadingHelper"));
  EXPECT_EQ(services_.web->opened, std::vector<std::string>{ReviewFlow::StorePageUrl()});
  EXPECT_FALSE(f->node()->activeSelf());
  EXPECT_TRUE(controller().canOpenRateUsGamePlay);  // rated, not dismissed
}

// The mirror of the list case: the prompt is built for the round, so the round's flag is cleared
// and the menu's stays set.
TEST_F(Rating, ClosingTheInlinePromptClearsTheFlagOfItsPlace) {
  FlowingRateUs* round = Inline(true);
  Tap(round->node()->Find("card/closeButton"));
  Seconds(0.5);
  EXPECT_FALSE(round->node()->activeSelf());
  EXPECT_FALSE(controller().canOpenRateUsGamePlay);
  EXPECT_TRUE(controller().canOpenRateUsMenu);
  // Closing the round's prompt leaves the list's spacing alone, so the callback is not run.
  EXPECT_EQ(spacingRestored_, 0);
}

TEST_F(Rating, OnAHebrewDeviceStarOneIsTheRightmostInBothPrompts) {
  // Separates the two settings: the order of the stars has to follow the device's language, not
  // that of the game.
  services_.device->language = "Hebrew";  // the game itself speaks English
  OpenWindow(0);
  FlowingRateUs* f = Inline(false);
  // Checks both rows by position on screen. Comparing 1 with 5 and 2 with 4 covers the pairs on
  // either side of the middle star.
  for (engine::Node* row : {Find(std::string(kWindow) + "stars"), f->node()->Find("card/stars")}) {
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->Find("Star1")->WorldCenter().x, row->Find("Star5")->WorldCenter().x);
    EXPECT_GT(row->Find("Star2")->WorldCenter().x, row->Find("Star4")->WorldCenter().x);
  }
}

// "ZINTORA?" ends a right-to-left paragraph in Hebrew: its "?" stands at the left end.
TEST_F(Rating, TheHebrewQuestionMarkEndsTheLineOnTheLeft) {
  GameData::Instance().currentLanguage = Languagecontroller::kHebrew;
  // Set along with the language and before the window opens, since its text is read right after
  // opening.
  GameData::Instance().isChangeLanguage = true;
  OpenWindow(0);
  auto* t = Widget<engine::Text>(std::string(kWindow) + "rate_us_description2");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->rightToLeft);
  // The stored text keeps its reading order; DisplayOrder gives the characters as they stand from
  // left to right, which puts the question mark first.
  EXPECT_EQ(engine::text::DisplayOrder(t->text, t->Direction()), "?ZINTORA");
}

// The levels list offers its slot on its own (the round's prompts are in the completion tests),
// to a player who has not rated and never to one who has.
class RatedOrNot : public SceneDriver, public ::testing::WithParamInterface<bool> {
 protected:
  // The parameter becomes the player's rated flag while the data is prepared, so the list already
  // knows it when it first appears.
  RatedOrNot() {
    setup = SceneSetup::Browsing();
    setup.player = [](GameData& data) {
      players::TwelveLevels(data);
      data.isRateUs = GetParam();
    };
  }
  void BeforeStart() override { RegisterRatingPopUps(); }
};

TEST_P(RatedOrNot, ARatingStopsTheListsSlot) {
  // The slot is expected exactly when the player has not rated.
  const bool offered = !GetParam();
  EXPECT_EQ(Shown("Main/Screens/LevelsScreen/rateUs"), offered);
  // And again on the way back from a level.
  Go(Screens::celebs);
  // Coming back shows the list a second time, so the decision must hold then as well as on the
  // first visit.
  Go(Screens::levels);
  EXPECT_EQ(Shown("Main/Screens/LevelsScreen/rateUs"), offered);
}

// Bool() runs the test with false and with true, and the lambda turns these into readable test
// names.
INSTANTIATE_TEST_SUITE_P(Rating, RatedOrNot, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Rated" : "NotRated"; });

}  // namespace
}  // namespace zintora::testing
