#include "game/data/FieldCodec.h"

#include <array>
#include <charconv>
#include <cstring>

#include "game/data/TextCodec.h"

namespace zintora::fields {

namespace {
constexpr unsigned kFlags = rapidjson::kParseIterativeFlag;
constexpr unsigned kValidatingFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

// Whether a lead byte among the last three announces more bytes than follow it.
bool EndsInsideACharacter(const char* text, size_t size) {
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto c = static_cast<unsigned char>(text[size - back]);
    if (c < 0xC0) continue;
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    return length > back;
  }
  return false;
}
}  // namespace

std::optional<engine::json::Document> ParseJson(std::string_view text, bool validateUtf8) {
  if (!engine::json::ExponentsFit(text)) return std::nullopt;
  engine::json::Document doc;
  if (validateUtf8) doc.Parse<kValidatingFlags>(text.data(), text.size());
  else doc.Parse<kFlags>(text.data(), text.size());
  if (doc.HasParseError()) return std::nullopt;
  return doc;
}

std::optional<engine::json::Document> ParseJsonTerminated(const char* text, size_t size, bool validateUtf8) {
  // The terminated form reads faster, but would stop at a NUL inside the text; and validating, it
  // takes all the bytes a lead byte announces, past the NUL when the text ends in a cut character.
  if (std::memchr(text, 0, size) || (validateUtf8 && EndsInsideACharacter(text, size)))
    return ParseJson(std::string_view(text, size), validateUtf8);
  if (!engine::json::ExponentsFit(std::string_view(text, size))) return std::nullopt;
  engine::json::Document doc;
  if (validateUtf8) doc.Parse<kValidatingFlags>(text);
  else doc.Parse<kFlags>(text);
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

void WriteChar(JsonOut& w, char16_t c) {
  // An unpaired surrogate has no UTF-8 form; it is written as U+FFFD.
  uint32_t cp = (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
  char buf[3];
  size_t n = 0;
  if (cp < 0x80) {
    buf[n++] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    buf[n++] = static_cast<char>(0xC0 | (cp >> 6));
    buf[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    buf[n++] = static_cast<char>(0xE0 | (cp >> 12));
    buf[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    buf[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  w.String(std::string_view(buf, n));
}

void AppendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Extra bytes per character: 0 plain, 1 for \" \\ \b \f \n \r \t, 5 for \u00XX.
  static constexpr auto kExtra = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = 5;
    for (unsigned char c : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) t[c] = 1;
    return t;
  }();
  size_t extra = 0;
  for (char c : s) extra += kExtra[static_cast<unsigned char>(c)];
  const size_t at = out.size();
  out.resize(at + s.size() + extra + 2);
  char* p = out.data() + at;
  *p++ = '"';
  if (extra == 0) {
    std::memcpy(p, s.data(), s.size());
    p += s.size();
  } else {
    size_t run = 0;  // start of the stretch copied as it is
    for (size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      const uint8_t more = kExtra[c];
      if (more == 0) continue;
      std::memcpy(p, s.data() + run, i - run);
      p += i - run;
      run = i + 1;
      *p++ = '\\';
      if (more == 1) {
        *p++ = c == '"' ? '"' : c == '\\' ? '\\' : c == '\b' ? 'b' : c == '\f' ? 'f' : c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
      } else {
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 0xF];
      }
    }
    std::memcpy(p, s.data() + run, s.size() - run);
    p += s.size() - run;
  }
  *p = '"';
}

bool ReadChar(const engine::json::Value& v, char16_t& out) {
  if (!v.IsString()) return false;
  if (v.GetStringLength() == 1 && static_cast<unsigned char>(v.GetString()[0]) < 0x80) {
    out = static_cast<char16_t>(v.GetString()[0]);  // the common case, without a conversion
    return true;
  }
  const std::u16string s = text::Utf8ToUtf16(std::string_view(v.GetString(), v.GetStringLength()));
  if (s.size() != 1) return false;
  out = s[0];
  return true;
}

}  // namespace zintora::fields
