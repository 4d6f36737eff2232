/*
 * Chooses which save warning the player sees and hands its text to ShowNoticeBand. A failed write
 * reported by the save manager leads straight to Show(). Losses found at start-up wait in the
 * manager until ShowLostProgress() takes them, which needs the main scene to be up. The two bands
 * have different node names, and Current() looks up just the failed-save one.
 */
#include "game/shell/SaveNotice.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/shell/NoticeBand.h"

namespace zintora {
using namespace engine;

namespace {
constexpr const char* kName = "SaveNotice";
}

void SaveNotice::Connect() {
  SaveManager::reports().writeFinished = [](bool written) {
    if (!written) Show();
  };
}

Node* SaveNotice::Current() {
  Node* main = World::Get().Find("Main");
  return main ? main->Find(kName) : nullptr;
}

void SaveNotice::Show() { ShowNoticeBand(kName, Languagecontroller::save_failed_notice, kSeconds); }

void SaveNotice::ShowLostProgress() {
  SaveManager* manager = SaveManager::Instance();
  // Tested before TakeLosses(), so a call made without the main scene leaves the losses with the
  // manager for a later call.
  if (!manager || !World::Exists() || !World::Get().Find("Main")) return;
  // Only the player's own record: the remote settings come again from the server.
  const Languagecontroller::Translation* text = nullptr;
  for (const SaveManager::Loss& loss : manager->TakeLosses()) {
    if (loss.id != GameData::kSaveId) continue;
    auto lost = [&](const char* key) { return std::ranges::find(loss.fields, key) != loss.fields.end(); };
    const bool onlyReminders = std::ranges::all_of(loss.fields, [](const std::string& key) {
      return key == "heart_notification_objects" || key == "retention_notification_objects";
    });
    // The empty list must be tested first: all_of is true for no elements, so it would otherwise
    // pass as reminders only. With level_data_base and heart_notification_objects both lost, the
    // levels text wins.
    if (loss.fields.empty()) text = &Languagecontroller::save_lost_notice;
    else if (lost("level_data_base")) text = &Languagecontroller::save_levels_lost_notice;
    else if (onlyReminders) text = &Languagecontroller::save_reminders_lost_notice;
    else text = &Languagecontroller::save_part_lost_notice;
  }
  if (text) ShowNoticeBand(kLostName, *text, kLostSeconds);
}

}  // namespace zintora
