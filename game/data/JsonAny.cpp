/*
 * Sorts a parsed JSON value into one of six kinds and gives it back as a C++ value or as JSON
 * text. FromValue picks the kind, the As methods read it, and Write emits it, also serving
 * AsString for kinds other than String. A factory fills just the member its kind uses, which lets
 * the defaulted comparison work field by field.
 */
#include "game/data/JsonAny.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace zintora {
namespace {
// Depth of a value, measured without recursion.
int Depth(const engine::json::Value& root, int limit) {
  struct Item { const engine::json::Value* v; int depth; };
  std::vector<Item> stack{{&root, 1}};
  int max = 0;
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    if (it.depth > max) max = it.depth;
    // Stops at the first value past the limit, so a larger result means only "too deep". The root
    // counts as 1, which makes [[1]] three deep.
    if (max > limit) return max;
    if (it.v->IsArray()) {
      for (const auto& e : it.v->GetArray()) stack.push_back({&e, it.depth + 1});
    } else if (it.v->IsObject()) {
      for (const auto& m : it.v->GetObject()) stack.push_back({&m.value, it.depth + 1});
    }
  }
  return max;
}
}  // namespace

JsonAny JsonAny::Bool(bool b) { JsonAny a; a.kind_ = Kind::Bool; a.b_ = b; return a; }
JsonAny JsonAny::Int(int64_t i) { JsonAny a; a.kind_ = Kind::Int; a.i_ = i; return a; }
JsonAny JsonAny::Double(double d) {
  JsonAny a;
  if (!std::isfinite(d)) return a;  // JSON has no text for these
  a.kind_ = Kind::Double;
  a.d_ = d;
  return a;
}
JsonAny JsonAny::String(std::string s) { JsonAny a; a.kind_ = Kind::String; a.s_ = std::move(s); return a; }

// The integer test comes before the double test, so whole numbers within int64_t keep full
// precision. 9223372036854775808 is one too large and ends up as Raw text.
JsonAny JsonAny::FromValue(const engine::json::Value& v) {
  if (v.IsNull()) return {};
  if (v.IsBool()) return Bool(v.GetBool());
  if (v.IsInt64()) return Int(v.GetInt64());
  if (v.IsString()) return String(std::string(v.GetString(), v.GetStringLength()));
  if (v.IsDouble()) return Double(v.GetDouble());
  if (Depth(v, kMaxDepth) > kMaxDepth) return {};
  JsonAny a;
  a.kind_ = Kind::Raw;
  a.s_ = engine::json::Stringify(v);  // arrays, objects, integers above int64
  return a;
}

std::optional<int64_t> JsonAny::AsInt() const {
  switch (kind_) {
    case Kind::Int: return i_;
    case Kind::Double:
      // The bounds lie just inside the int64_t range, where the cast is defined. 3.0 gives 3; 3.5
      // gives none.
      if (d_ == std::trunc(d_) && d_ >= -9.2e18 && d_ <= 9.2e18) return static_cast<int64_t>(d_);
      return std::nullopt;
    case Kind::String: {
      int64_t out = 0;
      auto [p, ec] = std::from_chars(s_.data(), s_.data() + s_.size(), out);
      // The whole text must be used up: "42" is accepted, "42x" and an empty string are not.
      if (ec == std::errc() && p == s_.data() + s_.size()) return out;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

std::optional<double> JsonAny::AsDouble() const {
  // Integers beyond 2^53 may be rounded here.
  if (kind_ == Kind::Int) return static_cast<double>(i_);
  if (kind_ == Kind::Double) return d_;
  return std::nullopt;
}

std::optional<bool> JsonAny::AsBool() const {
  if (kind_ == Kind::Bool) return b_;
  return std::nullopt;
}

std::string JsonAny::AsString() const {
  if (kind_ == Kind::String) return s_;
  std::string out;
  fields::JsonOut w(out);
  Write(w);
  return out;
}

void JsonAny::Write(fields::JsonOut& w) const {
  switch (kind_) {
    case Kind::Null: w.Null(); break;
    case Kind::Bool: w.Bool(b_); break;
    case Kind::Int: w.Int64(i_); break;
    case Kind::Double: w.Double(d_); break;
    case Kind::String: w.String(s_); break;
    // Raw text is already JSON and goes in unquoted, where String adds quotes and escapes.
    case Kind::Raw: w.Raw(s_); break;
  }
}

}  // namespace zintora
