// The leaderboard client against a scripted web client: what one POST carries, how answers reach
// their callbacks, every failure of the exchange, and the metadata size rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/MainThread.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/social/TavrixApi.h"
#include "tests/fakes/FakeHttp.h"
#include "tests/fakes/FakeServices.h"

namespace zintora::testing {
namespace {

using fakes::FakeHttp;

// One call of a callback as Into records it, so the size of a vector of these is the number of
// calls.
struct Answer {
  std::string data;  // the element as JSON text, or "error"
  bool error = false;
};

class TavrixApiTest : public ::testing::Test {
 protected:
  // The fakes and the cleared singletons come before the App and the API object, so that neither
  // starts from what an earlier test left. Each test gets a data folder under its own name,
  // emptied first in case an aborted run left files there.
  void SetUp() override {
    root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Files::Set(nullptr);
    engine::Files::SetDataDir(root_.string());
    engine::Console::SetSink([](engine::ConsoleKind, std::string_view) {});
    // The cast comes before the multiplication because the result, 1.8 million million
    // milliseconds, does not fit in 32 bits.
    engine::Clock::Set(std::make_shared<engine::ManualClock>(int64_t(1'800'000'000) * 1000, 0));
    http_ = std::make_shared<FakeHttp>();
    // Held requests wait until a test calls Answer, which lets it look at a POST and choose the
    // moment and the order of the replies.
    http_->SetHeld(true);
    engine::Http::Set(http_);
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Create();
    Session().gameHelper = nullptr;
    Session().gameHelperRun = nullptr;
    Session().tavrixApi = nullptr;
    app_ = std::make_unique<engine::App>(backend_);
    // This becomes the playerId of the envelope, so it is set before any request is made.
    GameHelperRun::Get().deviceUdid = "device-1";
    api_ = &TavrixApi::Get();
    api_->url = kUrl;
  }

  // The App goes first, while everything it may use still exists. The main-thread queue is drained
  // before the game singletons are destroyed, so work left in it does not run after them, and the
  // folder is removed last.
  void TearDown() override {
    app_.reset();
    Session().gameHelper = nullptr;
    Session().gameHelperRun = nullptr;
    Session().tavrixApi = nullptr;
    engine::Http::Set(nullptr);
    engine::MainThread::Drain();
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Destroy();
    engine::Clock::Set(nullptr);
    engine::Console::SetSink(nullptr);
    std::filesystem::remove_all(root_);
  }

  // Tests step 61 frames where another POST is due: at 60 frames to the second that is just past
  // the limit of one POST per second.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) app_->RunFrame(0);
  }
  // The vector is captured by reference and must outlive the request.
  TavrixApi::Callback Into(std::vector<Answer>& out) {
    return [&out](const engine::json::Value& data, bool error) {
      // A string is stored without JSON quotes, so the failure value compares as plain error.
      // Anything else is stored as its JSON text.
      out.push_back({data.IsString() ? data.GetString() : engine::json::Stringify(data), error});
    };
  }
  // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
  // If the request is missing, at() throws instead of reading past the end.
  engine::json::Document SentBody(size_t index = 0) {
    auto requests = http_->Requests();
    EXPECT_GT(requests.size(), index);
    auto doc = engine::json::Parse(requests.at(index).body);
    EXPECT_TRUE(doc.has_value());
    return std::move(*doc);
  }
  // Names come out in the order they stand in the body, so comparing the result also checks key
  // order.
  static std::vector<std::string> Keys(const engine::json::Value& object) {
    std::vector<std::string> keys;
    for (const auto& m : object.GetObject()) keys.emplace_back(m.name.GetString());
    return keys;
  }

  static constexpr const char* kUrl = "http://127.0.0.1:9/leaderboard";
  std::filesystem::path root_;
  // Declared before app_, which is built on it. Members are destroyed in reverse order, so the
  // backend outlasts the App even if TearDown is not reached.
  engine::HeadlessBackend backend_{{540, 960}};
  std::unique_ptr<engine::App> app_;
  std::shared_ptr<FakeHttp> http_;
  TavrixApi* api_ = nullptr;
};

TEST_F(TavrixApiTest, ThreeUpdatesOfOneFrameTravelInOnePostWithConsecutiveIds) {
  api_->GetCurrentLeaderboardId(LeaderBoardTypeEnum::week, "0", nullptr);  // id 0: an earlier batch
  Frames();
  ASSERT_EQ(http_->CountRequests(), 1);
  std::vector<Answer> a, b, c;
  api_->UpdateLeaderboardSystem(LeaderBoardTypeEnum::allTime, "0", 7, Into(a));
  api_->UpdateLeaderboardSystem(LeaderBoardTypeEnum::week, "0", 3, Into(b));
  api_->UpdateLeaderboardSystem(LeaderBoardTypeEnum::month, "0", 5, Into(c));
  // These 30 frames fall within the second that began with the first POST, so the three updates
  // wait together. The next 31 bring the total to 61 and let them out.
  Frames(30);
  EXPECT_EQ(http_->CountRequests(), 1) << "at most one POST per second";
  Frames(31);
  ASSERT_EQ(http_->CountRequests(), 2);

  auto request = http_->Requests()[1];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, kUrl);
  EXPECT_EQ(request.headers["Content-Type"], "application/json");
  EXPECT_EQ(request.timeoutSeconds, 10);
  auto body = SentBody(1);
  EXPECT_EQ(Keys(body), (std::vector<std::string>{"packageName", "version", "playerId", "userType", "countryCode",
                                                  "requests"}));
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(std::string(body["packageName"].GetString()).rfind("ANDROID_", 0), 0u);
  EXPECT_STREQ(body["playerId"].GetString(), "device-1");
  EXPECT_STREQ(body["userType"].GetString(), "regular");
  EXPECT_STREQ(body["countryCode"].GetString(), "WW");
  const auto& list = body["requests"];
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(Keys(list[0]), (std::vector<std::string>{"requestType", "type", "userId", "amount", "seconderyAmount",
                                                     "country", "metadata", "leaderboardId", "id"}));
  for (unsigned i = 0; i < 3; ++i) {
    // The earlier batch used id 0, so these three continue with 1, 2 and 3 in the order of the
    // calls.
    EXPECT_EQ(list[i]["id"].GetString(), std::to_string(i + 1));
    // Numbers travel as text too: the amount 5 is sent as "5".
    for (const auto& m : list[i].GetObject()) EXPECT_TRUE(m.value.IsString()) << m.name.GetString();
  }
  EXPECT_STREQ(list[0]["type"].GetString(), "4");
  EXPECT_STREQ(list[2]["amount"].GetString(), "5");

  // Answered out of order: each callback still gets its own element.
  http_->Answer(1, FakeHttp::Status(200, R"([{"id":"3","data":{"message":"ok"}},)"
                                         R"({"id":"1","data":{"message":"ok","leaderboardId":"a"}},)"
                                         R"({"id":"2","errorId":"bad","data":{}}])"));
  ASSERT_EQ(a.size(), 1u);
  // The callback receives the whole element with its id, not just what is under data.
  EXPECT_EQ(a[0].data, R"({"id":"1","data":{"message":"ok","leaderboardId":"a"}})");
  EXPECT_FALSE(a[0].error);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_TRUE(b[0].error) << "errorId marks only its own element";
  ASSERT_EQ(c.size(), 1u);
  EXPECT_FALSE(c[0].error);
}

// The device's own headers, which prove the envelope's player to the game's server, go only to
// the address the device gives them for.
TEST_F(TavrixApiTest, TheDeviceProvesThePlayerToItsOwnServerOnly) {
  auto device = std::make_shared<fakes::FakeDeviceInfo>();
  device->credentials = {{"X-Device-Id", "device-1"}, {"X-Device-Secret", std::string(64, 'a')}};
  engine::Services::Get().device = device;
  api_->GetGlobalLeaderboard(LeaderBoardTypeEnum::week, nullptr);
  Frames();
  // The first request has already been posted to the usual address, so only the second batch goes
  // to the other host.
  api_->url = "http://elsewhere.test/leaderboard";
  api_->GetGlobalLeaderboard(LeaderBoardTypeEnum::week, nullptr);
  Frames(61);
  // The fake device sits in the global services, so it is taken out before the assertions. A
  // failing ASSERT returns at once and would otherwise leave it for later tests.
  engine::Services::Get().device.reset();
  auto requests = http_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].headers["X-Device-Id"], "device-1");
  EXPECT_EQ(requests[0].headers["X-Device-Secret"], std::string(64, 'a'));
  EXPECT_EQ(requests[0].headers["Content-Type"], "application/json");
  // Count leaves the map as it is, whereas the index operator would add an empty entry for a
  // missing header.
  EXPECT_EQ(requests[1].headers.count("X-Device-Secret"), 0u) << "another host never sees the secret";
  EXPECT_EQ(requests[1].headers.count("X-Device-Id"), 0u);
}

TEST_F(TavrixApiTest, RequestObjectsCarryTheirKeysInOrder) {
  // All three are queued before a frame runs, so they share one body and their places in the list
  // follow the order of the calls.
  api_->GetGlobalLeaderboard(LeaderBoardTypeEnum::week, nullptr);
  api_->GetLocalLeaderboard(LeaderBoardTypeEnum::month, nullptr);
  api_->GetCurrentLeaderboardId(LeaderBoardTypeEnum::allTime, "s1", nullptr);
  Frames();
  auto body = SentBody();
  const auto& list = body["requests"];
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(Keys(list[0]), (std::vector<std::string>{"requestType", "type", "userId", "id"}));
  EXPECT_STREQ(list[0]["requestType"].GetString(), "getLeaderboardQuiz");
  EXPECT_EQ(Keys(list[1]), (std::vector<std::string>{"requestType", "type", "userId", "country", "id"}));
  EXPECT_STREQ(list[1]["requestType"].GetString(), "getLocalLeaderboardQuiz");
  EXPECT_EQ(Keys(list[2]), (std::vector<std::string>{"requestType", "type", "leaderboardId", "id"}));
  EXPECT_STREQ(list[2]["requestType"].GetString(), "getLeaderboardIdService");
  EXPECT_STREQ(list[2]["leaderboardId"].GetString(), "s1");
}

TEST_F(TavrixApiTest, FailedExchangesCallEveryCallbackWithError) {
  struct Case {
    const char* name;
    std::optional<engine::HttpResponse> answer;  // nullopt: the 10-second time-out; FIRST: the first request's id
    size_t firstCalls;  // a known id before the fault is delivered first, then called again with the error
  };
  const Case cases[] = {
      {"offline", FakeHttp::NetworkError(), 1},
      {"time-out", FakeHttp::TimedOut(), 1},
      {"plain text", FakeHttp::Status(200, "Service temporarily unavailable"), 1},
      {"an object, not an array", FakeHttp::Status(200, R"({"id":"0"})"), 1},
      {"an unknown id", FakeHttp::Status(200, R"([{"id":"FIRST","data":{}},{"id":"99","data":{}}])"), 2},
      {"an id answered twice", FakeHttp::Status(200, R"([{"id":"FIRST","data":{}},{"id":"FIRST","data":{}}])"), 2},
      {"text that is not UTF-8",
       FakeHttp::Status(200, "[{\"id\":\"FIRST\",\"data\":{\"message\":\"wrong leaderboard id\",\"leaderboardId\":\"w\x93\"}}]"), 1},
      {"an escaped lone surrogate",
       FakeHttp::Status(200, R"([{"id":"FIRST","data":{"message":"wrong leaderboard id","leaderboardId":"w\udc00"}}])"), 1},
      {"an error page", FakeHttp::Status(500, "<html></html>"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing makes index 0 and the held count refer to this case alone.
    http_->ClearRequests();
    std::vector<Answer> first, second;
    // Read before the call, the counter holds the id the next request will get. It keeps rising
    // from case to case, so the answers cannot use a fixed number.
    const std::string firstId = std::to_string(api_->requestid);
    api_->GetGlobalLeaderboard(LeaderBoardTypeEnum::week, Into(first));
    api_->GetLocalLeaderboard(LeaderBoardTypeEnum::week, Into(second));
    Frames(61);
    ASSERT_EQ(http_->HeldCount(), 1);
    engine::HttpResponse answer = *c.answer;
    // The answer is a copy because the case is const. Each pass replaces one FIRST, and since an
    // id consists of digits the search runs out.
    for (size_t at; (at = answer.body.find("FIRST")) != std::string::npos;) answer.body.replace(at, 5, firstId);
    http_->Answer(0, answer);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back().data, "error");
    EXPECT_TRUE(second.back().error);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back().data, "error");
    EXPECT_TRUE(first.back().error);
    // The exact count separates a body refused as a whole from one that failed partway.
    EXPECT_EQ(first.size(), c.firstCalls);
  }
}

TEST_F(TavrixApiTest, AnswersThatCallNothing) {
  std::vector<Answer> got;
  api_->GetGlobalLeaderboard(LeaderBoardTypeEnum::week, Into(got));
  Frames();
  http_->Answer(0, FakeHttp::Status(200, "[]"));
  EXPECT_TRUE(got.empty()) << "an empty array calls no callback";

  api_->url = "not a web address";
  api_->GetGlobalLeaderboard(LeaderBoardTypeEnum::week, Into(got));
  Frames(61);
  // The count is still the one POST from above. The dropped batch leaves the queue empty, so it is
  // not tried again, and its callback does not even get an error.
  EXPECT_EQ(http_->CountRequests(), 1) << "an unusable address drops the batch";
  EXPECT_TRUE(api_->requests.empty());
  EXPECT_TRUE(got.empty());
}

TEST_F(TavrixApiTest, FreshInstallSendsDefaultIdAndName) {
  GameData& gd = GameData::Instance();
  // The id comes from freshly created game data over an empty folder, so this is the default a new
  // player sends.
  api_->UpdateLeaderboardSystem(LeaderBoardTypeEnum::week, gd.weekId, 0, nullptr);
  Frames();
  auto body = SentBody();
  const auto& update = body["requests"][0];
  EXPECT_STREQ(update["leaderboardId"].GetString(), "0");
  // The metadata is a string that itself contains JSON, so it needs a second parse.
  auto metadata = engine::json::Parse(update["metadata"].GetString());
  ASSERT_TRUE(metadata && metadata->IsObject());
  EXPECT_STREQ((*metadata)["user_name"].GetString(), "default");
  EXPECT_STREQ((*metadata)["is_vip"].GetString(), "True");
}

// This test does not use the fixture, so it silences the console and creates and destroys the
// singletons itself.
TEST(LeaderboardMetadata, ThirteenValuesUpToNinetyFourUnitsElseNameAndVipOnly) {
  engine::Console::SetSink([](engine::ConsoleKind, std::string_view) {});
  GameData::DestroyInstance();
  SaveManager::Create();
  GameData& gd = GameData::Instance();
  gd.userName = "";
  size_t others = 0;
  // With the name empty, the sum is what the other values take up. Keys are not counted.
  for (const auto& [key, value] : leaderboard::MetadataValues()) others += leaderboard::Utf16Length(value);
  struct Case {
    // The lengths are built around the limit of 94. If the others took 40, then 54 letters reach
    // 94 and keep all 13 keys, while 55 make 95 and leave 2. The emoji adds two units, so 52
    // letters are its limit; é adds one, so 53 fit, although counting UTF-8 bytes would already
    // give 95. The other values must total 92 or less, or the unsigned subtraction wraps round.
    std::string name;
    size_t keys;
  };
  // "é" is one unit, "😀" two.
  const Case cases[] = {
      {std::string(94 - others, 'a'), 13},
      {std::string(95 - others, 'a'), 2},
      {std::string(92 - others, 'a') + "😀", 13},
      {std::string(93 - others, 'a') + "😀", 2},
      {std::string(93 - others, 'a') + "é", 13},
  };
  for (const Case& c : cases) {
    gd.userName = c.name;
    // The values are collected anew for each case because the name has just changed.
    auto doc = engine::json::Parse(leaderboard::MetadataJson(leaderboard::MetadataValues()));
    ASSERT_TRUE(doc && doc->IsObject());
    EXPECT_EQ(doc->MemberCount(), c.keys) << c.name.size() << " bytes";
    // The name must survive whole in both forms, so the short form drops other keys and never
    // trims the name.
    EXPECT_EQ(std::string((*doc)["user_name"].GetString()), c.name);
  }
  GameData::DestroyInstance();
  SaveManager::Destroy();
  engine::Console::SetSink(nullptr);
}

}  // namespace
}  // namespace zintora::testing
