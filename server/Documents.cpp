#include "server/Documents.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "engine/Utf8.h"

namespace server {

bool KnownCollection(std::string_view collection) {
  return collection == kGeneral || collection == kInviteUsers;
}

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '_' || ch == '.' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

namespace {
// Nesting depth of JSON text, counting brackets outside strings. Malformed text may give any
// number; the parser rejects it afterwards.
int Depth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') inString = true;
    else if (ch == '{' || ch == '[') deepest = std::max(deepest, ++depth);
    else if (ch == '}' || ch == ']') --depth;
  }
  return deepest;
}
}  // namespace

namespace {
// What the server's own writer can write back as it was read: the parser turns an out-of-range
// number into infinity, which the writer cannot write, and an escaped lone surrogate ("\udc00")
// into bytes that are not UTF-8, which the next read refuses. Depth is bounded before this runs.
bool Storable(const engine::json::Value& v) {
  if (v.IsDouble()) return std::isfinite(v.GetDouble());
  if (v.IsString()) return engine::utf8::IsValid(std::string_view(v.GetString(), v.GetStringLength()));
  if (v.IsArray())
    for (const auto& e : v.GetArray())
      if (!Storable(e)) return false;
  if (v.IsObject())
    for (const auto& m : v.GetObject())
      if (!Storable(m.name) || !Storable(m.value)) return false;
  return true;
}
}  // namespace

namespace {
// The text of every number, in document order.
struct NumberTexts : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NumberTexts> {
  std::vector<std::string> texts;
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    texts.emplace_back(text, length);
    return true;
  }
};

// Sets every double of `doc` (parsed from `text`) to the correctly rounded value of its text.
bool ExactDoubles(std::string_view text, engine::json::Value& doc) {
  rapidjson::Reader reader;
  NumberTexts numbers;
  rapidjson::MemoryStream memory(text.data(), text.size());
  rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(memory);
  if (reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(in, numbers).IsError())
    return false;
  size_t next = 0;
  std::vector<engine::json::Value*> pending{&doc};
  while (!pending.empty()) {
    engine::json::Value* v = pending.back();
    pending.pop_back();
    if (v->IsNumber()) {
      if (next == numbers.texts.size()) return false;
      const std::string& t = numbers.texts[next++];
      double exact = 0;
      if (v->IsDouble() && std::from_chars(t.data(), t.data() + t.size(), exact).ec == std::errc()) v->SetDouble(exact);
    } else if (v->IsArray()) {
      for (auto it = v->End(); it != v->Begin();) pending.push_back(--it);
    } else if (v->IsObject()) {
      for (auto it = v->MemberEnd(); it != v->MemberBegin();) pending.push_back(&(--it)->value);
    }
  }
  return next == numbers.texts.size();
}
}  // namespace

std::optional<engine::json::Document> ParseObject(std::string_view text, std::string& error) {
  // The depth check keeps the recursive writer and comparisons off deep input; the parser itself
  // is iterative.
  if (Depth(text) > kMaxDepth) {
    error = "the document is nested too deeply";
    return std::nullopt;
  }
  if (!engine::json::ExponentsFit(text)) {
    error = "the body holds a number out of range or text that is not UTF-8";
    return std::nullopt;
  }
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
  engine::json::Document doc;
  doc.Parse<kFlags>(text.data(), text.size());
  if (doc.HasParseError()) {
    error = "the body is not valid JSON";
    return std::nullopt;
  }
  if (!doc.IsObject()) {
    error = "the body must be a JSON object";
    return std::nullopt;
  }
  // This parse tells an out-of-range number by infinity.
  if (!Storable(doc)) {
    error = "the body holds a number out of range or text that is not UTF-8";
    return std::nullopt;
  }
  // The fast parse can miss a double by a unit in the last place, and a stored document would
  // then change its numbers each time it is written back. RapidJSON's full-precision parse is no
  // cure: it crashes on a long run of zeros ("0.000…") and misreads shorter ones.
  if (!ExactDoubles(text, doc)) {
    error = "the body is not valid JSON";
    return std::nullopt;
  }
  std::set<std::string_view> names;
  for (const auto& m : doc.GetObject()) {
    if (!names.emplace(m.name.GetString(), m.name.GetStringLength()).second) {
      error = "the body repeats the field \"" + std::string(m.name.GetString(), m.name.GetStringLength()) + "\"";
      return std::nullopt;
    }
  }
  return doc;
}

namespace {
void PrefixRelative(engine::json::Value& v, std::string_view base, engine::json::Document::AllocatorType& alloc) {
  if (v.IsString()) {
    std::string_view text(v.GetString(), v.GetStringLength());
    if (text.size() >= 1 && text[0] == '/' && (text.size() == 1 || text[1] != '/')) {
      std::string full = std::string(base) + std::string(text);
      v.SetString(full.c_str(), static_cast<rapidjson::SizeType>(full.size()), alloc);
    }
  } else if (v.IsObject()) {
    for (auto& m : v.GetObject()) PrefixRelative(m.value, base, alloc);
  } else if (v.IsArray()) {
    for (auto& e : v.GetArray()) PrefixRelative(e, base, alloc);
  }
}
}  // namespace

std::string WithServerBase(std::string_view json, std::string_view base) {
  if (base.empty()) return std::string(json);
  std::string error;
  auto doc = ParseObject(json, error);
  if (!doc) return std::string(json);
  PrefixRelative(*doc, base, doc->GetAllocator());
  return engine::json::Stringify(*doc);
}

engine::json::Document Merge(const engine::json::Value* stored, const engine::json::Value& patch) {
  engine::json::Document result;
  auto& alloc = result.GetAllocator();
  if (stored && stored->IsObject()) result.CopyFrom(*stored, alloc);
  else result.SetObject();
  for (const auto& m : patch.GetObject()) {
    auto it = result.FindMember(m.name);
    if (it != result.MemberEnd()) {
      it->value.CopyFrom(m.value, alloc);
    } else {
      engine::json::Value name(m.name, alloc);
      engine::json::Value value(m.value, alloc);
      result.AddMember(name, value, alloc);
    }
  }
  return result;
}

}  // namespace server
