// The invitations in the main scene, over the fake cloud documents and link service: received
// links and who they register, the invite button's two faces, and the invitation window's bar,
// payouts by stage with the hearts refill, its failed read, and sharing the link once per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Text.h"
#include "game/Game.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/SaveManager.h"
#include "game/levels/LevelsRegistration.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "game/social/FireBaseDynamicLink.h"
#include "game/social/FireStoreInvites.h"
#include "game/social/InviteFriendsButton.h"
#include "game/social/InviteRegistration.h"
#include "game/social/PopUpInviteFriends.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

constexpr const char* kWindow = "Main/PopUpManager/PopUpInviteFriends";
// The player's own id as the game sends it in these tests. The JSON texts expected below spell it
// out again, so both must change together.
constexpr const char* kMe = "test-device-0001";

// Builds the text of an invitations document: the first `rewarded` friends are marked as paid, the
// `fresh` ones after them are not. Invitees(1, 1) gives friend0 paid and friend1 unpaid. Tests
// also compare stored documents with this text exactly, so the key order matters.
std::string Invitees(int rewarded, int fresh) {
  engine::json::Writer w;
  w.StartObject().Key("invitees").StartArray();
  for (int i = 0; i < rewarded + fresh; ++i)
    w.StartObject().Key("udid").String("friend" + std::to_string(i)).Key("is_rewarded").Bool(i < rewarded).EndObject();
  w.EndArray().EndObject();
  return w.Take();
}

// Runs the invitations over the main scene with a fake cloud that outlives a restart of the game.
// Tests put a document in the cloud, open the window or run the start-up check, let time pass,
// then compare coins, hearts and the stored marks.
class InviteFriendsScene : public SceneDriver {
 protected:
  InviteFriendsScene() { setup = SceneSetup::Shell(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    // Starting from no coins lets a test compare the balance directly with what was paid.
    data.coins = 0;
    // One question is short of hearts and has a refill time set, so that a hearts refill shows in
    // both fields. Hearts() reads this same question.
    data.levelsDataBase[0].levelProgresses.EditAll()[0].levels[1].lifeNum = 2;
    data.levelsDataBase[0].levelProgresses.EditAll()[0].levels[1].timeNextLifeLocal = 123;
  }
  // Restart() calls this as well, so every run of the game gets its registrations before its scene
  // starts.
  void BeforeStart() override {
    RegisterLevelBrowsing();
    RegisterInvitations();
  }

  // The three frames are enough for the fake cloud's answer to reach the window, so callers can
  // check the counter at once. Null if no window opened.
  PopUpInviteFriends* OpenWindow() {
    popUps().OpenInviteFriendsPopup();
    Frames(3);
    return Window();
  }
  // Looks the window up anew each time and gives null once its node is gone.
  PopUpInviteFriends* Window() {
    engine::Node* n = Find(kWindow);
    return n ? n->GetBehaviour<PopUpInviteFriends>() : nullptr;
  }
  std::string Counter() { return Text(std::string(kWindow) + "/window/inviteFriendsFill/friendsText"); }
  // The friends as the cloud holds them now, not as the window remembers them. A text that does
  // not parse gives an empty list.
  std::vector<invites::Invitee> Stored() {
    auto doc = engine::json::Parse(cloud_->Json(invites::kCollection, kMe));
    return doc ? invites::ParseInvitees(*doc) : std::vector<invites::Invitee>{};
  }
  int Hearts() { return set().levelProgresses[0].levels[1].lifeNum; }
  // The game quits and starts again on the same data folder and cloud.
  void Restart() {
    // Quitting needs a frame to take effect, and the writes it starts must be on disk before the
    // next run reads the same folder. Resetting the app destroys the old scene, so no window or
    // node pointer from before may be used afterwards.
    app_->Quit();
    Frames();
    engine::Files::FlushAsyncWrites();
    app_.reset();
    NewSession();
    ConnectSubsystems();
    SaveManager::Create();
    BeforeStart();
    StartMainScene();
  }
};

TEST_F(InviteFriendsScene, AReceivedLinkRegistersOnlyOnTheFirstStartAndNeverForTheOwnId) {
  struct Case {
    const char* name;
    std::string url;
    bool firstStart;
    bool registers;
  };
  // Only the first case passes every condition. The others each break one: the id is the player's
  // own, the start is not the first, or the id contains slashes and dots and so is no plain
  // document name.
  const Case cases[] = {
      {"a friend's link on the first start", "http://127.0.0.1:8080/?udid=inviter-7", true, true},
      {"the player's own id", std::string("http://127.0.0.1:8080/?udid=") + kMe, true, false},
      {"after the first start", "http://127.0.0.1:8080/?udid=inviter-7", false, false},
      {"an id that is not plain", "http://127.0.0.1:8080/?udid=../General/generalData", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a clean cloud: an own document left by the case before would by itself stop
    // the registration. The request log is emptied so that it holds this case's requests only.
    cloud_->Erase(invites::kCollection, kMe);
    cloud_->Erase(invites::kCollection, "inviter-7");
    cloud_->requests.clear();
    GameData::Instance().isFirstEnter = c.firstStart;
    FireBaseDynamicLink::Initialize();
    ASSERT_TRUE(services_.links->Receive(c.url));
    Frames(4);
    EXPECT_EQ(cloud_->Has(invites::kCollection, kMe), c.registers);
    if (!c.registers) {
      // A refused link must not even cause a read.
      EXPECT_TRUE(cloud_->requests.empty());
      continue;
    }
    // Joining writes two documents: the player's own names the inviter, and the inviter's gains
    // the player as a friend not yet paid for.
    EXPECT_EQ(cloud_->Json(invites::kCollection, kMe), R"({"referred_by":"inviter-7"})");
    EXPECT_EQ(cloud_->Json(invites::kCollection, "inviter-7"), R"({"invitees":[{"udid":"test-device-0001","is_rewarded":false}]})");
  }
}

// Calls the registration directly, past the first-start check, so that the existing document alone
// has to stop it. Even an empty friends list counts as existing.
TEST_F(InviteFriendsScene, AnExistingOwnDocumentIsNotRegisteredAgain) {
  cloud_->Put(invites::kCollection, kMe, R"({"invitees":[]})");
  cloud_->Put(invites::kCollection, "inviter-7", Invitees(1, 0));
  FireStoreInvites::DidAddYourselfToInviteUsers("inviter-7");
  Frames(4);
  EXPECT_EQ(cloud_->Json(invites::kCollection, "inviter-7"), Invitees(1, 0));
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Message, "try to invite exist user"));
}

TEST_F(InviteFriendsScene, AJoinWhoseWriteFailsGoesOnAtLaterStartsUntilItLands) {
  const std::string joined = R"({"invitees":[{"udid":"test-device-0001","is_rewarded":false}]})";
  // Joining takes two writes, and each is made to fail in turn. When the player's own write fails,
  // the inviter's has no fault of its own and must still not land.
  for (const char* failing : {kMe, "inviter-7"}) {
    SCOPED_TRACE(failing);
    cloud_->Erase(invites::kCollection, kMe);
    cloud_->Erase(invites::kCollection, "inviter-7");
    cloud_->faultWritesOf = {failing};
    GameData::Instance().isFirstEnter = true;
    FireBaseDynamicLink::Initialize();
    ASSERT_TRUE(services_.links->Receive("http://127.0.0.1:8080/?udid=inviter-7"));
    Frames(4);
    EXPECT_FALSE(cloud_->Has(invites::kCollection, "inviter-7"));
    EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Warning, "Joining as a friend's invitee failed"));
    // From here on the link can no longer register anyone, so only the unfinished join kept from
    // the first run can complete it.
    GameData::Instance().isFirstEnter = false;

    // Later starts, the write still failing, then working: the join goes on once it can.
    Restart();
    // The start-up check is called by hand here; it is also what takes up an unfinished join.
    RunServiceHooks::Get().checkIfNeedsToTakePrize();
    Frames(4);
    EXPECT_FALSE(cloud_->Has(invites::kCollection, "inviter-7"));
    cloud_->faultWritesOf.clear();
    Restart();
    RunServiceHooks::Get().checkIfNeedsToTakePrize();
    Frames(4);
    EXPECT_EQ(cloud_->Json(invites::kCollection, kMe), R"({"referred_by":"inviter-7"})");
    // The exact text also shows that the repeated attempts added the player once and not several
    // times.
    EXPECT_EQ(cloud_->Json(invites::kCollection, "inviter-7"), joined);

    // Landed: the next start writes nothing.
    Restart();
    cloud_->requests.clear();
    RunServiceHooks::Get().checkIfNeedsToTakePrize();
    Frames(4);
    // Reads are still allowed, but any other operation would mean that the finished join is being
    // tried again.
    for (const auto& request : cloud_->requests) EXPECT_EQ(request.op, "get") << request.document;
    EXPECT_EQ(cloud_->Json(invites::kCollection, "inviter-7"), joined);
  }
}

TEST_F(InviteFriendsScene, TheButtonOffersTheClaimWhileTheStartUpCheckFoundAFriendNotPaidFor) {
  // With two friends the first fills stage 0 and the second makes 1 of the 3 for stage 1, so the
  // claim is for the friend's own coins and not for a stage.
  cloud_->Put(invites::kCollection, kMe, Invitees(1, 1));
  FireStoreInvites::CheckIfNeedsToTakePrize();
  Frames(2);
  EXPECT_TRUE(FireStoreInvites::Run().IsHavePrizeFromInviteFriends);
  // A fresh levels screen runs its button anew.
  app_->world().LoadSceneAsync(kMainSceneIndex);
  Frames(4);
  const std::string button = "Main/Screens/LevelsScreen/inviteFriendsButton/";
  EXPECT_TRUE(Shown(button + "claimButton"));
  EXPECT_FALSE(Shown(button + "inviteButton"));
  EXPECT_EQ(Text(button + "claimButton/label"), "COLLECT");
  Tap(button + "claimButton");
  Seconds(8);
  EXPECT_TRUE(Shown(button + "inviteButton")) << "paying switches the button back";
  EXPECT_FALSE(FireStoreInvites::Run().IsHavePrizeFromInviteFriends);
}

// The node's rect on screen (no rotation on these paths).
engine::Rect OnScreen(engine::Node* n) {
  // Maps two opposite corners and sorts them, since a mirrored or negatively scaled node would
  // swap them and give a negative size.
  const engine::Rect r = n->LocalRect();
  const engine::Vec2 a = n->WorldMatrix().Apply({r.x, r.y});
  const engine::Vec2 b = n->WorldMatrix().Apply({r.x + r.width, r.y + r.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

class InviteButtonDock : public InviteFriendsScene, public ::testing::WithParamInterface<int> {
 protected:
  // The language is set in the data before the scene is built, so the layout is made for it from
  // the start.
  void PrepareData(GameData& data) override {
    InviteFriendsScene::PrepareData(data);
    data.currentLanguage = GetParam();
    data.isChangeLanguage = true;
  }
};

TEST_P(InviteButtonDock, NoRowOfTheListLiesUnderTheButton) {
  engine::Node* list = Find("Main/Screens/LevelsScreen/LevelsScrollRect");
  engine::Node* button = Find("Main/Screens/LevelsScreen/inviteFriendsButton/inviteButton");
  ASSERT_TRUE(list && button);
  const engine::Rect l = OnScreen(list), b = OnScreen(button);
  // With y up, the list's y is its bottom edge and the button's y plus height is its top edge.
  EXPECT_GE(l.y, b.y + b.height) << "the list ends above the button (y up)";
  EXPECT_GT(l.height, 2.5f * LevelsScrollRect::kCellHeight) << "and keeps room for its rows";
  const bool rtl = GetParam() == Languagecontroller::kHebrew;
  EXPECT_EQ(b.Center().x > l.Center().x, !rtl) << "at the list's end corner";
}

TEST_P(InviteButtonDock, TheWindowsStagesAndBarRunInReadingOrder) {
  // Two paid friends leave the bar at 1 of 3. It has to be partly filled, because the centres of a
  // full bar and its fill would not tell the direction.
  cloud_->Put(invites::kCollection, kMe, Invitees(2, 0));
  ASSERT_NE(OpenWindow(), nullptr);
  Seconds(2);
  ASSERT_EQ(Counter(), "1/3");
  const bool rtl = GetParam() == Languagecontroller::kHebrew;
  const std::string w = std::string(kWindow) + "/window/";
  // Each comparison is expected to equal `rtl`, so one line checks both directions: in Hebrew
  // stage 0 lies right of stage 6, in English left of it.
  EXPECT_EQ(Find(w + "stage0")->WorldCenter().x > Find(w + "stage6")->WorldCenter().x, rtl);
  engine::Node* bar = Find(w + "inviteFriendsFill");
  engine::Node* fill = Find(w + "inviteFriendsFill/clip/fill");
  EXPECT_EQ(fill->WorldCenter().x > bar->WorldCenter().x, rtl) << "the fill comes in from the reading start";
  EXPECT_EQ(Find(w + "present")->WorldCenter().x < bar->WorldCenter().x, rtl) << "the present at the bar's end";
}

INSTANTIATE_TEST_SUITE_P(Languages, InviteButtonDock,
                         ::testing::Values(int(Languagecontroller::kEnglish), int(Languagecontroller::kHebrew)));

// Each new friend pays 100 coins, and each stage filled adds its own prize and refills the hearts.
// The cases imply stage sizes of 1, 3, 1 and 5 at the start of the cycle. Two paid friends stand
// at 1/3; three more make 5 = 1 + 3 + 1, which fills stages 1 and 2 and leaves 0/5 at stage 3, for
// 300 + 1000 + 400 coins.
TEST_F(InviteFriendsScene, PayoutsByStage) {
  struct Case {
    const char* name;
    int rewarded, fresh;
    const char* startCounter;
    int64_t coins;  // coinsPerInviter is 100
    bool refilled;
    const char* endCounter;
    int stageAfter;
  };
  const Case cases[] = {
      {"the first friend fills stage 0", 0, 1, "0/1", 100 + 300, true, "0/3", 1},
      {"two rewarded, three new: stages 1 and 2", 2, 3, "1/3", 300 + 1000 + 400, true, "0/5", 3},
      {"a whole cycle rewarded is back at stage 0", 24, 0, "0/1", 0, false, "0/1", 0},
      {"two new friends short of a stage", 5, 2, "0/5", 200, false, "2/5", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::Instance().coins = 0;
    set().levelProgresses.EditAll()[0].levels[1].lifeNum = 2;
    cloud_->Put(invites::kCollection, kMe, Invitees(c.rewarded, c.fresh));
    analytics_->Clear();
    PopUpInviteFriends* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    // Checked before the payout has run, so the counter still shows the paid friends only.
    EXPECT_EQ(Counter(), c.startCounter);
    EXPECT_TRUE(Shown(std::string(kWindow) + "/window/bubble"));
    // The block is up only while there is something to pay, and must be gone after the payout.
    EXPECT_EQ(Shown(std::string(kWindow) + "/blockImage"), c.fresh > 0);
    EXPECT_EQ(GameData::Instance().invitedFriends, c.rewarded + c.fresh);
    EXPECT_EQ(analytics_->Count("invited_friend"), c.fresh);
    // 10.6 seconds, long enough for the case that fills two stages; the next check confirms that
    // the counting has ended.
    Seconds(0.6 + 3 * 3 + 1);
    EXPECT_FALSE(w->animating());
    EXPECT_EQ(GameData::Instance().coins, c.coins);
    // Hearts go from 2 to 8 only if a stage was filled. In the last case two friends are paid but
    // no stage is, so they stay at 2.
    EXPECT_EQ(Hearts() == 8, c.refilled);
    EXPECT_EQ(Counter(), c.endCounter);
    EXPECT_EQ(w->maxFriendsIndex, c.stageAfter);
    EXPECT_FALSE(Shown(std::string(kWindow) + "/blockImage"));
    EXPECT_EQ(invites::CountRewarded(Stored(), false), 0) << "every friend paid for is marked";
    w->ClosePopUp();
    Seconds(1);
  }
  // The cases reset the hearts but not this time, so the 123 set at the start was cleared by a
  // refill.
  EXPECT_EQ(set().levelProgresses[0].levels[1].timeNextLifeLocal, 0);
}

TEST_F(InviteFriendsScene, EndingTheCollectionMidCountLosesNoPrizeAndPaysNoneTwice) {
  // Two rewarded, three new: 300 per-friend coins, stage 1 (1000) and stage 2 (400), the hearts
  // refilled; the count of stage 1 is still running 1.5 s in.
  const int64_t earned = 300 + 1000 + 400;
  for (const char* how : {"Escape", "the window closed", "the game quit"}) {
    SCOPED_TRACE(how);
    GameData::Instance().coins = 0;
    set().levelProgresses.EditAll()[0].levels[1].lifeNum = 2;
    cloud_->Put(invites::kCollection, kMe, Invitees(2, 3));
    PopUpInviteFriends* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    // Stops inside the count, and the check below makes sure of it; otherwise the test would only
    // end a payout that was already complete.
    Seconds(1.5);
    ASSERT_TRUE(w->animating());
    // A std::string, because comparing the char pointers themselves would compare addresses and
    // not text.
    const std::string way = how;
    if (way == "Escape") Back();
    else if (way == "the window closed") w->ClosePopUp();
    else Restart();
    Seconds(1);
    ASSERT_EQ(Find(kWindow), nullptr);
    // The whole sum is due however far the count had come. After the restart it also has to have
    // survived in the save.
    EXPECT_EQ(GameData::Instance().coins, earned);
    EXPECT_EQ(Hearts(), 8);
    EXPECT_EQ(invites::CountRewarded(Stored(), false), 0);

    // Opened again, the window shows where the friends stand and pays nothing.
    w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Seconds(5);
    EXPECT_EQ(Counter(), "0/5");
    EXPECT_EQ(w->maxFriendsIndex, 3);
    // A payout repeated from the stored list would raise the sum here.
    EXPECT_EQ(GameData::Instance().coins, earned);
    w->ClosePopUp();
    Seconds(1);
  }
}

TEST_F(InviteFriendsScene, AFriendWhoJoinsWhileTheWindowPaysIsPaidNextTime) {
  cloud_->Put(invites::kCollection, kMe, Invitees(1, 1));
  PopUpInviteFriends* w = OpenWindow();
  ASSERT_NE(w, nullptr);
  // The window has read the list; another friend appends itself before the mark is written.
  cloud_->Put(invites::kCollection, kMe, Invitees(1, 2));
  Seconds(5);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  // Only the friend who was paid gets the mark. Writing back the whole list as the window read it
  // would lose the third friend or mark them unpaid-for.
  EXPECT_TRUE(stored[1].isRewarded);
  EXPECT_FALSE(stored[2].isRewarded) << "the friend the window did not pay for keeps its mark";
  EXPECT_EQ(GameData::Instance().coins, 100);
  w->ClosePopUp();
  Seconds(1);
  OpenWindow();
  Seconds(5);
  // Three friends are 1 + 2 of 3, so no stage is filled and each opening adds exactly one friend's
  // 100 coins.
  EXPECT_EQ(GameData::Instance().coins, 200);
  EXPECT_EQ(invites::CountRewarded(Stored(), false), 0);
}

TEST_F(InviteFriendsScene, FriendsPaidWhileTheMarkCannotBeWrittenAreNotPaidAgain) {
  cloud_->Put(invites::kCollection, kMe, Invitees(1, 1));
  cloud_->faultWrites = true;
  PopUpInviteFriends* w = OpenWindow();
  ASSERT_NE(w, nullptr);
  Seconds(5);
  EXPECT_EQ(GameData::Instance().coins, 100);
  EXPECT_EQ(invites::CountRewarded(Stored(), false), 1) << "the mark did not get through";
  // The ids of friends paid but not yet marked are kept in the player's data, since the cloud
  // still lists them as unpaid.
  EXPECT_EQ(GameData::Instance().invitedFriendsPaidUnmarked, std::vector<std::string>{"friend1"});
  w->ClosePopUp();
  Seconds(1);

  // Still offline: the start-up check and the window count the friend as paid.
  FireStoreInvites::CheckIfNeedsToTakePrize();
  Frames(3);
  EXPECT_FALSE(FireStoreInvites::Run().IsHavePrizeFromInviteFriends);
  w = OpenWindow();
  ASSERT_NE(w, nullptr);
  Seconds(5);
  EXPECT_EQ(GameData::Instance().coins, 100) << "paid once";
  // friend0 fills stage 0 and friend1 counts as paid through the kept list, which gives 1 of 3
  // although the cloud has only one mark.
  EXPECT_EQ(Counter(), "1/3");
  w->ClosePopUp();
  Seconds(1);

  // Online again: the next read writes the mark and forgets the friend.
  cloud_->faultWrites = false;
  OpenWindow();
  Seconds(5);
  EXPECT_EQ(GameData::Instance().coins, 100);
  EXPECT_EQ(invites::CountRewarded(Stored(), false), 0);
  // Once the mark is in the cloud the kept id has no more use and must go.
  EXPECT_TRUE(GameData::Instance().invitedFriendsPaidUnmarked.empty());
}

TEST_F(InviteFriendsScene, AFailedReadShowsTheNoInternetPanelAndTryAgainReadsAnew) {
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Fault;
  PopUpInviteFriends* w = OpenWindow();
  ASSERT_NE(w, nullptr);
  Seconds(2);
  const std::string panel = std::string(kWindow) + "/window/noInternetObject";
  ASSERT_TRUE(Shown(panel));
  EXPECT_EQ(Text(panel + "/panel/title"), "NO INTERNET");
  EXPECT_EQ(Text(panel + "/panel/tryAgainButton/label"), "TRY AGAIN");
  EXPECT_FALSE(Shown(std::string(kWindow) + "/window/waitingLoder")) << "no spinner turning for nothing";
  EXPECT_FALSE(Shown(std::string(kWindow) + "/window/inviteFriendsFill"));
  EXPECT_FALSE(w->inviteButton->IsInteractable());
  // Tapped although it is disabled: without the friends read, no link may be requested.
  Tap(std::string(kWindow) + "/window/inviteButton");
  EXPECT_TRUE(services_.links->shortLinkRequests.empty());
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "Reading the invited friends failed"));

  // Still offline: the panel comes back; online again: the friends show.
  auto failures = [this] {
    return std::count_if(console_.begin(), console_.end(),
                         [](const auto& m) { return m.second.find("Reading the invited friends failed") != std::string::npos; });
  };
  const auto failed = failures();
  Tap(panel + "/panel/tryAgainButton");
  Seconds(2);
  EXPECT_EQ(failures(), failed + 1) << "read again";
  EXPECT_TRUE(Shown(panel));
  // The cloud answers again, with an own document that lists no friends, so the counter starts at
  // stage 0.
  cloud_->mode = fakes::FakeCloudDocuments::Mode::Answer;
  cloud_->Put(invites::kCollection, kMe, Invitees(0, 0));
  Tap(panel + "/panel/tryAgainButton");
  Seconds(2);
  EXPECT_FALSE(Shown(panel));
  EXPECT_TRUE(Shown(std::string(kWindow) + "/window/inviteFriendsFill"));
  EXPECT_TRUE(w->inviteButton->IsInteractable());
  EXPECT_EQ(Counter(), "0/1");
}

TEST_F(InviteFriendsScene, TheInviteButtonSharesOneShortLinkPerRun) {
  PopUpInviteFriends* w = OpenWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Counter(), "0/1") << "no document: no friends yet";
  Tap(std::string(kWindow) + "/window/inviteButton");
  Frames(3);
  ASSERT_EQ(services_.links->shortLinkRequests.size(), 1u);
  const auto& request = services_.links->shortLinkRequests[0];
  // The link carries the player's id in the same `udid` parameter that a received link is read
  // from.
  EXPECT_EQ(request.longLink, FireStoreData::ServerBase() + "/?udid=" + kMe);
  EXPECT_TRUE(request.unguessable);
  ASSERT_EQ(services_.share->shares.size(), 1u);
  EXPECT_EQ(services_.share->shares[0].text, "COME PLAY 'ZINTORA' WITH ME :) -->");
  EXPECT_EQ(services_.share->shares[0].url, "https://short.link.test/1");
  Seconds(1.2);  // the button's guard against a double tap
  Tap(std::string(kWindow) + "/window/inviteButton");
  Frames(3);
  EXPECT_EQ(services_.links->shortLinkRequests.size(), 1u) << "the run's link is reused";
  EXPECT_EQ(services_.share->shares.size(), 2u);

  services_.links->shortLinkOk = false;
  // Forgetting the run's link forces a new request, which now fails; with the link kept, the tap
  // would simply share it again.
  FireBaseDynamicLink::Run().link.clear();
  Seconds(1.2);
  Tap(std::string(kWindow) + "/window/inviteButton");
  Frames(3);
  EXPECT_EQ(services_.share->shares.size(), 2u) << "a failed link shares nothing";
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "Making the invitation link failed"));
  // The failed request leaves no listener behind that a later link could still call.
  EXPECT_TRUE(FireBaseDynamicLink::Run().generateDynamicLink.Empty());
}

}  // namespace
}  // namespace zintora::testing
