// Device secrets on the real zintora-server, once over SQLite and once over Redis: the one check
// every store route passes (documents, links, push registration, leaderboard scores) as a table
// of callers, scores for a bound player sent by anyone but its install, a device
// bound at its first presentation, two servers on one store that bind a device once, and the
// secret and its hash kept out of the log and every answer.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "ServerFixture.h"
#include "engine/Json.h"
#include "server/DeviceKeys.h"
#include "server/LeaderboardPeriods.h"
#include "server/LeaderboardStore.h"
#include "server/Push.h"
#include "server/PushStore.h"
#include "server/RandomText.h"
#include "server/Store.h"

using namespace testing_server;

namespace {

enum class Route { ReadDocument, WriteDocument, MakeLink, RegisterPush, SendScore };
constexpr Route kRoutes[] = {Route::ReadDocument, Route::WriteDocument, Route::MakeLink, Route::RegisterPush,
                             Route::SendScore};
const char* Name(Route r) {
  switch (r) {
    case Route::ReadDocument: return "read own document";
    case Route::WriteDocument: return "write own document";
    case Route::MakeLink: return "make a link";
    case Route::RegisterPush: return "register for push";
    case Route::SendScore: return "send a score";
  }
  return "";
}

class DeviceKeyServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    server = Start();
  }

  // One score update for `player` (the envelope's and the row's), sent for a period id the server
  // answers "wrong leaderboard id" to: it is let through when its answer has no "errorId".
  static std::string ScoreBatch(const std::string& player) {
    return R"({"packageName":"p","version":"1","playerId":")" + player +
           R"(","userType":"regular","countryCode":"FR","requests":[{"requestType":"updateLeaderboardQuiz",)"
           R"("type":"5","userId":")" + player +
           R"(","amount":"7","seconderyAmount":"1","country":"FR","metadata":"{}","leaderboardId":"x","id":"1"}]})";
  }

  // `device` empty: no X-Device-Id; `secret` empty: no X-Device-Secret.
  httplib::Result Ask(const ServerProcess& s, Route route, const std::string& device, const std::string& secret) {
    httplib::Headers h;
    if (!device.empty()) h.emplace("X-Device-Id", device);
    if (!secret.empty()) h.emplace("X-Device-Secret", secret);
    const std::string doc = "/v1/documents/inviteUsers/" + (device.empty() ? std::string("nobody") : device);
    const std::string link = R"({"long":"http://127.0.0.1:)" + std::to_string(s.port()) + R"(/?udid=x"})";
    httplib::Result r = route == Route::ReadDocument    ? Client(s).Get(doc.c_str(), h)
                        : route == Route::WriteDocument ? Client(s).Patch(doc.c_str(), h, R"({"name":"x"})", "application/json")
                        : route == Route::MakeLink      ? Client(s).Post("/v1/links", h, link, "application/json")
                        : route == Route::SendScore
                            ? Client(s).Post("/leaderboard", h, ScoreBatch(device.empty() ? "nobody" : device), "application/json")
                            : Client(s).Post("/v1/push/register", h, "", "application/json");
    if (r) answers += r->body + "\n";
    return r;
  }
  // Let through: what the route itself answers for a caller it accepts.
  static bool Passed(int status) { return status == 200 || status == 201 || status == 404; }
  static bool Passed(const httplib::Result& r) {
    return r && Passed(r->status) && r->body.find("errorId") == std::string::npos;
  }

  std::unique_ptr<ServerProcess> server;
  std::string answers;
};
INSTANTIATE_TEST_SUITE_P(, DeviceKeyServerTest, ::testing::Values("sqlite", "redis"), ServerFixture::StoreName);

TEST_P(DeviceKeyServerTest, EveryStoreRouteChecksTheCaller) {
  const std::string bound = "dev-bound";
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, bound, SecretOf(bound)), 404);

  constexpr int kPass = 0;
  constexpr int kNoScore = -1;  // answered, the score refused with "bad_device_secret"
  struct Case {
    const char* what;
    std::string device;  // "*": a device never seen before, one per route
    std::string secret;
    int read, write, link, push, score;  // kPass or the refusal
    bool refusedForTheSecret = false;
  };
  const Case cases[] = {
      {"a new device with its secret", "*", SecretOf("new"), kPass, kPass, kPass, kPass, kPass},
      {"the bound device with its secret", bound, SecretOf(bound), kPass, kPass, kPass, kPass, kPass},
      {"the bound device with another install's secret", bound, SecretOf("thief"), 403, 403, 403, 403, 403, true},
      {"the bound device without a secret", bound, "", 403, 403, 403, 403, 403, true},
      {"a device never bound, without a secret", "*", "", kPass, kPass, kPass, 400, kNoScore},
      {"a secret in capitals", "*", std::string(64, 'A'), 400, 400, 400, 400, 400},
      {"a secret too short", "*", std::string(63, 'a'), 400, 400, 400, 400, 400},
      {"a secret without a device id", "", SecretOf("new"), 400, 400, 400, 400, 400},
      {"a bad device id with a secret", "dev!1", SecretOf("new"), 400, 400, 400, 400, 400},
  };
  int fresh = 0;
  for (const Case& c : cases) {
    for (Route route : kRoutes) {
      const int expected = route == Route::ReadDocument    ? c.read
                           : route == Route::WriteDocument ? c.write
                           : route == Route::MakeLink      ? c.link
                           : route == Route::SendScore     ? c.score
                                                           : c.push;
      const std::string device = c.device == "*" ? "dev-fresh-" + std::to_string(++fresh) : c.device;
      auto r = Ask(*server, route, device, c.secret);
      ASSERT_TRUE(r) << c.what << ", " << Name(route);
      if (expected == kPass) {
        EXPECT_TRUE(Passed(r)) << c.what << ", " << Name(route) << ": " << r->status << " " << r->body;
        continue;
      }
      if (expected == kNoScore) {
        EXPECT_EQ(r->status, 200) << c.what;
        EXPECT_NE(r->body.find(R"("errorId":"bad_device_secret")"), std::string::npos) << c.what << ": " << r->body;
        continue;
      }
      EXPECT_EQ(r->status, expected) << c.what << ", " << Name(route) << ": " << r->body;
      auto doc = engine::json::Parse(r->body);
      ASSERT_TRUE(doc && doc->IsObject()) << r->body;
      EXPECT_FALSE(engine::json::GetString(*doc, "error").value_or("").empty()) << "a clear message: " << r->body;
      EXPECT_EQ(engine::json::GetString(*doc, "reason") == std::string(server::kDeviceSecretRefused),
                c.refusedForTheSecret)
          << c.what << ": " << r->body;
    }
  }
}

// The envelope names its player in the body, and anyone can name any player: a score for it
// comes only from its install, with the secret bound to it.
TEST_P(DeviceKeyServerTest, AScoreForABoundPlayerComesOnlyFromItsInstall) {
  const std::string bound = "dev-player";
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, bound, SecretOf(bound)), 404);
  struct Case {
    const char* what;
    std::string player, device, secret;  // device empty: no headers at all
    bool passes;
  };
  const Case cases[] = {
      {"its install", bound, bound, SecretOf(bound), true},
      {"no device named", bound, "", "", false},
      {"another device, never bound", bound, "dev-other", "", false},
      {"another device, proven as itself", bound, "dev-thief", SecretOf("dev-thief"), false},
      {"a player never bound, no device named (an older client)", "dev-older", "", "", false},
      {"a player never bound, named without a secret", "dev-older", "dev-older", "", false},
  };
  auto week = Client(*server).Post(
      "/leaderboard",
      R"({"packageName":"p","version":"1","playerId":"p","userType":"regular","countryCode":"FR","requests":[)"
      R"({"requestType":"getLeaderboardIdService","type":"5","leaderboardId":"0","id":"0"}]})",
      "application/json");
  ASSERT_TRUE(week);
  auto weekDoc = engine::json::Parse(week->body);
  ASSERT_TRUE(weekDoc && weekDoc->IsArray()) << week->body;
  const std::string weekId = (*weekDoc)[0]["data"]["leaderboardId"].GetString();
  // A score stored with the list read after it in the same batch: the list shows it only when
  // the score was taken.
  auto storedAndListed = [&](const std::string& player, int amount) {
    const std::string update = R"({"requestType":"updateLeaderboardQuiz","type":")";
    auto one = [&](const char* type, const std::string& id, int k) {
      return update + type + R"(","userId":")" + player + R"(","amount":")" + std::to_string(amount) +
             R"(","seconderyAmount":"1","country":"DE","metadata":"{}","leaderboardId":")" + id + R"(","id":")" +
             std::to_string(k) + "\"}";
    };
    return R"({"packageName":"p","version":"1","playerId":")" + player +
           R"(","userType":"regular","countryCode":"DE","requests":[)" + one("5", weekId, 0) + "," + one("6", "x", 1) +
           R"(,{"requestType":"getLocalLeaderboardQuiz","type":"5","country":"DE","userId":")" + player +
           R"(","id":"2"}]})";
  };
  int amount = 100;
  for (const Case& c : cases) {
    httplib::Headers h;
    if (!c.device.empty()) h.emplace("X-Device-Id", c.device);
    if (!c.secret.empty()) h.emplace("X-Device-Secret", c.secret);
    for (bool withList : {false, true}) {
      SCOPED_TRACE(withList ? "scores and a list" : "a score alone");
      ++amount;
      auto r = Client(*server).Post("/leaderboard", h, withList ? storedAndListed(c.player, amount) : ScoreBatch(c.player),
                                    "application/json");
      ASSERT_TRUE(r) << c.what;
      ASSERT_EQ(r->status, 200) << c.what << ": " << r->body;
      auto doc = engine::json::Parse(r->body);
      ASSERT_TRUE(doc && doc->IsArray() && doc->Size() == (withList ? 3u : 1u)) << r->body;
      for (size_t i = 0; i + (withList ? 1 : 0) < doc->Size(); ++i) {
        const auto error = engine::json::GetString((*doc)[i], "errorId");
        if (c.passes) EXPECT_FALSE(error.has_value()) << c.what << ": " << r->body;
        else EXPECT_EQ(error.value_or(""), "bad_device_secret") << c.what << ": " << r->body;
      }
      if (!withList) continue;
      bool listed = false;
      for (const auto& row : (*doc)[2]["data"]["result"].GetArray())
        listed = listed || (row["userId"].GetString() == c.player && row["amount"].GetInt() == amount);
      EXPECT_EQ(listed, c.passes) << c.what << ": " << r->body;
    }
  }
  // Reading the lists asks for no secret: they are public.
  auto list = Client(*server).Post(
      "/leaderboard",
      R"({"packageName":"p","version":"1","playerId":")" + bound +
          R"(","userType":"regular","countryCode":"FR","requests":[{"requestType":"getLeaderboardQuiz","type":"5","userId":")" +
          bound + R"(","id":"1"}]})",
      "application/json");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->body.find("errorId"), std::string::npos) << list->body;
}

TEST_P(DeviceKeyServerTest, ADeviceIsBoundAtItsFirstSecret) {
  const std::string device = "dev-later";
  for (Route route : {Route::ReadDocument, Route::MakeLink})
    EXPECT_TRUE(Passed(Ask(*server, route, device, ""))) << "an older client: " << Name(route);
  ASSERT_ANSWER(Ask(*server, Route::RegisterPush, device, SecretOf(device)), 200);
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, device, ""), 403);
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, device, SecretOf("someone-else")), 403);
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, device, SecretOf(device)), 404);

  // The bindings outlive the server.
  ASSERT_EQ(server->Stop(), 0);
  server = Start();
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, device, SecretOf("someone-else")), 403);
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, device, SecretOf(device)), 404);
}

// An id from before the secrets that has data on the server may have been read off a list or a
// link: a secret shown for it is not bound until the request also shows the push token its
// install was given, and meanwhile it passes as an older client (no push, no scores).
TEST_P(DeviceKeyServerTest, AnOlderDeviceWithDataBindsOnlyWithItsPushToken) {
  const std::string owner = "dev-old", token = server::RandomText(server::kPushTokenLength);
  ASSERT_ANSWER(Ask(*server, Route::WriteDocument, owner, ""), 201);
  {
    server::StoreConfig config;
    config.kind = redis ? "redis" : "sqlite";
    config.dataDir = data.path();
    if (redis) config.redisUrl = redis->url();
    config.redisVolatile = true;
    ASSERT_EQ(server::OpenStore(config)->Push().Register(owner, token, kStartTime), token);
  }
  const std::string rowOnly = "dev-old-player";
  // Its score from before the secrets, written as the store keeps it.
  {
    server::StoreConfig config;
    config.kind = redis ? "redis" : "sqlite";
    config.dataDir = data.path();
    if (redis) config.redisUrl = redis->url();
    config.redisVolatile = true;
    auto store = server::OpenStore(config);
    const auto periods = server::PeriodsAt(kStartTime, store->Leaderboards().Season());
    store->Leaderboards().Submit(periods.allTime, rowOnly, "FR", 5, "{}", kStartTime);
  }

  // Someone who learnt the ids binds nothing with a secret of their own.
  for (const std::string& device : {owner, rowOnly}) {
    for (Route route : {Route::ReadDocument, Route::WriteDocument})
      EXPECT_TRUE(Passed(Ask(*server, route, device, SecretOf("thief")))) << device << ", " << Name(route);
    ASSERT_ANSWER(Ask(*server, Route::RegisterPush, device, SecretOf("thief")), 400);
    auto score = Ask(*server, Route::SendScore, device, SecretOf("thief"));
    ASSERT_TRUE(score);
    EXPECT_NE(score->body.find("bad_device_secret"), std::string::npos) << score->body;
  }
  auto wrongToken = Client(*server).Get(
      "/v1/push/inbox", {{"X-Device-Id", owner}, {"X-Device-Secret", SecretOf("thief")},
                         {"X-Push-Token", server::RandomText(server::kPushTokenLength)}});
  ASSERT_TRUE(wrongToken);
  ASSERT_ANSWER(Ask(*server, Route::RegisterPush, owner, SecretOf("thief")), 400);

  // The install reads its inbox with its token, its id and its new secret: that binds them.
  ASSERT_ANSWER(Client(*server).Get("/v1/push/inbox", {{"X-Device-Id", owner},
                                                      {"X-Device-Secret", SecretOf(owner)},
                                                      {"X-Push-Token", token}}),
                200);
  ASSERT_ANSWER(Ask(*server, Route::RegisterPush, owner, SecretOf(owner)), 200);
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, owner, SecretOf("thief")), 403);
  ASSERT_ANSWER(Ask(*server, Route::ReadDocument, owner, ""), 403);
  EXPECT_TRUE(Passed(Ask(*server, Route::SendScore, owner, SecretOf(owner))));

  // An id the server holds nothing for is new, and its first secret binds it.
  ASSERT_ANSWER(Ask(*server, Route::RegisterPush, "dev-new", SecretOf("dev-new")), 200);
}

TEST_P(DeviceKeyServerTest, TwoServersOnOneStoreBindADeviceOnce) {
  auto second = Start();
  const std::string device = "dev-shared";
  const std::string secrets[2] = {SecretOf("install-a"), SecretOf("install-b")};
  std::atomic<int> passed[2] = {0, 0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 16; ++i)
    threads.emplace_back([&, i] {
      const ServerProcess& s = i % 2 ? *second : *server;
      httplib::Client c = Client(s);
      auto r = c.Get(("/v1/documents/inviteUsers/" + device).c_str(),
                     {{"X-Device-Id", device}, {"X-Device-Secret", secrets[(i / 2) % 2]}});
      if (r && Passed(r->status)) ++passed[(i / 2) % 2];
    });
  for (auto& t : threads) t.join();
  const int winner = passed[0] > 0 ? 0 : 1;
  EXPECT_EQ(passed[winner].load(), 8) << "every request with the first bound secret passed";
  EXPECT_EQ(passed[1 - winner].load(), 0) << "none with the other one";
  for (const ServerProcess* s : {server.get(), second.get()}) {
    ASSERT_ANSWER(Ask(*s, Route::ReadDocument, device, secrets[winner]), 404);
    ASSERT_ANSWER(Ask(*s, Route::ReadDocument, device, secrets[1 - winner]), 403);
  }
}

TEST_P(DeviceKeyServerTest, TheSecretStaysOutOfTheLogAndTheAnswers) {
  const std::string device = "dev-quiet", secret = SecretOf(device);
  for (Route route : kRoutes) Ask(*server, route, device, secret);
  for (Route route : kRoutes) Ask(*server, route, device, SecretOf("thief"));
  Ask(*server, Route::ReadDocument, device, std::string(64, 'F'));
  const std::string log = server->LogOnceItHas("POST /v1/push/register 200");
  EXPECT_NE(log.find("POST /v1/push/register 200"), std::string::npos) << log;
  for (const std::string& hidden : {secret, server::DeviceSecretHash(secret), SecretOf("thief"),
                                    server::DeviceSecretHash(SecretOf("thief")), std::string(16, 'F')}) {
    EXPECT_EQ(log.find(hidden.substr(0, 16)), std::string::npos) << log;
    EXPECT_EQ(answers.find(hidden.substr(0, 16)), std::string::npos) << answers;
  }
}

}  // namespace
