// The streaming writer's exact output: what the save file and the protocol bodies rely on.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Json.h"

namespace {

using engine::json::Writer;

// The calls chain on one writer, which puts in the commas, colons and quotes itself, so the text
// shows where each separator falls between values, keys and nested containers.
TEST(JsonWriter, KeysInWrittenOrderWithoutWhitespace) {
  Writer w;
  // The Int64 value is -(2^53 + 1), which a double cannot hold: written by way of a double it
  // would end in 992 instead of 993.
  w.StartObject()
      .Key("zeta").Int(1)
      .Key("alpha").StartArray().Bool(true).Null().Int64(-9007199254740993LL).EndArray()
      .Key("mid").StartObject().EndObject()
      .Key("f").Float(2.5f)
      .EndObject();
  EXPECT_EQ(w.Take(), "{\"zeta\":1,\"alpha\":[true,null,-9007199254740993],\"mid\":{},\"f\":2.5}");
}

TEST(JsonWriter, FloatTextIsShortestDecimalWithoutExponent) {
  struct Case {
    float value;
    const char* text;
  };
  // The digits have to be the fewest that still name the same float. 0.1f widened to a double is
  // about 0.10000000149, so choosing digits at double precision would print the long form.
  // FLT_TRUE_MIN is about 1.4e-45, yet the single digit 1 is enough to tell it from its
  // neighbours, and FLT_MAX is filled up with zeros after its eight significant digits.
  const Case cases[] = {
      {0.1f, "0.1"},
      {3.0f, "3"},
      {-0.5f, "-0.5"},
      {0.0f, "0"},
      {100.0f, "100"},
      {123456.7f, "123456.7"},
      {0.3f, "0.3"},
      {16777216.0f, "16777216"},
      // tiny
      {5e-4f, "0.0005"},
      {1e-5f, "0.00001"},
      {FLT_MIN, "0.000000000000000000000000000000000000011754944"},
      {FLT_TRUE_MIN, "0.000000000000000000000000000000000000000000001"},
      // huge
      {1e10f, "10000000000"},
      {FLT_MAX, "340282350000000000000000000000000000000"},
      // negative
      {-5e-4f, "-0.0005"},
      {-1e10f, "-10000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::json::FloatText(c.value), c.text) << c.text;

  struct DoubleCase {
    double value;
    const char* text;
  };
  // The same rule at double precision: fewest digits, zeros in place of an exponent.
  const DoubleCase doubles[] = {
      {0.1, "0.1"},
      {5e-4, "0.0005"},
      {-2.5e-7, "-0.00000025"},
      {1e21, "1000000000000000000000"},
      {-1.5e22, "-15000000000000000000000"},
  };
  for (const auto& c : doubles) EXPECT_EQ(engine::json::DoubleText(c.value), c.text) << c.text;
  // Written out, these run to hundreds of digits, so the test checks properties instead of exact
  // text: no exponent sign, and the same double when read back.
  for (double v : {DBL_MAX, DBL_TRUE_MIN, -DBL_MIN}) {
    const std::string text = engine::json::DoubleText(v);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

TEST(JsonWriter, FloatTextReadsBackToTheSameFloat) {
  // 16777217 is 2^24 + 1, which no float holds, so the literal is already 16777216 here.
  // 0.999999940395f is the largest float below 1; one digit too few would round it up to 1.
  const float values[] = {0.1f, 1.0f / 3.0f, 2.0f / 3.0f, 1e-5f, 7.038531e-26f, FLT_MIN, FLT_TRUE_MIN,
                          FLT_MAX, 16777217.0f, 0.999999940395f, 1234.5678f, -3.14159265f};
  for (float v : values) {
    const std::string text = engine::json::FloatText(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
  // A sweep over exponents and mantissas, including values a double would print long.
  for (float v = 1e-30f; v < 1e30f; v *= 1.37f) {
    const std::string text = engine::json::FloatText(v);
    // ASSERT ends the test at the first mismatch, since the sweep takes over four hundred steps
    // and one fault could otherwise fill the log.
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
}

TEST(JsonWriter, StringsAreEscapedOnlyWhereJsonRequires) {
  struct Case {
    // A std::string rather than a char pointer, because one input has a zero byte inside it; its
    // length of 7 is passed explicitly so the text does not end after "nul".
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"a/b", "\"a/b\""},
      {"line\nfeed\ttab\rret\bbs\fff", "\"line\\nfeed\\ttab\\rret\\bbs\\fff\""},
      {std::string("nul\0x\x01\x1f", 7), "\"nul\\u0000x\\u0001\\u001F\""},
      {"caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x8E\x89", "\"caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x8E\x89\""},
  };
  for (const auto& c : cases) {
    Writer w;
    w.String(c.in);
    EXPECT_EQ(w.Take(), c.out);
  }
  // Keys take the same escaping as values; a raw quote in a key would end it early.
  Writer keyed;
  keyed.StartObject().Key("k\"ey").String("v").EndObject();
  EXPECT_EQ(keyed.Take(), "{\"k\\\"ey\":\"v\"}");
}

TEST(JsonWriter, OutputParsesBackToTheSameValues) {
  Writer w;
  w.StartObject().Key("name").String("Zo\xC3\xAB \"Q\"").Key("ratio").Float(0.1f).Key("n").Int(-7).EndObject();
  auto doc = engine::json::Parse(w.Take());
  ASSERT_TRUE(doc);
  EXPECT_EQ(engine::json::GetString(*doc, "name"), "Zo\xC3\xAB \"Q\"");
  // The document gives the double nearest to 0.1, which differs from 0.1f widened to a double.
  // Only after the cast back to float are the two equal.
  EXPECT_EQ(static_cast<float>(*engine::json::GetNumber(*doc, "ratio")), 0.1f);
  EXPECT_EQ(engine::json::GetInt(*doc, "n"), -7);
}

}  // namespace

TEST(JsonParse, ExponentsOfAMillionOrMoreAreRefusedBeforeTheParse) {
  // This puts 235 digits after the point. A parser that subtracts them from the exponent
  // -2147483450 reaches -2147483685, below the smallest 32-bit int, -2147483648.
  const std::string longFraction = "0." + std::string(230, '0') + "47489";
  struct Case {
    std::string text;
    bool fits;
  };
  // The limit is on the exponent's size whatever its sign: 999999 passes and 1000000 does not.
  // Leading zeros must be skipped before counting digits, and a scan that took the escaped quote
  // for the end of the string would wrongly see 2e9999999 as a number.
  const Case cases[] = {
      {"[" + longFraction + "e-2147483450]", false},  // wrapped the parser's exponent sum
      {"[1e1000000]", false},
      {"[2.5E+0001000000]", false},
      {"[" + longFraction + "e-999999]", true},
      {"[1e-00000000000000000000000000005]", true},  // leading zeros are no size
      {R"({"e":"1e-2147483450","f":"\"2e9999999"})", true},  // inside strings, escaped quote too
      {"[1.5e5,2]", true},
  };
  for (const Case& c : cases) {
    // Only the last 60 characters go into the message: the long cases exceed 230, and their
    // exponent stands at the end.
    EXPECT_EQ(engine::json::ExponentsFit(c.text), c.fits) << c.text.substr(c.text.size() > 60 ? c.text.size() - 60 : 0);
    EXPECT_EQ(engine::json::Parse(c.text).has_value(), c.fits);
  }
}
