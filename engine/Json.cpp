/*
 * Parses JSON text into a RapidJSON document, writes values back, formats numbers as plain
 * decimals and reads members by type. Parse checks the exponents before the parser runs and the
 * nesting after it, and yields nothing if any step fails. The typed getters go through Member and
 * return an empty optional when the key is absent or its value has another type, so callers need
 * no separate check.
 */
#include "engine/Json.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::json {

namespace {
constexpr int kMaxDepth = 256;

// The root counts as level 1, so [[1]] has depth 3. The walk stops at the first value past the
// limit, so a result above it means only "too deep".
int Depth(const Value& root) {
  // Explicit stack: the value may be deeper than the call stack allows.
  int deepest = 0;
  std::vector<std::pair<const Value*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [v, d] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, d);
    if (deepest > kMaxDepth) return deepest;
    if (v->IsObject())
      for (auto& m : v->GetObject()) stack.push_back({&m.value, d + 1});
    else if (v->IsArray())
      for (auto& e : v->GetArray()) stack.push_back({&e, d + 1});
  }
  return deepest;
}
}  // namespace

// Refuses a number whose exponent has more than six digits after its leading zeros: 1e0000007
// passes, 1e1234567 does not. Text inside strings is skipped.
bool ExponentsFit(std::string_view text) {
  constexpr size_t kMaxExponentDigits = 6;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if ((c != 'e' && c != 'E') || i == 0) continue;
    const char before = text[i - 1];
    // An exponent follows a digit or a point; this passes over the letter e in true and false.
    if (!(before >= '0' && before <= '9') && before != '.') continue;
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    while (j < text.size() && text[j] == '0') ++j;
    size_t digits = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      ++digits;
      ++j;
    }
    if (digits > kMaxExponentDigits) return false;
    // The loop's own increment then resumes at j, the first character not yet examined.
    i = j - 1;
  }
  return true;
}

std::optional<Document> Parse(std::string_view text) {
  // Iterative, so a hostile deeply nested text cannot exhaust the stack here; the depth check
  // keeps the recursive writers and readers of the result safe as well.
  if (!ExponentsFit(text)) return std::nullopt;
  Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError() || Depth(doc) > kMaxDepth) return std::nullopt;
  return doc;
}

std::string Stringify(const Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

namespace {
// The shortest round-trip digits, written out without an exponent: the save format reads plain
// decimals ("0.0005", not "5e-04").
template <typename T>
std::string ShortestText(T value) {
  // NaN and infinities leave here because the code below relies on the 'e' that scientific form
  // gives finite values.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (ec != std::errc()) return "0";
  const std::string_view text(buf, size_t(end - buf));
  const size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Negative zero ends here too, so it loses its sign.
  if (digits == "0") return "0";
  // value = 0.d1d2d3... × 10^(exponent + 1): `point` digits stand before the decimal point.
  int exponent = 0;
  // std::from_chars does not accept a leading plus sign, so it is skipped first.
  const char* exponentText = text.data() + e + 1;
  if (*exponentText == '+') ++exponentText;
  std::from_chars(exponentText, text.data() + text.size(), exponent);
  // 0.0005 arrives as 5e-04: point is -3, giving "0." plus three zeros plus "5". 1500 has digits
  // "15" and point 4, so two zeros are appended. 12.5 has digits "125" and point 2, so the decimal
  // point goes inside.
  const long point = long(exponent) + 1;
  std::string out = negative ? "-" : "";
  if (point <= 0) {
    out += "0." + std::string(size_t(-point), '0') + digits;
  } else if (size_t(point) >= digits.size()) {
    out += digits + std::string(size_t(point) - digits.size(), '0');
  } else {
    out += digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
  }
  return out;
}
}  // namespace

// Formats as float, not double: 0.1f gives "0.1", while widening it first would bring out the
// digits of its rounding error.
std::string FloatText(float value) { return ShortestText(value); }
std::string DoubleText(double value) { return ShortestText(value); }

// Returns null for a non-object or an absent key. The pointer refers into the object, so it lasts
// only while that is alive and unchanged.
const Value* Member(const Value& object, std::string_view key) {
  if (!object.IsObject()) return nullptr;
  auto it = object.FindMember(Value(key.data(), static_cast<rapidjson::SizeType>(key.size())));
  return it == object.MemberEnd() ? nullptr : &it->value;
}

std::optional<std::string> GetString(const Value& object, std::string_view key) {
  const Value* v = Member(object, key);
  if (!v || !v->IsString()) return std::nullopt;
  // The explicit length keeps text after an embedded null character.
  return std::string(v->GetString(), v->GetStringLength());
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2; numbers outside int64 give
// nothing.
std::optional<int64_t> GetInt(const Value& object, std::string_view key) {
  const Value* v = Member(object, key);
  if (!v || !v->IsNumber()) return std::nullopt;
  if (v->IsInt64()) return v->GetInt64();
  if (v->IsUint64()) return std::nullopt;  // past INT64_MAX
  // Converting a double outside int64's range is undefined; 2^63 itself is already outside.
  const double d = v->GetDouble();
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
  return static_cast<int64_t>(d);
}

// Takes integers too, but those beyond 2^53 may be rounded.
std::optional<double> GetNumber(const Value& object, std::string_view key) {
  const Value* v = Member(object, key);
  if (!v || !v->IsNumber()) return std::nullopt;
  return v->GetDouble();
}

// Only true and false count; the numbers 0 and 1 give nothing.
std::optional<bool> GetBool(const Value& object, std::string_view key) {
  const Value* v = Member(object, key);
  if (!v || !v->IsBool()) return std::nullopt;
  return v->GetBool();
}

}  // namespace engine::json
