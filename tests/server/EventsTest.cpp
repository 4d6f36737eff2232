// Analytics events: the store contract on both stores (a batch kept once, the retention), the
// route (refused names, idempotent batches, the keyed hash, /metrics), the operator's report,
// and the desktop queue against the real server (bounds, privacy, a server away and back, the
// sharing switch).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ServerFixture.h"
#include "StoreKinds.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/MainThread.h"
#include "platform/desktop/DesktopAnalytics.h"
#include "server/EventReport.h"
#include "server/EventStore.h"
#include "server/Events.h"

using namespace server;
using namespace testing_server;

namespace {

constexpr int64_t T0 = 1'800'000'000;
constexpr int64_t kDay = 86400;

StoredEvent Event(const std::string& install, const std::string& name, int64_t at,
                  std::vector<std::pair<std::string, std::string>> params = {}) {
  StoredEvent e;
  e.install = install;
  e.name = name;
  e.params = std::move(params);
  e.version = "1.0.0";
  e.deviceTime = at;
  e.receivedAt = at;
  return e;
}

EventBatch Batch(const std::string& install, const std::string& id, int64_t at, std::vector<StoredEvent> events) {
  return {install, id, at, std::move(events)};
}

std::vector<StoredEvent> All(EventStore& store, int64_t since = 0) {
  std::vector<StoredEvent> out;
  store.Read(since, [&](const StoredEvent& e) { out.push_back(e); });
  return out;
}

template <typename Kind>
class EventStoreTest : public ::testing::Test {
 protected:
  Kind kind;
  std::unique_ptr<Store> store = kind.Open();
  EventStore& events = store->Events();
};
TYPED_TEST_SUITE(EventStoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(EventStoreTest, ABatchIsKeptOnceInOrderWithItsParameters) {
  auto batch = Batch("inst-a", "batch-1", T0,
                     {Event("inst-a", "finish_question", T0, {{"count", "1"}, {"answer", "ACME"}}),
                      Event("inst-a", "first_spin", T0 + 1)});
  EXPECT_TRUE(this->events.Append(batch, {}));
  EXPECT_FALSE(this->events.Append(batch, {})) << "the same batch again";
  EXPECT_TRUE(this->events.Append(Batch("inst-b", "batch-1", T0, {Event("inst-b", "first_spin", T0)}), {}))
      << "batch ids are per install";
  auto kept = All(this->events);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].name, "finish_question");
  EXPECT_EQ(kept[0].params, (std::vector<std::pair<std::string, std::string>>{{"count", "1"}, {"answer", "ACME"}}));
  EXPECT_EQ(kept[0].install, "inst-a");
  EXPECT_EQ(kept[0].deviceTime, T0);
  EXPECT_EQ(kept[1].name, "first_spin");
  EXPECT_EQ(kept[2].install, "inst-b");
  // What a reopened store still has.
  auto reopened = this->kind.Open();
  EXPECT_EQ(All(reopened->Events()).size(), 3u);
}

// Redis trims by its own clock, which a test cannot move: the retention is checked on SQLite.
TEST(SqliteEventRetention, OldEventsAndTheirBatchIdsGo) {
  SqliteKind kind;
  auto store = kind.Open();
  EventStore& events = store->Events();
  EventRetention retention;
  retention.seconds = 30 * kDay;
  ASSERT_TRUE(events.Append(Batch("inst-a", "batch-old", T0, {Event("inst-a", "first_spin", T0)}), retention));
  ASSERT_TRUE(events.Append(Batch("inst-a", "batch-mid", T0 + 20 * kDay, {Event("inst-a", "first_spin", T0 + 20 * kDay)}),
                            retention));
  ASSERT_TRUE(events.Append(Batch("inst-a", "batch-new", T0 + 31 * kDay, {Event("inst-a", "first_spin", T0 + 31 * kDay)}),
                            retention));
  auto kept = All(events);
  ASSERT_EQ(kept.size(), 2u) << "the first is past 30 days";
  EXPECT_EQ(kept[0].receivedAt, T0 + 20 * kDay);
  EXPECT_EQ(All(events, T0 + 25 * kDay).size(), 1u) << "--since reads from a moment on";
  EXPECT_FALSE(events.Append(Batch("inst-a", "batch-mid", T0 + 31 * kDay, {}), retention)) << "still remembered";
}

TEST(EventBatchParse, ChecksNamesParametersAndShape) {
  std::string error;
  auto ok = ParseEventBatch(
      R"({"batch":"batch0001","install":"install01","version":"1.2.0","events":[)"
      R"({"name":"finish_question","time":5,"params":[["count","3"],["answer","ACME"],["language","en"],["database","data_worldwide"]]},)"
      R"({"name":"made_up","time":5},)"
      R"({"name":"first_spin","time":5,"params":[["user","someone"]]},)"
      R"({"name":"error_while_saving","time":5,"params":[["from","Could not write /home/ann/.local/x"]]}]})",
      77, error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->refused, 2) << "an unknown name and an unknown parameter";
  ASSERT_EQ(ok->batch.events.size(), 2u);
  EXPECT_EQ(ok->batch.events[0].version, "1.2.0");
  EXPECT_EQ(ok->batch.events[0].receivedAt, 77);
  EXPECT_EQ(ok->batch.events[1].params[0].second, "write") << "a save failure is kept as its kind only";

  struct Case {
    const char* body;
    const char* why;
  } cases[] = {
      {"[]", "not an object"},
      {R"({"batch":"b","install":"install01","events":[]})", "short batch id"},
      {R"({"batch":"batch0001","install":"in stall 01","events":[]})", "install id with a space"},
      {R"({"batch":"batch0001","install":"install01"})", "no events"},
      {R"({"batch":"batch0001","install":"install01","events":{}})", "events not a list"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseEventBatch(c.body, 0, error)) << c.why;
  std::string many = R"({"batch":"batch0001","install":"install01","events":[)";
  for (size_t i = 0; i <= kMaxEvents; ++i) many += std::string(i ? "," : "") + R"({"name":"first_spin","time":1})";
  EXPECT_FALSE(ParseEventBatch(many + "]}", 0, error)) << "one event too many";
}

TEST(EventReportDays, ParseAndPrint) {
  EXPECT_EQ(ParseDay("1970-01-01"), 0);
  EXPECT_EQ(ParseDay("2027-01-04"), 1799020800);
  EXPECT_EQ(DayOf(1799020800 + 86399), "2027-01-04");
  for (const char* bad : {"2027-02-30", "2027-1-04", "yesterday", "2027-13-01", ""}) EXPECT_FALSE(ParseDay(bad)) << bad;
}

TEST(EventReportFigures, InstallsRetentionFunnelAndHardestQuestions) {
  SqliteKind kind;
  auto store = kind.Open();
  EventStore& events = store->Events();
  auto std = [](const char* lang) {
    return std::vector<std::pair<std::string, std::string>>{{"language", lang}, {"database", "data_worldwide"}};
  };
  auto solve = [&](const char* install, int count, const char* answer, int64_t at, const char* lang) {
    auto p = std::vector<std::pair<std::string, std::string>>{{"count", std::to_string(count)}, {"answer", answer}};
    for (auto& s : std(lang)) p.push_back(s);
    return Event(install, "finish_question", at, p);
  };
  auto fail = [&](const char* install, const char* answer, int64_t at) {
    auto p = std::vector<std::pair<std::string, std::string>>{{"answer", answer}};
    for (auto& s : std("en")) p.push_back(s);
    return Event(install, "failed_in_5_tries", at, p);
  };
  const int64_t day0 = 1799020800;  // 2027-01-04
  events.Append(Batch("a", "b1", day0 + 100,
                      {solve("a", 1, "ACME", day0 + 10, "en"), solve("a", 5, "BOLT", day0 + 20, "en"),
                       fail("a", "ZORB", day0 + 30)}),
                {});
  events.Append(Batch("b", "b1", day0 + 200, {fail("b", "ZORB", day0 + 40), solve("b", 1, "ZORB", day0 + 50, "he")}), {});
  events.Append(Batch("a", "b2", day0 + kDay + 5, {Event("a", "admob_rewarded_finish", day0 + kDay, {{"from", "wheel"}})}),
                {});

  const EventReport r = BuildEventReport(events, 0);
  EXPECT_EQ(r.installs, 2);
  EXPECT_EQ(r.solves, 3);
  ASSERT_EQ(r.days.size(), 2u);
  EXPECT_EQ(r.days.at("2027-01-04").active, 2);
  EXPECT_EQ(r.days.at("2027-01-04").fresh, 2);
  EXPECT_EQ(r.days.at("2027-01-05").active, 1);
  EXPECT_EQ(r.d1.cohort, 2);
  EXPECT_EQ(r.d1.returned, 1);
  EXPECT_EQ(r.d7.cohort, 0) << "too new to tell";
  EXPECT_EQ(r.funnel[0], (std::pair<int, int64_t>{1, 2}));
  EXPECT_EQ(r.funnel[1], (std::pair<int, int64_t>{5, 1}));
  ASSERT_EQ(r.hardest.size(), 1u);
  EXPECT_EQ(r.hardest[0].answer, "ZORB");
  EXPECT_EQ(r.hardest[0].failed, 2);
  EXPECT_EQ(r.hardest[0].solved, 1);
  EXPECT_EQ(r.rewardedBySource.at("wheel"), 1);
  EXPECT_EQ(r.languages.at("he"), 1);
  EXPECT_EQ(r.languages.at("en"), 1) << "each install by its last language";

  const std::string text = EventReportText(r);
  EXPECT_NE(text.find("from 2 installs"), std::string::npos) << text;
  EXPECT_NE(text.find("ZORB  2 failed, 1 solved"), std::string::npos) << text;
  events.Append(Batch("c", "b1", day0, {fail("c", "<script>x</script>", day0)}), {});
  const std::string html = EventReportHtml(BuildEventReport(events, 0));
  EXPECT_EQ(html.find("<script"), std::string::npos) << "a client's text is escaped";
  EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
  EXPECT_NE(html.find("<svg"), std::string::npos);
}

// ---- The route, on both stores ----

class EventRouteTest : public ServerFixture {
 protected:
  std::unique_ptr<ServerProcess> StartWithKey() const {
    return Start({"--admin-token", "admintoken-for-tests"}, {{"ZINTORA_EVENTS_KEY", "events-key-for-tests"}});
  }
};
INSTANTIATE_TEST_SUITE_P(, EventRouteTest, ::testing::Values("sqlite", "redis"), ServerFixture::StoreName);

const char kBatch[] =
    R"({"batch":"batch0001","install":"install-secret-01","version":"1.0.0","events":[)"
    R"({"name":"finish_question","time":1798286400,"params":[["count","1"],["answer","ACME"],["language","en"],["database","data_worldwide"]]},)"
    R"({"name":"no_such_event","time":1798286400}]})";

TEST_P(EventRouteTest, BatchesCountOnceUnknownNamesAreRefusedAndTheIdIsHashed) {
  auto server = StartWithKey();
  auto c = Client(*server);
  auto first = c.Post("/v1/events", kBatch, "application/json");
  ASSERT_ANSWER(first, 200);
  EXPECT_EQ(first->body, R"({"accepted":1,"refused":1,"duplicate":false})");
  auto again = c.Post("/v1/events", kBatch, "application/json");
  ASSERT_ANSWER(again, 200);
  EXPECT_EQ(again->body, R"({"accepted":1,"refused":1,"duplicate":true})");
  ASSERT_ANSWER(c.Post("/v1/events", "{", "application/json"), 400);
  ASSERT_ANSWER(c.Post("/v1/events", std::string(kMaxEventBytes + 1, ' '), "application/json"), 413);

  auto metrics = c.Get("/metrics", {{"Authorization", "Bearer admintoken-for-tests"}});
  ASSERT_ANSWER(metrics, 200);
  EXPECT_NE(metrics->body.find("zintora_events_total{name=\"finish_question\"} 1"), std::string::npos) << metrics->body;
  EXPECT_NE(metrics->body.find("zintora_events_refused_total 1"), std::string::npos);
  server->Stop();

  auto store = OpenStore({GetParam(), data.path(), redis ? redis->url() : "", 2});
  auto kept = All(store->Events());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].install, HashInstall("events-key-for-tests", "install-secret-01"));
  EXPECT_EQ(kept[0].install.find("install-secret"), std::string::npos);
  EXPECT_EQ(kept[0].receivedAt, kStartTime) << "the server's clock";
}

TEST_P(EventRouteTest, WithoutAKeyNothingIsTaken) {
  auto server = Start();
  auto c = Client(*server);
  ASSERT_ANSWER(c.Post("/v1/events", kBatch, "application/json"), 503);
}

// ---- The desktop queue against the real server ----

class DesktopAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Http::Set(engine::MakeCurlHttp()); }
  void TearDown() override { engine::Http::Set(nullptr); }

  std::unique_ptr<ServerProcess> StartServer(int port = 0) {
    std::vector<std::string> args{"--data-dir", serverData.path()};
    if (port) args.insert(args.end(), {"--port", std::to_string(port)});
    return std::make_unique<ServerProcess>(args, std::map<std::string, std::string>{{"ZINTORA_EVENTS_KEY", "k-for-tests"}});
  }
  std::unique_ptr<desktop::DesktopAnalytics> Make(const std::string& url, desktop::DesktopAnalytics::Options o = {}) {
    o.minBackoff = 0.05;
    o.maxBackoff = 0.2;
    auto a = std::make_unique<desktop::DesktopAnalytics>(url, gameData.path(), "1.0.0", [] { return T0; },
                                                         nullptr, o);
    a->SetCollection(true);
    a->SetSharing(true);
    return a;
  }
  // Hands the HTTP answers over (they arrive on this, the main, thread) until the queue rests.
  static bool Settle(desktop::DesktopAnalytics& a, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      engine::MainThread::Drain();
      if (a.WaitIdle(0.02)) return true;
    }
    return false;
  }
  std::vector<StoredEvent> Kept() {
    auto store = OpenStore({"sqlite", serverData.path(), "", 1});
    return All(store->Events());
  }
  static void Solve(desktop::DesktopAnalytics& a, int count) {
    a.LogEvent("finish_question", {{"count", std::to_string(count)}, {"answer", "ACME"}, {"language", "en"},
                                   {"database", "data_worldwide"}});
  }
  std::string QueueFile() const { return (std::filesystem::path(gameData.path()) / "analytics_queue.json").string(); }

  TempDir serverData, gameData;
};

TEST_F(DesktopAnalyticsTest, OnlyTheTablesParametersLeaveAndSaveErrorsAsTheirKind) {
  auto server = StartServer();
  auto a = Make("http://127.0.0.1:" + std::to_string(server->port()));
  a->LogEvent("error_while_saving", {{"from", "Could not replace /home/ann/.zintora/game_data"}, {"language", "en"},
                                     {"secret", "device-secret"}, {"database", "data_worldwide"}});
  a->LogEvent("not_in_the_table", {});
  ASSERT_TRUE(Settle(*a));
  auto kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].params, (std::vector<std::pair<std::string, std::string>>{
                                {"from", "replace"}, {"language", "en"}, {"database", "data_worldwide"}}));
  EXPECT_EQ(a->Queued(), 0u) << "confirmed, so gone";
}

TEST_F(DesktopAnalyticsTest, AServerAwayGetsEveryQueuedEventOnceWhenBackEvenAfterARestart) {
  int port = 0;
  {
    auto probe = StartServer();
    port = probe->port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  desktop::DesktopAnalytics::Options small;
  small.batchEvents = 3;
  {
    auto a = Make(url, small);
    for (int i = 1; i <= 7; ++i) Solve(*a, i);
    ASSERT_TRUE(Settle(*a));
    EXPECT_EQ(a->Queued(), 7u) << "nobody answers: everything waits";
  }
  auto a = Make(url, small);  // the game started again
  EXPECT_EQ(a->Queued(), 7u) << "the queue outlives the run";
  auto server = StartServer(port);
  std::vector<StoredEvent> kept;
  for (int i = 0; i < 200 && kept.size() < 7; ++i) {
    Settle(*a, 0.1);
    kept = Kept();
  }
  ASSERT_TRUE(Settle(*a));
  kept = Kept();
  ASSERT_EQ(kept.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(kept[size_t(i)].params[0].second, std::to_string(i + 1)) << "in order, once";
  EXPECT_EQ(a->Queued(), 0u);
}

// The batch on its way may have reached the server already, so the bound never cuts into it:
// batches of one keep that to one event here.
TEST_F(DesktopAnalyticsTest, TheQueueIsBoundedOldestFirst) {
  auto count = [](const std::string& text, int n) {
    return text.find("[\"count\",\"" + std::to_string(n) + "\"]") != std::string::npos;
  };
  struct Case {
    size_t maxEvents, maxBytes;
    size_t atMost;
  } cases[] = {{5, desktop::DesktopAnalytics::kMaxBytes, 5}, {1000, 700, 5}};
  for (const auto& c : cases) {
    engine::Files::Get().Remove(QueueFile());
    desktop::DesktopAnalytics::Options small;
    small.maxEvents = c.maxEvents;
    small.maxBytes = c.maxBytes;
    small.batchEvents = 1;
    auto a = Make("http://127.0.0.1:1", small);  // nobody answers there
    for (int i = 1; i <= 20; ++i) Solve(*a, i);
    ASSERT_TRUE(Settle(*a));
    EXPECT_LE(a->Queued(), c.atMost);
    auto text = engine::Files::Get().ReadFile(QueueFile());
    ASSERT_TRUE(text);
    for (int i = 17; i <= 20; ++i) EXPECT_TRUE(count(*text, i)) << "the newest stay: " << *text;
    int old = 0;
    for (int i = 1; i <= 16; ++i) old += count(*text, i);
    EXPECT_LE(old, 1) << "only the batch on its way is older: " << *text;
  }
}

TEST_F(DesktopAnalyticsTest, SharingOffSendsNothingAndEmptiesTheQueue) {
  auto a = Make("http://127.0.0.1:1");
  for (int i = 1; i <= 3; ++i) Solve(*a, i);
  ASSERT_TRUE(Settle(*a));
  EXPECT_EQ(a->Queued(), 3u);
  a->SetSharing(false);
  Solve(*a, 4);
  ASSERT_TRUE(Settle(*a));
  EXPECT_EQ(a->Queued(), 0u);
  EXPECT_FALSE(engine::Files::Get().Exists(QueueFile()));

  // Before the platform's collection is on, nothing is taken either.
  a.reset();
  desktop::DesktopAnalytics b("http://127.0.0.1:1", gameData.path(), "1.0.0", [] { return T0; });
  b.SetSharing(true);
  Solve(b, 1);
  ASSERT_TRUE(Settle(b));
  EXPECT_EQ(b.Queued(), 0u);
}

}  // namespace
