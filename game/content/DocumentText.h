// Content and settings documents (from the server or the packaged copy) as JSON. Their texts go
// into the save file, whose reader refuses text that is not UTF-8: a document with a bad byte, or
// an escaped lone surrogate ("\udc00"), would make every later copy of the save unreadable. Such
// a document is refused here as not JSON, and the usual fallback takes over.
#pragma once
#include <optional>
#include <string>

#include "engine/Json.h"

namespace zintora {

std::optional<engine::json::Document> ParseDocumentText(const std::string& text);

}  // namespace zintora
