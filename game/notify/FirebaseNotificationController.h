// Push messages that grant coins or free hints. Registers the game's handlers with the platform's
// push service once per run; a message from the game's own push sender whose data is
// {"type": "coins"|"hints", "data": "<whole number>"} adds to `coins` or `hints`, which wait in
// memory until the bonus window (PopUpNotification) pays them and asks the levels screen to open
// it. Every other message grants nothing.
//
// Messages are acknowledged to the service only once the bonus window has paid them, so a grant
// not paid before the game quits comes again at the next start; the ids seen in this run keep a
// message delivered twice from granting twice. The ids of paid grants are kept in the save
// (GameData::pushPaidUnacknowledged, written with the grant) until the service confirms their
// acknowledgement, and sent again at every start until then, so a failed acknowledgement never
// pays a grant again in a later run. Messages that grant nothing are acknowledged at once.
//
// The push token is a secret of the device: it reaches the clipboard (the settings window's
// version text) and the service, never the console. All state changes run on the main thread.
#pragma once
#include "engine/Signal.h"
#include "game/data/GameSession.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Services.h"

#ifndef ZINTORA_PUSH_SENDER_DEFAULT
#define ZINTORA_PUSH_SENDER_DEFAULT "zintora-push"
#endif

namespace zintora {

class FirebaseNotificationController {
 public:
  static constexpr int32_t kMaxGrant = 1'000'000;
  // Paid ids kept for a confirmation at most; the oldest go first.
  static constexpr size_t kMaxKeptPaid = 256;

  // What the run has received: a part of the session, so a new run starts with none of it.
  struct RunData {
    // The grants received and not yet paid.
    int32_t coins = 0;
    int32_t hints = 0;
    std::string token;
    std::string sender = ZINTORA_PUSH_SENDER_DEFAULT;
    std::set<std::string> seen;
    std::vector<std::string> unpaid;
    std::vector<std::string> paid;  // kept, to be acknowledged
  };
  static RunData& Run() { return Session().Part<RunData>(); }
  // After a grant, on the main thread (the game opens the bonus window when the levels screen is
  // on show).
  struct Signals {
    engine::Signal<> grantArrived;
  };
  static engine::Signal<>& GrantArrived() { return Session().Part<Signals>().grantArrived; }

  static void InitializeNotification();
  static void OnTokenReceived(const std::string& token);
  static void OnMessageReceived(const engine::PushMessage& message);
  // Requests the token and copies it to the clipboard, then runs `copied` (nothing without
  // internet or a token).
  static void GetTokenAsync(std::function<void()> copied = nullptr);
  // The token received in this run; empty before one has come.
  static const std::string& Token() { return Run().token; }
  // The app is back in the foreground: ask for waiting messages.
  static void Refresh();
  // The bonus window has paid the grants: their ids go into the save record (before it is
  // written), then AcknowledgePaid lets the messages behind them go.
  static void KeepPaid();
  static void AcknowledgePaid();

  // The sender the game accepts messages from (configuration).
  static void SetPushSender(std::string sender) { Run().sender = std::move(sender); }
  static const std::string& PushSender() { return Run().sender; }
  // A grant amount: decimal digits only, 0 to kMaxGrant.
  static std::optional<int32_t> ParseAmount(std::string_view text);

  // Forgets what was received (the sender stays).
  static void Reset();

 private:
  static void Acknowledge(const std::string& id);
  static void Confirmed(const std::vector<std::string>& ids);
};

}  // namespace zintora
