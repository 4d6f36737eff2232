// Read before every file of the browser build: what emscripten's C++ library (LLVM 14's libc++)
// lacks of C++20 and the game uses — floating-point to_chars/from_chars, bit_cast and a few
// range algorithms — in plain terms of the C library. Round trips are exact (shortest text that reads
// back to the same value); the desktop build never sees this file.
#pragma once
#if defined(__EMSCRIPTEN__) && defined(__cplusplus)
#include <version>
#endif
#if defined(__EMSCRIPTEN__) && defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

namespace std {
namespace zintora_web {

// Parses at T's own width, so Shortest compares in that precision: 0.1f prints as 0.1, although
// widened to double it is about 0.10000000149.
template <class T>
T ReadBack(const char* text) {
  if constexpr (sizeof(T) == sizeof(float)) return strtof(text, nullptr);
  else return strtod(text, nullptr);
}

// Tries one significant digit, then two and so on, until the text reads back to the same value.
// 0.25 gives 0.2 at one digit, which differs, then 0.25 at two, and stops. NaN never equals
// itself, so it goes through every digit count and keeps the last text.
template <class T>
to_chars_result Shortest(char* first, char* last, T value, bool scientific) {
  char buf[64];
  int n = 0;
  // Nine significant digits tell any two floats apart, and seventeen any two doubles.
  const int most = sizeof(T) == sizeof(float) ? 9 : 17;
  for (int digits = 1; digits <= most; ++digits) {
    // %e counts the digits after the point, %g all significant ones, hence the minus one.
    n = scientific ? snprintf(buf, sizeof buf, "%.*e", digits - 1, double(value))
                   : snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (ReadBack<T>(buf) == value) break;
  }
  // n leaves out snprintf's terminator and only n bytes are copied, so the caller's text is not
  // null-terminated and one that fits exactly is accepted.
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, size_t(n));
  return {first + n, errc()};
}

template <class T>
from_chars_result Read(const char* first, const char* last, T& value) {
  // from_chars takes no leading blanks or '+', and no hexadecimal in its general form.
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
    return {first, errc::invalid_argument};
  // strtof and strtod need a terminated string, which the given range may not be, so they work on
  // a copy.
  string text(first, last);
  // Cut at the x, "0x1F" leaves "0": the value is 0 and the returned pointer stands on the x.
  if (text.find_first_of("xX") != string::npos) text = text.substr(0, text.find_first_of("xX"));
  char* end = nullptr;
  // A successful conversion leaves errno alone, so an older ERANGE would be taken for this call's.
  errno = 0;
  T parsed;
  if constexpr (sizeof(T) == sizeof(float)) parsed = strtof(text.c_str(), &end);
  else parsed = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  // Carries the offset in the copy back to the caller's range: "1.5,2" stops at the comma, three
  // characters in.
  const char* stop = first + (end - text.c_str());
  // value is written only on success; each failure leaves it as it was.
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc()};
}

}  // namespace zintora_web

inline to_chars_result to_chars(char* first, char* last, double value) {
  return zintora_web::Shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return zintora_web::Shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return zintora_web::Shortest(first, last, value, format == chars_format::scientific);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return zintora_web::Shortest(first, last, value, format == chars_format::scientific);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return zintora_web::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return zintora_web::Read(first, last, value);
}

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
#endif

namespace ranges {
// An object with a call operator, used like the library's std::ranges::find. It returns an
// iterator into r, or r's end when nothing matches, so the range must outlive the result.
inline constexpr struct {
  template <class R, class T>
  auto operator()(R&& r, const T& value) const {
    return std::find(std::begin(r), std::end(r), value);
  }
} find{};
inline constexpr struct {
  template <class R, class P>
  auto operator()(R&& r, P pred) const {
    return std::find_if(std::begin(r), std::end(r), pred);
  }
} find_if{};
// An empty range gives true here and in none_of, but false in any_of.
inline constexpr struct {
  template <class R, class P>
  bool operator()(R&& r, P pred) const {
    return std::all_of(std::begin(r), std::end(r), pred);
  }
} all_of{};
inline constexpr struct {
  template <class R, class P>
  bool operator()(R&& r, P pred) const {
    return std::any_of(std::begin(r), std::end(r), pred);
  }
} any_of{};
inline constexpr struct {
  template <class R, class P>
  bool operator()(R&& r, P pred) const {
    return std::none_of(std::begin(r), std::end(r), pred);
  }
} none_of{};
}  // namespace ranges
}  // namespace std
#endif
