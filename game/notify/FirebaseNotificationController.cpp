/*
 * Turns push messages from one accepted sender into pending coin or hint grants and follows a
 * message id until its acknowledgement is confirmed. Service callbacks are posted to the main
 * thread, where OnMessageReceived checks a message and adds to the totals in RunData. An id goes
 * from `unpaid` through KeepPaid into both `paid` and the saved list; AcknowledgePaid empties
 * `paid`, and Confirmed takes the id off the saved list. KeepPaid has to run before the save is
 * written, or a paid grant leaves no trace for the next run.
 */
#include "game/notify/FirebaseNotificationController.h"

#include <algorithm>
#include <climits>

#include "engine/Console.h"
#include "engine/MainThread.h"
#include "engine/Utf8.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/GameData.h"

namespace zintora {
namespace {
// Null when no push service is installed, so callers test it before use.
engine::IPushMessages* Service() { return engine::Services::Get().push.get(); }

bool PaidBefore(const std::string& id) {
  const auto& kept = GameData::Instance().pushPaidUnacknowledged;
  return std::find(kept.begin(), kept.end(), id) != kept.end();
}
}  // namespace

void FirebaseNotificationController::InitializeNotification() {
  auto* push = Service();
  if (!push) return;
  // The service may call from a thread of its own: the game's state changes on the main thread.
  push->SetAcknowledgedHandler(
      [](const std::vector<std::string>& ids) { engine::MainThread::Post([ids] { Confirmed(ids); }); });
  // Comes after SetAcknowledgedHandler, so the handler is in place for the first confirmation.
  push->Initialize(
      [](const std::string& token) { engine::MainThread::Post([token] { OnTokenReceived(token); }); },
      [](const engine::PushMessage& message) { engine::MainThread::Post([message] { OnMessageReceived(message); }); });
  // Paid in an earlier run, their acknowledgement not confirmed: this run's service knows nothing of them.
  if (const auto& kept = GameData::Instance().pushPaidUnacknowledged; !kept.empty()) push->Acknowledge(kept);
}

void FirebaseNotificationController::OnTokenReceived(const std::string& token) {
  engine::Console::Log("Received a new push registration token.");
  Run().token = token;
}

std::optional<int32_t> FirebaseNotificationController::ParseAmount(std::string_view text) {
  // Seven digits is the length of kMaxGrant, so the loop reaches at most 9999999 and cannot
  // overflow; "1000001" passes here and fails the range test below.
  if (text.empty() || text.size() > 7) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxGrant) return std::nullopt;
  return value;
}

void FirebaseNotificationController::OnMessageReceived(const engine::PushMessage& message) {
  engine::Console::Log("Received a new message from : " + engine::utf8::Printable(message.sender, 80));
  // A repeat returns without an acknowledgement, because the first copy may still be waiting for
  // its payment.
  if (!message.id.empty() && !Run().seen.insert(message.id).second) return;  // already counted in this run
  if (!message.id.empty() && PaidBefore(message.id)) {
    Acknowledge(message.id);  // the acknowledgement did not get through
    return;
  }
  const auto type = message.data.find("type");
  if (message.sender != Run().sender || message.data.empty() || type == message.data.end()) {
    Acknowledge(message.id);
    return;
  }
  // Points at the total to raise, or null for another type. The addition below runs in 64 bits and
  // stops at INT32_MAX.
  int32_t* grant = type->second == "coins" ? &Run().coins : type->second == "hints" ? &Run().hints : nullptr;
  const auto amountText = message.data.find("data");
  const std::optional<int32_t> amount =
      grant && amountText != message.data.end() ? ParseAmount(amountText->second) : std::nullopt;
  // An amount of 0 is valid but grants nothing, so it is acknowledged without the warning.
  if (!amount || *amount == 0) {
    if (grant && !amount) engine::Console::Warning("A push message with an amount that is not a whole number was ignored.");
    Acknowledge(message.id);
    return;
  }
  *grant = int32_t(std::min<int64_t>(int64_t(*grant) + *amount, INT32_MAX));
  if (!message.id.empty()) Run().unpaid.push_back(message.id);
  // The flag is set before the signal, so a handler of the signal already finds it.
  if (Session().gameHelperRun) Session().gameHelperRun->isNeedToOpenNotification = true;
  GrantArrived().Emit();
}

void FirebaseNotificationController::GetTokenAsync(std::function<void()> copied) {
  if (Session().gameHelper && Session().gameHelper->internetState == InternetState::noInternet) return;
  auto* push = Service();
  if (!push) return;
  push->GetToken([copied = std::move(copied)](const std::string& token) {
    engine::MainThread::Post([token, copied] {
      if (token.empty()) return;
      Run().token = token;
      if (auto clipboard = engine::Services::Get().clipboard) clipboard->SetText(token);
      if (copied) copied();
    });
  });
}

void FirebaseNotificationController::Refresh() {
  if (auto* push = Service()) push->Refresh();
}

void FirebaseNotificationController::KeepPaid() {
  auto& kept = GameData::Instance().pushPaidUnacknowledged;
  RunData& run = Run();
  for (const std::string& id : run.unpaid)
    if (std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
  // Ids are appended, so the oldest are at the front: with 260 kept, the first 4 go.
  if (kept.size() > kMaxKeptPaid) kept.erase(kept.begin(), kept.end() - std::ptrdiff_t(kMaxKeptPaid));
  run.paid.insert(run.paid.end(), run.unpaid.begin(), run.unpaid.end());
  run.unpaid.clear();
}

void FirebaseNotificationController::AcknowledgePaid() {
  KeepPaid();  // nothing when the caller kept them before its save
  std::vector<std::string>& paid = Run().paid;
  if (paid.empty()) return;
  if (auto* push = Service()) push->Acknowledge(paid);
  // Only this run's list is emptied; the saved ids stay until Confirmed removes them.
  paid.clear();
}

void FirebaseNotificationController::Confirmed(const std::vector<std::string>& ids) {
  std::erase_if(GameData::Instance().pushPaidUnacknowledged,
                [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
}

void FirebaseNotificationController::Acknowledge(const std::string& id) {
  if (id.empty()) return;
  if (auto* push = Service()) push->Acknowledge({id});
}

void FirebaseNotificationController::Reset() {
  RunData fresh;
  // The sender is moved out first, since the assignment below replaces the whole record.
  fresh.sender = std::move(Run().sender);
  Run() = std::move(fresh);
}

}  // namespace zintora
