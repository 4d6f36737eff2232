/*
 * Computes how a question regains hearts over time, using a record that holds one due time on the
 * server clock and one on the device clock. A caller takes a HeartClock snapshot and an interval,
 * then ApplyRefill picks one of the two clocks, adds what fell due and writes both due times
 * again. It falls back on StartRefill when no due time is set. A due time of 0 means unset on that
 * clock.
 */
#include "game/play/HeartRefill.h"

#include <algorithm>
#include <cstdio>

#include "engine/Clock.h"

namespace zintora {

HeartClock HeartClock::Now() {
  HeartClock c;
  c.deviceNow = engine::Clock::UnixSeconds();
  // Without a game helper the state stays noInternet, so ApplyRefill leaves a record below the
  // maximum untouched.
  if (Session().gameHelper) {
    c.state = Session().gameHelper->internetState;
    c.serverNow = Session().gameHelper->ServerNowUnixSeconds();
  }
  return c;
}

// ApplyRefill divides by this value, so it must not be zero.
int64_t RefillInterval(int32_t minToHeartsRefill) { return std::max<int64_t>(1, minToHeartsRefill); }

bool StartRefill(QuestionProgress& q, const HeartClock& clock, int64_t interval) {
  switch (clock.state) {
    case InternetState::yesApi:
      q.timeNextLifeURL = clock.serverNow + interval;
      q.timeNextLifeLocal = clock.deviceNow + interval;
      return true;
    case InternetState::noApiYeaInternet:
      // Zero makes ApplyRefill keep to the device clock, even if server time is back by then.
      q.timeNextLifeURL = 0;
      q.timeNextLifeLocal = clock.deviceNow + interval;
      return true;
    default:
      q.timeNextLifeLocal = clock.deviceNow + interval;
      return false;
  }
}

RefillStep ApplyRefill(QuestionProgress& q, const HeartClock& clock, int64_t interval) {
  RefillStep step;
  if (q.lifeNum >= kMaxHearts) {
    q.timeNextLifeURL = q.timeNextLifeLocal = 0;
    step.full = true;
    return step;
  }
  if (clock.state == InternetState::noInternet) {
    step.noInternet = true;
    return step;
  }
  const bool onServerClock = clock.state == InternetState::yesApi && q.timeNextLifeURL != 0;
  const int64_t now = onServerClock ? clock.serverNow : clock.deviceNow;
  const int64_t due = onServerClock ? q.timeNextLifeURL : q.timeNextLifeLocal;
  if (due <= 0) {
    // A refill with no due time yet (a record made below the maximum): it starts now.
    StartRefill(q, clock, interval);
    // Chosen afresh, since StartRefill has just set a server due time that onServerClock did not
    // see.
    const bool server = clock.state == InternetState::yesApi;
    step.currentTime = server ? clock.serverNow : clock.deviceNow;
    step.lifeHoursInterval = server ? q.timeNextLifeURL : q.timeNextLifeLocal;
    step.timerOn = true;
    return step;
  }
  step.currentTime = now;
  step.lifeHoursInterval = due;
  if (now < due) {
    step.timerOn = true;
    return step;
  }
  // With an interval of 1800, due 1000 and now 5000, passed is 2, so 3 hearts are added; the next
  // is due at 6400, 1400 seconds ahead.
  const int64_t passed = (now - due) / interval;  // whole intervals beyond the first
  const int64_t hearts = std::min<int64_t>(int64_t(q.lifeNum) + passed + 1, kMaxHearts);
  step.heartsAdded = static_cast<int32_t>(hearts - q.lifeNum);
  q.lifeNum = static_cast<int32_t>(hearts);
  if (q.lifeNum < kMaxHearts) {
    const int64_t next = due + (passed + 1) * interval;
    // Each due time stays on its own clock, the same span ahead; a server due time is only
    // known while the server time is.
    const int64_t left = next - now;
    q.timeNextLifeLocal = clock.deviceNow + left;
    q.timeNextLifeURL = clock.state == InternetState::yesApi ? clock.serverNow + left : 0;
    step.lifeHoursInterval = next;
    step.timerOn = true;
  } else {
    q.timeNextLifeURL = q.timeNextLifeLocal = 0;
    step.full = true;
  }
  return step;
}

// Counts whole intervals from now and ignores progress towards the next heart: 5 hearts give now
// plus 3 intervals.
int64_t FullRefillMoment(const QuestionProgress& q, int64_t now, int64_t interval) {
  return now + interval * std::max(0, kMaxHearts - q.lifeNum);
}

// Whole hours are dropped: 3725 seconds gives "02:05".
std::string FormatMinutesSeconds(int64_t seconds) {
  if (seconds < 0) return "00:00";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", int((seconds / 60) % 60), int(seconds % 60));
  return buf;
}

}  // namespace zintora
