/*
 * Feeds the JSON parser arrays nested 200, 257 and a million deep, of which the first alone
 * passes, and text after a document.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"

TEST(JsonParse, RefusesNestingDeeperThanTheLimitWithoutCrashing) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(engine::json::Parse(nested(200)));
  EXPECT_FALSE(engine::json::Parse(nested(257)));
  EXPECT_FALSE(engine::json::Parse(nested(1'000'000)));  // would overflow a recursive parser
  EXPECT_FALSE(engine::json::Parse("{\"a\":1} trailing"));
}
