/*
 * Parses a document and then checks every string and member name in the result, giving back
 * nothing if the parse or the check fails.
 */
#include "game/content/DocumentText.h"

#include <string_view>
#include <vector>

#include "engine/Utf8.h"
#include "game/data/FieldCodec.h"

namespace zintora {
namespace {

// Uses the stored length, so text after an embedded zero byte is checked too.
bool Utf8(const engine::json::Value& v) { return engine::utf8::IsValid(std::string_view(v.GetString(), v.GetStringLength())); }

// Walks with a stack: documents may nest deeper than the call stack would like.
bool AllTextIsUtf8(const engine::json::Value& root) {
  std::vector<const engine::json::Value*> pending{&root};
  while (!pending.empty()) {
    const engine::json::Value* v = pending.back();
    pending.pop_back();
    if (v->IsString() && !Utf8(*v)) return false;
    if (v->IsArray())
      for (const auto& e : v->GetArray()) pending.push_back(&e);
    if (v->IsObject())
      for (const auto& m : v->GetObject()) {
        if (!Utf8(m.name)) return false;
        pending.push_back(&m.value);
      }
  }
  return true;
}

}  // namespace

std::optional<engine::json::Document> ParseDocumentText(const std::string& text) {
  auto doc = fields::ParseJsonTerminated(text.c_str(), text.size(), /*validateUtf8=*/true);
  // The walk sees strings with their escapes already decoded, which a check of the raw bytes
  // cannot judge.
  if (!doc || !AllTextIsUtf8(*doc)) return std::nullopt;
  return doc;
}

}  // namespace zintora
