// The heart refill arithmetic of a question, as plain functions over its record: the due times a
// refill starts with, the hearts that fell due since (whole intervals, keeping the schedule's
// one-heart-per-interval rhythm), the moment all hearts are back, and the countdown text. The
// heart timer and the out-of-hearts pop-up drive the screen from these results.
#pragma once
#include <cstdint>
#include <string>

#include "game/content/GameHelper.h"
#include "game/data/ContentRecords.h"

namespace zintora {

inline constexpr int32_t kMaxHearts = 8;

// The clocks a refill is measured with.
struct HeartClock {
  InternetState state = InternetState::noInternet;
  int64_t serverNow = 0;  // valid when state is yesApi
  int64_t deviceNow = 0;
  // The live clocks of the run (GameHelper and the device clock).
  static HeartClock Now();
};

// The refill interval in seconds from the setting; never below one second.
int64_t RefillInterval(int32_t minToHeartsRefill);

// A refill that starts now (no due time set): sets the due times the connectivity allows.
// Returns whether the timer can run (false offline: only the device due time is set).
bool StartRefill(QuestionProgress& q, const HeartClock& clock, int64_t interval);

struct RefillStep {
  bool noInternet = false;  // nothing computed: the timer shows the no-internet text
  bool full = false;        // every heart is back; both due times are 0
  bool timerOn = false;
  int64_t currentTime = 0;        // the clock the computation used
  int64_t lifeHoursInterval = 0;  // the due time of the next heart
  int32_t heartsAdded = 0;
};

// Adds the hearts that fell due by now and moves the due times on.
RefillStep ApplyRefill(QuestionProgress& q, const HeartClock& clock, int64_t interval);

// The moment all hearts of the question are back, counting from `now`.
int64_t FullRefillMoment(const QuestionProgress& q, int64_t now, int64_t interval);

// "mm:ss" of a span (the minutes and seconds parts), "00:00" when negative.
std::string FormatMinutesSeconds(int64_t seconds);

}  // namespace zintora
