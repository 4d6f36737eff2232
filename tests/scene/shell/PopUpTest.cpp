// The pop-up manager and the base window: one window at a time with a queue in asking order,
// values set by the opener seen by the set-up, the empty-queue event, the counter floor, closing
// by the background, the hide animation that swallows taps, and the connection window.
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Text.h"
#include "game/shell/PopUpNoInternet.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "tests/scene/SceneDriver.h"
#include "tests/scene/shell/TestPopUp.h"

namespace zintora::testing {
namespace {

class PopUps : public SceneDriver {
 protected:
  PopUps() { setup = SceneSetup::Shell(); }
  void BeforeStart() override { PopUpManager::RegisterTemplate("test", TestPopUp::Create); }
  TestPopUp* Open(int value) {
    auto* p = popUps().ShowAs<TestPopUp>("test");
    if (p) p->value = value;  // as an opener passes a value, right after Show
    return p;
  }
};

TEST_F(PopUps, ThreeWindowsShowOneAfterAnotherInAskingOrder) {
  int emptied = 0;
  popUps().popUpQueueEmpty.Add([&] { ++emptied; });
  TestPopUp* first = Open(1);
  TestPopUp* second = Open(2);
  TestPopUp* third = Open(3);
  Frames();
  EXPECT_EQ(popUps().openPopUpsCounter, 3);
  EXPECT_TRUE(first->node()->ActiveInHierarchy());
  EXPECT_FALSE(second->node()->ActiveInHierarchy());
  EXPECT_FALSE(third->node()->ActiveInHierarchy());
  EXPECT_EQ(first->shownValue, 1);
  EXPECT_EQ(first->setUps, 1);
  EXPECT_EQ(second->setUps, 0);  // a waiting window is not set up yet

  first->ClosePopUp();
  EXPECT_TRUE(second->node()->ActiveInHierarchy());  // at once, while the first hides
  Frames();
  EXPECT_EQ(second->shownValue, 2);
  EXPECT_FALSE(third->node()->ActiveInHierarchy());

  second->ClosePopUp();
  Frames();
  EXPECT_EQ(third->shownValue, 3);
  EXPECT_EQ(emptied, 0);
  third->ClosePopUp();
  EXPECT_EQ(emptied, 1);
  EXPECT_EQ(popUps().openPopUpsCounter, 0);
  Seconds(0.5);
  EXPECT_EQ(Find("Main/PopUpManager/TestPopUp"), nullptr);  // every window destroyed after hiding
  EXPECT_EQ(emptied, 1);
}

TEST_F(PopUps, ClosingTwiceOrMoreThanOpenedKeepsTheCounterAtZero) {
  TestPopUp* only = Open(1);
  Frames();
  only->ClosePopUp();
  only->ClosePopUp();  // a second close of the same window is ignored
  EXPECT_EQ(popUps().openPopUpsCounter, 0);
  popUps().PopUpClose();
  EXPECT_EQ(popUps().openPopUpsCounter, 0);
  // The next window is shown at once, not queued behind a phantom.
  TestPopUp* next = Open(2);
  EXPECT_TRUE(next->node()->ActiveInHierarchy());
  EXPECT_EQ(popUps().openPopUpsCounter, 1);
}

TEST_F(PopUps, BackgroundTapClosesOnlyWhenAllowed) {
  TestPopUp* locked = Open(1);
  locked->canClosePopUp = false;
  Frames();
  // A point on the dimmed background, away from the card.
  app_->InjectTap({540, 1800});
  Frames();
  EXPECT_FALSE(locked->isClosing());
  locked->ClosePopUp();
  Seconds(0.5);

  TestPopUp* open = Open(2);
  Frames();
  app_->InjectTap({540, 1800});
  Frames();
  EXPECT_TRUE(open->isClosing());
  EXPECT_GE(Played("Sounds/click"), 1u);
}

TEST_F(PopUps, HidingWindowSwallowsEveryTap) {
  TestPopUp* window = Open(1);
  Seconds(0.5);
  engine::Node* action = window->actionButton->node();
  Tap(action);
  EXPECT_EQ(window->actionTaps, 1);

  window->ClosePopUp();
  Frames();  // the next tap comes at least a frame later
  engine::Node* background = window->closePopUpBlackButton->node();
  EXPECT_EQ(background->SiblingIndex(), int(background->parent()->ChildCount()) - 1);
  EXPECT_EQ(background->GetBehaviour<engine::Image>()->color.a, 0);
  Tap(action);
  EXPECT_EQ(window->actionTaps, 1);
  Tap(background);
  EXPECT_EQ(popUps().openPopUpsCounter, 0);  // no second close through the background
}

TEST_F(PopUps, UnknownIdCreatesNothing) {
  EXPECT_EQ(popUps().Show("no_such_window"), nullptr);
  EXPECT_EQ(popUps().openPopUpsCounter, 0);
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "no_such_window"));
}

TEST_F(PopUps, ContainerReachesTheParentsLowerLeftCorner) {
  engine::Node* container = Find("Main/PopUpManager");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->LocalRect().width, 1080);
  EXPECT_EQ(container->LocalRect().height, 1920);
}

TEST_F(PopUps, NoInternetWindowLocalisesAndTriesAgain) {
  int checks = 0, actions = 0;
  ShellHooks::Get().getInternetTime = [&] { ++checks; };
  PopUpNoInternet* window = popUps().OpenNoInternetPopUp([&] { ++actions; });
  ASSERT_NE(window, nullptr);
  Frames();
  EXPECT_EQ(window->title->text, "NO INTERNET");
  EXPECT_EQ(window->mainText->text, "PLEASE CHECK YOUR INTERNET CONNECTION");
  EXPECT_EQ(window->tryAgainText->text, "TRY AGAIN");
  Seconds(0.5);
  Tap("Main/PopUpManager/PopUpNoInternet/window/tryAgainButton");
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(window->isClosing());
  EXPECT_EQ(popUps().openPopUpsCounter, 0);
}

TEST_F(PopUps, NoInternetWindowWithoutActionStillCloses) {
  PopUpNoInternet* window = popUps().OpenNoInternetPopUp();
  Seconds(0.5);
  window->TryAgainNotLoading();
  EXPECT_TRUE(window->isClosing());
}

}  // namespace
}  // namespace zintora::testing
