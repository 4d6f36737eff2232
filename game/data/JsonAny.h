// One JSON value of any kind, held by value so it can live in records and be copied: the
// entries of the content catalogue are maps whose values the game does not type in advance.
// Scalars are kept as such; arrays, objects and numbers that fit no scalar keep their exact
// JSON text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "game/data/JsonOut.h"

namespace zintora {

class JsonAny {
 public:
  enum class Kind { Null, Bool, Int, Double, String, Raw };

  JsonAny() = default;
  static JsonAny Bool(bool b);
  static JsonAny Int(int64_t i);
  static JsonAny Double(double d);
  static JsonAny String(std::string s);
  // Copies a parsed value. Values nested deeper than kMaxDepth become null: nothing the game
  // stores is that deep, and serialising them again would recurse without bound.
  static JsonAny FromValue(const engine::json::Value& v);
  static constexpr int kMaxDepth = 32;

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsString() const { return kind_ == Kind::String; }
  // The value as an integer when it is an integral number (or a string of one).
  std::optional<int64_t> AsInt() const;
  std::optional<double> AsDouble() const;
  std::optional<bool> AsBool() const;
  // The string itself, or the JSON text of any other kind.
  std::string AsString() const;

  void Write(fields::JsonOut& w) const;
  bool operator==(const JsonAny&) const = default;

 private:
  Kind kind_ = Kind::Null;
  bool b_ = false;
  int64_t i_ = 0;
  double d_ = 0;
  std::string s_;  // String content, or Raw JSON text
};

}  // namespace zintora
