/*
 * Keeps a table of effect ids and resource names, and plays an entry through the backend's audio
 * player. The first controller to wake registers itself in the session, which is where PlaySound()
 * finds it. Play() checks the sound setting, looks up the id, then picks the player.
 */
#include "game/shell/SoundController.h"

#include "engine/Backend.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/data/GameData.h"

namespace zintora {

SoundController::SoundController() {
  // The id doubles as the file name: "click" gives the resource "Sounds/click".
  for (std::string_view id : {kClick, kCorrect, kError, kReward, kRewardAnim, kStar, kSocialMediaReward, kWheelTick})
    sounds.push_back({std::string(id), "Sounds/" + std::string(id)});
}

SoundController::~SoundController() {
  // The comparison matters for a duplicate: its end must not clear the pointer to the controller
  // that stays registered.
  if (Session().soundController == this) Session().soundController = nullptr;
}

void SoundController::Awake() {
  if (Session().soundController && Session().soundController != this) {
    node()->Destroy();
    return;
  }
  Session().soundController = this;
  // Tied to this node and delayed to the end of the frame; without a backend by then, audioSource
  // stays null and Play() asks the world each time.
  engine::World::Get().scheduler().EndOfFrame(node(), [this] {
    if (engine::World::Get().backend()) audioSource = &engine::World::Get().backend()->Audio();
  });
}

void SoundController::OnDestroy() {
  if (Session().soundController == this) Session().soundController = nullptr;
}

const SoundInfo* SoundController::GetClip(std::string_view soundId) const {
  for (auto& s : sounds)
    if (s.id == soundId) return &s;
  return nullptr;
}

void SoundController::Play(std::string_view soundId) {
  if (!GameData::Instance().isSoundOn) return;
  const SoundInfo* clip = GetClip(soundId);
  if (!clip) return;
  // Before the first frame has ended the player is not yet taken; use the backend's directly.
  engine::IAudio* audio = audioSource;
  if (!audio && engine::World::Exists() && engine::World::Get().backend())
    audio = &engine::World::Get().backend()->Audio();
  if (audio) audio->PlayClip(clip->audioClip, volume);
}

}  // namespace zintora
