// The save loader's reader: JSON text read front to back straight into the records, with no tree
// in between, checked as it goes. It reads a text in one of two forms:
//   plain   - JSON text as it is (the save file itself);
//   escaped - the JSON text of a record list as it stands inside the save file's string, every
//             quote and backslash escaped once more (how JsonOut's embedded mode writes it),
//             read where it lies, without unescaping it first.
// The escaped form handles the escapes the save writer produces; on anything else (another
// escape, text that is not JSON) it throws Unusual, and the caller reads the string's decoded
// text in the plain form, which has the last word: it throws Malformed on text that is not JSON.
//
// Pull(reader, value) mirrors Read(json::Value, value) of FieldCodec.h value for value (scalars
// are converted by the same code), so the two agree on what fits; numbers are exact (integers
// by their digits, other numbers correctly rounded), where a tree's fast parse can drift.
//
// Strings are checked to be UTF-8 as they are scanned; every other byte of a text that reads
// is one of JSON's ASCII marks, so a text that reads is UTF-8 throughout.
//
// The text must be followed by a NUL (std::string's data): every scan stops there.
#pragma once
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/Utf8.h"
#include "game/data/FieldCodec.h"
#include "game/data/JsonAny.h"
#include "game/data/OrderedMap.h"

namespace zintora::fields {

// The reader's small steps run for every token of a large save: kept out of calls.
#define ZINTORA_HOT [[gnu::always_inline]] inline

struct Malformed {};
struct Unusual {};

enum class JsonKind : uint8_t { Object, Array, String, Bool, Null, Number };

namespace reader_detail {
// Bytes that end a run of plain string content: the quote, the backslash, control characters,
// and the first byte of a multi-byte character, which is checked on its own.
inline constexpr auto kStringStop = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = true;
  for (int c = 0x80; c < 0x100; ++c) t[static_cast<size_t>(c)] = true;
  t['"'] = t['\\'] = true;
  return t;
}();
inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
// memcmp for the short, run-time lengths of keys, inline.
inline bool SameBytes(const char* a, const char* b, size_t n) {
  for (; n >= 8; a += 8, b += 8, n -= 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n)
    if (*a++ != *b++) return false;
  return true;
}
}  // namespace reader_detail

template <bool Escaped>
class PullReader {
 public:
  // [begin, end) followed by a NUL.
  PullReader(const char* begin, const char* end) : p_(begin), end_(end) {}

  const char* Position() const { return p_; }
  const char* End() const { return end_; }
  void MoveTo(const char* p) { p_ = p; }

  [[noreturn]] static void Fail() {
    if constexpr (Escaped) throw Unusual{};
    else throw Malformed{};
  }

  // The kind of the next value, whitespace skipped; nothing consumed.
  ZINTORA_HOT JsonKind Peek() {
    SkipSpace();
    switch (*p_) {
      case '{': return JsonKind::Object;
      case '[': return JsonKind::Array;
      case 't':
      case 'f': return JsonKind::Bool;
      case 'n': return JsonKind::Null;
      case '-': case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9': return JsonKind::Number;
      default:
        if (IsQuote()) return JsonKind::String;
        Fail();
    }
  }

  // Containers, after Peek: Begin consumes the bracket; Next is true while a member (then at
  // its key) or an element follows, and consumes the closing bracket when not.
  void Begin() { ++p_; }
  bool NextMember(bool& first) { return NextItem('}', first); }
  bool NextElement(bool& first) { return NextItem(']', first); }

  // Whether the member's key is `key`; if so the key and its colon are consumed. Keys the
  // records use need no escape, so one comparison of the text decides the common case.
  ZINTORA_HOT bool MatchKey(std::string_view key) {
    constexpr size_t q = Escaped ? 2 : 1;
    const size_t n = key.size();
    if (static_cast<size_t>(end_ - p_) < n + 2 * q + 1) return false;
    if (!QuoteAt(p_) || !reader_detail::SameBytes(p_ + q, key.data(), n) || !QuoteAt(p_ + q + n) ||
        p_[2 * q + n] != ':')
      return false;
    p_ += n + 2 * q + 1;
    return true;
  }
  // The member's key (valid until the next string is read), its colon consumed.
  std::string_view Key() {
    SkipSpace();
    if (!IsQuote()) Fail();
    const std::string_view key = String();
    SkipSpace();
    if (*p_ != ':') Fail();
    ++p_;
    return key;
  }

  // A string value, after Peek; the view is valid until the next string is read.
  std::string_view String() {
    p_ += Escaped ? 2 : 1;
    const char* s = p_;
    ScanContent();
    if (IsQuote()) {
      const std::string_view out(s, static_cast<size_t>(p_ - s));
      p_ += Escaped ? 2 : 1;
      return out;
    }
    return StringWithEscapes(s);
  }
  bool Bool() {
    if (*p_ == 't' && Literal("true", 4)) return true;
    if (*p_ == 'f' && Literal("false", 5)) return false;
    Fail();
  }
  void Null() {
    if (!Literal("null", 4)) Fail();
  }
  // A number, after Peek, as the tree would hold it: integers that fit 64 bits as such, any
  // other number as the double nearest to it. Returns its text.
  std::string_view Number(engine::json::Value& out) {
    using reader_detail::IsDigit;
    const char* s = p_;
    const bool minus = *p_ == '-';
    if (minus) ++p_;
    uint64_t u = 0;
    if (*p_ == '0') {
      ++p_;
    } else if (IsDigit(*p_)) {
      const char* digits = p_;
      do u = u * 10 + static_cast<uint64_t>(*p_++ - '0');
      while (IsDigit(*p_) && p_ - digits < 19);
      if (IsDigit(*p_)) return LongNumber(s, out);
    } else {
      Fail();
    }
    if (*p_ == '.' || *p_ == 'e' || *p_ == 'E') return LongNumber(s, out);
    if (!minus) out.SetUint64(u);
    else if (u <= (uint64_t{1} << 63)) out.SetInt64(static_cast<int64_t>(0 - u));
    else return LongNumber(s, out);
    return {s, static_cast<size_t>(p_ - s)};
  }
  // The common number, taken when it comes next: an integer of at most 18 digits, no fraction
  // or exponent. Nothing is consumed when the next value is anything else.
  ZINTORA_HOT bool TryInteger(int64_t& out) {
    using reader_detail::IsDigit;
    SkipSpace();
    const char* p = p_;
    const bool minus = *p == '-';
    if (minus) ++p;
    if (!IsDigit(*p) || (*p == '0' && IsDigit(p[1]))) return false;
    const char* digits = p;
    int64_t v = 0;
    do v = v * 10 + (*p++ - '0');
    while (IsDigit(*p) && p - digits < 18);
    if (IsDigit(*p) || *p == '.' || *p == 'e' || *p == 'E') return false;
    out = minus ? -v : v;
    p_ = p;
    return true;
  }
  // The common character: a string of one ASCII character that needs no escape.
  ZINTORA_HOT bool TryAsciiCharacter(char16_t& out) {
    constexpr size_t q = Escaped ? 2 : 1;
    SkipSpace();
    if (static_cast<size_t>(end_ - p_) < 2 * q + 1 || !QuoteAt(p_) || !QuoteAt(p_ + q + 1)) return false;
    const auto c = static_cast<unsigned char>(p_[q]);
    if (c >= 0x80 || reader_detail::kStringStop[c]) return false;
    out = static_cast<char16_t>(c);
    p_ += 2 * q + 1;
    return true;
  }
  // Any value, checked, without nesting on the call stack.
  void Skip();

  // After the top value: nothing but whitespace up to the end of the text (plain), or up to
  // the quote that ends the string holding it (escaped; consumed).
  void Finish() {
    SkipSpace();
    if constexpr (Escaped) {
      if (*p_ != '"') Fail();
      ++p_;
    } else {
      if (p_ != end_) Fail();
    }
  }

 private:
  bool QuoteAt(const char* p) const {
    if constexpr (Escaped) return p[0] == '\\' && p[1] == '"';
    else return *p == '"';
  }
  bool IsQuote() const { return QuoteAt(p_); }
  // Over plain string content up to its next quote, backslash or control character.
  void ScanContent() {
    for (;;) {
      while (!reader_detail::kStringStop[static_cast<unsigned char>(*p_)]) ++p_;
      if (static_cast<unsigned char>(*p_) < 0x80) return;
      const char* past = engine::utf8::PastSequence(p_, end_);
      if (!past) Fail();
      p_ = past;
    }
  }
  void SkipSpace() {
    if constexpr (Escaped) {
      // Inside the file's string only the space stands for itself; other whitespace is escaped.
      while (*p_ == ' ') ++p_;
    } else {
      while (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t') ++p_;
    }
  }
  bool Literal(const char* text, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, text, n) != 0) return false;
    p_ += n;
    return true;
  }
  ZINTORA_HOT bool NextItem(char close, bool& first) {
    SkipSpace();
    if (*p_ == close) {
      ++p_;
      return false;
    }
    if (!first) {
      if (*p_ != ',') Fail();
      ++p_;
      SkipSpace();
    }
    first = false;
    return true;
  }
  std::string_view StringWithEscapes(const char* s);
  std::string_view LongNumber(const char* s, engine::json::Value& out);

  const char* p_;
  const char* end_;
  std::string scratch_;      // decoded strings
  std::vector<char> stack_;  // Skip's open containers
};

extern template class PullReader<false>;
extern template class PullReader<true>;

template <bool E, class T> bool Pull(PullReader<E>& r, T& out);

// How an embedded value (a string holding JSON text) was read.
enum class EmbeddedRead { Fits, DoesNotFit, Lost };

// An embedded value into `member`: the list read from the file's string where it lies, or,
// for what the escaped form leaves, from the string's decoded text. Lost (member unchanged)
// when the value is no string or its text is not JSON; Malformed when the file itself is not.
template <class M>
EmbeddedRead PullEmbedded(PullReader<false>& r, M& member) {
  if (r.Peek() != JsonKind::String) {
    r.Skip();
    return EmbeddedRead::Lost;
  }
  try {
    M value = member;
    PullReader<true> inner(r.Position() + 1, r.End());
    const bool fits = Pull(inner, value);
    inner.Finish();
    r.MoveTo(inner.Position());
    if (fits) member = std::move(value);
    return fits ? EmbeddedRead::Fits : EmbeddedRead::DoesNotFit;
  } catch (const Unusual&) {
  }
  const std::string text(r.String());
  try {
    M value = member;
    PullReader<false> inner(text.data(), text.data() + text.size());
    const bool fits = Pull(inner, value);
    inner.Finish();
    if (fits) member = std::move(value);
    return fits ? EmbeddedRead::Fits : EmbeddedRead::DoesNotFit;
  } catch (const Malformed&) {
    return EmbeddedRead::Lost;
  }
}

namespace reader_detail {
template <class Tuple, size_t... I>
constexpr auto KeysOf(const Tuple& t, std::index_sequence<I...>) {
  return std::array<std::string_view, sizeof...(I)>{std::get<I>(t).key...};
}
template <class Tuple>
constexpr auto KeysOf(const Tuple& t) {
  return KeysOf(t, std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}
// The keys of a field list, made once per list.
template <class Tuple>
const auto& KeysFor(const Tuple& fields) {
  static const auto keys = KeysOf(fields);
  return keys;
}

// Calls fn(field) for the field at a run-time index.
template <class Tuple, class Fn, size_t... I>
void AtIndex(const Tuple& t, size_t index, Fn&& fn, std::index_sequence<I...>) {
  (void)((index == I && (fn(std::get<I>(t)), true)) || ...);
}
template <class Tuple, class Fn>
void AtIndex(const Tuple& t, size_t index, Fn&& fn) {
  AtIndex(t, index, fn, std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// Walks an object's members (after Peek), each field at most once: the first occurrence of a
// key counts and later ones are skipped, as a tree's member search finds the first. `read(f)`
// reads the value of field f. Members usually come in field order (that is how they are
// written): while they do, each field is read where the list names it, with no search.
template <bool E, class Tuple, class Read>
void PullMembers(PullReader<E>& r, const Tuple& fields, Read&& read) {
  constexpr size_t N = std::tuple_size_v<Tuple>;
  const auto& keys = KeysFor<Tuple>(fields);
  r.Begin();
  std::bitset<N> seen;
  bool first = true, open = true, atKey = false;
  auto inOrder = [&]<size_t I>(std::integral_constant<size_t, I>) {
    if (!r.NextMember(first)) {
      open = false;
      return false;
    }
    if (!r.MatchKey(keys[I])) {
      atKey = true;
      return false;
    }
    read(std::get<I>(fields));
    seen.set(I);
    return true;
  };
  size_t expect = [&]<size_t... I>(std::index_sequence<I...>) {
    size_t done = 0;
    (void)((inOrder(std::integral_constant<size_t, I>{}) && ++done) && ...);
    return done;
  }(std::make_index_sequence<N>{});
  if (!open) return;
  while (atKey || r.NextMember(first)) {
    atKey = false;
    size_t index = N;
    if (expect < N && r.MatchKey(keys[expect])) {
      index = expect;
    } else {
      const std::string_view key = r.Key();
      for (size_t i = 0; i < N; ++i)
        if (keys[i] == key) {
          index = i;
          break;
        }
    }
    if (index == N || seen[index]) {
      r.Skip();
      continue;
    }
    seen.set(index);
    AtIndex(fields, index, read);
    expect = index + 1;
  }
}

template <bool E>
bool PullScalar(PullReader<E>& r, engine::json::Value& v) {
  switch (r.Peek()) {
    case JsonKind::Object:
    case JsonKind::Array: r.Skip(); return false;
    case JsonKind::String: {
      const std::string_view s = r.String();
      v.SetString(rapidjson::StringRef(s.data(), static_cast<rapidjson::SizeType>(s.size())));
      return true;
    }
    case JsonKind::Bool: v.SetBool(r.Bool()); return true;
    case JsonKind::Null: r.Null(); return true;
    case JsonKind::Number: r.Number(v); return true;
  }
  return false;
}

// A float from its number text, rounded once (decimal to float, not through a double).
bool FloatFromText(std::string_view text, float& out);
// The value of an array or object of a JsonAny, from its checked text.
JsonAny JsonAnyFromText(std::string_view text);
}  // namespace reader_detail

template <bool E, class T>
bool Pull(PullReader<E>& r, T& out) {
  using namespace detail;
  using namespace reader_detail;
  if constexpr (std::is_same_v<T, float>) {
    if (r.Peek() == JsonKind::Number) {
      engine::json::Value v;
      const std::string_view text = r.Number(v);
      float value = 0;
      if (!Read(v, value)) return false;  // out of the float range
      if (!v.IsDouble() || !FloatFromText(text, out)) out = value;
      return true;
    }
    engine::json::Value v;
    return PullScalar(r, v) && Read(v, out);
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_enum_v<T> ||
                       std::is_same_v<T, int64_t> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, char16_t>) {
    // The forms the save writer produces first, then any other through the tree's conversions.
    if constexpr (std::is_same_v<T, int32_t> || std::is_enum_v<T> || std::is_same_v<T, int64_t>) {
      int64_t i = 0;
      if (r.TryInteger(i)) {
        if constexpr (!std::is_same_v<T, int64_t>)
          if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<T>(i);
        return true;
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      if (r.Peek() == JsonKind::Bool) {
        out = r.Bool();
        return true;
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (r.Peek() == JsonKind::String) {
        out.assign(r.String());
        return true;
      }
    } else {
      if (r.TryAsciiCharacter(out)) return true;
      if (r.Peek() == JsonKind::String) {
        const std::string_view s = r.String();
        if (s.size() == 1 && static_cast<unsigned char>(s[0]) < 0x80) {
          out = static_cast<char16_t>(s[0]);
          return true;
        }
        engine::json::Value v(rapidjson::StringRef(s.data(), static_cast<rapidjson::SizeType>(s.size())));
        return Read(v, out);
      }
    }
    engine::json::Value v;
    return PullScalar(r, v) && Read(v, out);
  } else if constexpr (std::is_same_v<T, JsonAny>) {
    switch (r.Peek()) {
      case JsonKind::Object:
      case JsonKind::Array: {
        if constexpr (E) r.Fail();  // settings only: read from the decoded text
        const char* start = r.Position();
        r.Skip();
        out = JsonAnyFromText(std::string_view(start, static_cast<size_t>(r.Position() - start)));
        return true;
      }
      case JsonKind::String: out = JsonAny::String(std::string(r.String())); return true;
      default: {
        engine::json::Value v;
        PullScalar(r, v);
        out = JsonAny::FromValue(v);
        return true;
      }
    }
  } else if constexpr (IsOptional<T>::value) {
    if (r.Peek() == JsonKind::Null) {
      r.Null();
      out.reset();
      return true;
    }
    typename T::value_type value{};
    if (!Pull(r, value)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<T>::value) {
    const JsonKind kind = r.Peek();
    if (kind == JsonKind::Null) {
      r.Null();
      out.clear();
      return true;
    }
    if (kind != JsonKind::Array) {
      r.Skip();
      return false;
    }
    r.Begin();
    T list;
    bool first = true;
    using V = typename T::value_type;
    if constexpr (std::is_trivially_copyable_v<V>) {
      // Tiles, keys and colours: gathered on the stack, so the list is allocated once.
      V gathered[64];
      size_t n = 0;
      while (r.NextElement(first)) {
        if (n == std::size(gathered)) {
          list.insert(list.end(), gathered, gathered + n);
          n = 0;
        }
        gathered[n] = V{};
        Pull(r, gathered[n++]);
      }
      if (list.empty()) list.assign(gathered, gathered + n);
      else list.insert(list.end(), gathered, gathered + n);
    } else {
      // Lists of records of one kind mostly have one length (a level's questions): room for as
      // many as the last such list had spares growing it step by step, each step moving every
      // record read so far. A list that turns out much shorter gives the room back.
      static thread_local size_t lastLength = 0;
      list.reserve(std::min<size_t>(lastLength, 1024));
      // A damaged element reads as a default one, so parallel arrays keep their lengths.
      while (r.NextElement(first)) Pull(r, list.emplace_back());
      lastLength = list.size();
      if (list.capacity() - list.size() > list.size() / 2 + 4) list.shrink_to_fit();
    }
    out = std::move(list);
    return true;
  } else if constexpr (IsStdArray<T>::value) {
    // A fixed number of records: a shorter list leaves the rest as they are, extras are ignored.
    if (r.Peek() != JsonKind::Array) {
      r.Skip();
      return false;
    }
    r.Begin();
    size_t i = 0;
    bool first = true;
    while (r.NextElement(first)) {
      if (i < out.size()) Pull(r, out[i++]);
      else r.Skip();
    }
    return true;
  } else if constexpr (IsOrderedMap<T>::value) {
    if (r.Peek() != JsonKind::Object) {
      r.Skip();
      return false;
    }
    r.Begin();
    T map;
    bool first = true;
    while (r.NextMember(first)) {
      const std::string key(r.Key());
      typename T::Entry::second_type value{};
      if (Pull(r, value)) map.Set(key, std::move(value));
    }
    out = std::move(map);
    return true;
  } else if constexpr (Record<T>) {
    if (r.Peek() != JsonKind::Object) {
      r.Skip();
      return false;
    }
    static constexpr auto kFields = T::Fields();
    PullMembers(r, kFields, [&](const auto& f) {
      if (!f.embedded) {
        Pull(r, out.*(f.member));
      } else if constexpr (!E) {
        PullEmbedded(r, out.*(f.member));
      } else {
        r.Fail();
      }
    });
    return true;
  } else {
    static_assert(kAlwaysFalse<T>, "no JSON form for this type");
  }
}

// Reads a whole JSON text (followed by a NUL) as a T; false, `out` partly read, when the text is
// not JSON; `fits` as Pull says.
template <class T>
bool PullText(const std::string& text, T& out, bool* fits = nullptr) {
  try {
    PullReader<false> r(text.data(), text.data() + text.size());
    const bool ok = Pull(r, out);
    r.Finish();
    if (fits) *fits = ok;
    return true;
  } catch (const Malformed&) {
    return false;
  }
}

}  // namespace zintora::fields

#undef ZINTORA_HOT
