// The lucky wheel's arithmetic and its eight pieces, with no screen attached: the draw of a spin,
// the angle it ends at, the angle the wheel rests at for the next spin, the piece that angle pays,
// and the two easings of the turn. Angles are degrees, counter-clockwise positive, so a spin turns
// towards negative angles. LuckyWheelController runs the screen on top of these.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "game/content/GameHelper.h"

namespace zintora {

// What a piece pays.
enum class RewardEnum : int32_t { Coins = 0, life = 1 };

// One piece of the wheel: its reward and the colour of its sector.
struct PieceFeatures {
  RewardEnum rewardCategory = RewardEnum::Coins;
  int32_t originalReward = 0;  // coins, for Coins pieces
  uint32_t sectorColour = 0;   // 0xRRGGBB
};

namespace LuckyWheelSpin {

inline constexpr int kPieces = 8;
// The piece shown in the header from the first spin of a run on: the wheel's big prize.
inline constexpr int kFeaturedPiece = 6;
// The spin's length in seconds.
inline constexpr float kMaxLerpRotationTime = 5;
// The wheel angle at which each piece stands under the pointer.
inline constexpr std::array<float, kPieces> kSectorsAngles = {-90, -135, -180, -225, -270, -315, -360, -45};

// The wheel's eight pieces, piece 0 first. Every piece is equally likely, so the average spin pays
// about 106 coins, with a one-in-eight chance of full hearts instead.
inline constexpr std::array<PieceFeatures, kPieces> kPiecesOfWheel = {{
    {RewardEnum::Coins, 50, 0x3562CC},
    {RewardEnum::Coins, 25, 0x4CB854},
    {RewardEnum::Coins, 100, 0xFF961E},
    {RewardEnum::life, 0, 0xE84858},
    {RewardEnum::Coins, 75, 0x8A5CD6},
    {RewardEnum::Coins, 150, 0x1FA7C9},
    {RewardEnum::Coins, 250, 0xF6B822},
    {RewardEnum::Coins, 200, 0xE0598B},
}};

// One spin's random choices: the easing (0 to 2), the full turns (5 to 7) and the piece (0 to 7).
struct Draw {
  int32_t randomChange = 0;
  int32_t m = 5;
  int32_t k = 0;
};
// Draws from the game's random numbers, uniformly in each range.
Draw DrawSpin();

// sectorsAngles[k] − 360 × m.
float FinalAngle(int32_t k, int32_t m);
// The remainder of the final angle divided by 360, keeping its sign (-90 … -315, -45 or 0).
float RestAngle(float finalAngle);
// The piece paid at a rest angle taken as an integer; none for an angle no piece stands at.
std::optional<int32_t> PieceAtAngle(int32_t angle);
// The eased progress of the turn at t in 0..1: quadratic ease-out for 0, smoother step for 1 and
// 2; clamped to 0..1.
float Ease(int32_t randomChange, float t);
// The wheel's rotation at time t (0..1) of a spin from `startAngle` to `finalAngle`.
float RotationAt(float startAngle, float finalAngle, int32_t randomChange, float t);

// ---- Waiting for the next free spin ----

// The clocks a spin is timed with.
struct SpinClock {
  InternetState state = InternetState::noInternet;
  int64_t serverNow = 0;  // valid with yesApi
  int64_t deviceNow = 0;
  // The live clocks of the run (GameHelper's server time estimate and the device clock).
  static SpinClock Now();
};

// The due times of the next free spin after a spin now: on the server clock with yesApi (and on
// the device clock always); with the server unreachable only on the device clock. False, and
// nothing changed, when the connectivity allows no spin.
struct SpinDue {
  int64_t unixTime = 0;
  int64_t localTime = 0;
};
std::optional<SpinDue> DueAfterSpin(const SpinClock& clock, int64_t interval);

// What the countdown counts with: the server clock when it is known and the server due time was
// stored, else the device clock and due time.
struct Countdown {
  int64_t now = 0;
  int64_t due = 0;
  int64_t Remaining() const { return due - now; }
};
Countdown CountdownFor(const SpinClock& clock, int64_t spinAvailableUnixTime, int64_t spinAvailableLocalTime);

}  // namespace LuckyWheelSpin
}  // namespace zintora
