// Desktop push messages: engine::IPushMessages over zintora-server's push routes.
//   POST /v1/push/register   X-Device-Id (+ secret) → {"token": T}, once per install; the token is
//                                                     kept in a file of the data folder (mode 600)
//   GET  /v1/push/inbox      X-Push-Token: T        → {"messages": [{"id", "sender", "data"}]}
//   POST /v1/push/ack        X-Push-Token: T, {"ids": [...]}
// The inbox is read when the game initialises the service, on Refresh (back in the foreground)
// and every kPollSeconds from Tick. Each message reaches the game's handler on the main thread
// (HTTP answers arrive there); ids the game acknowledges are sent to the server, and kept to send
// again when that fails; the acknowledged handler hears them once the server has taken them. An answer that does not parse, or a message whose texts are not UTF-8,
// is ignored with a console warning; a token that is not visible ASCII (it travels in a header)
// is refused like an unreadable answer; a 403 from the inbox (the server no longer knows the
// token) registers the device again. The token
// never reaches the console. Callbacks hold only a weak pointer, so this may go away first.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/Services.h"
#include "platform/desktop/DeviceKey.h"

namespace desktop {

class DesktopPush final : public engine::IPushMessages {
 public:
  static constexpr int64_t kPollSeconds = 30;
  static constexpr size_t kMaxInboxBytes = 1 * engine::kMiB;

  // `baseUrl` is the server's root; `tokenFile` keeps the token; `now` gives Unix seconds;
  // `http` null means Http::Client().
  DesktopPush(std::string baseUrl, DeviceCredentials device, std::string tokenFile, std::function<int64_t()> now,
              std::shared_ptr<engine::IHttp> http = nullptr);

  void Initialize(std::function<void(const std::string& token)> onToken,
                  std::function<void(const engine::PushMessage& message)> onMessage) override;
  void GetToken(std::function<void(const std::string& token)> done) override;
  void Refresh() override;
  void Acknowledge(const std::vector<std::string>& ids) override;
  void SetAcknowledgedHandler(std::function<void(const std::vector<std::string>& ids)> handler) override;
  // Reads the inbox when kPollSeconds have passed since the last read (call often).
  void Tick();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace desktop
