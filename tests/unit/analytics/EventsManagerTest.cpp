// The event log: names, parameter order and text, and nothing sent before the service is ready.
#include <gtest/gtest.h>

#include <functional>

#include "game/analytics/EventsManager.h"
#include "game/data/GameData.h"
#include "tests/unit/data/DataTestSupport.h"

namespace zintora::testing {
namespace {

// Logs events through the static EventsManager calls and reads back what the recording service in
// analytics_ received. An event has to pass two gates before it arrives: the service must have
// been declared ready, and GameData's sharing flag must be on. Language, database and version
// texts come from GameData at the moment of logging. All of this is global state, so a test sets
// it before the call that depends on it.
class EventsManagerTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Some tests log without calling SetAnalyticsReady themselves, so events must already be able
    // to get through once this set-up ends.
    StartRun();
  }
  // Needs at least one recorded event, because back() on an empty list is undefined. The texts are
  // "key=value" in the order they were sent.
  std::vector<std::string> LastParams() const { return analytics_->events.back().ParamText(); }
};

// The call is kept as a function so that it runs inside the loop, after the record has been
// cleared, and not while the table is being built.
struct EventCase {
  const char* name;
  std::function<void()> log;
  std::vector<std::string> params;  // without the standard two
};

TEST_F(EventsManagerTest, SharingOffSendsNothingAndReadyTellsTheServiceTheChoice) {
  // The flag is set before the ready call because that call is what hands the choice to the
  // service.
  GameData::Instance().isShareUsageOn = false;
  EventsManager::SetAnalyticsReady(true);
  EXPECT_EQ(analytics_->sharing.back(), false);
  EventsManager::LogEventQuestionFinish(1, "X");
  EventsManager::LogEventWithOutParameters(EventsManager::EventErrorFilesNotFound);
  // Events with and without parameters are both held back, so the flag covers both ways of
  // sending.
  EXPECT_TRUE(analytics_->events.empty());
  GameData::Instance().isShareUsageOn = true;
  EventsManager::SetAnalyticsReady(true);
  EXPECT_EQ(analytics_->sharing.back(), true);
  EventsManager::LogEventQuestionFinish(1, "X");
  // One event, not three: those logged while sharing was off are dropped, not sent later.
  EXPECT_EQ(analytics_->events.size(), 1u);
}

TEST_F(EventsManagerTest, EachOperationSendsItsOwnParametersThenTheStandardOnes) {
  // The two versions differ so that user_status would fail if it swapped them.
  GameData::Instance().gameFirstVersion = "1.0.2";
  GameData::Instance().gameVersion = "1.0.6";
  const EventCase cases[] = {
      {"finish_question", [] { EventsManager::LogEventQuestionFinish(10, "Brand One"); },
       {"count=10", "answer=Brand One"}},
      {"finish_question_champion", [] { EventsManager::LogEventQuestionFinishChampion(3, "X"); },
       {"count=3", "answer=X"}},
      {"failed_in_5_tries", [] { EventsManager::LogEventFailedIn5Tries("X"); }, {"answer=X"}},
      {"spin_wheel", [] { EventsManager::LogEventSpinWheel(-2); }, {"count=-2"}},
      {"invited_friend", [] { EventsManager::LogEventInvitedFriend(4); }, {"count=4"}},
      {"rate_us", [] { EventsManager::LogEventRateUs(5); }, {"count=5"}},
      {"admob_rewarded_finish", [] { EventsManager::LogEventRewardedFinish("wheel"); }, {"from=wheel"}},
      {"admob_rewarded_failed", [] { EventsManager::LogEventRewardedFail("general"); }, {"from=general"}},
      {"ad_source", [] { EventsManager::LogEventAdSource("SomeAdapter"); }, {"source=SomeAdapter"}},
      {"missing_flag", [] { EventsManager::LogEventMissingFlag("FR"); }, {"from=FR"}},
      {"error_while_saving", [] { EventsManager::LogEventErrorWhileSaving("disk full"); }, {"from=disk full"}},
      {"event_bug", [] { EventsManager::LogEventBug("HintFewLetterLogic", "1.0.6"); },
       {"answer=HintFewLetterLogic", "version=1.0.6"}},
      {"user_status", [] { EventsManager::LogEventUserStatus(); }, {"first_version=1.0.2", "version=1.0.6"}},
      {"gain_50_stars", [] { EventsManager::LogEventWithLanguageParameter(EventsManager::EventGain50Stars); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, events[0] would still be the first case's event.
    analytics_->Clear();
    c.log();
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0].name, c.name);
    auto expected = c.params;
    // The standard pair goes last, language before database, and comparing whole lists checks the
    // order too. finish_question must give count=10, answer=Brand One, language=en,
    // database=data_worldwide; gain_50_stars gives only the last two.
    expected.push_back("language=en");
    expected.push_back("database=data_worldwide");
    EXPECT_EQ(LastParams(), expected);
  }
}

TEST_F(EventsManagerTest, GenericOperationsSendExactlyWhatTheyAreGiven) {
  EventsManager::LogEventWithOutParameters(EventsManager::EventErrorLoadFromNewFile);
  EventsManager::LogEventWithParameters("custom", {{"a", "1"}});
  ASSERT_EQ(analytics_->events.size(), 2u);
  EXPECT_EQ(analytics_->events[0].name, "error_load_from_new_file");
  // The generic calls add no language or database, unlike the named operations.
  EXPECT_TRUE(analytics_->events[0].params.empty());
  EXPECT_EQ(analytics_->events[1].ParamText(), std::vector<std::string>{"a=1"});
}

TEST_F(EventsManagerTest, LanguageAndDatabaseFollowTheGameData) {
  GameData::Instance().currentLanguage = 8;
  EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstSpin);
  EXPECT_EQ(LastParams(), (std::vector<std::string>{"language=he", "database=data_worldwide"}));
  GameData::Instance().currentLanguage = 0;
  // A database number without a name is sent as its digits, here "7".
  GameData::Instance().currentDataBase = 7;
  EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstSpin);
  EXPECT_EQ(LastParams(), (std::vector<std::string>{"language=en", "database=7"}));
  GameData::Instance().currentLanguage = 11;
  EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstSpin);
  EXPECT_EQ(LastParams().at(0), "language=id");
  GameData::Instance().currentLanguage = 40;  // out of the table: never read past it
  EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstSpin);
  EXPECT_EQ(LastParams().at(0), "language=en");
}

TEST_F(EventsManagerTest, NothingIsSentOrKeptBeforeTheServiceIsReady) {
  EventsManager::SetAnalyticsReady(false);
  EventsManager::LogEventQuestionFinish(1, "A");
  EventsManager::LogEventWithOutParameters(EventsManager::EventErrorFilesNotFound);
  EventsManager::LogEventUserStatus();
  EXPECT_TRUE(analytics_->events.empty());
  // Becoming ready must not release the three events logged before it, so the record is checked
  // again afterwards.
  EventsManager::SetAnalyticsReady(true);
  EXPECT_TRUE(analytics_->events.empty());
  EventsManager::LogEventSpinWheel(2);
  EXPECT_EQ(analytics_->Names(), std::vector<std::string>{"spin_wheel"});
  engine::Services::Get().analytics.reset();  // ready but no service: dropped, no crash
  // No expectation follows; the test holds if this call returns normally.
  EventsManager::LogEventSpinWheel(3);
}

}  // namespace
}  // namespace zintora::testing
