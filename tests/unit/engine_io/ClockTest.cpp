// Calendar arithmetic, the injectable clock and the device's UTC offset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "tests/fakes/Zones.h"

namespace {

using engine::Clock;
using engine::DateTime;

TEST(DateTime, KnownInstants) {
  struct Case {
    int64_t ms;
    DateTime t;
    int dayOfYear, dayOfWeek;
  };
  // Days of the year count from 1 and days of the week from Sunday as 0, so 1 January 1970, a
  // Thursday, gives 1 and 4. Times before 1970 round down: -1 ms is the last millisecond of 1969,
  // not a negative part of the first day of 1970.
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0}, 1, 4},
      {-1, {1969, 12, 31, 23, 59, 59, 999}, 365, 3},
      {951782400000, {2000, 2, 29, 0, 0, 0, 0}, 60, 2},
      {951868800000, {2000, 3, 1, 0, 0, 0, 0}, 61, 3},
      {946684799999, {1999, 12, 31, 23, 59, 59, 999}, 365, 5},
      {1735689599000, {2024, 12, 31, 23, 59, 59, 0}, 366, 2},
      {1767225600000, {2026, 1, 1, 0, 0, 0, 0}, 1, 4},
      {4107542400000, {2100, 3, 1, 0, 0, 0, 0}, 60, 1},  // 2100 is no leap year
      {-2208988800000, {1900, 1, 1, 0, 0, 0, 0}, 1, 1},
      {1709210096789, {2024, 2, 29, 12, 34, 56, 789}, 60, 4},
  };
  for (const auto& c : cases) {
    const DateTime t = DateTime::FromUnixMillis(c.ms);
    EXPECT_EQ(t, c.t) << c.ms;
    EXPECT_EQ(c.t.ToUnixMillis(), c.ms) << c.ms;
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << c.ms;
    EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek) << c.ms;
  }
}

TEST(DateTime, AgreesWithTheCLibraryAcrossCenturies) {
  // Every 7 hours and 13 seconds from 1901 to 2199: crosses every leap rule and year boundary.
  for (int64_t s = -2177452800LL; s < 7258118400LL; s += 7 * 3600 + 13) {
    // The range goes past 2^31 seconds, so this needs a 64-bit time_t.
    const time_t tt = static_cast<time_t>(s);
    std::tm ref{};
    ASSERT_TRUE(gmtime_r(&tt, &ref));
    // The extra 250 ms must stay 250 before 1970 too: for s = -1 the sum is -750, which still lies
    // in second 59 and not in the one after it.
    const DateTime t = DateTime::FromUnixMillis(s * 1000 + 250);
    // ASSERT ends the test at the first mismatch; the loop makes several hundred thousand steps
    // and would otherwise flood the log.
    ASSERT_EQ(t.year, ref.tm_year + 1900) << s;
    ASSERT_EQ(t.month, ref.tm_mon + 1) << s;
    ASSERT_EQ(t.day, ref.tm_mday) << s;
    ASSERT_EQ(t.hour, ref.tm_hour) << s;
    ASSERT_EQ(t.minute, ref.tm_min) << s;
    ASSERT_EQ(t.second, ref.tm_sec) << s;
    ASSERT_EQ(t.millisecond, 250);
    ASSERT_EQ(t.DayOfYear(), ref.tm_yday + 1) << s;
    ASSERT_EQ(t.DayOfWeek(), ref.tm_wday) << s;
    ASSERT_EQ(t.ToUnixMillis(), s * 1000 + 250) << s;
  }
}

// A field beyond its range moves into the next larger one, in both directions: month 13 is January
// of the next year, month 0 is December of the year before, and 30 February 2024 is 1 March
// because that February has 29 days.
TEST(DateTime, OutOfRangeFieldsCarry) {
  EXPECT_EQ((DateTime{2025, 13, 1}).ToUnixMillis(), (DateTime{2026, 1, 1}).ToUnixMillis());
  EXPECT_EQ((DateTime{2026, 0, 1}).ToUnixMillis(), (DateTime{2025, 12, 1}).ToUnixMillis());
  EXPECT_EQ((DateTime{2024, 2, 30}).ToUnixMillis(), (DateTime{2024, 3, 1}).ToUnixMillis());
  EXPECT_EQ((DateTime{2025, 12, 31, 24, 0, 0}).ToUnixMillis(), (DateTime{2026, 1, 1}).ToUnixMillis());
}

TEST(Clock, LocalTimeAppliesTheOffsetAcrossTheYearBoundary) {
  auto manual = std::make_shared<engine::ManualClock>((DateTime{2025, 12, 31, 23, 30}).ToUnixMillis(), 60);
  Clock::Set(manual);
  EXPECT_EQ(Clock::UtcNow(), (DateTime{2025, 12, 31, 23, 30}));
  EXPECT_EQ(Clock::LocalNow(), (DateTime{2026, 1, 1, 0, 30}));
  manual->SetUtcOffsetMinutes(-300);
  EXPECT_EQ(Clock::LocalNow(), (DateTime{2025, 12, 31, 18, 30}));
  // One step moves the wall time and the monotonic time together, by 1.5 seconds each.
  manual->Advance(1.5);
  EXPECT_EQ(Clock::UtcNow().second, 1);
  EXPECT_EQ(Clock::UtcNow().millisecond, 500);
  EXPECT_DOUBLE_EQ(Clock::Get().RealtimeSeconds(), 1.5);
  Clock::Set(nullptr);
  // `manual` still holds its clock here, so the clock now installed cannot have the same address
  // by chance.
  EXPECT_NE(&Clock::Get(), manual.get());
}

// Sets TZ for one test and puts the old one back.
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied, because a later setenv may invalidate the pointer. An empty optional means TZ was
    // not set at all.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    // Makes the C library read the restored zone before another test uses it.
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(ZoneTest, SystemClockFollowsTheDeviceZone) {
  engine::SystemClock clock;
  struct Case {
    const char* tz;
    int offset;
  };
  // POSIX zone strings count west as positive.
  for (const Case c : {Case{"UTC0", 0}, Case{"XST-2", 120}, Case{"YST+5:30", -330}, Case{"ZST-13", 780}}) {
    // There is no tzset() here, so the clock itself has to notice the changed variable.
    setenv("TZ", c.tz, 1);
    EXPECT_EQ(clock.UtcOffsetMinutes(), c.offset) << c.tz;
  }
}

TEST_F(ZoneTest, SystemClockGivesEachMomentTheOffsetOfItsDay) {
  engine::SystemClock clock;
  // One hour ahead of UTC, two in summer, from the last Sunday of March to the last Sunday of
  // October. In 2026 summer time starts on 29 March at 02:00 local time, which is 01:00 UTC, hence
  // the checks at 00:59 and 01:00.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  EXPECT_EQ(clock.UtcOffsetMinutesAt((DateTime{2026, 1, 15, 12}).ToUnixMillis()), 60);
  EXPECT_EQ(clock.UtcOffsetMinutesAt((DateTime{2026, 7, 15, 12}).ToUnixMillis()), 120);
  EXPECT_EQ(clock.UtcOffsetMinutesAt((DateTime{2026, 3, 29, 0, 59}).ToUnixMillis()), 60);
  EXPECT_EQ(clock.UtcOffsetMinutesAt((DateTime{2026, 3, 29, 1, 0}).ToUnixMillis()), 120);
}

TEST(Clock, WallTimesAcrossDaylightSavingChanges) {
  auto manual = std::make_shared<engine::ManualClock>();
  manual->SetZone(fakes::CentralEuropeOffsetMinutes);
  Clock::Set(manual);
  struct Case {
    const char* what;
    DateTime local, utc;
  };
  // In spring 02:30 does not exist; it is read with the winter offset of 60 minutes and gives
  // 01:30 UTC. In autumn 02:30 happens at 00:30 UTC and again at 01:30 UTC, and the earlier one is
  // taken.
  const Case cases[] = {
      {"winter", {2026, 1, 10, 10, 50}, {2026, 1, 10, 9, 50}},
      {"summer", {2026, 7, 10, 10, 50}, {2026, 7, 10, 8, 50}},
      {"the morning after the spring change", {2026, 3, 29, 10, 15}, {2026, 3, 29, 8, 15}},
      {"skipped in spring: the moment the clock jumped over it", {2026, 3, 29, 2, 30}, {2026, 3, 29, 1, 30}},
      {"shown twice in autumn: the first time", {2026, 10, 25, 2, 30}, {2026, 10, 25, 0, 30}},
      {"after the autumn change", {2026, 10, 25, 3, 30}, {2026, 10, 25, 2, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Clock::UnixMillisOfLocal(c.local), c.utc.ToUnixMillis());
  }
  EXPECT_EQ(Clock::LocalAt((DateTime{2026, 7, 10, 8, 50}).ToUnixMillis()), (DateTime{2026, 7, 10, 10, 50}));
  // A fixed offset stays what it was.
  manual->SetUtcOffsetMinutes(-330);
  // The fixed offset replaces the zone function set above, so July has no summer time here: 10:50
  // plus 5:30 is 16:20 UTC.
  EXPECT_EQ(Clock::UnixMillisOfLocal({2026, 7, 10, 10, 50}), (DateTime{2026, 7, 10, 16, 20}).ToUnixMillis());
  Clock::Set(nullptr);
}

TEST(SystemClock, WallAndMonotonicTimeAreSane) {
  engine::SystemClock clock;
  EXPECT_GT(clock.UnixMillis(), (DateTime{2024, 1, 1}).ToUnixMillis());
  const double a = clock.RealtimeSeconds();
  EXPECT_GE(a, 0.0);
  // Two quick readings may be equal, so this asks only that time does not go back.
  EXPECT_GE(clock.RealtimeSeconds(), a);
}

}  // namespace
