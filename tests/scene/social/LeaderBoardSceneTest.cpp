// The leaderboard screen and the name window in the main scene, against a small scripted
// leaderboard server on the fake web client: the upload pass and its repeats, the no-internet
// panel and try again, tabs that read a list once per visit, the pinned row, medals and gold
// names; and the name window's filter, upper-casing, refusals, random names and its two modes.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <regex>

#include "engine/Http.h"
#include "engine/InputField.h"
#include "engine/Json.h"
#include "engine/MainThread.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/levels/LevelsRegistration.h"
#include "game/social/LeaderBoardScreen.h"
#include "game/social/LeaderBoardScroll.h"
#include "game/social/PopUpUserName.h"
#include "game/social/SocialRegistration.h"
#include "game/social/TavrixApi.h"
#include "game/social/UserNamesData.h"
#include "tests/fakes/FakeHttp.h"
#include "engine/Image.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/locale/LanguageChoice.h"
#include "game/locale/Languagecontroller.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

using engine::json::Value;
// Path of the screen node as Find, Tap and Shown take it; the tests append child paths to it.
constexpr const char* kScreen = "Main/Screens/LeaderBoardScreen";
constexpr const char* kWindow = "Main/PopUpManager/PopUpUserName";

// One entry of a served list. The VIP flag is text because it travels as a string in the row's
// metadata, and a row written with three values keeps "False".
struct Row {
  std::string userId, name;
  int amount = 0;
  std::string vip = "False";
};

// A leaderboard server as the client meets it: current ids per period, rows per list, and the
// requests of every POST kept for the test.
struct FakeBoard {
  // Keyed by the request's "type". The starting ids equal those PrepareData stores in the game
  // data, so uploads are accepted until a test changes an entry here.
  std::map<std::string, std::string> ids = {{"4", "s1"}, {"5", "w1"}, {"6", "m1"}};
  std::vector<Row> rows;
  // Zero-based position of the player, with -1 for a player who is not in the list. The client
  // shows it plus one: 11 appears as "#12".
  int userResult = -1;
  bool offline = false;
  std::vector<std::vector<std::string>> posts;  // request types with their "type", per POST

  // Answers a whole batch: each request gets one object carrying its own id, in the order
  // received. The "kind:type" strings gathered on the way become one entry of posts, so three
  // uploads sent together count as one POST of three strings.
  std::string Answer(const std::string& body) {
    auto doc = engine::json::Parse(body);
    std::vector<std::string> seen;
    engine::json::Writer w;
    w.StartArray();
    for (const auto& r : (*doc)["requests"].GetArray()) {
      const std::string kind = r["requestType"].GetString(), type = r["type"].GetString();
      seen.push_back(kind + ":" + type);
      w.StartObject().Key("id").String(r["id"].GetString()).Key("data").StartObject();
      // An upload and a plain id check get the same reply. The uploaded amounts are not stored, so
      // the rows a test lists are served unchanged whatever the client sent.
      if (kind == "updateLeaderboardQuiz" || kind == "getLeaderboardIdService") {
        // The current id goes out with a refusal as well, which is how the client can learn it:
        // with ids["5"] set to "w2", a request carrying "w1" gets "wrong leaderboard id" together
        // with "w2".
        const bool right = ids[type] == r["leaderboardId"].GetString();
        w.Key("message").String(right ? "ok" : "wrong leaderboard id").Key("leaderboardId").String(ids[type]);
      } else {
        // World and country lists of every period get the same rows and the same userResult. Tests
        // therefore tell the lists apart by the recorded requests, not by their contents.
        w.Key("result").StartArray();
        for (const Row& row : rows) {
          // The metadata is JSON text inside the JSON answer, so it is built by a writer of its
          // own and added as a string.
          engine::json::Writer meta;
          meta.StartObject().Key("user_name").String(row.name).Key("is_vip").String(row.vip).EndObject();
          w.StartObject().Key("userId").String(row.userId).Key("amount").Int(row.amount);
          w.Key("country").String("FR").Key("metadata").String(meta.Take()).EndObject();
        }
        w.EndArray().Key("userResult").Int(userResult);
      }
      w.EndObject().EndObject();
    }
    w.EndArray();
    // Recorded once per body, after all its requests are read. An offline attempt never gets this
    // far and leaves no entry.
    posts.push_back(seen);
    return w.Take();
  }
};

// Puts a player with a name and stored scores in front of the FakeBoard. The board is consulted
// when a request arrives, so a test can fill rows, ids and userResult after set-up, as long as it
// does so before opening the screen or starting an upload.
class LeaderBoardScene : public SceneDriver {
 protected:
  LeaderBoardScene() { setup = SceneSetup::Shell(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    // The three periods start with different stars, 9, 5 and 7, so a test can see exactly which of
    // them was reset.
    data.levelsDataBase[0].stars = 9;
    data.levelsDataBase[0].weekStars = 5;
    data.levelsDataBase[0].monthStars = 7;
    // These match the FakeBoard's starting ids; a mismatch would make each pass begin with a
    // refusal and a repeat.
    data.weekId = "w1";
    data.monthId = "m1";
    data.allTimeId = "s1";
    data.countryCode = "FR";
    data.userName = "ZOE";
    // Together with a real user name this lets the screen open without the name window. FirstVisit
    // sets both the other way.
    data.isEnterLeaderBoard = true;
  }
  void BeforeStart() override {
    http_->SetHandler([this](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
      // Requests for other addresses are not the board's: they get no answer from here, add
      // nothing to posts and are not affected by the offline switch.
      if (r.url.find("/leaderboard") == std::string::npos) return std::nullopt;
      if (board.offline) return fakes::FakeHttp::NetworkError();
      return fakes::FakeHttp::Status(200, board.Answer(r.body));
    });
    RegisterLevelBrowsing();
    RegisterLeaderboards();
    // Has to follow the two registrations, since disconnecting removes only the handlers already
    // connected.
    ShellHooks::Get().mainSceneStarted.DisconnectAll();  // the start-up upload has tests of its own
  }
  void SetUp() override {
    SceneDriver::SetUp();
    // The rows with userId "me" stand for the player because of this id; the list marks the row
    // whose id equals it.
    GameHelperRun::Get().deviceUdid = "me";
  }
  void TearDown() override {
    SceneDriver::TearDown();
    Session().tavrixApi = nullptr;
    // Drained last, after the scene and the API pointer are gone, so that callbacks still queued
    // by one test are not left for the next.
    engine::MainThread::Drain();
  }

  // Three seconds leave room for the whole exchange: the upload batch, a repeat for a stale period
  // where there is one, and the list request after it.
  void OpenBoard() {
    controller().GoToScreen(Screens::leaderBoard);
    Seconds(3);
  }
  LeaderBoardScreen& screen() { return *Session().leaderBoardScreen; }
  std::string TextOf(const std::string& path) {
    engine::Node* n = Find(path);
    auto* t = n ? n->GetBehaviour<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // The index counts from zero, so Cell(1) is the second place. The result is null when the scroll
  // has no node for that index, which is why tests assert on it before reading the cell.
  LeaderBoardCell* Cell(int index) {
    auto* scroll = screen().leaderBoardScroll->scrollRect;
    engine::Node* n = scroll->CellForIndex(index);
    return n ? n->GetBehaviour<LeaderBoardCell>() : nullptr;
  }
  // Dereferences the lookup directly, so it may be used only while the window's nodes are in the
  // scene.
  engine::InputField& Field() { return *Find(std::string(kWindow) + "/window/userNameText")->GetBehaviour<engine::InputField>(); }

  FakeBoard board;
};

using Posts = std::vector<std::vector<std::string>>;

// The player sits at index 1, so the pinned row must read "2". The week's world list is the one
// requested on opening.
TEST_F(LeaderBoardScene, AcceptedUploadsThenTheChosenListAndTabsReadEachListOnce) {
  board.rows = {{"other", "ANA", 12}, {"me", "ZOE", 5}};
  board.userResult = 1;
  OpenBoard();
  EXPECT_EQ(board.posts, (Posts{{"updateLeaderboardQuiz:4", "updateLeaderboardQuiz:5", "updateLeaderboardQuiz:6"},
                                {"getLeaderboardQuiz:5"}}));
  EXPECT_FALSE(Shown(std::string(kScreen) + "/imageBlock"));
  ASSERT_NE(Cell(1), nullptr);
  EXPECT_EQ(Cell(1)->userName->text, "ZOE");
  EXPECT_TRUE(Cell(1)->userStrip->activeSelf()) << "the player's own row is marked";
  EXPECT_EQ(screen().leaderBoardScroll->currentUserPrefab->placeText->text, "2");

  Tap(std::string(kScreen) + "/monthButton");
  Seconds(2);
  Tap(std::string(kScreen) + "/localButton");
  Seconds(2);
  // Two POSTs from opening plus one for each of the two taps. The month tab keeps the world choice
  // and the country tab keeps the month, hence type 6 in both requests.
  EXPECT_EQ(board.posts.size(), 4u);
  EXPECT_EQ(board.posts[2], (std::vector<std::string>{"getLeaderboardQuiz:6"}));
  EXPECT_EQ(board.posts[3], (std::vector<std::string>{"getLocalLeaderboardQuiz:6"}));
  Tap(std::string(kScreen) + "/globalButton");
  Seconds(2);
  EXPECT_EQ(board.posts.size(), 4u) << "a list read in this visit is shown without a request";
  EXPECT_EQ(screen().SelectedIndex(), 1);
}

// The first POST carries all three uploads. Only type 5 is refused, so the second POST holds that
// one upload under the new id, and the list is requested after it.
TEST_F(LeaderBoardScene, ANewWeekRepeatsThePassForTheWeekOnly) {
  board.ids["5"] = "w2";
  board.rows = {{"me", "ZOE", 0}};
  board.userResult = 0;
  OpenBoard();
  ASSERT_GE(board.posts.size(), 3u);
  EXPECT_EQ(board.posts[1], (std::vector<std::string>{"updateLeaderboardQuiz:5"}));
  EXPECT_EQ(board.posts[2], (std::vector<std::string>{"getLeaderboardQuiz:5"}));
  const GameData& gd = GameData::Instance();
  EXPECT_EQ(gd.weekId, "w2");
  // PrepareData stored 5 here; taking over the id "w2" must clear it, because those stars belong
  // to the old week.
  EXPECT_EQ(gd.levelsDataBase[0].weekStars, 0);
  EXPECT_EQ(gd.levelsDataBase[0].monthStars, 7) << "the other periods keep their stars";
  EXPECT_EQ(screen().leaderBoardScroll->currentUserPrefab->starsText->text, "0");
}

// Each show starts a pass of three uploads, so the joint batch has six requests. Both passes are
// refused for the week, and if the older one repeated as well, the second POST would hold more
// than one upload or a fourth POST would appear.
TEST_F(LeaderBoardScene, AShowOverAPassStillOnItsWayRepeatsTheNewWeekOnce) {
  board.ids["5"] = "w2";
  board.rows = {{"me", "ZOE", 0}};
  board.userResult = 0;
  controller().GoToScreen(Screens::leaderBoard);
  // One frame starts the pass but is too short for its uploads to leave; a longer wait would send
  // two separate batches.
  Frames(1);
  // Left and shown again before the first pass's uploads have gone out: both go in one batch.
  Find(kScreen)->SetActive(false);
  Find(kScreen)->SetActive(true);
  Seconds(4);
  ASSERT_EQ(board.posts.size(), 3u);
  EXPECT_EQ(board.posts[0].size(), 6u);
  EXPECT_EQ(board.posts[1], (std::vector<std::string>{"updateLeaderboardQuiz:5"})) << "only the newest pass repeats";
  EXPECT_EQ(board.posts[2], (std::vector<std::string>{"getLeaderboardQuiz:5"}));
  EXPECT_EQ(GameData::Instance().weekId, "w2");
}

TEST_F(LeaderBoardScene, AFailedPassShowsTheNoInternetPanelAndTryAgainStartsAnother) {
  board.offline = true;
  OpenBoard();
  EXPECT_TRUE(Shown(std::string(kScreen) + "/noInternetObject"));
  EXPECT_FALSE(Shown(std::string(kScreen) + "/imageBlock"));
  EXPECT_EQ(TextOf(std::string(kScreen) + "/noInternetObject/panel/title"), "NO INTERNET");
  board.offline = false;
  board.rows = {{"me", "ZOE", 5}};
  board.userResult = 0;
  Tap(std::string(kScreen) + "/noInternetObject/panel/tryAgainButton");
  Seconds(3);
  EXPECT_FALSE(Shown(std::string(kScreen) + "/noInternetObject"));
  // Both belong to the second attempt, one for the uploads and one for the list, as the offline
  // attempt was refused before it could be recorded.
  EXPECT_EQ(board.posts.size(), 2u);
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_EQ(Cell(0)->userName->text, "ZOE");
}

TEST_F(LeaderBoardScene, PinnedRowMedalsSpacersAndGoldNames) {
  // The two rows with 21 stars have equal amounts and VIP flags, so their ids and names must make
  // the difference. The two with 20 stars show the VIP flag giving a gold name below that amount.
  board.rows = {{"3abc", "GOLDIE", 21}, {"9xyz", "PLAIN", 21}, {"5vip", "SMALLVIP", 20, "True"},
                {"6no", "SMALL", 20, "False"}};
  board.userResult = -1;
  OpenBoard();
  LeaderBoardObject& list = screen().leaderBoardsLists[0];
  // Four served rows plus two spacers make six. When the player is in the list no spacers are
  // added, as the place-one test shows with a size of 1.
  ASSERT_EQ(list.LeaderBoard.size(), 6u) << "two spacers close a list without the player";
  EXPECT_TRUE(list.LeaderBoard[4].isHelpCell && list.LeaderBoard[5].isHelpCell);
  const bool gold[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.LeaderBoard[i].isGoldName, gold[i]) << i;
  LeaderBoardCell* pinned = screen().leaderBoardScroll->currentUserPrefab;
  // A userResult of -1 has no place to show, so the pinned row gets dashes and no medal while it
  // still carries the edit icon.
  EXPECT_EQ(pinned->placeText->text, "---");
  EXPECT_FALSE(pinned->medal->node()->activeSelf());
  EXPECT_TRUE(pinned->editorIcon->activeSelf());
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_TRUE(Cell(0)->medal->node()->activeSelf());
  EXPECT_TRUE(Cell(0)->shine->activeSelf());
  EXPECT_FALSE(Cell(1)->shine->activeSelf());
  // Index 3 is the fourth place, the first one without a medal.
  EXPECT_FALSE(Cell(3)->medal->node()->activeSelf());
  EXPECT_FALSE(Cell(4)->Bg->activeSelf()) << "a spacer has no background";
}

TEST_F(LeaderBoardScene, GoldNamesShineOnlyWithMotion) {
  board.rows = {{"5vip", "SMALLVIP", 20, "True"}, {"me", "ZOE", 5}};
  board.userResult = 1;
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    // Set before the screen opens, since each round judges a fresh visit; the Back at the end of
    // the round closes the previous one.
    GameData::Instance().isReducedMotionOn = reduced;
    OpenBoard();
    ASSERT_NE(Cell(0), nullptr);
    const auto moving = StillMoving();
    const bool shines = std::any_of(moving.begin(), moving.end(),
                                    [](const std::string& p) { return p.find("shine") != std::string::npos; });
    EXPECT_EQ(shines, !reduced);
    if (reduced) {
      // With reduced motion nothing at all may still move, not only the shine. The message is
      // evaluated only on failure, so front() is never called on an empty list.
      EXPECT_TRUE(moving.empty()) << moving.front();
      EXPECT_FALSE(Cell(0)->shine->activeSelf()) << "the gold stays, the passing gleam goes";
    }
    Back();
    Seconds(1);
  }
}

TEST_F(LeaderBoardScene, ThePlayerAtPlaceOneHasTheFirstMedalInTheListAndThePinnedRow) {
  board.rows = {{"me", "ZOE", 9}};
  board.userResult = 0;
  OpenBoard();
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_TRUE(Cell(0)->medal->node()->activeSelf());
  EXPECT_TRUE(screen().leaderBoardScroll->currentUserPrefab->medal->node()->activeSelf());
  EXPECT_EQ(screen().leaderBoardsLists[0].LeaderBoard.size(), 1u);
}

class FirstVisit : public LeaderBoardScene {
 protected:
  // The base runs first because it stores "ZOE" and an already visited board; the two assignments
  // after it must win.
  void PrepareData(GameData& data) override {
    LeaderBoardScene::PrepareData(data);
    data.userName = "default";
    data.isEnterLeaderBoard = false;
  }
};

// Typing drops the hyphen at once but keeps the case. Tapping OK takes the focus from the field,
// which turns "AnnMarie" into "ANNMARIE" before it is stored, and only then does the first upload
// batch go out.
TEST_F(FirstVisit, TheNameWindowOpensFirstAndAConfirmedNameUploadsTheScores) {
  controller().GoToScreen(Screens::leaderBoard);
  Seconds(2);
  EXPECT_TRUE(Shown(kWindow));
  EXPECT_TRUE(board.posts.empty()) << "no request before a name";
  EXPECT_EQ(Field().text(), "") << "the stored \"default\" starts the field empty";
  Type("Ann-Marie");
  EXPECT_EQ(Field().text(), "AnnMarie");
  Tap(std::string(kWindow) + "/window/okButton");
  Seconds(3);
  EXPECT_EQ(GameData::Instance().userName, "ANNMARIE") << "leaving the field upper-cases it";
  EXPECT_TRUE(GameData::Instance().isEnterLeaderBoard);
  EXPECT_FALSE(Shown(kWindow));
  ASSERT_FALSE(board.posts.empty());
  EXPECT_EQ(board.posts[0].size(), 3u);
  Key("Escape");
  Frames(2);
  EXPECT_EQ(controller().currentScreen, Screens::levels) << "back leaves the reloaded screen";
}

TEST_F(FirstVisit, ClosingTheFirstWindowLeavesTheScreenAndTheNextVisitAsksAgain) {
  controller().GoToScreen(Screens::leaderBoard);
  Seconds(2);
  Tap(std::string(kWindow) + "/window/exitButton");
  Seconds(1);
  EXPECT_EQ(controller().currentScreen, Screens::levels);
  EXPECT_FALSE(GameData::Instance().isEnterLeaderBoard);
  controller().GoToScreen(Screens::leaderBoard);
  Seconds(2);
  EXPECT_TRUE(Shown(kWindow));
  // Checked after both visits: neither opening the window nor closing it without a name may
  // contact the server.
  EXPECT_TRUE(board.posts.empty());
}

TEST_F(FirstVisit, OneEscapeWhileTypingClosesTheWindow) {
  controller().GoToScreen(Screens::leaderBoard);
  Seconds(2);
  // The field has the focus without a tap. The test depends on it, as it is about a single Escape
  // having to both end the typing and close the window.
  ASSERT_TRUE(Field().focused());
  Type("Ann");
  Key("Escape");
  Seconds(1);
  EXPECT_FALSE(Shown(kWindow));
  EXPECT_EQ(GameData::Instance().userName, "default") << "only OK keeps a name";
  EXPECT_EQ(controller().currentScreen, Screens::levels) << "as the close button, it leaves the first visit";
}

TEST_F(FirstVisit, RefusedNamesKeepTheWindowOpen) {
  controller().GoToScreen(Screens::leaderBoard);
  Seconds(2);
  struct Case {
    const char* typed;
    bool accepted;
  };
  // "  A  " has five characters but one letter, so padding does not help a short name. "Essex" and
  // "SEXTON" are long enough and still refused, in mixed and in upper case. "Jo" must stay last:
  // accepting it closes the window, and each round needs it open.
  const Case cases[] = {{"", false}, {"A", false}, {"  A  ", false}, {"Essex", false}, {"SEXTON", false}, {"Jo", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Shown(kWindow));
    Tap(std::string(kWindow) + "/window/userNameText");
    Field().SetText(c.typed);
    // Taken before the tap, because refusals from earlier rounds have already played the sound;
    // only the difference counts.
    const size_t errors = Played("Sounds/error");
    Tap(std::string(kWindow) + "/window/okButton");
    Frames(2);
    EXPECT_EQ(Shown(std::string(kWindow) + "/window/placeHolderBG"), !c.accepted);
    EXPECT_EQ(Played("Sounds/error"), errors + (c.accepted ? 0 : 1));
    EXPECT_EQ(GameData::Instance().isEnterLeaderBoard, c.accepted);
  }
  EXPECT_EQ(GameData::Instance().userName, "JO");
}

TEST_F(FirstVisit, ARandomNameIsTwoWordsAndThreeDigitsInLowerCase) {
  controller().GoToScreen(Screens::leaderBoard);
  Seconds(2);
  // One word in each of the two lists leaves the digits as the only random part, giving names such
  // as "brave_otter042". The loaded flag makes the window use these words.
  UserNamesData::Run().userData = {{"brave"}, {"otter"}};
  UserNamesData::Run().loaded = true;
  Tap(std::string(kWindow) + "/window/randomButton");
  EXPECT_TRUE(std::regex_match(Field().text(), std::regex("brave_otter[0-9]{3}"))) << Field().text();
  // The names are reached through a static accessor, so they are reset here to keep the two words
  // from later tests.
  UserNamesData::Run().loaded = false;
  UserNamesData::Run().userData = {};
}

TEST_F(FirstVisit, TheStartUploadOnlyChecksIdsUntilANameIsChosen) {
  board.ids = {{"4", "s2"}, {"5", "w2"}, {"6", "m2"}};
  leaderboard::UpdateLeaderBoard();
  Seconds(2);
  // Without a chosen name the requests carry no scores and no list is fetched afterwards, so there
  // is exactly one POST. Its replies still deliver all three new ids.
  EXPECT_EQ(board.posts, (Posts{{"getLeaderboardIdService:4", "getLeaderboardIdService:5", "getLeaderboardIdService:6"}}));
  const GameData& gd = GameData::Instance();
  EXPECT_EQ(gd.allTimeId, "s2");
  EXPECT_EQ(gd.weekId, "w2");
  EXPECT_EQ(gd.monthId, "m2");
  EXPECT_EQ(gd.levelsDataBase[0].stars, 9) << "a new season keeps the player's stars";
  EXPECT_EQ(gd.levelsDataBase[0].weekStars, 0);
  EXPECT_EQ(gd.levelsDataBase[0].monthStars, 0);
}

// After the uploads only the country list of the week is read, since the entry on the levels
// screen shows that place: index 11 becomes "#12", and the code "FR" becomes the country's name.
TEST_F(LeaderBoardScene, TheStartUploadSendsTheScoresAndLearnsTheWeekPlace) {
  board.userResult = 11;
  leaderboard::UpdateLeaderBoard();
  Seconds(3);
  ASSERT_EQ(board.posts.size(), 2u);
  EXPECT_EQ(board.posts[0], (std::vector<std::string>{"updateLeaderboardQuiz:4", "updateLeaderboardQuiz:5",
                                                      "updateLeaderboardQuiz:6"}));
  EXPECT_EQ(board.posts[1], (std::vector<std::string>{"getLocalLeaderboardQuiz:5"}));
  EXPECT_EQ(TextOf("Main/Screens/LevelsScreen/leaderBoardEntry/placeText"), "#12 FRANCE");
}

TEST_F(LeaderBoardScene, TheEntryShowsTheWeekPlaceRightAfterAVisit) {
  // Every list reports index 6, so the entry must read "#7" whichever reply it came from; what
  // matters is that it is filled although the world tab was open.
  board.userResult = 6;
  OpenBoard();
  ASSERT_TRUE(screen().globalButton.on) << "the world list, which does not carry the country place";
  Back();
  Seconds(1);
  ASSERT_EQ(controller().currentScreen, Screens::levels);
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen/leaderBoardEntry/placeText"));
  EXPECT_EQ(TextOf("Main/Screens/LevelsScreen/leaderBoardEntry/placeText"), "#7 FRANCE");
}

// The twelfth letter adds 25 to the distance, and from there it stays at 475 however long the name
// is.
TEST(LeaderBoardCellShine, TravelsByNameLength) {
  EXPECT_EQ(LeaderBoardCell::ShineDistance(11), 450);
  EXPECT_EQ(LeaderBoardCell::ShineDistance(12), 475);
  EXPECT_EQ(LeaderBoardCell::ShineDistance(30), 475);
}

// Hebrew and Arabic lay the screen out from the right: the world and week tabs first on the
// right, a row's place at the right and its stars at the left, the gold shine running leftwards.
class LeaderBoardInLanguage : public LeaderBoardScene, public ::testing::WithParamInterface<int> {
 protected:
  void PrepareData(GameData& data) override {
    LeaderBoardScene::PrepareData(data);
    data.currentLanguage = GetParam();
  }
  // World positions, so that nodes under different parents can be compared.
  static float X(engine::Node* n) { return n->WorldCenter().x; }
};

TEST_P(LeaderBoardInLanguage, RowsAndTabsStartOnTheSideTheLanguageReadsFrom) {
  // Each comparison below is checked for equality with this flag, so one body covers both
  // directions: what must hold for right-to-left must fail for the others.
  const bool rtl = GetParam() == Languagecontroller::kHebrew || GetParam() == Languagecontroller::kArabic;
  board.rows = {{"3abc", "GOLDIE", 21}, {"me", "ZOE", 5}};
  board.userResult = 1;
  OpenBoard();
  EXPECT_EQ(X(screen().globalButton.button->node()) > X(screen().localButton.button->node()), rtl);
  EXPECT_EQ(X(screen().weekButton.button->node()) > X(screen().allTimeButton.button->node()), rtl);
  // The pinned row is a cell outside the scrolled list, so its mirroring is checked separately.
  for (LeaderBoardCell* row : {Cell(0), screen().leaderBoardScroll->currentUserPrefab}) {
    ASSERT_NE(row, nullptr);
    const float name = X(row->userName->node());
    EXPECT_EQ(X(row->placeText->node()) > name, rtl);
    EXPECT_EQ(X(row->starsText->node()) < name, rtl);
    EXPECT_EQ(row->userName->hAlign, rtl ? engine::HAlign::Right : engine::HAlign::Left);
  }
  LeaderBoardCell* gold = Cell(0);
  // Gives the shine time to be under way; it is then compared with the centre of its parent, left
  // of it only in the right-to-left languages.
  Seconds(0.5);
  EXPECT_EQ(X(gold->shine) < X(gold->shine->parent()), rtl) << "the shine runs from the start of the name";
}

TEST_P(LeaderBoardInLanguage, TheEntrysPlaceShowsTheCountryAsItsWindowDoes) {
  board.userResult = 11;
  leaderboard::UpdateLeaderBoard();
  Seconds(3);
  engine::Node* entry = Find("Main/Screens/LevelsScreen/leaderBoardEntry/placeText");
  ASSERT_NE(entry, nullptr);
  const std::string shown = entry->GetBehaviour<engine::Text>()->DisplayText();
  // France as the country window shows it, in this language's writing direction.
  engine::Text label;
  // The expected name goes through the same localisation and display step as the entry, so both
  // are compared in the order in which they are drawn, not in stored order.
  Languagecontroller::Localize(label, *LanguageChoice::Countries()[size_t(LanguageChoice::GetNumByCountryCode("FR"))].label);
  EXPECT_NE(shown.find(label.DisplayText()), std::string::npos) << shown << " has no " << label.DisplayText();
  // Index 11 shown as place 12; the digits must keep their order inside right-to-left text too.
  EXPECT_NE(shown.find("12"), std::string::npos) << shown;
}

// Two values that read from the right and two that do not, so both outcomes of the mirrored
// comparisons are exercised.
INSTANTIATE_TEST_SUITE_P(Languages, LeaderBoardInLanguage,
                         ::testing::Values(0, Languagecontroller::kHebrew, Languagecontroller::kArabic, 10));

}  // namespace
}  // namespace zintora::testing
