/*
 * Turns a failed save report into a notice band on the main scene and finds that band again by its
 * node name.
 */
#include "game/shell/SaveNotice.h"

#include "engine/Node.h"
#include "engine/World.h"
#include "game/data/SaveManager.h"
#include "game/shell/NoticeBand.h"

namespace zintora {
using namespace engine;

namespace {
constexpr const char* kName = "SaveNotice";
}

void SaveNotice::Connect() {
  // This assignment replaces a handler set earlier.
  SaveManager::reports.writeFinished = [](bool written) {
    if (!written) Show();
  };
}

Node* SaveNotice::Current() {
  Node* main = World::Get().Find("Main");
  return main ? main->Find(kName) : nullptr;
}

void SaveNotice::Show() { ShowNoticeBand(kName, Languagecontroller::save_failed_notice, kSeconds); }

}  // namespace zintora
