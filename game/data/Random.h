// The game's random numbers: one generator for the run, seeded from the device at first use;
// tests seed it to repeat a draw.
#pragma once
#include <cstdint>

namespace zintora {

class Random {
 public:
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  static void Seed(uint32_t seed);
};

}  // namespace zintora
