// The bonus window on the levels screen: return bonuses and push grants paid together, its three
// pictures, the hint button of an open round, the coin flight; and push messages that grant
// nothing.
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/Utilities.h"
#include "game/notify/FirebaseNotificationController.h"
#include "game/notify/NotifyRegistration.h"
#include "game/notify/PopUpNotification.h"
#include "game/shell/PopUpManager.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// Push messages enter through the test's push service, reach the main thread a frame later and add
// up as pending coins and hints in Sender::Run(). Opening PopUpNotification pays them together
// with any return bonus that is due and empties the pending amounts. A message is acknowledged to
// the service only when it has been paid or turns out to grant nothing. Notifications are
// registered before the scene starts, and each test calls StartPush before it delivers anything.
constexpr const char* kWindow = "Main/PopUpManager/PopUpNotification";
using Sender = FirebaseNotificationController;

class BonusWindowTest : public SceneDriver {
 protected:
  BonusWindowTest() { setup = SceneSetup::Browsing(); }
  void BeforeStart() override { RegisterNotifications(); }
  void StartPush() {
    Sender::InitializeNotification();
    Frames();
  }
  // The id is what acknowledgements and the check for repeated messages go by, so a new grant
  // needs a new id. A failed ASSERT in here leaves only this helper, not the calling test.
  void Push(const std::string& type, const std::string& amount, const std::string& id,
            const std::string& sender = Sender::PushSender()) {
    ASSERT_TRUE(services_.push->Deliver(sender, {{"type", type}, {"data", amount}}, id));
    Frames();  // handed to the main thread
  }
  PopUpNotification* Window() { return Widget<PopUpNotification>(kWindow); }
  bool NeedsWindow() { return GameHelperRun::Get().isNeedToOpenNotification; }
};

TEST_F(BonusWindowTest, TwoCoinGrantsBeforeTheLevelsScreenArePaidInOneWindow) {
  StartPush();
  // Away from the levels screen the grants wait and add up; on it, the window would open for the
  // first one.
  Go(Screens::celebs);
  Push("coins", "50", "m1");
  Push("coins", "25", "m2");
  EXPECT_EQ(PopUpsNamed("PopUpNotification"), 0);
  // Nothing is acknowledged while the coins are only pending.
  EXPECT_TRUE(services_.push->acknowledged.empty());

  const int32_t before = GameData::Instance().coins;
  Back();
  Seconds(1);
  ASSERT_EQ(PopUpsNamed("PopUpNotification"), 1);
  PopUpNotification* w = Window();
  EXPECT_EQ(w->coinsToCollect, 75);
  EXPECT_EQ(w->mainImage->sprite, w->coinSprite);
  EXPECT_EQ(Text(std::string(kWindow) + "/window/AmountText"), "75");
  EXPECT_EQ(Text(std::string(kWindow) + "/window/collectButton/label"), "COLLECT");
  // The balance grows as soon as the window opens, before the collect button is tapped: 50 + 25 =
  // 75. The button only starts the flight of the coins.
  EXPECT_EQ(GameData::Instance().coins, before + 75);
  EXPECT_EQ(Sender::Run().coins, 0);
  // Paid, so the service may forget the messages.
  EXPECT_EQ(services_.push->acknowledged, (std::vector<std::string>{"m1", "m2"}));

  // Collecting flies the coins to the counter.
  Tap(std::string(kWindow) + "/window/collectButton");
  Seconds(3);
  EXPECT_EQ(PopUpsNamed("PopUpNotification"), 0);
  EXPECT_EQ(Text("Main/TopBar/CoinController/amount"), Utilities::ConvertToShortFormatNum(before + 75));

  // The same message again in this run grants nothing.
  Push("coins", "50", "m1");
  // The id m1 was already paid, so the second delivery must leave the pending amount at 0.
  EXPECT_EQ(Sender::Run().coins, 0);
}

// The Browsing setup already starts on the levels screen, so the window must open without a change
// of screen.
TEST_F(BonusWindowTest, AGrantOnTheLevelsScreenOpensTheWindowThere) {
  StartPush();
  Push("coins", "40", "m1");
  Seconds(1);
  EXPECT_EQ(PopUpsNamed("PopUpNotification"), 1);
}

TEST_F(BonusWindowTest, HintsAloneShowTheHintsPictureAndRefreshTheRoundsHintButton) {
  StartPush();
  const int32_t hints = GameData::Instance().freeHintsAmount;
  // The round is opened before the grant, so its hint button first shows the old amount and has to
  // be refreshed by the payment.
  Open(0, 0);
  Push("hints", "3", "h1");
  // A grant that arrives during a round waits and opens no window by itself.
  EXPECT_EQ(PopUpsNamed("PopUpNotification"), 0);
  // Opened over the round, as the levels screen's opener does.
  popUps().OpenNotificationPopUp();
  Seconds(1);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->mainImage->sprite, Window()->hintsSprite);
  EXPECT_EQ(Text(std::string(kWindow) + "/window/AmountText"), "3");
  EXPECT_EQ(GameData::Instance().freeHintsAmount, hints + 3);
  EXPECT_EQ(Text(RoundPath("bottomGroup/hintButton/freeBadge/amount")), std::to_string(hints + 3));
}

TEST_F(BonusWindowTest, ReturnBonusesAndGrantsShowTheirPictureAndShortAmounts) {
  struct Case {
    const char* what;
    int32_t dueBonus;  // Day7's coins, when due
    int32_t coins, hints;
    std::string amount;
    int picture;  // 0 coins, 1 hints, 2 both
  };
  const Case cases[] = {
      {"return bonus and hints", 100, 0, 5, "100 + 5", 2},
      {"large push grant", 0, 1'000'000, 0, Utilities::ConvertToShortFormatNum(1'000'000), 0},
      {"return bonus alone", 100, 0, 0, "100", 0},
  };
  StartPush();
  Go(Screens::celebs);  // the window opens when the test asks
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Entry 4 is Day7. Both fields are written for each case, so a bonus from the case before
    // cannot carry over: with dueBonus 0 it is not due.
    auto& day7 = GameData::Instance().retentionNotificationObjects[4];
    day7.bonusCoins = c.dueBonus;
    day7.isNeedToTake = c.dueBonus > 0;
    // The prefix and the case name keep the ids distinct; a repeated id would grant nothing and
    // the case would fail for the wrong reason.
    if (c.coins) Push("coins", std::to_string(c.coins), std::string("c") + c.what);
    if (c.hints) Push("hints", std::to_string(c.hints), std::string("h") + c.what);
    popUps().OpenNotificationPopUp();
    Seconds(1);
    PopUpNotification* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(std::string(kWindow) + "/window/AmountText"), c.amount);
    // In the order of Case::picture, so the number indexes the expected sprite directly.
    const std::shared_ptr<engine::Texture> pictures[] = {w->coinSprite, w->hintsSprite, w->coinHintsSprite};
    EXPECT_EQ(w->mainImage->sprite, pictures[c.picture]);
    EXPECT_FALSE(day7.isNeedToTake);
    EXPECT_FALSE(day7.isTookBonus) << "a repeating bonus can be due again";
    // The window must be closed and the coins landed before the next case, which expects to find a
    // window of its own.
    Back();
    Seconds(3);
    ASSERT_EQ(PopUpsNamed("PopUpNotification"), 0);
  }
}

TEST_F(BonusWindowTest, MessagesThatGrantNothing) {
  struct Case {
    const char* what;
    std::string sender;
    std::map<std::string, std::string> data;
  };
  // Amounts must be whole positive numbers: "2.5" is refused rather than rounded. The limit lies
  // at 1,000,000, which the test above sees paid, while 1000001 is refused outright and not cut
  // down to it.
  const Case cases[] = {
      {"another type", Sender::PushSender(), {{"type", "stars"}, {"data", "5"}}},
      {"a foreign sender", "someone-else", {{"type", "coins"}, {"data", "50"}}},
      {"no type", Sender::PushSender(), {{"data", "50"}}},
      {"empty data", Sender::PushSender(), {}},
      {"no amount", Sender::PushSender(), {{"type", "coins"}}},
      {"a negative amount", Sender::PushSender(), {{"type", "coins"}, {"data", "-5"}}},
      {"a fraction", Sender::PushSender(), {{"type", "hints"}, {"data", "2.5"}}},
      {"too large", Sender::PushSender(), {{"type", "coins"}, {"data", "1000001"}}},
      {"words", Sender::PushSender(), {{"type", "coins"}, {"data", "fifty"}}},
      {"zero", Sender::PushSender(), {{"type", "coins"}, {"data", "0"}}},
  };
  StartPush();
  Go(Screens::celebs);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh id per case, x1 to x10, so that a refusal is due to the content and not to a
    // repeated message.
    const std::string id = "x" + std::to_string(++n);
    ASSERT_TRUE(services_.push->Deliver(c.sender, c.data, id));
    Frames();
    EXPECT_EQ(Sender::Run().coins, 0);
    EXPECT_EQ(Sender::Run().hints, 0);
    EXPECT_FALSE(NeedsWindow());
    // Nothing to pay, so nothing to keep: the service may forget it at once.
    ASSERT_FALSE(services_.push->acknowledged.empty());
    EXPECT_EQ(services_.push->acknowledged.back(), id);
  }
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Message, "Received a new message from : someone-else"));
}

TEST_F(BonusWindowTest, TheTokenIsCopiedWithoutReachingTheConsole) {
  StartPush();
  // Without internet the request must leave the clipboard empty; the same call is then made again
  // with a connection.
  GameHelper::Get().internetState = InternetState::noInternet;
  Sender::GetTokenAsync();
  Frames(2);
  EXPECT_TRUE(services_.clipboard->text.empty());
  GameHelper::Get().internetState = InternetState::yesApi;
  Sender::GetTokenAsync();
  Frames(2);
  EXPECT_EQ(services_.clipboard->text, "test-push-token");
  EXPECT_EQ(Sender::Token(), "test-push-token");
  // Goes through each captured console line, since the token may reach the clipboard but must not
  // appear in the log.
  for (auto& [kind, line] : console_) EXPECT_EQ(line.find("test-push-token"), std::string::npos) << line;
}

}  // namespace
}  // namespace zintora::testing
