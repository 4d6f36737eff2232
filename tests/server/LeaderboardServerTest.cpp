// POST /leaderboard on the real zintora-server, once over SQLite and once over Redis: period ids
// and "wrong leaderboard id", ranks, ties and country lists, places inside and outside the top
// 100, every refused input, week and month roll-overs on the server's test clock, restarts, two
// servers on one Redis, and the operator's commands.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Processes.h"
#include "engine/Json.h"
#include "server/LeaderboardService.h"

using namespace testing_server;

// Requests are spelled with designated initializers that leave the other fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Monday 2026-11-30 12:00 UTC: week 49 of 2026, November's last day.
constexpr int64_t kMonday = 1796040000;

// The defaults make an update that is accepted once it has a current leaderboard id, so a test
// names only what it changes. Designated initializers must follow the order of declaration, so
// moving a field breaks the calls.
struct Update {
  // "5" is the weekly list, "6" the monthly and "4" the all-time one.
  std::string type = "5";
  // Amounts are text in the requests, which also lets a test send values such as "1.5" or "ten".
  std::string amount = "10";
  // Send() fills an empty id with the current one; UpdateJson() writes it as it is.
  std::string leaderboardId;
  std::string name = "PLAYER";
  std::string country = "FR";
  std::string userId;  // empty: the envelope's player
};

class LeaderboardServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The order matters: Start() needs the Redis address for its arguments, and the clock file has
  // to exist before a server is told to read it.
  void SetUp() override {
    if (GetParam() == "redis") redis = std::make_unique<RedisProcess>();
    clockFile = (std::filesystem::path(data.path()) / "clock").string();
    SetClock(kMonday);
    server = Start();
  }

  // Only what selects the store, so the operator's commands can be pointed at the same data
  // without the flags meant for a running server. A null `redis` means SQLite.
  std::vector<std::string> StoreArgs() const {
    std::vector<std::string> args{"--data-dir", data.path()};
    if (redis) args.insert(args.end(), {"--store", "redis", "--redis", redis->url()});
    return args;
  }
  // May be called more than once in a test; each server shares the store and the clock file. The
  // maximum of 5000 is the bound that the refused and accepted amounts are measured against.
  std::unique_ptr<ServerProcess> Start() {
    auto args = StoreArgs();
    args.insert(args.end(), {"--test-clock-file", clockFile, "--leaderboard-max-amount", "5000", "--no-access-log"});
    return std::make_unique<ServerProcess>(args);
  }
  // Replaces the old time. The temporary stream closes at the end of the statement, so the new
  // value is in the file when the call returns, and running servers are expected to follow it.
  void SetClock(int64_t t) { std::ofstream(clockFile) << t; }

  // The parts are joined without escaping, so `player` must contain nothing that JSON would
  // escape. `requests` is a comma-separated run of objects; an empty string gives an empty array.
  static std::string Envelope(const std::string& player, const std::string& requests) {
    return R"({"packageName":"ANDROID_com.zintora.game","version":"1.0.0","playerId":")" + player +
           R"(","userType":"regular","countryCode":"FR","requests":[)" + requests + "]}";
  }
  static std::string UpdateJson(const std::string& player, const Update& u, int id = 0) {
    engine::json::Writer meta;
    // The metadata is a JSON text carried inside a JSON string, so it gets a writer of its own and
    // is escaped again when put into the request. Hostile names therefore arrive intact.
    meta.StartObject().Key("user_name").String(u.name).Key("is_vip").String("True").EndObject();
    engine::json::Writer w;
    w.StartObject();
    w.Key("requestType").String("updateLeaderboardQuiz").Key("type").String(u.type);
    // Normally the row belongs to the player of the envelope. A different userId makes the attempt
    // to write someone else's row.
    w.Key("userId").String(u.userId.empty() ? player : u.userId).Key("amount").String(u.amount);
    w.Key("seconderyAmount").String("100").Key("country").String(u.country);
    w.Key("metadata").String(meta.Take()).Key("leaderboardId").String(u.leaderboardId);
    w.Key("id").String(std::to_string(id)).EndObject();
    return w.Take();
  }
  // A null `country` asks for the whole list; otherwise both the request type and the extra field
  // change to those of the country list.
  static std::string ListJson(const std::string& player, const std::string& type, const char* country, int id = 0) {
    std::string r = std::string(R"({"requestType":")") + (country ? "getLocalLeaderboardQuiz" : "getLeaderboardQuiz") +
                    R"(","type":")" + type + R"(","userId":")" + player + "\"";
    if (country) r += std::string(R"(,"country":")") + country + "\"";
    return r + R"(,"id":")" + std::to_string(id) + "\"}";
  }
  // An update whose metadata is `metadata` as it stands.
  static std::string MetadataUpdate(const std::string& week, const std::string& metadata) {
    engine::json::Writer w;
    w.StartObject().Key("requestType").String("updateLeaderboardQuiz").Key("type").String("5");
    w.Key("userId").String("me").Key("amount").String("1").Key("seconderyAmount").String("1");
    w.Key("country").String("FR").Key("metadata").String(metadata).Key("leaderboardId").String(week);
    w.Key("id").String("0").EndObject();
    return w.Take();
  }
  // With a stale id such as "0" the answer still brings the current one, which is how CurrentId()
  // learns it.
  static std::string IdCheckJson(const std::string& type, const std::string& id) {
    return R"({"requestType":"getLeaderboardIdService","type":")" + type + R"(","leaderboardId":")" + id +
           R"(","id":"0"})";
  }

  // A test device's secret: the same for one name, another for each name.
  static std::string SecretOf(const std::string& device) {
    // The decimal digits of the hash are padded with 'a' to 64 characters, all of them hex digits:
    // 12345 becomes "12345" and 59 times 'a'. std::hash promises equal results only within one
    // run, which is enough because the stores are new for each test.
    std::string hex = std::to_string(std::hash<std::string>{}(device));
    return hex + std::string(64 - hex.size(), 'a');
  }
  // Sent by `device` with its secret, as the game sends it; none for an empty one.
  httplib::Result Post(const std::string& body, ServerProcess* to = nullptr, const std::string& device = {},
                       httplib::Headers headers = {}) {
    // A new client for each call, so nothing carries over between requests. Without `to` the
    // fixture's own server is asked.
    httplib::Client c("127.0.0.1", (to ? to : server.get())->port());
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    // Added to the headers the caller passed, not in place of them.
    if (!device.empty()) headers.insert({{"X-Device-Id", device}, {"X-Device-Secret", SecretOf(device)}});
    return c.Post("/leaderboard", headers, body, "application/json");
  }
  // The answer array of a good batch, sent by the player with its secret.
  engine::json::Document Batch(const std::string& player, const std::string& requests, ServerProcess* to = nullptr) {
    return BatchAs(player, requests, to, player);
  }
  engine::json::Document BatchAs(const std::string& player, const std::string& requests, ServerProcess* to,
                                 const std::string& device, httplib::Headers headers = {}) {
    auto res = Post(Envelope(player, requests), to, device, std::move(headers));
    // ASSERT macros need a void function, so failures are recorded with EXPECT and an empty
    // document is returned.
    EXPECT_TRUE(res);
    if (!res) return engine::json::Document();
    EXPECT_EQ(res->status, 200) << res->body;
    auto doc = engine::json::Parse(res->body);
    EXPECT_TRUE(doc && doc->IsArray()) << res->body;
    return doc ? std::move(*doc) : engine::json::Document();
  }
  std::string CurrentId(const std::string& type) {
    // The id depends on the server's clock and season, so it must be asked again after either has
    // changed. Which player asks does not matter.
    auto doc = Batch("anyone", IdCheckJson(type, "0"));
    return doc[0]["data"]["leaderboardId"].GetString();
  }
  // Sends the player's score under the current id; true when accepted.
  bool Send(const std::string& player, Update u) {
    // `u` is the function's own copy. Looking up the id costs a request, so longer loops fetch it
    // once and build their updates themselves.
    if (u.leaderboardId.empty()) u.leaderboardId = CurrentId(u.type);
    auto doc = Batch(player, UpdateJson(player, u));
    // Both checks are needed: a refused request has an errorId, while a wrong leaderboard id comes
    // back as an ordinary answer with another message. The errorId is tested first, so `data` is
    // read only for an answer without one.
    return !doc[0].HasMember("errorId") && std::string(doc[0]["data"]["message"].GetString()) == "ok";
  }
  std::vector<std::string> ListIds(const engine::json::Value& element) {
    std::vector<std::string> ids;
    // The order of the rows is kept, so comparing the result checks the ranking too.
    for (const auto& row : element["data"]["result"].GetArray()) ids.emplace_back(row["userId"].GetString());
    return ids;
  }
  // The ids a list shows `asker`: its own, and the others' public ids.
  static std::vector<std::string> AsShownTo(const std::string& asker, std::vector<std::string> ids) {
    for (auto& id : ids)
      if (id != asker) id = server::PublicPlayerId(id);
    return ids;
  }

  // Members are destroyed in reverse order, so the server goes first, before the clock file's
  // directory and the Redis it uses. Keep `server` last.
  std::unique_ptr<RedisProcess> redis;
  TempDir data;
  std::string clockFile;
  std::unique_ptr<ServerProcess> server;
};

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardServerTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& store) { return store.param; });

TEST_P(LeaderboardServerTest, PeriodIdsAndTheWrongIdAnswer) {
  const std::string week = CurrentId("5"), month = CurrentId("6"), all = CurrentId("4");
  // "0" serves as the wrong id in the tests, so the real one must differ from it.
  EXPECT_NE(week, "0");
  EXPECT_NE(week, month);
  EXPECT_NE(month, all);
  // Both requests carry the id "0", so the answers are told apart by their position in the array.
  auto doc = Batch("a", UpdateJson("a", {.amount = "7", .leaderboardId = "0"}) + "," + IdCheckJson("5", week));
  ASSERT_EQ(doc.Size(), 2u);
  EXPECT_STREQ(doc[0]["id"].GetString(), "0");
  EXPECT_STREQ(doc[0]["data"]["message"].GetString(), "wrong leaderboard id");
  // The refusal names the right id, so a client can send its score again without asking
  // separately.
  EXPECT_EQ(doc[0]["data"]["leaderboardId"].GetString(), week);
  EXPECT_STREQ(doc[1]["data"]["message"].GetString(), "ok");
  auto list = Batch("a", ListJson("a", "5", nullptr));
  EXPECT_EQ(list[0]["data"]["result"].Size(), 0u) << "nothing is stored under a wrong id";
  // -1 means the player has no place in the list; real places count from 0.
  EXPECT_EQ(list[0]["data"]["userResult"].GetInt(), -1);
}

TEST_P(LeaderboardServerTest, RanksTiesCountriesAndPlaces) {
  ASSERT_TRUE(Send("first", {.amount = "20", .country = "FR"}));
  // A minute later, so that the tie at 20 has an order in time: "first" reached it earlier and
  // stays ahead of "second".
  SetClock(kMonday + 60);
  ASSERT_TRUE(Send("second", {.amount = "20", .name = "SECOND", .country = "DE"}));
  ASSERT_TRUE(Send("third", {.amount = "25", .country = "FR"}));
  auto doc = Batch("second", ListJson("second", "5", nullptr, 1) + "," + ListJson("second", "5", "FR", 2) + "," +
                                 ListJson("second", "5", "DE", 3));
  // 25 leads, then the two 20s by age. The asker sees its own id as it is and the others in public
  // form, and its place is the index 2.
  EXPECT_EQ(ListIds(doc[0]), AsShownTo("second", {"third", "first", "second"}));
  EXPECT_EQ(doc[0]["data"]["userResult"].GetInt(), 2);
  EXPECT_EQ(ListIds(doc[1]), AsShownTo("second", {"third", "first"}));
  // "second" plays for DE, so it has no place in the FR list, while in the DE list below it is
  // alone and at 0.
  EXPECT_EQ(doc[1]["data"]["userResult"].GetInt(), -1);
  EXPECT_EQ(doc[2]["data"]["userResult"].GetInt(), 0);
  const auto& row = doc[0]["data"]["result"][2];
  EXPECT_EQ(row["amount"].GetInt(), 20);
  EXPECT_STREQ(row["country"].GetString(), "DE");
  // The metadata comes back as text inside the answer, as it was sent, so it has to be parsed a
  // second time.
  auto meta = engine::json::Parse(row["metadata"].GetString());
  ASSERT_TRUE(meta);
  EXPECT_STREQ((*meta)["user_name"].GetString(), "SECOND");
}

// The updates of a batch are stored together, but a list in it shows the updates before it.
TEST_P(LeaderboardServerTest, AListInABatchShowsTheUpdatesBeforeIt) {
  const std::string week = CurrentId("5"), month = CurrentId("6");
  // The first list must show 10, although a 30 for the same player follows in the same batch.
  // Storing all updates first would show 30 in both lists, and storing them only at the end would
  // show none.
  auto doc = Batch("a", UpdateJson("a", {.amount = "10", .leaderboardId = week}) + "," + ListJson("a", "5", nullptr, 1) +
                            "," + UpdateJson("a", {.amount = "30", .leaderboardId = week}, 2) + "," +
                            UpdateJson("a", {.type = "6", .amount = "40", .leaderboardId = month}, 3) + "," +
                            ListJson("a", "5", nullptr, 4));
  ASSERT_EQ(doc.Size(), 5u);
  ASSERT_EQ(doc[1]["data"]["result"].Size(), 1u);
  EXPECT_EQ(doc[1]["data"]["result"][0]["amount"].GetInt(), 10);
  ASSERT_EQ(doc[4]["data"]["result"].Size(), 1u);
  EXPECT_EQ(doc[4]["data"]["result"][0]["amount"].GetInt(), 30);
  // No list after the monthly update asks for its period, so a second batch checks that nothing
  // was left unstored.
  auto later = Batch("a", ListJson("a", "6", nullptr));
  ASSERT_EQ(later[0]["data"]["result"].Size(), 1u) << "the last updates are stored too";
  EXPECT_EQ(later[0]["data"]["result"][0]["amount"].GetInt(), 40);
}

TEST_P(LeaderboardServerTest, TheTopHundredAndPlacesBelowIt) {
  const std::string id = CurrentId("6");
  // The amounts run from 1000 for p0 down to 896 for p104, all different, so each player's number
  // is also its place.
  for (int i = 0; i < 105; ++i) {
    const std::string p = "p" + std::to_string(i);
    Batch(p, UpdateJson(p, {.type = "6", .amount = std::to_string(1000 - i), .leaderboardId = id}));
  }
  // p103 lies below the 100 rows returned, so only userResult can tell its place. The second
  // request shows that, unlike an update, a list may name a player other than the sender.
  auto doc = Batch("p103", ListJson("p103", "6", nullptr) + "," + ListJson("p7", "6", nullptr, 1));
  EXPECT_EQ(doc[0]["data"]["result"].Size(), 100u);
  EXPECT_EQ(doc[0]["data"]["userResult"].GetInt(), 103);
  EXPECT_EQ(doc[1]["data"]["userResult"].GetInt(), 7);
}

TEST_P(LeaderboardServerTest, RefusedRequestsAnswerOnlyThemselves) {
  const std::string week = CurrentId("5");
  struct Case {
    const char* name;
    std::string request;
  };
  // Sets the valid current id and the player "me", so the field under test is the only thing wrong
  // with the request.
  auto update = [&](Update u) {
    u.leaderboardId = week;
    return UpdateJson("me", u);
  };
  // Several rows lie one past a limit: amount 5001 against 5000, a name of 41 characters against
  // 40, metadata of 1025 bytes against 1024. The accepted amount and name are checked at the end
  // of the test.
  const Case cases[] = {
      {"unknown request type", R"({"requestType":"deleteEverything","type":"5","id":"0"})"},
      {"unknown period", update({.type = "7"})},
      {"negative amount", update({.amount = "-1"})},
      {"fraction", update({.amount = "1.5"})},
      {"over the maximum", update({.amount = "5001"})},
      {"not a number", update({.amount = "ten"})},
      {"another player's row", update({.userId = "victim"})},
      {"long name", update({.name = std::string(41, 'A')})},
      {"control character", update({.name = "BAD\nNAME"})},
      {"right-to-left override", update({.name = "ABC\u202EDEF"})},
      {"right-to-left mark and left-to-right override", update({.name = "AB\u200F\u202DCD"})},
      {"left-to-right isolate", update({.name = "AB\u2066CD"})},
      {"right-to-left isolate", update({.name = "AB\u2067CD"})},
      {"first strong isolate", update({.name = "AB\u2068CD"})},
      {"pop directional isolate", update({.name = "AB\u2069CD"})},
      {"byte order mark", update({.name = "\uFEFFNAME"})},
      {"zero-width spaces", update({.name = "NA\u200B\u200B\u200B\u200BME"})},
      {"soft hyphen", update({.name = "NA\u00ADME"})},
      {"invalid UTF-8", update({.name = "NA\xC3\x28ME"})},
      {"a C1 control", update({.name = "NA\xC2\x85ME"})},
      {"a duplicate user_name", MetadataUpdate(week, R"({"user_name":"GOOD","user_name":"BAD\n)" + std::string(300, 'A') + "\"}")},
      {"a leading space and BEL", MetadataUpdate(week, " {\"user_name\":\"BEL\x07\"}")},
      {"a leading space and an escaped BEL", MetadataUpdate(week, " {\"user_name\":\"BEL\\u0007\"}")},
      {"metadata that is not an object", MetadataUpdate(week, "[\"user_name\"]")},
      {"metadata that is not JSON", MetadataUpdate(week, "user_name=ME")},
      {"a format character elsewhere in the metadata", MetadataUpdate(week, "{\"user_name\":\"ME\",\"lang\":\"\u202Een\"}")},
      {"refused word", update({.name = "MIDDLESEX"})},
      {"bad country", update({.country = "fr"})},
      {"country key trick", update({.country = "F}"})},
      {"number instead of text", R"({"requestType":"updateLeaderboardQuiz","type":5,"userId":"me","amount":"1",)"
                                 R"("seconderyAmount":"1","country":"FR","metadata":"{}","leaderboardId":"x","id":"0"})"},
      {"missing metadata", R"({"requestType":"updateLeaderboardQuiz","type":"5","userId":"me","amount":"1",)"
                           R"("seconderyAmount":"1","country":"FR","leaderboardId":"x","id":"0"})"},
      {"metadata over 1 KiB", R"({"requestType":"updateLeaderboardQuiz","type":"5","userId":"me","amount":"1",)"
                              R"("seconderyAmount":"1","country":"FR","metadata":")" + std::string(1025, 'x') +
                                  R"(","leaderboardId":")" + week + R"(","id":"0"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good update follows the bad one in the same batch, so each case checks that the refusal is
    // confined to its own element.
    auto doc = Batch("me", c.request + "," + update({.amount = "3"}));
    ASSERT_EQ(doc.Size(), 2u);
    EXPECT_TRUE(doc[0].HasMember("errorId"));
    EXPECT_STREQ(doc[0]["id"].GetString(), "0");
    EXPECT_FALSE(doc[1].HasMember("errorId")) << "the good request of the same batch goes on";
  }
  auto list = Batch("me", ListJson("me", "5", nullptr));
  // All the cases write to one board, so a single leaked row or amount, such as one for "victim",
  // would show up here.
  EXPECT_EQ(ListIds(list[0]), (std::vector<std::string>{"me"})) << "only the good updates were stored";
  EXPECT_EQ(list[0]["data"]["result"][0]["amount"].GetInt(), 3);
  // The largest permitted amount and name length are accepted, and so are zero and a name with a
  // letter outside ASCII.
  EXPECT_TRUE(Send("edge", {.amount = "5000", .name = std::string(40, 'A')}));
  EXPECT_TRUE(Send("zero", {.amount = "0", .name = "ÉLODIE"}));
}

TEST_P(LeaderboardServerTest, BodiesThatAreNotTheEnvelope) {
  // 33 requests are one too many and 32 are the most accepted; both are built from a harmless id
  // check, so the number alone decides.
  std::string many;
  for (int i = 0; i < 33; ++i) many += (i ? "," : "") + IdCheckJson("5", "0");
  std::string full;
  for (int i = 0; i < 32; ++i) full += (i ? "," : "") + IdCheckJson("5", "0");
  const std::pair<const char*, std::string> cases[] = {
      {"plain text", "hello"},
      {"an array", "[]"},
      {"no requests", R"({"packageName":"a","version":"1","playerId":"p","userType":"regular","countryCode":"FR"})"},
      {"no player", R"({"packageName":"a","version":"1","userType":"regular","countryCode":"FR","requests":[]})"},
      {"33 requests", Envelope("p", many)},
  };
  for (const auto& [name, body] : cases) {
    auto res = Post(body);
    ASSERT_TRUE(res) << name;
    // A body that is no proper envelope fails as a whole with 400, unlike a bad request inside a
    // good envelope, which is answered in its place with status 200.
    EXPECT_EQ(res->status, 400) << name;
    EXPECT_TRUE(engine::json::Parse(res->body).has_value()) << name << ": a JSON error";
  }
  EXPECT_EQ(Batch("p", full).Size(), 32u);
  // An empty list of requests is valid and gets an empty array; only a missing list is an error.
  EXPECT_EQ(Batch("p", "").Size(), 0u);
}

TEST_P(LeaderboardServerTest, WeekAndMonthRollOverOnTheServerClock) {
  // Taken before the clock moves, to be compared with the ids after each step.
  const std::string week = CurrentId("5"), month = CurrentId("6"), all = CurrentId("4");
  ASSERT_TRUE(Send("a", {.type = "5", .amount = "9"}));
  ASSERT_TRUE(Send("a", {.type = "6", .amount = "9"}));
  SetClock(kMonday + 2 * 86400);  // Wednesday 2 December: a new month, the same week
  EXPECT_EQ(CurrentId("5"), week);
  EXPECT_NE(CurrentId("6"), month);
  // Seven days after a Monday noon is the next Monday noon, so the week has changed.
  SetClock(kMonday + 7 * 86400);  // the next Monday
  const std::string nextWeek = CurrentId("5");
  EXPECT_NE(nextWeek, week);
  EXPECT_EQ(CurrentId("4"), all) << "all time changes only with a new season";
  // A client that still holds last week's id is told the new one, and its 9 must not reach the new
  // list, which the second request confirms is empty.
  auto doc = Batch("a", UpdateJson("a", {.amount = "9", .leaderboardId = week}) + "," + ListJson("a", "5", nullptr));
  EXPECT_STREQ(doc[0]["data"]["message"].GetString(), "wrong leaderboard id");
  EXPECT_EQ(doc[0]["data"]["leaderboardId"].GetString(), nextWeek);
  EXPECT_EQ(doc[1]["data"]["result"].Size(), 0u) << "a new week starts empty";
  // Last week's 9 does not stand in the way: the lower score 0 is accepted in the new week.
  EXPECT_TRUE(Send("a", {.amount = "0"}));
}

TEST_P(LeaderboardServerTest, ScoresOutliveARestartAndSeasonsComeFromTheOperator) {
  ASSERT_TRUE(Send("a", {.type = "4", .amount = "30"}));
  const std::string season = CurrentId("4");
  server->Stop();
  std::string out;
  auto args = StoreArgs();
  // The command has to come before the options, so it is inserted at the front, and the test clock
  // is added at the end so that the command uses the same time as the server did.
  args.insert(args.begin(), "stats");
  args.insert(args.end(), {"--test-clock-file", clockFile});
  EXPECT_EQ(RunServerCommand(args, out), 0) << out;
  EXPECT_NE(out.find("all time " + season + ": 1 players"), std::string::npos) << out;
  // Started afresh, because the previous list already holds the words of the stats command.
  args = StoreArgs();
  args.insert(args.begin(), {"leaderboard", "top", "--period", "all", "--country", "FR"});
  args.insert(args.end(), {"--test-clock-file", clockFile});
  EXPECT_EQ(RunServerCommand(args, out), 0) << out;
  EXPECT_NE(out.find("PLAYER"), std::string::npos) << out;
  // Nothing but the store links this server to the stopped one, so the place 0 below must come
  // from saved data.
  server = Start();
  auto doc = Batch("a", ListJson("a", "4", nullptr));
  EXPECT_EQ(doc[0]["data"]["userResult"].GetInt(), 0);

  args = StoreArgs();
  // Run while the server is up, so the new season reaches it only through the shared store.
  args.insert(args.begin(), {"leaderboard", "new-season"});
  EXPECT_EQ(RunServerCommand(args, out), 0) << out;
  // A server keeps the season number for up to a second.
  const auto asked = std::chrono::steady_clock::now();
  // Asks every 50 ms and gives up after three seconds, so a server that never notices fails the
  // checks below instead of hanging the test.
  while (CurrentId("4") == season && std::chrono::steady_clock::now() - asked < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(CurrentId("4"), season) << "a running server sees the new season";
  // One second for which the old number may be kept, and half a second for slow machines.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1500));
  // The 30 belongs to the old season and gives the player no place in the new one.
  EXPECT_EQ(Batch("a", ListJson("a", "4", nullptr))[0]["data"]["userResult"].GetInt(), -1);
  // An unknown period is refused with exit code 2, and no store is named for it.
  args = {"leaderboard", "top", "--period", "year"};
  EXPECT_EQ(RunServerCommand(args, out), 2);
}

TEST_P(LeaderboardServerTest, TwoServersOnOneStoreAnswerTheSameLists) {
  // Both servers run at once on the same store and clock file.
  auto other = Start();
  ASSERT_TRUE(Send("a", {.amount = "4"}));
  auto id = CurrentId("5");
  // The id comes from the first server and is used on the second, so the two must agree on the
  // current period.
  Batch("b", UpdateJson("b", {.amount = "6", .leaderboardId = id}), other.get());
  auto here = Batch("a", ListJson("a", "5", nullptr));
  auto there = Batch("a", ListJson("a", "5", nullptr), other.get());
  // Compared as whole texts, so every field of the answers has to agree, not only the ranking.
  EXPECT_EQ(engine::json::Stringify(here), engine::json::Stringify(there));
  // Each score went in through a different server, and 6 ranks above 4 in the list both of them
  // give.
  EXPECT_EQ(ListIds(here[0]), AsShownTo("a", {"b", "a"}));
}

}  // namespace
