// Document rules shared by the HTTP front and the seed command: which names are acceptable, what
// a document body must be, and how a merge write combines a body with what is stored.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace server {

inline constexpr std::string_view kGeneral = "General";
inline constexpr std::string_view kInviteUsers = "inviteUsers";
// The remote settings document of the General collection.
inline constexpr std::string_view kSettingsDocument = "generalData";

bool KnownCollection(std::string_view collection);

// Document names and device ids: 1 to 128 of [A-Za-z0-9_.-], and not "." or "..". They become
// parts of keys and file-like names, so nothing else gets through.
bool ValidName(std::string_view name);

// Deepest nesting a body may have; deeper input is refused before it is parsed.
inline constexpr int kMaxDepth = 64;

// Parses a request body or a seed file: a JSON object, valid UTF-8, no repeated top-level key,
// nested at most kMaxDepth. On failure `error` says why, as a sentence for the client.
std::optional<engine::json::Document> ParseObject(std::string_view text, std::string& error);

// The settings as served: every string of `json` (at any depth) that is an address relative to the
// server ("/get_time": one leading slash) gets `base` in front, so the settings name the server
// that served them. Other text, and any text when `base` is empty, stays as it is.
std::string WithServerBase(std::string_view json, std::string_view base);

// The stored object with each top-level member of `patch` set (added or replaced).
engine::json::Document Merge(const engine::json::Value* stored, const engine::json::Value& patch);

}  // namespace server
