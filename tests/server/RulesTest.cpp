// The pure rules of the server: access decisions, body checks, merges, names, the country table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/AccessRules.h"
#include "server/AddressLimit.h"
#include "server/CountryTable.h"
#include "server/Documents.h"
#include "server/HttpServer.h"
#include "server/Images.h"

using namespace server;

namespace {

// Checks functions that get all they need as arguments, so there is no server, clock or network
// here; even the time is passed in. This helper turns literals into documents with the same
// ParseObject that the body tests examine, and on bad text it records a failure and returns an
// empty document so the test can go on. The write rules run as a parameterized suite with one test
// per row, while most other tests loop over small local tables and name the failing row in the
// message.
engine::json::Document Json(const std::string& text) {
  std::string error;
  auto doc = ParseObject(text, error);
  EXPECT_TRUE(doc.has_value()) << text << ": " << error;
  return doc ? std::move(*doc) : engine::json::Document();
}

// One attempted write: who sends it, the document before, and `result`, the whole document as it
// would be afterwards rather than the patch that was sent.
struct WriteCase {
  const char* what;
  const char* device;
  bool admin;
  const char* collection;
  const char* document;
  const char* stored;  // nullptr: absent
  const char* result;
  bool allowed;
};

// Holds no state; it exists so that TEST_P can hand each row to the test.
class WriteRules : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteRules, Decide) {
  const WriteCase& c = GetParam();
  // Kept optional so that an absent document reaches CanWrite as nullptr, which is a different
  // case from a stored empty object.
  std::optional<engine::json::Document> stored;
  if (c.stored) stored = Json(c.stored);
  auto result = Json(c.result);
  // A device writing into another's document is a new install that names it as its inviter.
  const Caller caller{c.device, c.admin, true, c.document};
  Decision d = CanWrite(caller, c.collection, c.document, stored ? &*stored : nullptr, result);
  EXPECT_EQ(d.allowed, c.allowed) << c.what << ": " << d.reason;
  if (!d.allowed) {
    // A refusal must come with a reason, whichever rule caused it.
    EXPECT_FALSE(d.reason.empty());
  }
}

// The starting point of most appends: b is an invitee already rewarded, and `name` is an unrelated
// field. Together they show whether an append leaves both the earlier entries and the other fields
// alone.
const char* const kInviter = R"({"invitees":[{"udid":"b","is_rewarded":true}],"name":"A"})";

// Another device may add exactly one entry to the end of `invitees`: its own id, not rewarded,
// with no extra field and nothing else changed. Each refused append breaks one part of that. The
// number rows guard the comparison itself: 9007199254740993 is 2^53 + 1, which no double can hold,
// so comparing as doubles would take it for 9007199254740992.0 and miss the change. Key order is
// free, as the last row shows with `ratio` and `coins` swapped.
INSTANTIATE_TEST_SUITE_P(, WriteRules, ::testing::Values(
    WriteCase{"own document, created", "a", false, "inviteUsers", "a", nullptr, R"({"referred_by":"z"})", true},
    WriteCase{"own document, anything changed", "a", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":true}],"name":"B","x":1})", true},
    WriteCase{"append self to another's", "c", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":true},{"udid":"c","is_rewarded":false}],"name":"A"})", true},
    WriteCase{"append self, key order differs", "c", false, "inviteUsers", "a", kInviter,
              R"({"name":"A","invitees":[{"udid":"b","is_rewarded":true},{"is_rewarded":false,"udid":"c"}]})", true},
    WriteCase{"first invitee of an absent document", "c", false, "inviteUsers", "a", nullptr,
              R"({"invitees":[{"udid":"c","is_rewarded":false}]})", true},
    WriteCase{"first invitee of a document without invitees", "c", false, "inviteUsers", "a", R"({"referred_by":"q"})",
              R"({"referred_by":"q","invitees":[{"udid":"c","is_rewarded":false}]})", true},
    WriteCase{"admin writes General", "", true, "General", "generalData", nullptr, R"({"generalDBVersion":3})", true},
    WriteCase{"admin writes anyone's", "", true, "inviteUsers", "a", kInviter, R"({})", true},

    WriteCase{"General without the admin token", "a", false, "General", "generalData", nullptr, R"({})", false},
    WriteCase{"unknown collection", "", true, "users", "a", nullptr, R"({})", false},
    WriteCase{"no device id", "", false, "inviteUsers", "a", nullptr, R"({"referred_by":"z"})", false},
    WriteCase{"append self as rewarded", "c", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":true},{"udid":"c","is_rewarded":true}],"name":"A"})", false},
    WriteCase{"append someone else", "c", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":true},{"udid":"d","is_rewarded":false}],"name":"A"})", false},
    WriteCase{"append self twice", "b", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":true},{"udid":"b","is_rewarded":false}],"name":"A"})", false},
    WriteCase{"append with an extra field", "c", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":true},{"udid":"c","is_rewarded":false,"coins":9}],"name":"A"})", false},
    WriteCase{"append and flip another's reward", "c", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":false},{"udid":"c","is_rewarded":false}],"name":"A"})", false},
    WriteCase{"append and change another field", "c", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":true},{"udid":"c","is_rewarded":false}],"name":"C"})", false},
    WriteCase{"append and drop a field", "c", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"b","is_rewarded":true},{"udid":"c","is_rewarded":false}]})", false},
    WriteCase{"remove an invitee", "c", false, "inviteUsers", "a", kInviter, R"({"invitees":[],"name":"A"})", false},
    WriteCase{"append in front", "c", false, "inviteUsers", "a", kInviter,
              R"({"invitees":[{"udid":"c","is_rewarded":false},{"udid":"b","is_rewarded":true}],"name":"A"})", false},
    WriteCase{"create another's with more than the invitee", "c", false, "inviteUsers", "a", nullptr,
              R"({"invitees":[{"udid":"c","is_rewarded":false}],"referred_by":"c"})", false},
    WriteCase{"no change to another's", "c", false, "inviteUsers", "a", kInviter, kInviter, false},
    WriteCase{"invitees not a list", "c", false, "inviteUsers", "a", R"({"invitees":5})",
              R"({"invitees":[{"udid":"c","is_rewarded":false}]})", false},
    WriteCase{"append and round a big number", "c", false, "inviteUsers", "a",
              R"({"coins":9007199254740993,"invitees":[]})",
              R"({"coins":9007199254740992.0,"invitees":[{"udid":"c","is_rewarded":false}]})", false},
    WriteCase{"append and turn an integer into 1.0", "c", false, "inviteUsers", "a", R"({"level":1,"invitees":[]})",
              R"({"level":1.0,"invitees":[{"udid":"c","is_rewarded":false}]})", false},
    WriteCase{"append and change a nested number's kind", "c", false, "inviteUsers", "a",
              R"({"stats":{"n":[2]},"invitees":[]})",
              R"({"stats":{"n":[2e0]},"invitees":[{"udid":"c","is_rewarded":false}]})", false},
    WriteCase{"append, numbers as they were", "c", false, "inviteUsers", "a",
              R"({"coins":9007199254740993,"ratio":0.5,"invitees":[]})",
              R"({"ratio":0.5,"coins":9007199254740993,"invitees":[{"udid":"c","is_rewarded":false}]})", true}));

// Equality here is stricter than numeric equality, because 1 and 1.0 are written back differently.
// 18446744073709551615 is 2^64 - 1 and has the same 64 bits as -1, so the sign has to be compared
// too. The string with an escaped zero character catches a comparison that stops at the first
// null. Arrays compare in order, objects by key.
TEST(ExactValues, SameKindAndSameNumber) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"1", "1", true},
      {"1", "1.0", false},
      {"1.0", "1.00", true},  // one double, written back as 1.0 either way
      {"9007199254740993", "9007199254740992.0", false},
      {"9007199254740993", "9007199254740992", false},
      {"18446744073709551615", "18446744073709551615", true},
      {"-1", "18446744073709551615", false},
      {"0.0", "-0.0", false},
      {"0.1", "0.1", true},
      {"\"a\"", "\"a\"", true},
      {"\"a\"", "\"a\\u0000\"", false},
      {"true", "1", false},
      {"null", "false", false},
      {"[1,2]", "[2,1]", false},
      {R"({"x":1,"y":[1]})", R"({"y":[1],"x":1})", true},
      {R"({"x":1})", R"({"x":1,"y":2})", false},
      {R"({"x":{"k":1,"k":2}})", R"({"x":{"k":1,"k":1}})", false},
  };
  for (const auto& c : cases) {
    // The values are bare numbers, strings and lists, but ParseObject accepts only objects, so
    // each is wrapped in a field `v`.
    auto a = Json(std::string(R"({"v":)") + c.a + "}"), b = Json(std::string(R"({"v":)") + c.b + "}");
    EXPECT_EQ(ExactlyEqual(a, b), c.equal) << c.a << " vs " << c.b;
    // Tried both ways round, because a check that only looks up the left side's fields would find
    // {"x":1} equal to {"x":1,"y":2}.
    EXPECT_EQ(ExactlyEqual(b, a), c.equal) << c.b << " vs " << c.a;
  }
}

// General can be read without a device id, inviteUsers cannot, and a collection the rules don't
// know is refused even to a caller that has one.
TEST(ReadRules, InviteUsersNeedsADeviceGeneralDoesNot) {
  EXPECT_TRUE(CanRead(Caller{"", false, false, ""}, "General").allowed);
  EXPECT_TRUE(CanRead(Caller{"a", false, false, ""}, "inviteUsers").allowed);
  EXPECT_FALSE(CanRead(Caller{"", false, false, ""}, "inviteUsers").allowed);
  EXPECT_FALSE(CanRead(Caller{"a", false, false, ""}, "secrets").allowed);
}

TEST(Bodies, OnlyJsonObjectsGetThrough) {
  struct Case {
    std::string text;
    bool ok;
  };
  // The outer object counts as a level of nesting: with kMaxDepth - 1 lists inside it the body is
  // accepted, with kMaxDepth it is refused. Brackets inside a string don't count. At the number
  // limits, 1.7976931348623157e308 is the largest finite double and passes while 1e309 overflows
  // and is refused, yet 1e-999999, too small for a double, is accepted.
  const Case cases[] = {
      {R"({"a":[1,{"b":null}]})", true},
      {"{}", true},
      {"", false},
      {"[1,2]", false},
      {R"("text")", false},
      {"{\"a\":1", false},
      {R"({"a":1} trailing)", false},
      {R"({"a":NaN})", false},
      {R"({"a":1e309})", false},                   // no double holds it: stored, it could not be written back
      {R"({"a":{"b":[907051.0009391e309]}})", false},
      {R"({"a":1.7976931348623157e308})", true},
      // A long fraction with an exponent near INT_MIN used to crash the parser.
      {"{\"n\":0." + std::string(230, '0') + "47489e-2147483450}", false},
      {"{\"n\":0." + std::string(230, '0') + "1e-999999}", true},
      {R"({"n":1e-0000000000000000000000005,"e":"1e-2147483450"})", true},
      {R"({"a":"\udc00"})", false},                // a lone surrogate is no character
      {R"({"\ud800x":1})", false},
      {R"({"a":"\ud83c\udfb0 \u00e9"})", true},   // a pair and a plain escape
      {"{\"a\":\"\xff\xfe\"}", false},            // not UTF-8
      {R"({"a":1,"a":2})", false},                 // repeated field
      {std::string(100, '[') + std::string(100, ']'), false},
      {"{\"a\":" + std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']') + "}", false},
      {"{\"a\":" + std::string(kMaxDepth - 1, '[') + std::string(kMaxDepth - 1, ']') + "}", true},
      {R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"["})", true},
  };
  for (const auto& c : cases) {
    std::string error;
    // The text is cut to 80 characters, since some rows are hundreds of characters long.
    EXPECT_EQ(ParseObject(c.text, error).has_value(), c.ok) << c.text.substr(0, 80);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
}

// The source text itself need not survive: the 38-digit integer fits no 64-bit type and may be
// rounded by the first parse. What must hold is that the text written after that parse no longer
// changes, so the comparison is between the first and second output and not with the literal.
TEST(Bodies, StoredNumbersReadBackAsTheyWereWritten) {
  // Each write stores the server's own text of the parsed body; read back, it must give the same
  // numbers, or every rewrite of a document would change them a little.
  for (const char* number : {"92147483648007190719922517444748360993", "900739333333.3393209933", "0.1",
                             "2.2250738585072011e-308", "1.7976931348623157e308", "9007199254740993"}) {
    std::string error;
    auto first = ParseObject(std::string("{\"n\":") + number + "}", error);
    ASSERT_TRUE(first) << number << ": " << error;
    const std::string stored = engine::json::Stringify(*first);
    auto again = ParseObject(stored, error);
    ASSERT_TRUE(again) << stored;
    EXPECT_EQ(engine::json::Stringify(*again), stored) << number;
  }
}

// Covers long zero runs, a value too small for a double (400 zeros and then a 1, about 1e-401,
// which reads as 0), a large one (1e300), a long tail of nines that rounds to 0.2, and a negative
// fraction with an exponent (-2.5e-34).
TEST(Bodies, LongRunsOfDigitsReadAsTheirValue) {
  // RapidJSON's full-precision parse crashed on the first and read the second as 1.7e-49.
  const std::string zeros400 = "0." + std::string(400, '0'), zeros30 = "0." + std::string(30, '0');
  for (const std::string& number : {zeros400, zeros30, zeros400 + "1", "1" + std::string(300, '0'),
                                    "0.1" + std::string(500, '9'), "-" + zeros30 + "25e-3"}) {
    std::string error;
    auto doc = ParseObject("{\"n\":[" + number + "]}", error);
    ASSERT_TRUE(doc) << number.substr(0, 40) << ": " << error;
    // strtod is the reference, and the match must be exact, without a tolerance.
    EXPECT_EQ((*doc)["n"][0].GetDouble(), std::strtod(number.c_str(), nullptr)) << number.substr(0, 40);
  }
}

// A patched field replaces the stored one whole: `map` loses its `y` and `list` becomes [3]
// instead of growing. Comparing the text also fixes the order: replaced fields keep their place
// and new ones go to the end.
TEST(Bodies, MergeSetsTopLevelFieldsOnly) {
  auto stored = Json(R"({"keep":1,"map":{"x":1,"y":2},"list":[1,2]})");
  auto patch = Json(R"({"map":{"x":9},"list":[3],"new":true})");
  auto merged = Merge(&stored, patch);
  EXPECT_EQ(engine::json::Stringify(merged), R"({"keep":1,"map":{"x":9},"list":[3],"new":true})");
  // With nothing stored, the result is just the patch.
  EXPECT_EQ(engine::json::Stringify(Merge(nullptr, patch)), R"({"map":{"x":9},"list":[3],"new":true})");
}

// The percent sign is refused in both kinds of name, so a name that is still percent-encoded does
// not pass. Image names also refuse a leading dot and two dots in a row, even inside a name such
// as a..png.
TEST(Names, DocumentAndImageNames) {
  for (const char* ok : {"generalData", "data_worldwide", "extra_FR", "3f2a-77.b"}) EXPECT_TRUE(ValidName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "a/b", "a b", "a{b}", "ä", "a%2F"}) EXPECT_FALSE(ValidName(bad)) << bad;
  // Built only from allowed characters, so its length alone must get it refused.
  EXPECT_FALSE(ValidName(std::string(129, 'a')));
  for (const char* ok : {"logo.png", "full_logo.png", "a-b_c.JPG"}) EXPECT_TRUE(ValidImageName(ok)) << ok;
  for (const char* bad : {"", "..", "../x.png", "a/b.png", "a\\b.png", ".hidden", "a..png", "a b.png", "a%2e.png"})
    EXPECT_FALSE(ValidImageName(bad)) << bad;
  // The extension is matched without regard to case, and a name without one gets the generic
  // binary type.
  EXPECT_EQ(ImageContentType("a.PNG"), "image/png");
  EXPECT_EQ(ImageContentType("a.jpeg"), "image/jpeg");
  EXPECT_EQ(ImageContentType("a"), "application/octet-stream");
}

TEST(Countries, NarrowestRangeWins) {
  CountryTable t;
  ASSERT_TRUE(t.Add("10.0.0.0/8", "FR"));
  ASSERT_TRUE(t.Add("10.1.0.0/16", "DE"));
  ASSERT_TRUE(t.Add("10.1.2.3", "IL"));
  ASSERT_TRUE(t.Add("2001:db8::/32", "JP"));
  EXPECT_EQ(t.Lookup("10.9.9.9"), "FR");
  EXPECT_EQ(t.Lookup("10.1.9.9"), "DE");
  EXPECT_EQ(t.Lookup("10.1.2.3"), "IL");
  // An IPv4 address written in IPv6-mapped form must find the IPv4 ranges.
  EXPECT_EQ(t.Lookup("::ffff:10.1.9.9"), "DE");
  EXPECT_EQ(t.Lookup("2001:db8:1::5"), "JP");
  EXPECT_FALSE(t.Lookup("11.0.0.1").has_value());
  EXPECT_FALSE(t.Lookup("not an address").has_value());
  // Refused in turn: a prefix longer than IPv4's 32 bits, an address of three parts, a lower-case
  // code, and a prefix longer than IPv6's 128 bits.
  for (auto [cidr, code] : {std::pair{"10.0.0.0/33", "FR"}, {"10.0.0/8", "FR"}, {"10.0.0.0/8", "fr"}, {"::/129", "FR"}})
    EXPECT_FALSE(t.Add(cidr, code)) << cidr << " " << code;
}

TEST(Countries, Loopback) {
  for (const char* a : {"127.0.0.1", "127.8.0.1", "::1", "::ffff:127.0.0.1"}) EXPECT_TRUE(IsLoopback(a)) << a;
  for (const char* a : {"128.0.0.1", "::2", "10.0.0.1", ""}) EXPECT_FALSE(IsLoopback(a)) << a;
}

// The order of choice is the table, then the claimed country if the caller is trusted, then the
// fallback. A claim of "fr" is passed over even when trusted, because codes must be upper case.
// With no usable claim and an empty fallback there is no country at all.
TEST(Countries, ClaimedCountryIsBelievedOnlyWhenTrusted) {
  CountryTable t;
  ASSERT_TRUE(t.Add("203.0.113.0/24", "DE"));
  EXPECT_EQ(ResolveCountry(t, "203.0.113.5", "FR", true, "WW"), "DE") << "the table comes first";
  EXPECT_EQ(ResolveCountry(t, "198.51.100.7", "FR", true, "WW"), "FR");
  EXPECT_EQ(ResolveCountry(t, "::1", "FR", true, ""), "FR");
  EXPECT_EQ(ResolveCountry(t, "127.0.0.1", "FR", false, "WW"), "WW") << "loopback alone is not trusted";
  EXPECT_EQ(ResolveCountry(t, "198.51.100.7", "fr", true, "WW"), "WW");
  EXPECT_FALSE(ResolveCountry(t, "198.51.100.7", "FR", false, "").has_value());
}

// An IPv6 client often has a whole /64 to pick addresses from, so only the first four groups form
// the key; counting single addresses would let it start afresh with each one. Mapped IPv4
// addresses share the key of the plain form, and text that doesn't parse is its own key.
TEST(ConnectionLimits, ClientsAreCountedByAddressOrIpv6Network) {
  struct Case {
    const char* address;
    const char* key;
  } cases[] = {
      {"203.0.113.9", "203.0.113.9"},
      {"::ffff:203.0.113.9", "203.0.113.9"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"::1", "::/64"},
      {"not an address", "not an address"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConnectionLimitKey(c.address), c.key) << c.address;
}

TEST(Secrets, ConstantTimeEquals) {
  EXPECT_TRUE(ConstantTimeEquals("abc", "abc"));
  EXPECT_TRUE(ConstantTimeEquals("", ""));
  EXPECT_FALSE(ConstantTimeEquals("abc", "abd"));
  // One string being the start of the other must not count as equal, so the lengths matter too.
  EXPECT_FALSE(ConstantTimeEquals("abc", "abcd"));
  EXPECT_FALSE(ConstantTimeEquals("abc", ""));
  // The length 3 is given explicitly; without it the string would end at the null character and
  // really be "a".
  EXPECT_FALSE(ConstantTimeEquals(std::string("a\0b", 3), "a"));
}

}  // namespace

// The first half checks how addresses are grouped, the second how takes are counted over time. All
// the 2001:db8:: addresses below share one /64 and therefore one allowance.
TEST(AddressLimits, AnIpv6ClientCountsByItsSlash64) {
  EXPECT_EQ(AddressLimit::Key("2001:db8:1:2:3:4:5:6"), AddressLimit::Key("2001:db8:1:2:ffff::1"));
  EXPECT_NE(AddressLimit::Key("2001:db8:1:2::1"), AddressLimit::Key("2001:db8:1:3::1"));
  EXPECT_EQ(AddressLimit::Key("::ffff:10.0.0.1"), "10.0.0.1");
  EXPECT_NE(AddressLimit::Key("10.0.0.1"), AddressLimit::Key("10.0.0.2"));
  // Two takes are allowed in any window of 60.
  AddressLimit limit(2, 60);
  int64_t retry = 0;
  EXPECT_TRUE(limit.Take("2001:db8::1", 100, retry));
  EXPECT_TRUE(limit.Take("2001:db8::2", 110, retry));
  EXPECT_FALSE(limit.Take("2001:db8::3", 120, retry));
  // The oldest take, at 100, leaves the window at 160, and 160 - 120 gives a wait of 40.
  EXPECT_EQ(retry, 40);
  EXPECT_TRUE(limit.Take("10.0.0.1", 120, retry)) << "another address";
  // At 160 only the take at 110 is left. The refused try at 120 must not have been counted, or the
  // window would still be full.
  EXPECT_TRUE(limit.Take("2001:db8::3", 160, retry)) << "the first left the window";
}
