/*
 * Turns a request body into a batch of checked events. ParseEventBatch checks the size, the JSON
 * and the batch's own fields first, and a fault there fails the whole batch with a message;
 * CheckEvent then judges each event alone, and a bad one is only counted. The batch leaves with
 * the install's id still plain, so the caller has to pass it through HashInstall before storing.
 */
#include "server/Events.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/Json.h"
#include "engine/Utf8.h"
#include "game/analytics/EventTable.h"

namespace server {

bool ValidEventId(std::string_view id) {
  if (id.size() < 8 || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

// The same key and id give the same hash, so an install stays recognisable between batches; a
// changed key makes it look like a new one.
std::string HashInstall(std::string_view key, std::string_view install) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // On failure the result is an empty string, not a partial hash.
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(install.data()), install.size(), digest, &length))
    return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Two digits a byte, high half first (0xa7 gives "a7"), so 32 characters use the first 16 of the
  // digest's 32 bytes.
  for (unsigned int i = 0; i < length && out.size() < 32; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

namespace {

// One event of the body, or nullopt when the table does not know it as sent.
std::optional<StoredEvent> CheckEvent(const engine::json::Value& e) {
  if (!e.IsObject()) return std::nullopt;
  auto name = engine::json::GetString(e, "name");
  auto time = engine::json::GetInt(e, "time");
  if (!name || !time) return std::nullopt;
  const auto* kind = zintora::events::FindEvent(*name);
  if (!kind) return std::nullopt;
  StoredEvent out;
  out.name = *name;
  out.deviceTime = *time;
  if (const auto* params = engine::json::Member(e, "params")) {
    if (!params->IsArray()) return std::nullopt;
    for (const auto& p : params->GetArray()) {
      if (!p.IsArray() || p.Size() != 2 || !p[0].IsString() || !p[1].IsString()) return std::nullopt;
      // The explicit lengths keep a NUL inside a string from hiding what follows it from the
      // checks below.
      std::string_view pn(p[0].GetString(), p[0].GetStringLength()), pv(p[1].GetString(), p[1].GetStringLength());
      if (!zintora::events::HasParam(*kind, pn) || pv.size() > kMaxValueBytes || !engine::utf8::IsValid(pv))
        return std::nullopt;
      // Whatever a client sends, a save failure is kept only as its kind.
      if (out.name == zintora::events::kErrorWhileSaving && pn == "from") pv = zintora::events::SaveErrorKind(pv);
      out.params.emplace_back(std::string(pn), std::string(pv));
    }
  }
  return out;
}

}  // namespace

std::optional<ParsedBatch> ParseEventBatch(std::string_view body, int64_t receivedAt, std::string& error) {
  // Checked before parsing, so an oversized body costs no JSON work.
  if (body.size() > kMaxEventBytes) {
    error = "a batch holds at most " + std::to_string(kMaxEventBytes) + " bytes";
    return std::nullopt;
  }
  auto doc = engine::json::Parse(body);
  if (!doc || !doc->IsObject()) {
    error = "the body is not a JSON object";
    return std::nullopt;
  }
  ParsedBatch out;
  auto id = engine::json::GetString(*doc, "batch");
  auto install = engine::json::GetString(*doc, "install");
  auto version = engine::json::GetString(*doc, "version").value_or("");
  if (!id || !ValidEventId(*id)) {
    error = "\"batch\" must be 8 to 64 letters, digits, '-' or '_'";
    return std::nullopt;
  }
  if (!install || !ValidEventId(*install)) {
    error = "\"install\" must be 8 to 64 letters, digits, '-' or '_'";
    return std::nullopt;
  }
  if (version.size() > 32 || !engine::utf8::IsValid(version)) {
    error = "\"version\" must be a short text";
    return std::nullopt;
  }
  const auto* events = engine::json::Member(*doc, "events");
  if (!events || !events->IsArray()) {
    error = "\"events\" must be a list";
    return std::nullopt;
  }
  // Too many events fail the batch; it is not cut to the limit.
  if (events->Size() > kMaxEvents) {
    error = "a batch holds at most " + std::to_string(kMaxEvents) + " events";
    return std::nullopt;
  }
  out.batch.id = *id;
  out.batch.install = *install;
  out.batch.receivedAt = receivedAt;
  // Of three events with one unknown name, two are kept and `refused` is 1. If all are refused,
  // the batch still succeeds with no events.
  for (const auto& e : events->GetArray()) {
    auto checked = CheckEvent(e);
    if (!checked) {
      ++out.refused;
      continue;
    }
    checked->version = version;
    checked->receivedAt = receivedAt;
    // The event's own `install` is still empty here; the caller fills it with the hash.
    out.batch.events.push_back(std::move(*checked));
  }
  return out;
}

}  // namespace server
