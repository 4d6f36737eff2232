// Who may read and write which document. "General" is content: anyone reads it, only the admin
// (or the seed command, which bypasses HTTP) writes it. "inviteUsers" holds one document per
// device: a device reads any of them, does what it likes with its own, and may change another
// device's document only by appending itself as a new, unrewarded invitee, and only as a new
// install does on its first start: proven by its secret, with its own document as its first write
// left it, naming that device as "referred_by". Unknown collections
// are closed. The rules judge the document as it would be after the write, so a merge and a
// whole write are held to the same standard.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace server {

struct Caller {
  std::string deviceId;  // from X-Device-Id; empty when absent
  bool admin = false;    // presented the admin token
  bool proven = false;   // came with the secret bound to the device id
  // The inviter the caller's own "inviteUsers" document names while it is still as the caller
  // first wrote it ({"referred_by": inviter}, version 1); empty otherwise. Only a write into
  // another device's invitation document needs it (JoinsAnother).
  std::string referredBy;
};

// Whether the write judges `caller.referredBy`, which the writer reads from the store first.
bool JoinsAnother(const Caller& caller, std::string_view collection, std::string_view document);
// `referredBy` for the caller's own document as stored (nullopt: absent).
std::string FreshReferrer(const std::optional<std::string>& json, int64_t version);

struct Decision {
  bool allowed = false;
  std::string reason;  // why not, as a sentence for the client
  static Decision Allow() { return {true, {}}; }
  static Decision Deny(std::string why) { return {false, std::move(why)}; }
};

Decision CanRead(const Caller& caller, std::string_view collection);

// The same JSON, exactly: same kinds, same strings, the same number as written (1 is not 1.0,
// 9007199254740993 is not 9007199254740992.0). Members may come in any order.
bool ExactlyEqual(const engine::json::Value& a, const engine::json::Value& b);

// `stored` is the document before the write (null when absent), `result` the one after it.
Decision CanWrite(const Caller& caller, std::string_view collection, std::string_view document,
                  const engine::json::Value* stored, const engine::json::Value& result);

}  // namespace server
