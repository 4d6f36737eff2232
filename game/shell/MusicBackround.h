// The background music, with a linear fade in on PlayMusic and a fade out on StopMusic, paused
// while the app is in the background (only once the main scene has started in this run). One at
// a time (the session's `musicBackround`), on a node that survives scene loads; a second one destroys itself.
// The clip is the packaged resource "Sounds/music", looped.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `MusicBackround`.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Scheduler.h"

namespace engine {
class IAudio;
}

namespace zintora {

class MusicBackround : public engine::Behaviour {
 public:

  ~MusicBackround() override;

  engine::IAudio* audioSource = nullptr;
  std::string clip = "Sounds/music";
  int32_t fadeTime = 2;   // seconds for a full fade
  float maxVolume = 0.45f;
  float volume = 0;       // the volume last given to the player
  engine::StepId playCoroutine = 0;
  engine::StepId stopCoroutine = 0;

  void PlayMusic();
  void StopMusic();
  bool FadingIn() const;
  bool FadingOut() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnBackground() override;
  void OnForeground() override;

 private:
  engine::IAudio* Audio();
  void SetVolume(float v);
};

}  // namespace zintora
