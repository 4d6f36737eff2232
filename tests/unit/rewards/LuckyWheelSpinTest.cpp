// The wheel's arithmetic: where each draw ends and rests, which piece that pays, the easings, and
// a fair draw.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/data/Random.h"
#include "game/rewards/LuckyWheelSpin.h"
#include "game/shell/Countdown.h"

namespace zintora {
namespace {
namespace S = LuckyWheelSpin;

TEST(LuckyWheelSpinTest, EveryDrawEndsRestsAndPaysItsPiece) {
  // Expected rest of pieces 0 to 7, 45 degrees apart from -90 downwards. Piece 6 would come to
  // -360 and is given as 0, so piece 7 follows at -45.
  const std::array<float, 8> rest = {-90, -135, -180, -225, -270, -315, 0, -45};
  for (int k = 0; k < S::kPieces; ++k)
    for (int m = 5; m <= 7; ++m) {
      SCOPED_TRACE("k=" + std::to_string(k) + " m=" + std::to_string(m));
      const float final = S::FinalAngle(k, m);
      EXPECT_FLOAT_EQ(final, S::kSectorsAngles[size_t(k)] - 360.f * float(m));
      // The rest angle is the final angle without its whole turns: -2385 + 6 * 360 = -225 for
      // piece 3.
      const float r = S::RestAngle(final);
      EXPECT_FLOAT_EQ(r, rest[size_t(k)]);
      // The cast cuts off decimals, so this is stricter than the float comparison above: a rest of
      // -224.99998 would become -224 and pay nothing.
      EXPECT_EQ(S::PieceAtAngle(int32_t(r)), k);
      // The turn goes backwards through m to m+1 full turns.
      EXPECT_LE(final, -360.f * float(m));
      EXPECT_GE(final, -360.f * float(m + 1));
    }
  // The cases worked through by hand.
  EXPECT_FLOAT_EQ(S::FinalAngle(3, 6), -2385);
  EXPECT_FLOAT_EQ(S::RestAngle(-2385), -225);
  EXPECT_FLOAT_EQ(S::RestAngle(S::FinalAngle(6, 5)), 0);
}

TEST(LuckyWheelSpinTest, OnlyThePiecesAnglesPay) {
  // -360 and 0 are the same position of the wheel, so both must pay piece 6.
  EXPECT_EQ(S::PieceAtAngle(-360), 6);
  EXPECT_EQ(S::PieceAtAngle(0), 6);
  // The lookup neither rounds nor removes turns: -89 and -91 miss the piece at -90, and -2385
  // finds nothing although it is a final angle of piece 3. Callers must go through RestAngle
  // first.
  for (int angle : {-1, -89, -91, 90, 45, -400, 360, -2385}) EXPECT_EQ(S::PieceAtAngle(angle), std::nullopt) << angle;
}

TEST(LuckyWheelSpinTest, EasingsAtStartMiddleAndEnd) {
  struct Case {
    int randomChange;
    float t, e;
  };
  // Each curve must run from 0 to 1. At the middle the ease-out has already covered 0.75 of the
  // way, the other two exactly half.
  for (const Case& c : {Case{0, 0, 0}, Case{0, 0.5f, 0.75f}, Case{0, 1, 1}, Case{1, 0, 0}, Case{1, 0.5f, 0.5f},
                        Case{1, 1, 1}, Case{2, 0, 0}, Case{2, 0.5f, 0.5f}, Case{2, 1, 1}}) {
    SCOPED_TRACE("easing " + std::to_string(c.randomChange) + " at " + std::to_string(c.t));
    EXPECT_NEAR(S::Ease(c.randomChange, c.t), c.e, 1e-6);
  }
  // Smoother step is slow at the start; the ease-out is fast.
  EXPECT_NEAR(S::Ease(1, 0.1f), 0.00856f, 1e-5);
  // The ease-out gives 1 - 0.9 * 0.9 = 0.19 after a tenth of the time, over twenty times the
  // progress of the smoother step.
  EXPECT_NEAR(S::Ease(0, 0.1f), 0.19f, 1e-6);
  EXPECT_FLOAT_EQ(S::RotationAt(-225, -2385 - 225, 0, 0), -225);
  // Half the progress is the midpoint of start and end: (-225 - 2385) / 2 = -1305.
  EXPECT_FLOAT_EQ(S::RotationAt(-225, -2385, 1, 0.5f), -1305);
  EXPECT_FLOAT_EQ(S::RotationAt(-225, -2385, 2, 1), -2385);
}

TEST(LuckyWheelSpinTest, EachPieceIsWonOneTimeInEight) {
  // 80,000 draws: the count of a piece has a standard deviation of about 94, so ±500 (over five of
  // them) holds for a fair draw, while a piece favoured by even 1 point in 100 (+800) fails.
  Random::Seed(20261224);
  std::array<int, S::kPieces> won{};
  std::array<int, 3> turns{}, easings{};
  constexpr int kDraws = 80000;
  for (int i = 0; i < kDraws; ++i) {
    const S::Draw d = S::DrawSpin();
    // The range checks are fatal because the drawn values index the counting arrays below.
    ASSERT_GE(d.k, 0);
    ASSERT_LT(d.k, S::kPieces);
    ASSERT_GE(d.m, 5);
    ASSERT_LE(d.m, 7);
    ASSERT_GE(d.randomChange, 0);
    ASSERT_LE(d.randomChange, 2);
    // Each draw goes through the same steps as a real payout, so the counts are of the pieces
    // paid, not just of the numbers drawn.
    const auto piece = S::PieceAtAngle(int32_t(S::RestAngle(S::FinalAngle(d.k, d.m))));
    ASSERT_EQ(piece, d.k);
    won[size_t(*piece)] += 1;
    turns[size_t(d.m - 5)] += 1;
    easings[size_t(d.randomChange)] += 1;
  }
  for (int p = 0; p < S::kPieces; ++p) EXPECT_NEAR(won[size_t(p)], kDraws / 8, 500) << "piece " << p;
  // About 26,667 are expected per value with a standard deviation of about 133, so 600 is four and
  // a half of them.
  for (int n : turns) EXPECT_NEAR(n, kDraws / 3, 600);
  for (int n : easings) EXPECT_NEAR(n, kDraws / 3, 600);
}

TEST(LuckyWheelSpinTest, ThePiecesTable) {
  int hearts = 0;
  for (const PieceFeatures& p : S::kPiecesOfWheel) {
    if (p.rewardCategory == RewardEnum::life) {
      ++hearts;
    } else {
      EXPECT_GT(p.originalReward, 0);
    }
  }
  EXPECT_EQ(hearts, 1);
  for (const PieceFeatures& p : S::kPiecesOfWheel) {
    if (p.rewardCategory == RewardEnum::Coins) {
      // No coin piece may exceed the featured piece's amount; an equal one is allowed.
      EXPECT_LE(p.originalReward, S::kPiecesOfWheel[S::kFeaturedPiece].originalReward);
    }
  }
}

TEST(LuckyWheelSpinTest, DueTimesFollowTheConnectivity) {
  // With the clocks 86400 seconds apart, a due time built from the wrong clock is off by a whole
  // day and cannot pass.
  constexpr int64_t kServer = 1'800'000'000, kDevice = 1'800'086'400;  // the device a day ahead
  struct Case {
    InternetState state;
    std::optional<S::SpinDue> due;
  };
  for (const Case& c : {Case{InternetState::yesApi, S::SpinDue{kServer + 14400, kDevice + 14400}},
                        Case{InternetState::noApiYeaInternet, S::SpinDue{0, kDevice + 14400}},
                        Case{InternetState::noInternet, std::nullopt}}) {
    SCOPED_TRACE(int(c.state));
    const auto due = S::DueAfterSpin({c.state, kServer, kDevice}, 14400);
    // Fatal, since the lines below read both optionals. Offline no due time is expected, even
    // though both clock values are passed in.
    ASSERT_EQ(due.has_value(), c.due.has_value());
    if (!due) continue;
    EXPECT_EQ(due->unixTime, c.due->unixTime);
    EXPECT_EQ(due->localTime, c.due->localTime);
  }
}

TEST(LuckyWheelSpinTest, TheCountdownTrustsTheServerOnlyForAServerDueTime) {
  constexpr int64_t kServer = 1000, kDevice = 5000;
  struct Case {
    InternetState state;
    int64_t unixDue, localDue, remaining;
  };
  for (const Case& c : {Case{InternetState::yesApi, 1600, 5100, 600},
                        // Spun while the server was unreachable: the device due time, even online.
                        Case{InternetState::yesApi, 0, 5100, 100},
                        Case{InternetState::noApiYeaInternet, 1600, 5100, 100},
                        Case{InternetState::noInternet, 1600, 4900, -100}}) {
    SCOPED_TRACE(int(c.state));
    // A server due time of 0 means none is set. The offline case gives 4900 - 5000 = -100: the
    // remainder may go negative here, and the text formatter shows it as zero.
    EXPECT_EQ(S::CountdownFor({c.state, kServer, kDevice}, c.unixDue, c.localDue).Remaining(), c.remaining);
  }
}

TEST(LuckyWheelSpinTest, CountdownText) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // Hours run on past a day instead of wrapping: 90061 = 25 * 3600 + 61 gives 25:01:01.
  for (const Case& c : {Case{14400, "04:00:00"}, Case{14399, "03:59:59"}, Case{30, "00:00:30"}, Case{0, "00:00:00"},
                        Case{-5, "00:00:00"}, Case{86400, "24:00:00"}, Case{90061, "25:01:01"}})
    EXPECT_EQ(FormatCountdown(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace zintora
