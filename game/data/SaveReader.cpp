#include "game/data/SaveReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace zintora::fields {

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Whether a number text that no double holds is too large (rather than too small) for one:
// the power of ten of its first significant digit.
bool TooLarge(std::string_view text) {
  size_t i = text[0] == '-' ? 1 : 0;
  long long power = 0;
  bool found = false;
  long long intDigits = 0;
  for (; i < text.size() && reader_detail::IsDigit(text[i]); ++i, ++intDigits)
    if (!found && text[i] != '0') {
      found = true;
      power = -intDigits;  // completed below, once the number of integer digits is known
    }
  if (found) power += intDigits - 1;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (long long j = 0; i < text.size() && reader_detail::IsDigit(text[i]); ++i, ++j)
      if (!found && text[i] != '0') {
        found = true;
        power = -(j + 1);
      }
  }
  if (!found) return false;  // zero
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  return power + exponent > 0;
}
}  // namespace

template <bool Escaped>
std::string_view PullReader<Escaped>::StringWithEscapes(const char* s) {
  scratch_.assign(s, p_);
  for (;;) {
    const char* run = p_;
    ScanContent();
    scratch_.append(run, p_);
    if (*p_ != '\\') {
      if (!Escaped && *p_ == '"') {
        ++p_;
        return scratch_;
      }
      Fail();  // a control character, the end of the text, or the end of the file's string
    }
    char letter;
    if constexpr (Escaped) {
      if (p_[1] == '"') {  // the closing quote
        p_ += 2;
        return scratch_;
      }
      if (p_[1] != '\\') Fail();  // an escape of the file's string the save writer does not make
      p_ += 2;
      // The escape's letter; a quote or a backslash is itself escaped.
      if (*p_ == '\\') {
        if (p_[1] != '"' && p_[1] != '\\') Fail();
        letter = p_[1];
        p_ += 2;
      } else {
        // A bare quote here ends the file's string: the text of the list is cut inside a string.
        if (*p_ == '"') Fail();
        letter = *p_++;
      }
    } else {
      letter = p_[1];
      p_ += 2;
    }
    switch (letter) {
      case '"': scratch_ += '"'; break;
      case '\\': scratch_ += '\\'; break;
      case '/': scratch_ += '/'; break;
      case 'b': scratch_ += '\b'; break;
      case 'f': scratch_ += '\f'; break;
      case 'n': scratch_ += '\n'; break;
      case 'r': scratch_ += '\r'; break;
      case 't': scratch_ += '\t'; break;
      case 'u': {
        auto hex4 = [&] {
          uint32_t v = 0;
          for (int i = 0; i < 4; ++i, ++p_) {
            const int d = HexValue(*p_);
            if (d < 0) Fail();
            v = v * 16 + static_cast<uint32_t>(d);
          }
          return v;
        };
        uint32_t cp = hex4();
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          // A pair: the low half must follow at once.
          if constexpr (Escaped) {
            if (!(p_[0] == '\\' && p_[1] == '\\' && p_[2] == 'u')) Fail();
            p_ += 3;
          } else {
            if (!(p_[0] == '\\' && p_[1] == 'u')) Fail();
            p_ += 2;
          }
          const uint32_t low = hex4();
          if (low < 0xDC00 || low > 0xDFFF) Fail();
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          // A lone low half has no UTF-8 form: kept as it is, the next save would not be
          // UTF-8 and so could not be read.
          cp = 0xFFFD;
        }
        AppendUtf8(scratch_, cp);
        break;
      }
      default: Fail();
    }
  }
}

template <bool Escaped>
std::string_view PullReader<Escaped>::LongNumber(const char* s, engine::json::Value& out) {
  using reader_detail::IsDigit;
  p_ = s;
  const bool minus = *p_ == '-';
  if (minus) ++p_;
  if (*p_ == '0') ++p_;
  else if (IsDigit(*p_)) while (IsDigit(*p_)) ++p_;
  else Fail();
  bool integral = true;
  if (*p_ == '.') {
    ++p_;
    if (!IsDigit(*p_)) Fail();
    while (IsDigit(*p_)) ++p_;
    integral = false;
  }
  if (*p_ == 'e' || *p_ == 'E') {
    ++p_;
    if (*p_ == '+' || *p_ == '-') ++p_;
    if (!IsDigit(*p_)) Fail();
    while (IsDigit(*p_)) ++p_;
    integral = false;
  }
  const std::string_view text(s, static_cast<size_t>(p_ - s));
  if (integral) {
    if (minus) {
      int64_t i = 0;
      if (auto [q, ec] = std::from_chars(s, p_, i); ec == std::errc() && q == p_) {
        out.SetInt64(i);
        return text;
      }
    } else {
      uint64_t u = 0;
      if (auto [q, ec] = std::from_chars(s, p_, u); ec == std::errc() && q == p_) {
        out.SetUint64(u);
        return text;
      }
    }
  }
  double d = 0;
  auto [q, ec] = std::from_chars(s, p_, d);
  if (ec == std::errc::result_out_of_range) {
    if (TooLarge(text)) Fail();
    d = minus ? -0.0 : 0.0;
  } else if (ec != std::errc() || q != p_) {
    Fail();
  }
  out.SetDouble(d);
  return text;
}

template <bool Escaped>
void PullReader<Escaped>::Skip() {
  stack_.clear();
  engine::json::Value number;
  for (;;) {
    bool first = true;
    switch (Peek()) {
      case JsonKind::Object:
        Begin();
        if (NextMember(first)) {
          stack_.push_back('}');
          Key();
          continue;
        }
        break;
      case JsonKind::Array:
        Begin();
        if (NextElement(first)) {
          stack_.push_back(']');
          continue;
        }
        break;
      case JsonKind::String: String(); break;
      case JsonKind::Bool: Bool(); break;
      case JsonKind::Null: Null(); break;
      case JsonKind::Number: Number(number); break;
    }
    // A value is complete: close the containers it completes.
    for (;;) {
      if (stack_.empty()) return;
      bool again = false;
      if (stack_.back() == '}') {
        if (NextMember(again)) {
          Key();
          break;
        }
      } else if (NextElement(again)) {
        break;
      }
      stack_.pop_back();
    }
  }
}

template class PullReader<false>;
template class PullReader<true>;

namespace reader_detail {
bool FloatFromText(std::string_view text, float& out) {
  float f = 0;
  auto [q, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
  if (ec != std::errc() || q != text.data() + text.size()) return false;
  out = f;
  return true;
}

JsonAny JsonAnyFromText(std::string_view text) {
  if (!engine::json::ExponentsFit(text)) throw Malformed{};
  engine::json::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
  if (doc.HasParseError()) throw Malformed{};
  return JsonAny::FromValue(doc);
}
}  // namespace reader_detail

}  // namespace zintora::fields
