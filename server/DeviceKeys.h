// The device check every request to a store route passes before its handler: trust on first use.
// X-Device-Id names the device; X-Device-Secret, 64 lower-case hex digits an install made for
// itself, proves it. The first secret a device shows is bound to it for good (its SHA-256, in the
// store's DeviceKeyStore); from then on its id is accepted only with that secret. A device that
// never showed one passes on its id alone, as older clients and tools send it, but is not
// proven, which the routes that hand out a device's own credentials ask for. Neither the secret
// nor its hash ever reaches an answer or the log.
//
// First use is trusted only for an id the store holds nothing for. An id from before the secrets
// may have been read off a list or a link, so one that already has an invitation document, a push
// token or a leaderboard row binds only from a request that also shows the push token the store
// handed that device (X-Push-Token), which only its install holds. Until then its requests with a
// secret pass as an older client's would: not proven, and nothing bound.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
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
// SHA-256 of the text, in lower-case hex.
std::string Sha256Hex(std::string_view text);
// SHA-256 of the secret's text, in lower-case hex.
std::string DeviceSecretHash(std::string_view secret);

// The check itself, for one server process. What it learnt from the store (a binding, or that one
// is withheld) is kept in memory for kRemembered, so a network thread can check a known device
// without the store, and servers sharing a store agree again soon after a binding changes there
// (a failover that lost a write).
class DeviceCheck {
 public:
  using Steady = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kRemembered{10};
  explicit DeviceCheck(Store& store, Steady steady = std::chrono::steady_clock::now)
      : store_(store), steady_(std::move(steady)) {}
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
  // What is known of a device: its hash, or empty while its binding is withheld.
  std::optional<std::string> Known(const std::string& device);
  void Remember(const std::string& device, const std::string& hash);
  // Whether a secret shown for the unbound `device` may be bound now.
  bool MayBind(const std::string& device, const Request& req, int64_t now);
  // Outcome of the headers against `bound` (the device's hash; nullopt when it has none, empty
  // when its binding is withheld).
  bool Decide(const std::string& device, const std::string* secret, const std::optional<std::string>& bound,
              Request& req, Response& res);

  struct Remembered {
    std::string hash;
    std::chrono::steady_clock::time_point until;
  };
  Store& store_;
  Steady steady_;
  std::mutex mutex_;
  std::unordered_map<std::string, Remembered> known_;
};

}  // namespace server
