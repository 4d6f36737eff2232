// Desktop link service: engine::ILinks over zintora-server's short links.
//   [x] short links: POST /v1/links {"long": URL, "suffix": "UNGUESSABLE" | "SHORT"} with the
//       device in X-Device-Id and its secret (DeviceKey.h); 201 {"short": URL}. The domain prefix, package and store ids of a
//       request are for phone link services and are not sent.
//   [x] incoming links: the link the app was started with (`zintora --open-link URL`, or a
//       zintora://open?link=... address from the desktop's URL handler) is raised once to the
//       link-received handler, on the main thread, as soon as the game sets one.
//   [ ] links arriving while the game runs (a desktop has no such channel to a running program)
// Only the game's own invitation links are raised: an http(s) address under the game's web page
// whose "udid" is a plain device id. Anything else is ignored with a console message.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Http.h"
#include "engine/Services.h"
#include "platform/desktop/DeviceKey.h"

namespace desktop {

class DesktopLinks final : public engine::ILinks {
 public:
  // `serverBase` answers /v1/links; `webBase` is the game's web page, the one base an incoming
  // link may have. `http` null means Http::Client().
  DesktopLinks(std::string serverBase, DeviceCredentials device, std::string webBase,
               std::shared_ptr<engine::IHttp> http = nullptr, double timeoutSeconds = 10);

  void SetLinkReceivedHandler(std::function<void(const std::string& url)> handler) override;
  void CreateShortLink(const engine::ShortLinkRequest& request,
                       std::function<void(bool ok, const std::string& shortUrl)> done) override;

  // The link the app was opened with. Kept until a handler is set; false when it is not one of
  // the game's links (and so ignored).
  bool Open(const std::string& url);

  // The invitation link `url` carries, written as `webBase` + "/?udid=" + id: `url` itself or
  // the "link" parameter of a zintora:// address. None, with the reason in `why`, for anything
  // else.
  static std::optional<std::string> InvitationLink(const std::string& url, const std::string& webBase,
                                                   std::string* why = nullptr);

 private:
  void Deliver();

  std::string serverBase_;
  DeviceCredentials device_;
  std::string webBase_;
  std::shared_ptr<engine::IHttp> http_;
  double timeoutSeconds_;
  std::function<void(const std::string&)> handler_;
  std::string pending_;
};

}  // namespace desktop
