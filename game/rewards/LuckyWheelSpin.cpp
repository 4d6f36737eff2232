/*
 * Decides a spin before the wheel turns: DrawSpin picks the piece, FinalAngle gives its end angle,
 * RotationAt leads the wheel there, and RestAngle with PieceAtAngle reads the piece back. The
 * remaining functions time the next free spin by the server or device clock.
 */
#include "game/rewards/LuckyWheelSpin.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "game/data/Random.h"

namespace zintora::LuckyWheelSpin {

Draw DrawSpin() {
  Draw d;
  d.randomChange = Random::Range(0, 3);
  d.m = Random::Range(5, 8);
  d.k = Random::Range(0, kPieces);
  return d;
}

// Piece 3 with 6 turns ends at -225 - 2160 = -2385; RestAngle leaves -225, which PieceAtAngle maps
// back to 3.
float FinalAngle(int32_t k, int32_t m) { return kSectorsAngles[size_t(std::clamp(k, 0, kPieces - 1))] - 360.f * float(m); }

float RestAngle(float finalAngle) { return std::fmod(finalAngle, 360.f); }

std::optional<int32_t> PieceAtAngle(int32_t angle) {
  switch (angle) {
    case -90: return 0;
    case -135: return 1;
    case -180: return 2;
    case -225: return 3;
    case -270: return 4;
    case -315: return 5;
    // Piece 6 stands at -360, but its remainder is 0, so both angles must pay it.
    case -360:
    case 0: return 6;
    case -45: return 7;
    default: return std::nullopt;
  }
}

float Ease(int32_t randomChange, float t) {
  float e = randomChange == 0 ? 1 - (1 - t) * (1 - t) : t * t * t * (t * (6 * t - 15) + 10);
  return std::clamp(e, 0.f, 1.f);
}

float RotationAt(float startAngle, float finalAngle, int32_t randomChange, float t) {
  return startAngle + (finalAngle - startAngle) * Ease(randomChange, t);
}

SpinClock SpinClock::Now() {
  SpinClock c;
  c.deviceNow = engine::Clock::UnixSeconds();
  if (Session().gameHelper) {
    c.state = Session().gameHelper->internetState;
    c.serverNow = Session().gameHelper->ServerNowUnixSeconds();
  }
  return c;
}

std::optional<SpinDue> DueAfterSpin(const SpinClock& clock, int64_t interval) {
  SpinDue due;
  switch (clock.state) {
    case InternetState::yesApi: due.unixTime = clock.serverNow + interval; break;
    // Zero marks the server time as unknown, which sends CountdownFor to the device clock.
    case InternetState::noApiYeaInternet: due.unixTime = 0; break;
    default: return std::nullopt;
  }
  due.localTime = clock.deviceNow + interval;
  return due;
}

Countdown CountdownFor(const SpinClock& clock, int64_t spinAvailableUnixTime, int64_t spinAvailableLocalTime) {
  if (clock.state == InternetState::yesApi && spinAvailableUnixTime != 0) return {clock.serverNow, spinAvailableUnixTime};
  return {clock.deviceNow, spinAvailableLocalTime};
}

}  // namespace zintora::LuckyWheelSpin
