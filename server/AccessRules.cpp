#include "server/AccessRules.h"

#include "server/Documents.h"

#include <bit>
#include <cstdint>

namespace server {

namespace {

// Every member of `a` is in `b` with an exactly equal value.
bool MembersIn(const engine::json::Value& a, const engine::json::Value& b) {
  for (const auto& m : a.GetObject()) {
    auto it = b.FindMember(m.name);
    if (it == b.MemberEnd() || !ExactlyEqual(m.value, it->value)) return false;
  }
  return true;
}

}  // namespace

bool ExactlyEqual(const engine::json::Value& a, const engine::json::Value& b) {
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case rapidjson::kNullType:
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
      return true;
    case rapidjson::kStringType:
      return a.GetStringLength() == b.GetStringLength() &&
             std::string_view(a.GetString(), a.GetStringLength()) == std::string_view(b.GetString(), b.GetStringLength());
    case rapidjson::kNumberType:
      // A number written with a fraction or exponent is a double, one without an integer; the
      // writer gives each kind back as it came, so the kinds must match as well as the values.
      if (a.IsDouble() || b.IsDouble())
        return a.IsDouble() && b.IsDouble() && std::bit_cast<uint64_t>(a.GetDouble()) == std::bit_cast<uint64_t>(b.GetDouble());
      if (a.IsUint64() && b.IsUint64()) return a.GetUint64() == b.GetUint64();
      return a.IsInt64() && b.IsInt64() && a.GetInt64() == b.GetInt64();
    case rapidjson::kArrayType: {
      if (a.Size() != b.Size()) return false;
      for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
        if (!ExactlyEqual(a[i], b[i])) return false;
      return true;
    }
    case rapidjson::kObjectType:
      // Both ways, so a repeated name on either side cannot hide a changed value.
      return a.MemberCount() == b.MemberCount() && MembersIn(a, b) && MembersIn(b, a);
  }
  return false;
}

bool JoinsAnother(const Caller& caller, std::string_view collection, std::string_view document) {
  return !caller.admin && collection == kInviteUsers && !caller.deviceId.empty() && caller.deviceId != document;
}

std::string FreshReferrer(const std::optional<std::string>& json, int64_t version) {
  if (!json || version != 1) return {};
  auto doc = engine::json::Parse(*json);
  if (!doc || !doc->IsObject() || doc->MemberCount() != 1) return {};
  return engine::json::GetString(*doc, "referred_by").value_or("");
}

Decision CanRead(const Caller& caller, std::string_view collection) {
  if (!KnownCollection(collection)) return Decision::Deny("unknown collection");
  if (collection == kInviteUsers && !caller.admin && caller.deviceId.empty())
    return Decision::Deny("the X-Device-Id header is required");
  return Decision::Allow();
}

namespace {

// The only change a device may make to another device's document: `stored` (or an empty one)
// with {"udid": self, "is_rewarded": false} appended to "invitees".
Decision CheckInviteeAppend(const Caller& caller, std::string_view document, const engine::json::Value* stored,
                            const engine::json::Value& result) {
  // Anyone can make up a device id; only a new install's first start joins, and joins one inviter.
  if (!caller.proven)
    return Decision::Deny("joining another device's invitations needs this device's secret (X-Device-Secret)");
  if (caller.referredBy.empty() || caller.referredBy != document)
    return Decision::Deny("only a new install whose own invitation document names this device as \"referred_by\" may join it");
  const std::string& self = caller.deviceId;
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

  if (!ExactlyEqual(result, expected))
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
  return CheckInviteeAppend(caller, document, stored, result);
}

}  // namespace server
