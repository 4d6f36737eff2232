/*
 * Decides whether a request may use the device id it names, and whether it has proved that id. Run
 * reads the headers, takes the binding from the memory in known_ or from the store, lets MayBind
 * say if a first secret may be bound, and leaves the verdict to Decide. Check gives Run the time
 * and so access to the store; CheckWithoutWaiting gives none and gets nullopt where the store
 * would be needed. The mutex guards known_ only and isn't held during store calls.
 */
#include "server/DeviceKeys.h"

#include <openssl/evp.h>

#include "engine/Json.h"
#include "server/Documents.h"
#include "server/DeviceKeyStore.h"
#include "server/HttpServer.h"
#include "server/LeaderboardPeriods.h"
#include "server/LeaderboardStore.h"
#include "server/PushStore.h"

namespace server {
namespace {

void Refuse(Response& res, std::string_view message) {
  engine::json::Writer w;
  w.StartObject().Key("error").String(message).Key("reason").String(kDeviceSecretRefused).EndObject();
  res.Send(403, w.Take(), "application/json");
}

}  // namespace

bool ValidDeviceSecret(std::string_view secret) {
  // Upper-case digits are refused: the hash is taken over the text, so "AB" and "ab" would be two
  // different secrets.
  if (secret.size() != kDeviceSecretLength) return false;
  for (char ch : secret)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

std::string DeviceSecretHash(std::string_view secret) { return Sha256Hex(secret); }

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A failed digest throws, so no empty hash can come out; an empty string means a withheld
  // binding elsewhere here.
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw StoreError("the device secret could not be hashed");
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  // High half first: the byte 0xAF becomes "af", and the 32 bytes of SHA-256 become 64 digits.
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

namespace {

// Before any device is looked up: nullopt when the headers name a device, else the outcome.
std::optional<bool> WithoutDevice(const std::string* device, const std::string* secret, Response& res) {
  if (!device) {
    // Neither header: the request goes on with no device, its id left empty by Run.
    if (!secret) return true;
    res.Error(400, "the device secret (X-Device-Secret) comes without a device id (X-Device-Id)");
    return false;
  }
  if (!ValidName(*device)) {
    res.Error(400, "the device id is not acceptable");
    return false;
  }
  if (secret && !ValidDeviceSecret(*secret)) {
    res.Error(400, "the device secret (X-Device-Secret) is not acceptable: it must be 64 lower-case hex digits");
    return false;
  }
  return std::nullopt;
}

// Enough for every device a busy server sees in a while; past it the memory starts again.
constexpr size_t kMaxKnownDevices = 200'000;

}  // namespace

std::optional<std::string> DeviceCheck::Known(const std::string& device) {
  std::lock_guard lock(mutex_);
  auto it = known_.find(device);
  if (it == known_.end()) return std::nullopt;
  // An expired entry is dropped and reads as unknown, which sends the caller back to the store.
  if (steady_() >= it->second.until) {
    known_.erase(it);
    return std::nullopt;
  }
  return it->second.hash;
}

void DeviceCheck::Remember(const std::string& device, const std::string& hash) {
  std::lock_guard lock(mutex_);
  // Clearing everything only costs extra store reads, since each binding can be looked up there
  // again.
  if (known_.size() >= kMaxKnownDevices) known_.clear();
  known_[device] = Remembered{hash, steady_() + kRemembered};
}

// A push token, when the store has one for the device, decides alone. Without one, an invitation
// document or a row in the current all-time, month or week board is enough to withhold the
// binding.
bool DeviceCheck::MayBind(const std::string& device, const Request& req, int64_t now) {
  const std::optional<std::string> token = store_.Push().TokenOf(device);
  if (token) {
    const std::string* shown = req.Header("X-Push-Token");
    return shown && ConstantTimeEquals(*shown, *token);
  }
  if (store_.Get(kInviteUsers, device)) return false;
  LeaderboardStore& boards = store_.Leaderboards();
  const CurrentPeriods periods = PeriodsAt(now, boards.Season());
  for (const std::string* period : {&periods.allTime, &periods.month, &periods.week})
    if (boards.HasRow(*period, device)) return false;
  return true;
}

bool DeviceCheck::Decide(const std::string& device, const std::string* secret, const std::optional<std::string>& bound,
                         Request& req, Response& res) {
  // Three states: nullopt is no binding, an empty string a withheld one, anything else the bound
  // hash.
  const bool withheld = bound && bound->empty();
  if (!secret) {
    if (bound && !withheld) {
      Refuse(res, "this device id is bound to a device secret, and the request carries none (X-Device-Secret)");
      return false;
    }
    req.deviceId = device;
    return true;
  }
  // The secret is neither compared nor refused here; the id passes and deviceProven stays false,
  // as Run set it.
  if (withheld) {
    req.deviceId = device;
    return true;
  }
  if (!bound || !ConstantTimeEquals(*bound, DeviceSecretHash(*secret))) {
    Refuse(res, "this device id belongs to another install: its device secret does not match");
    return false;
  }
  req.deviceId = device;
  req.deviceProven = true;
  return true;
}

std::optional<bool> DeviceCheck::Run(std::optional<int64_t> now, Request& req, Response& res) {
  // Reset before any return, so a refused or undecided request carries no identity from an earlier
  // pass.
  req.deviceId.clear();
  req.deviceProven = false;
  const std::string* device = req.Header("X-Device-Id");
  const std::string* secret = req.Header("X-Device-Secret");
  if (auto decided = WithoutDevice(device, secret, res)) return *decided;
  std::optional<std::string> bound = Known(*device);
  // A withheld binding is asked again of the store when the request may prove the device.
  if (bound && bound->empty() && secret && req.Header("X-Push-Token")) bound.reset();
  if (!bound) {
    // An id not known here may be unbound now and bound by another server a moment later.
    if (!now) return std::nullopt;
    DeviceKeyStore& keys = store_.DeviceKeys();
    bound = keys.Bound(*device);
    // Without a secret nothing is bound; with one, a new device binds it here.
    if (!bound && secret) {
      // Bind may return the hash of another caller who was first. Decide compares whatever came
      // back, so the loser of that race is refused. A withheld binding becomes the empty string,
      // which is remembered but never written to the store.
      if (MayBind(*device, req, *now)) bound = keys.Bind(*device, DeviceSecretHash(*secret), *now);
      else bound = std::string();
    }
    // A device with no binding and no secret isn't remembered, so its next request asks the store
    // again and sees a binding made meanwhile.
    if (bound) Remember(*device, *bound);
  }
  return Decide(*device, secret, bound, req, res);
}

bool DeviceCheck::Check(int64_t now, Request& req, Response& res) {
  // Run returns nullopt only when it has no time, so the result can be dereferenced here.
  return *Run(now, req, res);
}

std::optional<bool> DeviceCheck::CheckWithoutWaiting(Request& req, Response& res) {
  return Run(std::nullopt, req, res);
}

}  // namespace server
