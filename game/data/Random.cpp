/*
 * Draws and reseeding share one function-local generator, so Seed affects later Range calls.
 */
#include "game/data/Random.h"

#include <random>

namespace zintora {
namespace {
std::mt19937& Generator() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}
}  // namespace

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int32_t> dist(minInclusive, maxExclusive - 1);
  return dist(Generator());
}

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

}  // namespace zintora
