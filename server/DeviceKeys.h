// The device check every request to a store route passes before its handler: trust on first use.
// X-Device-Id names the device; X-Device-Secret, 64 lower-case hex digits an install made for
// itself, proves it. The first secret a device shows is bound to it for good (its SHA-256, in the
// store's DeviceKeyStore); from then on its id is accepted only with that secret. A device that
// never showed one passes on its id alone, as older clients and tools send it, but is not
// proven, which the routes that hand out a device's own credentials ask for. Neither the secret
// nor its hash ever reaches an answer or the log.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>

#include "server/Router.h"
#include "server/Store.h"

namespace server {

inline constexpr size_t kDeviceSecretLength = 64;
// The "reason" of a refusal for the device's secret, so a client can tell the player why.
inline constexpr std::string_view kDeviceSecretRefused = "device-secret";

bool ValidDeviceSecret(std::string_view secret);
// SHA-256 of the secret's text, in lower-case hex.
std::string DeviceSecretHash(std::string_view secret);

// The check itself, for one server process. A binding never changes once made, so the ones it
// has learnt are kept in memory: a network thread can then check a known device without the store.
class DeviceCheck {
 public:
  explicit DeviceCheck(Store& store) : store_(store) {}
  // Sets req.deviceId and req.deviceProven from the headers, binding a new device's secret in
  // the store's device keys (asked only when the request names a device). False, with the
  // refusal in `res`, when the request may not go on.
  bool Check(int64_t nowUnixSeconds, Request& req, Response& res);
  // The same without the store: nullopt when the request names a device whose binding is not
  // known here yet (only the store can tell).
  std::optional<bool> CheckWithoutWaiting(Request& req, Response& res);

 private:
  // Check, asking the store for a device not known here only when `now` is given (else nullopt).
  std::optional<bool> Run(std::optional<int64_t> now, Request& req, Response& res);
  std::optional<std::string> Known(const std::string& device);
  void Remember(const std::string& device, const std::string& hash);
  // Outcome of the headers against `bound` (the device's hash; nullopt when it has none).
  bool Decide(const std::string& device, const std::string* secret, const std::optional<std::string>& bound,
              Request& req, Response& res);

  Store& store_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::string> known_;
};

}  // namespace server
