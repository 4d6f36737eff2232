#include "game/data/FieldCodec.h"

#include <charconv>

#include "game/data/TextCodec.h"

namespace zintora::fields {

std::optional<engine::json::Document> ParseJson(std::string_view text) {
  engine::json::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError()) return std::nullopt;
  return doc;
}

namespace {
template <class N>
bool ParseWhole(std::string_view s, N& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::optional<int64_t> ToInt64(const engine::json::Value& v) {
  if (v.IsInt64()) return v.GetInt64();
  if (v.IsUint64()) return std::nullopt;  // above the int64 range
  if (v.IsDouble()) {
    const double d = v.GetDouble();
    // Whole numbers only, strictly inside the int64 range (2^63 itself is not representable).
    if (d != std::trunc(d) || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (v.IsString()) {
    int64_t out = 0;
    if (ParseWhole(std::string_view(v.GetString(), v.GetStringLength()), out)) return out;
  }
  return std::nullopt;
}

std::optional<double> ToDouble(const engine::json::Value& v) {
  if (v.IsNumber()) return v.GetDouble();
  if (v.IsString()) {
    double out = 0;
    if (ParseWhole(std::string_view(v.GetString(), v.GetStringLength()), out) && std::isfinite(out)) return out;
  }
  return std::nullopt;
}

std::optional<bool> ToBool(const engine::json::Value& v) {
  if (v.IsBool()) return v.GetBool();
  if (v.IsString()) {
    std::string_view s(v.GetString(), v.GetStringLength());
    if (s == "true" || s == "True") return true;
    if (s == "false" || s == "False") return false;
  }
  return std::nullopt;
}

void WriteChar(engine::json::Writer& w, char16_t c) {
  // An unpaired surrogate has no UTF-8 form; it is written as U+FFFD.
  const std::u16string one(1, c);
  w.String(text::Utf16ToUtf8(one));
}

bool ReadChar(const engine::json::Value& v, char16_t& out) {
  if (!v.IsString()) return false;
  const std::u16string s = text::Utf8ToUtf16(std::string_view(v.GetString(), v.GetStringLength()));
  if (s.size() != 1) return false;
  out = s[0];
  return true;
}

}  // namespace zintora::fields
