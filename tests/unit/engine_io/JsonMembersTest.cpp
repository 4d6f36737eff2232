// Reading members of outside documents: a number that does not fit the type asked for is no
// value, never an undefined conversion or a wrapped one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Json.h"

TEST(JsonMembers, GetIntGivesOnlyWholeNumbersThatFit) {
  const struct {
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {
      {"12", 12},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775807", INT64_MAX},
      {"3.75", 3},
      {"9223372036854775808", std::nullopt},   // past int64, read as an unsigned number
      {"18446744073709551616", std::nullopt},  // past uint64, read as a double
      {"1e300", std::nullopt},
      {"-1e300", std::nullopt},
      {"\"12\"", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    auto doc = engine::json::Parse(std::string(R"({"n":)") + c.text + "}");
    ASSERT_TRUE(doc) << c.text;
    EXPECT_EQ(engine::json::GetInt(*doc, "n"), c.value) << c.text;
  }
}
