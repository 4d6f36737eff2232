// The heart refill arithmetic: whole intervals, the kept rhythm, the clock each state uses.
#include <gtest/gtest.h>

#include "game/play/HeartRefill.h"

namespace zintora {
namespace {

constexpr int64_t T = 1'800'000'000;

HeartClock Server(int64_t now) { return {InternetState::yesApi, now, now - 5000}; }
HeartClock Device(int64_t now) { return {InternetState::noApiYeaInternet, 0, now}; }

QuestionProgress Question(int hearts, int64_t url, int64_t local) {
  QuestionProgress q;
  q.lifeNum = hearts;
  q.timeNextLifeURL = url;
  q.timeNextLifeLocal = local;
  return q;
}

TEST(HeartRefill, WholeIntervalsKeepTheRhythm) {
  struct Case {
    const char* name;
    int hearts;
    int64_t after;  // seconds after the due time T
    int heartsAfter;
    int64_t nextDue;  // 0: full
  };
  const Case cases[] = {
      {"before the due time", 3, -10, 3, T},
      {"at the due time", 3, 0, 4, T + 60},
      {"150 s late: 2 whole intervals beyond the first", 3, 150, 6, T + 180},
      {"7 hearts, one minute on", 7, 60, 8, 0},
      {"far beyond: capped at 8", 1, 100000, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionProgress q = Question(c.hearts, T, T - 5000);
    RefillStep step = ApplyRefill(q, Server(T + c.after), 60);
    EXPECT_EQ(q.lifeNum, c.heartsAfter);
    EXPECT_EQ(q.timeNextLifeURL, c.nextDue);
    EXPECT_EQ(q.timeNextLifeLocal, c.nextDue ? c.nextDue - 5000 : 0) << "the device clock is 5000 s behind";
    EXPECT_EQ(step.full, c.nextDue == 0);
    EXPECT_EQ(step.timerOn, c.nextDue != 0);
    if (c.nextDue) {
      EXPECT_EQ(step.lifeHoursInterval - step.currentTime, c.nextDue - (T + c.after));
    }
  }
}

TEST(HeartRefill, TheClockFollowsTheConnectivity) {
  // Server time decides whenever it is known and a server due time is set.
  QuestionProgress q = Question(3, T, T + 100000);
  ApplyRefill(q, Server(T + 1), 60);
  EXPECT_EQ(q.lifeNum, 4);

  // Without server time the device clock and its due time drive the refill.
  q = Question(3, T, T + 120);
  ApplyRefill(q, Device(T + 130), 60);
  EXPECT_EQ(q.lifeNum, 4);
  EXPECT_EQ(q.timeNextLifeLocal, T + 180);

  // Offline nothing is added and the due times stay.
  q = Question(3, T, T);
  RefillStep step = ApplyRefill(q, HeartClock{InternetState::noInternet, 0, T + 1000}, 60);
  EXPECT_TRUE(step.noInternet);
  EXPECT_EQ(q.lifeNum, 3);
  EXPECT_EQ(q.timeNextLifeLocal, T);
}

// A refill step under server time, then runs with the device clock alone: the next heart comes
// when its span has passed on the device clock, whichever way the two clocks differ.
TEST(HeartRefill, EachDueTimeStaysOnItsOwnClock) {
  for (int64_t deviceOffset : {int64_t(-3600), int64_t(0), int64_t(3600)}) {
    SCOPED_TRACE(deviceOffset);
    const int64_t device = T + deviceOffset;
    QuestionProgress q = Question(3, T - 150, device - 150);
    ApplyRefill(q, HeartClock{InternetState::yesApi, T, device}, 60);
    ASSERT_EQ(q.lifeNum, 6);
    EXPECT_EQ(q.timeNextLifeURL, T + 30);
    EXPECT_EQ(q.timeNextLifeLocal, device + 30);

    QuestionProgress early = q;
    ApplyRefill(early, Device(device + 29), 60);
    EXPECT_EQ(early.lifeNum, 6) << "not due yet on the device clock";
    ApplyRefill(q, Device(device + 30), 60);
    EXPECT_EQ(q.lifeNum, 7);
    EXPECT_EQ(q.timeNextLifeLocal, device + 90);
    EXPECT_EQ(q.timeNextLifeURL, 0) << "no server due time without the server time";

    // Back under server time, the refill goes on from the device due time: no heart twice.
    const int64_t later = T + 40;
    ApplyRefill(q, HeartClock{InternetState::yesApi, later, device + 40}, 60);
    EXPECT_EQ(q.lifeNum, 7);
    EXPECT_EQ(q.timeNextLifeLocal, device + 90);
  }
}

TEST(HeartRefill, StartingARefill) {
  QuestionProgress q = Question(7, 0, 0);
  EXPECT_TRUE(StartRefill(q, Server(T), 60));
  EXPECT_EQ(q.timeNextLifeURL, T + 60);
  EXPECT_EQ(q.timeNextLifeLocal, T - 5000 + 60);

  q = Question(7, 0, 0);
  EXPECT_TRUE(StartRefill(q, Device(T), 60));
  EXPECT_EQ(q.timeNextLifeURL, 0);
  EXPECT_EQ(q.timeNextLifeLocal, T + 60);

  q = Question(7, 0, 0);
  EXPECT_FALSE(StartRefill(q, HeartClock{InternetState::noInternet, 0, T}, 60));
  EXPECT_EQ(q.timeNextLifeLocal, T + 60);

  // A record below the maximum without any due time starts counting instead of filling up.
  q = Question(5, 0, 0);
  RefillStep step = ApplyRefill(q, Server(T), 60);
  EXPECT_EQ(q.lifeNum, 5);
  EXPECT_EQ(q.timeNextLifeURL, T + 60);
  EXPECT_TRUE(step.timerOn);
}

TEST(HeartRefill, FullQuestionsClearTheirDueTimes) {
  QuestionProgress q = Question(8, T, T);
  EXPECT_TRUE(ApplyRefill(q, Server(T - 100), 60).full);
  EXPECT_EQ(q.timeNextLifeURL, 0);
  EXPECT_EQ(q.timeNextLifeLocal, 0);
}

TEST(HeartRefill, IntervalAndCountdownText) {
  EXPECT_EQ(RefillInterval(3599), 3599);
  EXPECT_EQ(RefillInterval(0), 1);
  EXPECT_EQ(RefillInterval(-1), 1);
  EXPECT_EQ(FullRefillMoment(Question(0, 0, 0), T, 60), T + 480);
  EXPECT_EQ(FormatMinutesSeconds(0), "00:00");
  EXPECT_EQ(FormatMinutesSeconds(3599), "59:59");
  EXPECT_EQ(FormatMinutesSeconds(65), "01:05");
  EXPECT_EQ(FormatMinutesSeconds(-3), "00:00");
}

}  // namespace
}  // namespace zintora
