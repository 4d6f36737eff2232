/*
 * Tracks the current session through one process-wide pointer, which the latest constructed
 * session takes over. A session's records are destroyed newest first, then its save manager, and
 * the pointer is cleared only if still its own.
 */
#include "game/data/GameSession.h"

#include "game/data/SaveManager.h"

namespace zintora {
namespace {

GameSession* current = nullptr;
uint64_t lastSerial = 0;  // main thread only

}  // namespace

GameSession::GameSession() : serial(++lastSerial) { current = this; }

GameSession::~GameSession() {
  // The records go without being saved: a run saves them itself before it ends.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->object) {
      // The slot is emptied first, so a lookup during destruction finds null, not a dying object.
      void* object = std::exchange(it->object, nullptr);
      it->destroy(object);
    }
  saveManager.reset();
  if (current == this) current = nullptr;
}

GameSession& GameSession::Get() {
  if (!current) {
    static std::unique_ptr<GameSession> standalone;
    standalone = std::make_unique<GameSession>();
  }
  return *current;
}

GameSession& GameSession::Start(engine::World& world) {
  // Releases the world's hold on the old run before the new session is constructed.
  world.SetRunState(nullptr);
  auto session = std::make_shared<GameSession>();
  world.SetRunState(session);
  return *session;
}

void*& GameSession::RecordSlot(std::type_index type, void (*destroy)(void*)) {
  for (Record& record : records_)
    if (record.type == type) return record.object;
  records_.push_back({type, nullptr, destroy});
  return records_.back().object;
}

}  // namespace zintora
