// Fuzz target of the push server's answers as the game reads them: the registration answer, the
// inbox and the acknowledgement, through the desktop push client into the game's grant handler.
// Nothing may crash; a grant comes only from the game's own sender, within its bounds and once
// per message; what the game sends back (headers, the acknowledgement's body) stays well-formed;
// and every console line is one printable line whatever the server wrote.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Console.h"
#include "engine/Json.h"
#include "engine/MainThread.h"
#include "engine/Services.h"
#include "engine/Signal.h"
#include "engine/Utf8.h"
#include "fuzz/FuzzSupport.h"
#include "game/notify/FirebaseNotificationController.h"
#include "platform/desktop/DesktopPush.h"

namespace {

using namespace zintora;
using fuzz::Check;

// The input in three parts split at the first two 0xFF bytes: the registration answer, the
// inbox answer, the acknowledgement's answer. The first byte gives their statuses.
class ScriptedPushServer final : public engine::IHttp {
 public:
  std::string registerBody, inboxBody, ackBody;
  int registerStatus = 200, inboxStatus = 200, ackStatus = 200;
  int sent = 0;
  void Send(engine::HttpRequest request, engine::HttpCallback callback) override {
    ++sent;
    for (const auto& [name, value] : request.headers)
      for (unsigned char c : value) Check(c >= 0x20 && c != 0x7F, "a header value is one line of text");
    engine::HttpResponse response;
    if (request.url.ends_with("/v1/push/register")) {
      response.status = registerStatus;
      response.body = registerBody;
    } else if (request.url.ends_with("/v1/push/inbox")) {
      response.status = inboxStatus;
      response.body = inboxBody;
    } else if (request.url.ends_with("/v1/push/ack")) {
      auto doc = engine::json::Parse(request.body);
      Check(doc && doc->IsObject() && (*doc)["ids"].IsArray(), "the acknowledgement is a list of ids");
      Check(engine::utf8::IsValid(request.body), "the acknowledgement is UTF-8");
      response.status = ackStatus;
      response.body = ackBody;
    } else {
      Check(false, "only the push routes are asked");
    }
    // Bounded: an answer that asks again (a 403 registers anew) must not loop forever.
    if (sent > 16) response.networkError = true;
    if (callback) callback(response);
  }
};

int Status(int bits) {
  constexpr int kStatuses[] = {200, 200, 403, 500};
  return kStatuses[bits & 3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietWorld();
    engine::Console::SetSink([](engine::ConsoleKind, std::string_view line) {
      Check(engine::utf8::IsValid(line), "a console line is UTF-8");
      for (unsigned char c : line) Check(c >= 0x20 && c != 0x7F, "a console line is one printable line");
    });
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  auto server = std::make_shared<ScriptedPushServer>();
  server->registerStatus = Status(data[0]);
  server->inboxStatus = Status(data[0] >> 2);
  server->ackStatus = Status(data[0] >> 4);
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t first = input.find('\xFF');
  const size_t second = first == std::string::npos ? std::string::npos : input.find('\xFF', first + 1);
  server->registerBody = input.substr(0, first);
  if (first != std::string::npos) server->inboxBody = input.substr(first + 1, second - first - 1);
  if (second != std::string::npos) server->ackBody = input.substr(second + 1);
  if (first == std::string::npos) server->inboxBody = server->registerBody;

  FirebaseNotificationController::Reset();
  int grants = 0;
  const engine::ConnectionId counting = FirebaseNotificationController::GrantArrived().Connect(nullptr, [&grants] { ++grants; });
  auto client = std::make_shared<desktop::DesktopPush>("http://push.test", "device-1", "/fuzz/push_token",
                                                       [] { return int64_t(1'800'000'000); }, server);
  engine::Services::Get().push = client;
  engine::Files::Get().Remove("/fuzz/push_token");
  FirebaseNotificationController::InitializeNotification();
  engine::MainThread::Drain();
  FirebaseNotificationController::Refresh();
  engine::MainThread::Drain();
  const int32_t coins = FirebaseNotificationController::Run().coins, hints = FirebaseNotificationController::Run().hints;
  Check(coins >= 0 && hints >= 0, "grants are never negative");
  if (grants == 0) Check(coins == 0 && hints == 0, "nothing is granted without a message that grants");
  // Paying acknowledges; a message read again is then not granted again in this run.
  FirebaseNotificationController::AcknowledgePaid();
  FirebaseNotificationController::Refresh();
  engine::MainThread::Drain();
  Check(FirebaseNotificationController::Run().coins == coins && FirebaseNotificationController::Run().hints == hints,
        "a message read twice grants once");

  FirebaseNotificationController::GrantArrived().Disconnect(counting);
  engine::Services::Get().push = nullptr;
  FirebaseNotificationController::Reset();
  engine::MainThread::Drain();
  return 0;
}
