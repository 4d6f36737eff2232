// JSON for the game and the server: RapidJSON documents to parse and edit, and a streaming
// writer whose output is exact (key order as written, no whitespace, chosen float text).
#pragma once
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using Document = rapidjson::Document;
using Value = rapidjson::Value;

// Parses text; nullopt on any syntax error, nesting deeper than 256 or an exponent that
// ExponentsFit refuses. Never throws.
std::optional<Document> Parse(std::string_view text);

// Whether every number's exponent in the text (outside strings) is under a million, leading zeros
// aside. RapidJSON adds an exponent to the count of fraction digits in an int: near INT_MIN the
// sum wraps and the parse reads far outside its table of powers. Such exponents only ever mean 0
// or infinity, so every parse of outside text asks this first.
bool ExponentsFit(std::string_view text);

// Serialises a value compactly (no whitespace), members in stored order.
std::string Stringify(const Value& value);

// Shortest decimal text that reads back as the same 32-bit float, never with an exponent
// ("0.5", "0.0005", "10000000000"). Integral values have no fraction ("3").
std::string FloatText(float value);
// The same for doubles.
std::string DoubleText(double value);

// Streaming writer: every call appends exactly the JSON it names.
class Writer {
 public:
  Writer() : writer_(buffer_) {}
  Writer& StartObject() { writer_.StartObject(); return *this; }
  Writer& EndObject() { writer_.EndObject(); return *this; }
  Writer& StartArray() { writer_.StartArray(); return *this; }
  Writer& EndArray() { writer_.EndArray(); return *this; }
  Writer& Key(std::string_view k) { writer_.Key(k.data(), static_cast<rapidjson::SizeType>(k.size())); return *this; }
  Writer& String(std::string_view s) { writer_.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); return *this; }
  Writer& Int(int32_t v) { writer_.Int(v); return *this; }
  Writer& Int64(int64_t v) { writer_.Int64(v); return *this; }
  Writer& Bool(bool v) { writer_.Bool(v); return *this; }
  Writer& Null() { writer_.Null(); return *this; }
  Writer& Float(float v) { return Raw(FloatText(v)); }
  Writer& Double(double v) { return Raw(DoubleText(v)); }
  // Appends already-serialised JSON as one value (nested documents, exact number text).
  Writer& Raw(std::string_view json) {
    writer_.RawValue(json.data(), json.size(), rapidjson::kNumberType);
    return *this;
  }
  Writer& Value(const json::Value& v) { v.Accept(writer_); return *this; }
  std::string Take() const { return std::string(buffer_.GetString(), buffer_.GetSize()); }

 private:
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// Typed reads that tolerate a missing or mistyped member.
const Value* Member(const Value& object, std::string_view key);
std::optional<std::string> GetString(const Value& object, std::string_view key);
// A number as int64, a fraction cut off; none when it does not fit.
std::optional<int64_t> GetInt(const Value& object, std::string_view key);
std::optional<double> GetNumber(const Value& object, std::string_view key);
std::optional<bool> GetBool(const Value& object, std::string_view key);

}  // namespace engine::json
