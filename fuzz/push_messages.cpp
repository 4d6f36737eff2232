// Fuzz target of push messages: an inbox answer as the server might write it, through the
// desktop push client into the game's handler. Nothing may crash; a message grants at most the
// largest amount, only the game's own sender grants, and the grants never go below zero.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/MainThread.h"
#include "fuzz/FuzzSupport.h"
#include "game/notify/FirebaseNotificationController.h"
#include "platform/desktop/DesktopPush.h"

namespace {

using zintora::FirebaseNotificationController;
using zintora::fuzz::Check;

// Registers at once; every inbox read answers the input.
class ScriptedHttp final : public engine::IHttp {
 public:
  std::string inbox;
  void Send(engine::HttpRequest request, engine::HttpCallback callback) override {
    engine::HttpResponse r;
    r.status = 200;
    if (request.url.ends_with("/register")) r.body = R"({"token":"tok"})";
    else if (request.url.ends_with("/inbox")) r.body = inbox;
    else r.body = "{}";
    if (callback) callback(r);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto files = zintora::fuzz::QuietWorld();
  (void)files;
  FirebaseNotificationController::Reset();
  auto http = std::make_shared<ScriptedHttp>();
  http->inbox.assign(reinterpret_cast<const char*>(data), size);
  desktop::DesktopPush push("http://127.0.0.1:9", "device", "/fuzz/push_token", [] { return int64_t(0); }, http);
  int messages = 0;
  push.Initialize([](const std::string&) {}, [&](const engine::PushMessage& m) {
    const int64_t before = int64_t(FirebaseNotificationController::Run().coins) + FirebaseNotificationController::Run().hints;
    FirebaseNotificationController::OnMessageReceived(m);
    const int64_t after = int64_t(FirebaseNotificationController::Run().coins) + FirebaseNotificationController::Run().hints;
    Check(after >= before && after - before <= FirebaseNotificationController::kMaxGrant, "one message, one bounded grant");
    if (m.sender != FirebaseNotificationController::PushSender()) Check(after == before, "only the game's sender grants");
    ++messages;
  });
  engine::MainThread::Drain();
  Check(FirebaseNotificationController::Run().coins >= 0 && FirebaseNotificationController::Run().hints >= 0, "grants stay positive");
  return 0;
}
