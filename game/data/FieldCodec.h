// The one field list of each record drives its JSON: a record lists its fields once, as
// `static constexpr auto Fields()` returning a tuple of Field{key, member}, and Write/Read here
// walk that list. Values a record holds: bool, int32, int64, float, string, one UTF-16
// character, enumerations (as numbers), JsonAny, optional (null when absent), vector, array,
// OrderedMap and other records. An Embedded field is written as a JSON string holding the JSON
// text of its value (how the save file stores its record lists).
//
// Reading is lenient field by field: an absent key or a value of the wrong kind leaves the
// member as it was, unknown keys are ignored. Whether a whole file is usable is decided before
// (SaveManager), not here. Save files are read by SaveReader.h, which follows these rules
// without a tree.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/Json.h"
#include "game/data/JsonAny.h"
#include "game/data/JsonOut.h"
#include "game/data/MarkedList.h"
#include "game/data/OrderedMap.h"

namespace zintora::fields {

template <class C, class M>
struct Field {
  std::string_view key;
  M C::*member;
  bool embedded = false;
};

template <class C, class M>
constexpr Field<C, M> F(std::string_view key, M C::*member) { return {key, member, false}; }
template <class C, class M>
constexpr Field<C, M> Embedded(std::string_view key, M C::*member) { return {key, member, true}; }

template <class T>
concept Record = requires { T::Fields(); };

// Parses without recursion, so no nesting depth can exhaust the stack; trailing text fails, and
// with `validateUtf8` so does a string that is not valid UTF-8.
std::optional<engine::json::Document> ParseJson(std::string_view text, bool validateUtf8 = false);
// The same for a text followed by a NUL (std::string, a parsed string value): faster.
std::optional<engine::json::Document> ParseJsonTerminated(const char* text, size_t size, bool validateUtf8 = false);

// Number conversions that refuse what the target type cannot hold (no undefined casts).
std::optional<int64_t> ToInt64(const engine::json::Value& v);
std::optional<double> ToDouble(const engine::json::Value& v);
std::optional<bool> ToBool(const engine::json::Value& v);

void WriteChar(JsonOut& w, char16_t c);
// Appends a JSON string literal with the escapes the JSON writer uses; fast on long texts
// that need few escapes (the embedded record lists).
void AppendJsonString(std::string& out, std::string_view s);
bool ReadChar(const engine::json::Value& v, char16_t& out);

namespace detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsVector<MarkedList<T>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsOrderedMap : std::false_type {};
template <class T> struct IsOrderedMap<OrderedMap<T>> : std::true_type {};
template <class> inline constexpr bool kAlwaysFalse = false;
}  // namespace detail

template <class T> void Write(JsonOut& w, const T& v);
template <class T> bool Read(const engine::json::Value& j, T& out);

// The JSON text of one value.
template <class T>
std::string ToJsonText(const T& v) {
  std::string out;
  JsonOut w(out);
  Write(w, v);
  return out;
}

template <class T>
bool FromJsonText(std::string_view text, T& out) {
  auto doc = ParseJson(text);
  return doc && Read(*doc, out);
}

template <class C, class M>
void WriteField(JsonOut& w, const C& record, const Field<C, M>& f) {
  w.Key(f.key);
  if (f.embedded) w.String(ToJsonText(record.*(f.member)));
  else Write(w, record.*(f.member));
}

// Reads one present member into the field; false when its value does not fit.
template <class C, class M>
bool ReadField(const engine::json::Value& j, C& record, const Field<C, M>& f) {
  if (!f.embedded) return Read(j, record.*(f.member));
  if (!j.IsString()) return Read(j, record.*(f.member));
  auto doc = ParseJsonTerminated(j.GetString(), j.GetStringLength());
  if (!doc) return false;
  M value = record.*(f.member);
  if (!Read(*doc, value)) return false;
  record.*(f.member) = std::move(value);
  return true;
}

template <class T>
void Write(JsonOut& w, const T& v) {
  using namespace detail;
  if constexpr (std::is_same_v<T, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    w.Int(v);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    w.Int64(v);
  } else if constexpr (std::is_same_v<T, float>) {
    w.Float(std::isfinite(v) ? v : 0.0f);  // JSON has no text for NaN or infinity
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.String(v);
  } else if constexpr (std::is_same_v<T, char16_t>) {
    WriteChar(w, v);
  } else if constexpr (std::is_enum_v<T>) {
    w.Int(static_cast<int32_t>(v));
  } else if constexpr (std::is_same_v<T, JsonAny>) {
    v.Write(w);
  } else if constexpr (IsOptional<T>::value) {
    if (v) Write(w, *v);
    else w.Null();
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    w.StartArray();
    for (const auto& e : v) Write(w, e);
    w.EndArray();
  } else if constexpr (IsOrderedMap<T>::value) {
    w.StartObject();
    for (const auto& [k, e] : v) {
      w.Key(k);
      Write(w, e);
    }
    w.EndObject();
  } else if constexpr (Record<T>) {
    w.StartObject();
    std::apply([&](const auto&... f) { (WriteField(w, v, f), ...); }, T::Fields());
    w.EndObject();
  } else {
    static_assert(kAlwaysFalse<T>, "no JSON form for this type");
  }
}

template <class T>
bool Read(const engine::json::Value& j, T& out) {
  using namespace detail;
  if constexpr (std::is_same_v<T, bool>) {
    if (j.IsBool()) {
      out = j.GetBool();
      return true;
    }
    auto b = ToBool(j);
    if (b) out = *b;
    return b.has_value();
  } else if constexpr (std::is_same_v<T, int32_t> || std::is_enum_v<T>) {
    if (j.IsInt()) {  // the common case, without the conversions below
      out = static_cast<T>(j.GetInt());
      return true;
    }
    auto i = ToInt64(j);
    if (!i || *i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<T>(static_cast<int32_t>(*i));
    return true;
  } else if constexpr (std::is_same_v<T, int64_t>) {
    if (j.IsInt64()) {
      out = j.GetInt64();
      return true;
    }
    auto i = ToInt64(j);
    if (i) out = *i;
    return i.has_value();
  } else if constexpr (std::is_same_v<T, float>) {
    auto d = ToDouble(j);
    if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(*d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.IsString()) return false;
    out.assign(j.GetString(), j.GetStringLength());
    return true;
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return ReadChar(j, out);
  } else if constexpr (std::is_same_v<T, JsonAny>) {
    out = JsonAny::FromValue(j);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (j.IsNull()) {
      out.reset();
      return true;
    }
    typename T::value_type value{};
    if (!Read(j, value)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (j.IsNull()) {
      out.clear();
      return true;
    }
    if (!j.IsArray()) return false;
    T list;
    list.reserve(j.Size());
    for (const auto& e : j.GetArray()) {
      // A damaged element reads as a default one, so parallel arrays keep their lengths.
      typename T::value_type value{};
      Read(e, value);
      list.push_back(std::move(value));
    }
    out = std::move(list);
    return true;
  } else if constexpr (IsStdArray<T>::value) {
    // A fixed number of records: a shorter list leaves the rest as they are, extras are ignored.
    if (!j.IsArray()) return false;
    const size_t n = std::min<size_t>(out.size(), j.Size());
    for (size_t i = 0; i < n; ++i) Read(j[static_cast<rapidjson::SizeType>(i)], out[i]);
    return true;
  } else if constexpr (IsOrderedMap<T>::value) {
    if (!j.IsObject()) return false;
    T map;
    for (const auto& m : j.GetObject()) {
      typename T::Entry::second_type value{};
      if (Read(m.value, value)) map.Set(std::string_view(m.name.GetString(), m.name.GetStringLength()), std::move(value));
    }
    out = std::move(map);
    return true;
  } else if constexpr (Record<T>) {
    if (!j.IsObject()) return false;
    // Members usually come in field order (that is how they are written): try the next one
    // before searching, so a record reads in one pass.
    auto next = j.MemberBegin();
    std::apply(
        [&](const auto&... f) {
          ((void)([&] {
             const engine::json::Value* m = nullptr;
             if (next != j.MemberEnd() && next->name.GetStringLength() == f.key.size() &&
                 std::equal(f.key.begin(), f.key.end(), next->name.GetString())) {
               m = &next->value;
               ++next;
             } else {
               m = engine::json::Member(j, f.key);
             }
             if (m) ReadField(*m, out, f);
           }()),
           ...);
        },
        T::Fields());
    return true;
  } else {
    static_assert(kAlwaysFalse<T>, "no JSON form for this type");
  }
}

}  // namespace zintora::fields
