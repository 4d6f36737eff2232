// A small, fast JSON writer for the save records: compact output (no whitespace), values in the
// order written, the same escapes and number text as the engine's JSON writer. In embedded mode
// it writes the text as the content of a JSON string instead (every quote and backslash escaped
// once more), so a record list lands inside the save file in one pass, without building its
// text first and escaping it after.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zintora::fields {

class JsonOut {
 public:
  explicit JsonOut(std::string& out, bool embedded = false) : out_(out), embedded_(embedded) {}

  JsonOut& StartObject() { Begin('{'); return *this; }
  JsonOut& EndObject() { End('}'); return *this; }
  JsonOut& StartArray() { Begin('['); return *this; }
  JsonOut& EndArray() { End(']'); return *this; }
  JsonOut& Key(std::string_view key);
  JsonOut& String(std::string_view s);
  JsonOut& Int(int32_t v) { return Int64(v); }
  JsonOut& Int64(int64_t v);
  JsonOut& Bool(bool v) { return Literal(v ? "true" : "false"); }
  JsonOut& Null() { return Literal("null"); }
  JsonOut& Float(float v);
  JsonOut& Double(double v);
  // Already-serialised JSON, as one value.
  JsonOut& Raw(std::string_view json);

 private:
  void Separate() {
    if (needComma_) out_.push_back(',');
  }
  void Begin(char c) {
    Separate();
    out_.push_back(c);
    needComma_ = false;
  }
  void End(char c) {
    out_.push_back(c);
    needComma_ = true;
  }
  JsonOut& Literal(std::string_view text) {
    Separate();
    out_.append(text);
    needComma_ = true;
    return *this;
  }
  void Quote() {
    if (embedded_) out_.append("\\\"", 2);
    else out_.push_back('"');
  }
  // Appends JSON text, escaped once more in embedded mode.
  void AppendText(std::string_view json);

  std::string& out_;
  bool embedded_;
  bool needComma_ = false;
};

}  // namespace zintora::fields
