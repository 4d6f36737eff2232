/*
 * Writes JSON values straight into the caller's string, adding commas as it goes. Each value calls
 * Separate() first and sets needComma_ after, so the next one knows whether a comma is due. Text
 * that may hold quotes or backslashes goes through AppendText, which adds the second escaping in
 * embedded mode.
 */
#include "game/data/JsonOut.h"

#include <charconv>

#include "engine/Json.h"

namespace zintora::fields {
namespace {
bool NeedsEscape(std::string_view s) {
  for (char ch : s) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not count as control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == '"' || c == '\\') return true;
  }
  return false;
}
}  // namespace

void AppendJsonString(std::string& out, std::string_view s);  // FieldCodec.cpp

void JsonOut::AppendText(std::string_view json) {
  if (!embedded_) {
    out_.append(json);
    return;
  }
  // `run` marks the start of plain text not yet copied, so stretches without escapes are appended
  // in one piece.
  size_t run = 0;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c != '"' && c != '\\') continue;
    out_.append(json.data() + run, i - run);
    out_.push_back('\\');
    out_.push_back(c);
    run = i + 1;
  }
  out_.append(json.data() + run, json.size() - run);
}

JsonOut& JsonOut::Key(std::string_view key) {
  String(key);
  out_.push_back(':');
  // The value after a key must not get a comma.
  needComma_ = false;
  return *this;
}

JsonOut& JsonOut::String(std::string_view s) {
  Separate();
  if (!NeedsEscape(s)) {
    Quote();
    out_.append(s);
    Quote();
  } else {
    std::string escaped;
    AppendJsonString(escaped, s);
    AppendText(escaped);
  }
  needComma_ = true;
  return *this;
}

JsonOut& JsonOut::Int64(int64_t v) {
  Separate();
  // The longest value, -9223372036854775808, takes 20 characters.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, end);
  needComma_ = true;
  return *this;
}

JsonOut& JsonOut::Float(float v) { return Raw(engine::json::FloatText(v)); }
JsonOut& JsonOut::Double(double v) { return Raw(engine::json::DoubleText(v)); }

JsonOut& JsonOut::Raw(std::string_view json) {
  Separate();
  AppendText(json);
  needComma_ = true;
  return *this;
}

}  // namespace zintora::fields
