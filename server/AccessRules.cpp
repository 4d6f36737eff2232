#include "server/AccessRules.h"

#include "server/Documents.h"

namespace server {

Decision CanRead(const Caller& caller, std::string_view collection) {
  if (!KnownCollection(collection)) return Decision::Deny("unknown collection");
  if (collection == kInviteUsers && !caller.admin && caller.deviceId.empty())
    return Decision::Deny("the X-Device-Id header is required");
  return Decision::Allow();
}

namespace {

// The only change a device may make to another device's document: `stored` (or an empty one)
// with {"udid": self, "is_rewarded": false} appended to "invitees".
Decision CheckInviteeAppend(const std::string& self, const engine::json::Value* stored,
                            const engine::json::Value& result) {
  engine::json::Document expected;
  auto& alloc = expected.GetAllocator();
  if (stored) expected.CopyFrom(*stored, alloc);
  else expected.SetObject();

  auto it = expected.FindMember("invitees");
  if (it == expected.MemberEnd()) {
    expected.AddMember("invitees", engine::json::Value(rapidjson::kArrayType), alloc);
    it = expected.FindMember("invitees");
  }
  if (!it->value.IsArray()) return Decision::Deny("the document's invitees are not a list");
  for (const auto& entry : it->value.GetArray()) {
    auto udid = engine::json::GetString(entry, "udid");
    if (udid && *udid == self) return Decision::Deny("this device is already an invitee");
  }
  engine::json::Value entry(rapidjson::kObjectType);
  entry.AddMember("udid", engine::json::Value(self.c_str(), static_cast<rapidjson::SizeType>(self.size()), alloc), alloc);
  entry.AddMember("is_rewarded", false, alloc);
  it->value.PushBack(entry, alloc);

  if (result != expected)
    return Decision::Deny("another device's document may only gain this device as a new invitee");
  return Decision::Allow();
}

}  // namespace

Decision CanWrite(const Caller& caller, std::string_view collection, std::string_view document,
                  const engine::json::Value* stored, const engine::json::Value& result) {
  if (!KnownCollection(collection)) return Decision::Deny("unknown collection");
  if (caller.admin) return Decision::Allow();
  if (collection == kGeneral) return Decision::Deny("the General collection is read-only");
  if (caller.deviceId.empty()) return Decision::Deny("the X-Device-Id header is required");
  if (caller.deviceId == document) return Decision::Allow();
  return CheckInviteeAppend(caller.deviceId, stored, result);
}

}  // namespace server
