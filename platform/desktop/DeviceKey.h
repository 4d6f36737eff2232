// Who this install is to zintora-server: the device id, and the install's own secret that the
// server binds to the id the first time it sees them together (trust on first use), so someone
// who learnt the id from an invitation link cannot act as this device. The secret is 32 bytes
// from getrandom(2) as lower-case hex, kept in the data folder (mode 600, replaced atomically);
// it goes out only in the X-Device-Secret header, never in an address or on the console.
// Every request that names the device goes through DeviceCredentials::Send, the one place both
// headers are added and where a refusal of the secret is explained to the player (once a run).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/Http.h"

namespace desktop {

inline constexpr size_t kDeviceSecretBytes = 32;

class DeviceCredentials {
 public:
  // An id without a secret speaks as an older client: the server takes it until the id is bound.
  DeviceCredentials(std::string id, std::string secret = {});
  DeviceCredentials(const char* id) : DeviceCredentials(std::string(id)) {}
  const std::string& Id() const { return id_; }
  bool HasSecret() const { return !secret_.empty(); }

  // X-Device-Id, and X-Device-Secret when there is one.
  std::map<std::string, std::string> Headers() const;
  // Adds Headers() and sends; `done` gets the answer.
  void Send(engine::IHttp& client, engine::HttpRequest request, engine::HttpCallback done) const;
  // Whether the server refused the request for the device's secret (another install holds the id).
  static bool Refused(const engine::HttpResponse& response);

 private:
  std::string id_, secret_;
  std::shared_ptr<bool> warned_;  // shared by the copies the services hold
};

// The secret kept in `file`; a new one, made and kept there, when it is missing or unreadable.
// `installIsNew` says the device id was made in this run too (a fresh secret is then no news).
// Empty when no secret could be made or kept: a secret used once and lost would lock the device
// out, so the install then speaks as an older client (and cannot register for push messages).
// The console names the file as `shownAs` (its place in the data folder; the file's own name when
// empty), never by its full path, which may hold the user's name.
std::string LoadOrMakeDeviceSecret(const std::string& file, bool installIsNew, const std::string& shownAs = {});

}  // namespace desktop
