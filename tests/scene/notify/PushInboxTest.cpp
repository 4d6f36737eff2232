// The desktop push client against the server's push routes (a scripted stand-in over the web
// fake): one registration per install, the inbox read at start, on the way back to the foreground
// and every 30 seconds, grants acknowledged only once paid, so a grant not paid before the game
// quits is paid after the next start, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Clock.h"
#include "engine/Json.h"
#include "game/Game.h"
#include "game/data/SaveManager.h"
#include "game/notify/FirebaseNotificationController.h"
#include "game/notify/NotifyRegistration.h"
#include "platform/desktop/DesktopPush.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// What the server keeps: one token per device, and each token's messages until acknowledged.
struct PushServer {
  struct Message {
    std::string id, type, amount;
  };
  std::string token = "tok-5f1e0c2a9b";
  int registrations = 0, inboxReads = 0;
  std::vector<Message> inbox;
  std::vector<std::string> badTokens;
  std::string inboxBody;  // when set, the inbox answers this instead
  int refuseAcks = 0;     // acknowledgements refused (as by a proxy in between) before one is taken

  std::optional<engine::HttpResponse> Answer(const engine::HttpRequest& r) {
    auto header = [&](const char* name) {
      auto it = r.headers.find(name);
      return it == r.headers.end() ? std::string() : it->second;
    };
    if (r.url.ends_with("/v1/push/register")) {
      ++registrations;
      if (header("X-Device-Id").empty()) return fakes::FakeHttp::Status(400);
      return fakes::FakeHttp::Status(200, R"({"token":")" + token + R"("})");
    }
    if (r.url.ends_with("/v1/push/inbox")) {
      ++inboxReads;
      if (header("X-Push-Token") != token) {
        badTokens.push_back(header("X-Push-Token"));
        return fakes::FakeHttp::Status(403);
      }
      if (!inboxBody.empty()) return fakes::FakeHttp::Status(200, inboxBody);
      std::string body = R"({"messages":[)";
      for (size_t i = 0; i < inbox.size(); ++i)
        body += std::string(i ? "," : "") + R"({"id":")" + inbox[i].id + R"(","sender":")" +
                FirebaseNotificationController::PushSender() + R"(","data":{"type":")" + inbox[i].type +
                R"(","data":")" + inbox[i].amount + R"("}})";
      return fakes::FakeHttp::Status(200, body + "]}");
    }
    if (r.url.ends_with("/v1/push/ack")) {
      if (refuseAcks > 0) {
        --refuseAcks;
        return fakes::FakeHttp::Status(502);
      }
      if (header("X-Push-Token") != token) return fakes::FakeHttp::Status(403);
      auto doc = engine::json::Parse(r.body);
      if (!doc || !doc->IsObject() || !(*doc)["ids"].IsArray()) return fakes::FakeHttp::Status(400);
      for (auto& id : (*doc)["ids"].GetArray())
        std::erase_if(inbox, [&](const Message& m) { return m.id == id.GetString(); });
      return fakes::FakeHttp::Status(200, "{}");
    }
    return std::nullopt;
  }
};

class PushInboxTest : public SceneDriver {
 protected:
  PushInboxTest() { setup = SceneSetup::Browsing(); }
  void BeforeStart() override {
    RegisterNotifications();
    http_->SetHandler([this](const engine::HttpRequest& r) { return server_.Answer(r); });
    tokenFile_ = (root_ / "push_token").string();
    client_ = std::make_shared<desktop::DesktopPush>("http://push.test", "device-1", tokenFile_,
                                                     [] { return engine::Clock::UnixSeconds(); });
    engine::Services::Get().push = client_;
  }
  // The run's services start, as after the loading scene.
  void StartPush() {
    FirebaseNotificationController::InitializeNotification();
    Frames(3);
  }
  void Tick(double seconds) {
    for (int i = 0; i < int(seconds); ++i) {
      Seconds(1);
      client_->Tick();
    }
    Frames(2);
  }
  // The game quits and starts again on the same data folder.
  void Restart() {
    app_.reset();
    client_.reset();
    NewSession();
    ConnectSubsystems();
    SaveManager::Create();
    PrepareData(GameData::Instance());
    BeforeStart();
    StartMainScene();
  }

  PushServer server_;
  std::string tokenFile_;
  std::shared_ptr<desktop::DesktopPush> client_;
};

TEST_F(PushInboxTest, RegistersOnceAndKeepsTheTokenOutOfTheConsole) {
  StartPush();
  EXPECT_EQ(server_.registrations, 1);
  EXPECT_EQ(FirebaseNotificationController::Token(), server_.token);
  ASSERT_TRUE(std::filesystem::exists(tokenFile_));
  EXPECT_EQ((std::filesystem::status(tokenFile_).permissions() & std::filesystem::perms::others_read),
            std::filesystem::perms::none);
  Restart();
  StartPush();
  EXPECT_EQ(server_.registrations, 1) << "the saved token is used again";
  EXPECT_EQ(server_.inboxReads, 2);
  for (auto& [kind, line] : console_) EXPECT_EQ(line.find(server_.token), std::string::npos) << line;
}

TEST_F(PushInboxTest, TheInboxIsReadEveryThirtySecondsAndOnTheWayBack) {
  StartPush();
  EXPECT_EQ(server_.inboxReads, 1);
  Tick(29);
  EXPECT_EQ(server_.inboxReads, 1);
  Tick(2);
  EXPECT_EQ(server_.inboxReads, 2);
  FirebaseNotificationController::Refresh();
  Frames(2);
  EXPECT_EQ(server_.inboxReads, 3);
}

TEST_F(PushInboxTest, AGrantNotPaidBeforeQuittingIsPaidAfterTheNextStartOnce) {
  Go(Screens::celebs);
  server_.inbox = {{"m1", "coins", "40"}};
  StartPush();
  EXPECT_EQ(FirebaseNotificationController::Run().coins, 40);
  EXPECT_EQ(server_.inbox.size(), 1u) << "not acknowledged before it is paid";
  const int32_t coins = GameData::Instance().coins;

  // The game quits before the levels screen pays it; the grant waits on the server.
  Restart();
  StartPush();
  Seconds(1);
  ASSERT_EQ(PopUpsNamed("PopUpNotification"), 1);
  EXPECT_EQ(GameData::Instance().coins, coins + 40);
  Frames(2);
  EXPECT_TRUE(server_.inbox.empty());

  Back();
  Seconds(2);
  Tick(31);
  EXPECT_EQ(PopUpsNamed("PopUpNotification"), 0);
  EXPECT_EQ(GameData::Instance().coins, coins + 40);
}

TEST_F(PushInboxTest, AGrantWhoseAcknowledgementIsRefusedOnceIsPaidOnceAcrossARestart) {
  server_.inbox = {{"m1", "coins", "40"}};
  server_.refuseAcks = 1;
  const int32_t coins = GameData::Instance().coins;
  StartPush();
  Seconds(1);
  ASSERT_EQ(PopUpsNamed("PopUpNotification"), 1);
  EXPECT_EQ(GameData::Instance().coins, coins + 40);
  Frames(2);
  EXPECT_EQ(server_.inbox.size(), 1u) << "the acknowledgement was refused";
  EXPECT_EQ(GameData::Instance().pushPaidUnacknowledged, std::vector<std::string>{"m1"});
  Back();
  Seconds(2);

  // The message is still on the server at the next start: it is acknowledged, not paid again.
  Restart();
  StartPush();
  Seconds(1);
  EXPECT_EQ(PopUpsNamed("PopUpNotification"), 0);
  EXPECT_EQ(GameData::Instance().coins, coins + 40);
  EXPECT_TRUE(server_.inbox.empty());
  EXPECT_TRUE(GameData::Instance().pushPaidUnacknowledged.empty()) << "confirmed, so forgotten";
  Tick(31);
  EXPECT_EQ(PopUpsNamed("PopUpNotification"), 0);
  EXPECT_EQ(GameData::Instance().coins, coins + 40);
}

TEST_F(PushInboxTest, AnswersThatDoNotParseAreIgnoredWithAWarning) {
  // A grant whose id, sender or data is not UTF-8 could never be acknowledged: it would come back
  // and be paid again at every start.
  auto grant = [](const std::string& id, const std::string& amount) {
    return R"({"messages":[{"id":")" + id + R"(","sender":")" + FirebaseNotificationController::PushSender() +
           R"(","data":{"type":"coins","data":")" + amount + R"("}}]})";
  };
  for (const std::string& body : {std::string("not json"), std::string(R"({"messages":{}})"),
                                  std::string(R"({"messages":[{"id":"a","sender":"x"}]})"), std::string("[]"),
                                  grant("m\x93", "40"), grant(R"(m\udc00)", "40"), grant("m1", "4\xC3")}) {
    SCOPED_TRACE(body);
    console_.clear();
    server_.inboxBody = body;
    FirebaseNotificationController::Reset();
    StartPush();
    Tick(31);
    EXPECT_EQ(FirebaseNotificationController::Run().coins, 0);
    EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Warning, "could not be read"));
  }
}

TEST_F(PushInboxTest, ATokenThatCannotTravelInAHeaderIsNotKept) {
  // Such a token would make every inbox read fail before it is sent, with no 403 to recover by.
  std::filesystem::create_directories(root_);
  { std::ofstream(tokenFile_) << "tok\r\nX-Other: 1"; }
  server_.token = R"(tok\r\nX-Other: 1)";  // as the answer's JSON text: a line break in the token
  StartPush();
  EXPECT_EQ(server_.registrations, 1) << "the saved token is not used";
  EXPECT_EQ(FirebaseNotificationController::Token(), "");
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Warning, "could not be read"));
  EXPECT_EQ(server_.inboxReads, 0);
}

TEST_F(PushInboxTest, ASendersNameReachesTheConsoleAsOnePrintableLine) {
  server_.inboxBody = R"({"messages":[{"id":"m1","sender":"x\n[error] forged \u001b[2J","data":{"type":"none"}}]})";
  StartPush();
  ASSERT_TRUE(ConsoleHas(engine::ConsoleKind::Message, "Received a new message from"));
  for (auto& [kind, line] : console_)
    for (unsigned char c : line) EXPECT_GE(c, 0x20) << line;
}

TEST_F(PushInboxTest, AnUnknownTokenRegistersAgain) {
  std::filesystem::create_directories(root_);
  { std::ofstream(tokenFile_) << "tok-forgotten"; }
  StartPush();
  Frames(3);
  EXPECT_EQ(server_.badTokens, std::vector<std::string>{"tok-forgotten"});
  EXPECT_EQ(server_.registrations, 1);
  EXPECT_EQ(FirebaseNotificationController::Token(), server_.token);
}

}  // namespace
}  // namespace zintora::testing
