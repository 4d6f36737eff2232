// Short sound effects by name. One for the app's lifetime (the session's `soundController`), on a node that survives
// scene loads; a second one destroys itself. Effects overlap and obey GameData::isSoundOn. Clips
// are the packaged resources "Sounds/<id>"; a missing file plays nothing.
#pragma once
#include "game/data/GameSession.h"
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class IAudio;
}

namespace zintora {

struct SoundInfo {
  std::string id;
  std::string audioClip;  // resource name of the clip
};

class SoundController : public engine::Behaviour {
 public:

  // The ids the game plays.
  static constexpr std::string_view kClick = "click";
  static constexpr std::string_view kCorrect = "correct";
  static constexpr std::string_view kError = "error";
  static constexpr std::string_view kReward = "reward";
  static constexpr std::string_view kRewardAnim = "reward_anim";
  static constexpr std::string_view kStar = "star";
  static constexpr std::string_view kSocialMediaReward = "social_media_reward";
  static constexpr std::string_view kWheelTick = "wheel_tick";  // a sector passing the wheel's pointer

  SoundController();
  ~SoundController() override;

  std::vector<SoundInfo> sounds;
  engine::IAudio* audioSource = nullptr;  // taken at the end of the first frame
  float volume = 1;

  // Plays the clip of `soundId` once, on top of what plays; nothing when sound is off or unknown.
  void Play(std::string_view soundId);
  // The clip of the first entry whose id equals `soundId` exactly; null when there is none.
  const SoundInfo* GetClip(std::string_view soundId) const;

  // Safe to call when there is no controller (tests of single screens).
  static void PlaySound(std::string_view soundId) {
    if (Session().soundController) Session().soundController->Play(soundId);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace zintora
