/*
 * Gives requests the identity of this install. A random secret is read from its file, or made and
 * stored there, and then travels with the device id in the headers of each request sent through
 * DeviceCredentials. When no secret can be made or stored the result is empty, and the id goes out
 * alone. Copies of the credentials share one flag, so a refusal of the secret is explained once,
 * whichever copy sent the request.
 */
#include "platform/desktop/DeviceKey.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "engine/Console.h"
#include "engine/Json.h"
#include "platform/desktop/DesktopNotifications.h"

namespace desktop {
namespace {

// What the server calls a refusal for the device's secret.
constexpr std::string_view kRefusedReason = "device-secret";
// Text of a secret file: the hex digits and at most a line end.
constexpr size_t kMaxSecretFileBytes = 256;

bool ValidSecret(const std::string& s) {
  if (s.size() != 2 * kDeviceSecretBytes) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Reads up to the end of the file or an error and lets ValidSecret judge what came, so a missing,
// cut short or malformed file gives nullopt and LoadOrMakeDeviceSecret makes a new secret.
std::optional<std::string> ReadSecret(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[kMaxSecretFileBytes];
  std::string text;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, size_t(n));
    // Bounds the memory used: with a 256-byte buffer the text can reach 512 bytes at most.
    if (text.size() > kMaxSecretFileBytes) break;
  }
  ::close(fd);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!ValidSecret(text)) return std::nullopt;
  return text;
}

std::optional<std::string> MakeSecret() {
  unsigned char bytes[kDeviceSecretBytes];
  size_t got = 0;
  // getrandom may fill fewer bytes than asked, so each round goes on after those already there; an
  // interrupted call is tried again.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += size_t(n);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // High half first: 0xa7 becomes "a7", and 32 bytes give the 64 digits ValidSecret asks for.
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

}  // namespace

bool DeviceCredentials::Refused(const engine::HttpResponse& r) {
  if (r.networkError || r.status != 403) return false;
  // A 403 can have other causes, so only a JSON object with the agreed reason counts as a refusal
  // of the secret.
  auto doc = engine::json::Parse(r.body);
  return doc && doc->IsObject() && engine::json::GetString(*doc, "reason") == std::string(kRefusedReason);
}

DeviceCredentials::DeviceCredentials(std::string id, std::string secret)
    : id_(std::move(id)), secret_(std::move(secret)), warned_(std::make_shared<bool>(false)) {}

std::map<std::string, std::string> DeviceCredentials::Headers() const {
  std::map<std::string, std::string> h{{"X-Device-Id", id_}};
  if (!secret_.empty()) h["X-Device-Secret"] = secret_;
  return h;
}

void DeviceCredentials::Send(engine::IHttp& client, engine::HttpRequest request, engine::HttpCallback done) const {
  for (auto& [name, value] : Headers()) request.headers[name] = value;
  // The callback holds the shared flag and not this object, so the credentials may be gone when
  // the answer comes.
  client.Send(std::move(request), [warned = warned_, done = std::move(done)](const engine::HttpResponse& r) {
    if (!*warned && Refused(r)) {
      *warned = true;
      engine::Console::Error(
          "The server refuses this device: it knows the device id with another device secret (the data "
          "folder's persistent/device_secret was lost or replaced). Invitations, cloud documents and push "
          "messages stay off for it; removing internal/device_id from the data folder makes this install a "
          "new device to the server.");
    }
    if (done) done(r);
  });
}

std::string LoadOrMakeDeviceSecret(const std::string& file, bool installIsNew, const std::string& shownAs) {
  if (auto kept = ReadSecret(file)) return *kept;
  auto secret = MakeSecret();
  if (!secret) {
    engine::Console::Warning("No device secret could be made; push messages are off for this run.");
    return {};
  }
  if (!WriteFileAtomically(file, *secret + "\n")) {
    engine::Console::Warning("The device secret could not be kept in the data folder; push messages are off "
                             "for this run.");
    return {};
  }
  if (!installIsNew)
    engine::Console::Log("A device secret was made for this install (" +
                         (shownAs.empty() ? std::filesystem::path(file).filename().string() : shownAs) +
                         "); the server binds it to this device at its next request.");
  return *secret;
}

}  // namespace desktop
