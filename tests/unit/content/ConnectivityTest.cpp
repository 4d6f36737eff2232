// Connectivity against a scripted web client on a manual clock: one time request at a time, the
// reachability check, the event once per settled check, the server time estimate, the answers
// that count as failures, the country lookup and the flag pictures.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Http.h"
#include "engine/MainThread.h"
#include "engine/Services.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/analytics/EventsManager.h"
#include "game/content/Connectivity.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "tests/fakes/FakeAnalytics.h"
#include "tests/fakes/FakeHttp.h"
#include "tests/unit/content/GameFolder.h"

namespace zintora::testing {
namespace {

using fakes::FakeHttp;

// Puts a fake web client, a manual clock and recording analytics behind the engine's global
// services, so that a test decides when each answer arrives and how far time moves. Answers are
// held: a test calls Ask(), looks at the state while the request is open, then settles it with
// Answer(0, ...). When a time request fails, the reachability request it starts becomes the new
// entry 0, so a failed round takes two Answer(0, ...) calls in a row.
class ConnectivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Open({"flags"});
    engine::Console::SetSink([](engine::ConsoleKind, std::string_view) {});
    // Far from the server's time: the estimate must not depend on where the device clock stands.
    clock_ = std::make_shared<engine::ManualClock>(int64_t(1'900'000'123) * 1000, 0);
    engine::Clock::Set(clock_);
    http_ = std::make_shared<FakeHttp>();
    // Without holding, the state between a request and its answer could not be observed, and
    // Answer(0, ...) would have nothing to settle.
    http_->SetHeld(true);
    engine::Http::Set(http_);
    analytics_ = std::make_shared<fakes::FakeAnalytics>();
    engine::Services::Get().analytics = analytics_;
    EventsManager::SetAnalyticsReady(true);

    // Serves as a key for counting requests. The fake client is installed by now, so nothing is
    // dialled at this address.
    Connectivity::Run().reachabilityUrl = "http://127.0.0.1:9/reach";
    Connectivity::ClearFlags();
    // Cleared before GameHelper::Get() below, so that a helper left in the session by an earlier
    // test is not picked up with its old state and subscribers.
    Session().gameHelper = nullptr;
    app_ = std::make_unique<engine::App>(backend_);
    helper_ = &GameHelper::Get();
    // The subscription captures this fixture, so the helper must not outlive it. TearDown drops
    // the helper from the session for that reason.
    helper_->takeInternetTime.Subscribe([this] { ++raised_; });
  }

  void TearDown() override {
    // The app goes first because it was built on backend_ and the services set up above. The web
    // client is removed before the queue is drained, so work still queued by this test runs here
    // and not in the next one, while the data folder is still open.
    app_.reset();
    Session().gameHelper = nullptr;
    engine::Http::Set(nullptr);
    engine::MainThread::Drain();
    Connectivity::Run().reachabilityUrl.clear();
    Connectivity::ClearFlags();
    folder_.Close();
    EventsManager::SetAnalyticsReady(false);
    engine::Services::Get().analytics.reset();
    engine::Clock::Set(nullptr);
    engine::Console::SetSink(nullptr);
  }

  const std::string& TimeUrl() { return FireStoreData::Instance().timerURL; }
  int TimeRequests() { return http_->CountRequests(TimeUrl()); }
  int ReachRequests() { return http_->CountRequests(Connectivity::Run().reachabilityUrl); }
  // The callback stands for the day check and counts only while raised_ is still 0. A value of 1
  // in dayChecksBeforeRaise_ therefore shows that the check ran before the event, and a check that
  // ran after it would leave 0.
  void Ask() {
    Connectivity::GetInternetTime(*helper_, [this] { dayChecksBeforeRaise_ += raised_ == 0 ? 1 : 0; });
  }

  GameFolder folder_;
  std::shared_ptr<engine::ManualClock> clock_;
  std::shared_ptr<FakeHttp> http_;
  std::shared_ptr<fakes::FakeAnalytics> analytics_;
  engine::HeadlessBackend backend_;
  // Declared after backend_, which it refers to, so that it is also destroyed before it.
  std::unique_ptr<engine::App> app_;
  GameHelper* helper_ = nullptr;
  int raised_ = 0;
  int dayChecksBeforeRaise_ = 0;
};

// The second Ask() finds isInInternetProcces set and sends nothing. The answer lowers the flag, so
// the third Ask() makes the count 2.
TEST_F(ConnectivityTest, OneTimeRequestAtATime) {
  Ask();
  Ask();
  EXPECT_EQ(TimeRequests(), 1);
  EXPECT_TRUE(helper_->isInInternetProcces);
  // The state already reads noInternet while the request is open, not just after a failure.
  EXPECT_EQ(helper_->internetState, InternetState::noInternet);
  ASSERT_TRUE(http_->LastRequest());
  EXPECT_EQ(http_->LastRequest()->timeoutSeconds, 5);

  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "1700000000")));
  EXPECT_FALSE(helper_->isInInternetProcces);
  Ask();
  EXPECT_EQ(TimeRequests(), 2);
}

// deltaDistance holds the device's own time at the moment of the answer, 1,900,000,123, and not
// the difference between the two clocks. The estimate is the server time plus what the device
// clock has moved since: ten seconds later it is 1,700,000,000 + (1,900,000,133 - 1,900,000,123) =
// 1,700,000,010.
TEST_F(ConnectivityTest, ServerTimeIsTakenAndTheEstimateFollowsTheDeviceClock) {
  Ask();
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "1700000000")));
  EXPECT_EQ(helper_->internetState, InternetState::yesApi);
  EXPECT_EQ(helper_->currentDate.dateTime, (engine::DateTime{2023, 11, 14, 22, 13, 20, 0}));
  EXPECT_EQ(helper_->currentDate.offsetMinutes, 0);
  EXPECT_EQ(helper_->deltaDistance, 1'900'000'123);
  EXPECT_EQ(raised_, 1);
  EXPECT_EQ(dayChecksBeforeRaise_, 1);
  EXPECT_EQ(helper_->ServerNowUnixSeconds(), 1'700'000'000);
  clock_->Advance(10);
  EXPECT_EQ(helper_->ServerNowUnixSeconds(), 1'700'000'010);
  // A usable time answer already proves the connection, so no reachability request follows it.
  EXPECT_EQ(ReachRequests(), 0);
}

// Goes through the helper's own GetInternetTime() instead of Ask(), so the real day change runs in
// place of the counting callback. The one-request rule holds on this path too.
TEST_F(ConnectivityTest, HelperRequestRunsTheDayChangeOnTheServerDate) {
  Session().gameHelperRun = nullptr;
  GameHelperRun::Get();
  GameData& data = GameData::Instance();
  // A date far from both the server's and the device's, so that a day change which did not run, or
  // ran on the wrong clock, shows up in the expectations.
  data.dayOfYear = 1;
  data.year = 2020;
  helper_->GetInternetTime();
  helper_->GetInternetTime();
  EXPECT_EQ(TimeRequests(), 1);
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "1700000000")));
  EXPECT_EQ(data.year, 2023);
  // The ten months before November 2023 have 304 days, and 304 + 14 = 318.
  EXPECT_EQ(data.dayOfYear, 318);  // 14 November, not the device's date in 2030
  EXPECT_EQ(raised_, 1);
  Session().gameHelperRun = nullptr;
}

TEST_F(ConnectivityTest, FailedTimeRequestIsSettledByTheReachabilityCheck) {
  // The last four have status 200, so the body alone must decide. 2147483648 is one more than the
  // largest signed 32-bit number, and "17e8" would be 1,700,000,000 if exponents were read.
  const std::optional<engine::HttpResponse> bad[] = {
      FakeHttp::NetworkError(), FakeHttp::TimedOut(), FakeHttp::Status(503, "busy"),
      // Answers that are not a 32-bit decimal number count as failures too.
      FakeHttp::Status(200, "soon"), FakeHttp::Status(200, "2147483648"), FakeHttp::Status(200, ""),
      FakeHttp::Status(200, "17e8"),
  };
  // What the reachability check answers, with the state and the analytics event that must follow.
  // Each bad time answer is tried with both rows, which shows that the outcome depends on the
  // check and not on how the time request failed.
  struct Check {
    engine::HttpResponse answer;
    InternetState state;
    const char* event;
  } checks[] = {
      {FakeHttp::Status(200, "ok"), InternetState::noApiYeaInternet, EventsManager::EventAPIClockFailInternetSuccess},
      {FakeHttp::NetworkError(), InternetState::noInternet, EventsManager::EventAPIClockFailInternetFail},
  };
  for (const auto& answer : bad) {
    for (const Check& check : checks) {
      SCOPED_TRACE(answer->body + " / " + check.event);
      // The previous round ended in a failure. Without this reset Ask() would wait out the
      // back-off, no request would be open and Answer(0, ...) would fail.
      Connectivity::ResetBackoff();
      raised_ = 0;
      analytics_->Clear();
      http_->ClearRequests();
      Ask();
      ASSERT_TRUE(http_->Answer(0, *answer));
      // The next time request may start at once; the check has not settled yet.
      EXPECT_FALSE(helper_->isInInternetProcces);
      EXPECT_EQ(helper_->internetState, InternetState::noInternet);
      EXPECT_EQ(raised_, 0);
      EXPECT_EQ(ReachRequests(), 1);
      ASSERT_TRUE(http_->Answer(0, check.answer));
      EXPECT_EQ(helper_->internetState, check.state);
      EXPECT_EQ(raised_, 1);
      EXPECT_EQ(analytics_->Count(check.event), 1);
      // Nothing is sent again by itself once the check has settled.
      EXPECT_EQ(http_->HeldCount(), 0);
    }
  }
}

// A failure changes internetState alone. The last server date and the device time stored with it
// stay, so the estimate can go on from them.
TEST_F(ConnectivityTest, FailureKeepsTheLastServerTimeButStopsClaimingIt) {
  Ask();
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "1700000000")));
  Ask();
  EXPECT_EQ(helper_->internetState, InternetState::noInternet);  // while asking
  // The first error settles the time request and the second settles the reachability check that it
  // started.
  ASSERT_TRUE(http_->Answer(0, FakeHttp::NetworkError()));
  ASSERT_TRUE(http_->Answer(0, FakeHttp::NetworkError()));
  EXPECT_EQ(helper_->internetState, InternetState::noInternet);
  EXPECT_EQ(helper_->currentDate.ToUnixSeconds(), 1'700'000'000);
  EXPECT_EQ(helper_->deltaDistance, 1'900'000'123);
}

// Surrounding white space is ignored and a minus sign is accepted, but a plus sign, inner spaces,
// fractions and hexadecimal are not. Both ends of the range are tested with their neighbours:
// 2147483647 is taken and 2147483648 is not.
TEST(ServerTimeAnswer, OnlySigned32BitDecimalsAreTimes) {
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"1700000000", 1700000000}, {" 1700000000\r\n", 1700000000}, {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},     {"-2147483649", std::nullopt},
      {"+5", std::nullopt},       {"12ab", std::nullopt},           {"1.5", std::nullopt},
      {"0x10", std::nullopt},     {"", std::nullopt},               {"   ", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(Connectivity::ParseServerTime(body), expected) << body;
}

// Some codes are mapped to another country: UK to GB, RE, GP and YT to FR, AX to FI. The extra
// country is filled from the mapped code only while it is "NONE", so GP with DE before gives
// country FR and keeps DE. IL is the exception: it sets the extra country to WW even over DE.
TEST_F(ConnectivityTest, CountryAnswerMappingAndExtraCountry) {
  struct Case {
    const char* answer;
    const char* extraBefore;
    const char* country;  // nullptr: the answer is ignored
    const char* extraAfter;
  } cases[] = {
      {"UK", "NONE", "GB", "GB"}, {"RE", "NONE", "FR", "FR"}, {"GP", "DE", "FR", "DE"},
      {"YT", "NONE", "FR", "FR"}, {"AX", "NONE", "FI", "FI"}, {"DE", "NONE", "DE", "DE"},
      {"FR", "ES", "FR", "ES"},   {"IL", "NONE", "IL", "WW"}, {"IL", "DE", "IL", "WW"},
      {"GBR", "NONE", nullptr, "NONE"}, {"G", "NONE", nullptr, "NONE"}, {"", "NONE", nullptr, "NONE"},
      // The code names content documents and flag resources: two capital letters only.
      {"gb", "NONE", nullptr, "NONE"}, {"..", "NONE", nullptr, "NONE"}, {"/x", "NONE", nullptr, "NONE"},
  };
  for (const Case& c : cases) {
    GameData& data = GameData::Instance();
    // A known starting value, so that an ignored answer can be told by the code still being WW.
    data.countryCode = "WW";
    data.extraCountryCode = c.extraBefore;
    const bool taken = Connectivity::ApplyCountryAnswer(c.answer, data);
    EXPECT_EQ(taken, c.country != nullptr) << c.answer;
    EXPECT_EQ(data.countryCode, c.country ? c.country : "WW") << c.answer;
    EXPECT_EQ(data.extraCountryCode, c.extraAfter) << c.answer;
  }
}

// The callback must run exactly once per lookup, whatever the answer, since the caller waits for
// it. A failed lookup leaves the country found earlier in place.
TEST_F(ConnectivityTest, CountryLookupAsksTheServiceAndEndsInEveryCase) {
  int done = 0;
  Connectivity::HandleCountryFlag([&] { ++done; });
  ASSERT_TRUE(http_->LastRequest());
  EXPECT_EQ(http_->LastRequest()->url, FireStoreData::Instance().ipLink);
  EXPECT_EQ(http_->LastRequest()->timeoutSeconds, 5);
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "UK")));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(GameData::Instance().countryCode, "GB");
  EXPECT_EQ(GameData::Instance().extraCountryCode, "GB");

  Connectivity::HandleCountryFlag([&] { ++done; });
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(403, "the key is not valid")));
  // Moves past the wait that the 403 started. Inside it the next lookup would end without a
  // request, leaving nothing to answer with the network error.
  clock_->Advance(RetryBackoff::kFirstSeconds);
  Connectivity::HandleCountryFlag([&] { ++done; });
  ASSERT_TRUE(http_->Answer(0, FakeHttp::NetworkError()));
  EXPECT_EQ(done, 3);
  EXPECT_EQ(GameData::Instance().countryCode, "GB");
}

// Times passed in are milliseconds and waits are seconds. The wait doubles with each failure, and
// the sixth would be 64 but is capped at 60.
TEST(RetryBackoffTest, DoublesFromTwoSecondsToAMinuteAndResets) {
  RetryBackoff b;
  EXPECT_EQ(b.Remaining(0), 0);
  const double waits[] = {2, 4, 8, 16, 32, 60, 60};
  for (double w : waits) {
    b.Failed(1000);
    EXPECT_EQ(b.Wait(), w);
  }
  // The last failure was at 1,000 ms with a wait of 60 s, so it ends at 61,000 ms: at 60,000 one
  // second is left.
  EXPECT_EQ(b.Remaining(1000 + 59'000), 1);
  EXPECT_EQ(b.Remaining(1000 + 61'000), 0);
  b.Reset();
  EXPECT_EQ(b.Remaining(1000), 0);
  b.Failed(1000);
  EXPECT_EQ(b.Wait(), 2);
}

TEST_F(ConnectivityTest, FailedRequestsWaitBeforeTheNextTry) {
  // Moves the clock and the app together in steps of a tenth of a second. Adding 0.5 before the
  // cut to int rounds to the nearest count, so 1.5 seconds is 15 frames even if the product falls
  // slightly short.
  auto frames = [&](double seconds) {
    for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
      clock_->Advance(0.1);
      app_->RunFrame(0.1);
    }
  };
  // The time request: asks within the back-off become one try at its end.
  Ask();
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(503, "busy")));
  ASSERT_TRUE(http_->Answer(0, FakeHttp::NetworkError()));
  // These two asks fall in the first wait of two seconds. Nothing is sent at 1.5 s, and by 2.5 s
  // there is one new request, not two.
  Ask();
  Ask();
  frames(1.5);
  EXPECT_EQ(TimeRequests(), 1);
  frames(1);
  EXPECT_EQ(TimeRequests(), 2);
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "")));  // empty: a failure too
  ASSERT_TRUE(http_->Answer(0, FakeHttp::NetworkError()));
  Ask();
  frames(3);
  EXPECT_EQ(TimeRequests(), 2) << "the second wait is four seconds";
  frames(1.5);
  EXPECT_EQ(TimeRequests(), 3);
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "1700000000")));
  Ask();  // a good answer ends the waiting
  EXPECT_EQ(TimeRequests(), 4);
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "1700000000")));

  // The country lookup: within the back-off it ends at once, as a failure, without asking.
  const std::string& lookup = FireStoreData::Instance().ipLink;
  int done = 0;
  Connectivity::HandleCountryFlag([&] { ++done; });
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(404, "")));
  Connectivity::HandleCountryFlag([&] { ++done; });
  // Runs whatever the refused lookup put on the main thread's queue before the callbacks are
  // counted.
  engine::MainThread::Drain();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(http_->CountRequests(lookup), 1);
  // Back in the foreground both may ask at once.
  Connectivity::ResetBackoff();
  Connectivity::HandleCountryFlag([&] { ++done; });
  EXPECT_EQ(http_->CountRequests(lookup), 2);
  ASSERT_TRUE(http_->Answer(0, FakeHttp::Status(200, "FR")));
  EXPECT_EQ(done, 3);
}

// The latch is isAlreadySentFlagEvent on the helper and is not kept per country: after ZZ is
// reported, neither QQ nor a second ZZ sends anything.
TEST_F(ConnectivityTest, MissingFlagIsReportedOncePerRun) {
  // Four by three pixels with four bytes each make the 48 bytes.
  std::ofstream(folder_.root() / "assets" / "flags" / "FR.png", std::ios::binary) << engine::EncodeRgbaPng(4, 3, std::vector<unsigned char>(48, 9));
  auto fr = Connectivity::GetCountryFlag(*helper_, "FR");
  ASSERT_NE(fr, nullptr);
  EXPECT_EQ(fr->width, 4);
  // The second call must return the same object, not an equal picture loaded again.
  EXPECT_EQ(Connectivity::GetCountryFlag(*helper_, "FR"), fr);

  EXPECT_EQ(Connectivity::GetCountryFlag(*helper_, "ZZ"), nullptr);
  EXPECT_EQ(Connectivity::GetCountryFlag(*helper_, "QQ"), nullptr);
  EXPECT_EQ(Connectivity::GetCountryFlag(*helper_, "ZZ"), nullptr);
  EXPECT_EQ(analytics_->Count(EventsManager::EventMissingFlag), 1);
  ASSERT_NE(analytics_->Last(EventsManager::EventMissingFlag), nullptr);
  EXPECT_EQ(analytics_->Last(EventsManager::EventMissingFlag)->ParamText().at(0), "from=ZZ");
  EXPECT_TRUE(helper_->isAlreadySentFlagEvent);
}

}  // namespace
}  // namespace zintora::testing
