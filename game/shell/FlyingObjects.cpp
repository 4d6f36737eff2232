/*
 * Handles the landing of a flown coin or star: haptic and sound, then the shown counters grow,
 * then the object goes. What is added is the argument `n`, and the stored balance stays untouched.
 */
#include "game/shell/FlyingObjects.h"

#include "engine/Node.h"
#include "engine/World.h"
#include "game/shell/CoinController.h"
#include "game/shell/SoundController.h"
#include "game/shell/StarController.h"
#include "game/shell/UiEffects.h"

namespace zintora {

void ShrinkAway(engine::Node* node) {
  auto& w = engine::World::Get();
  w.tweens().ScaleTo(node, {0, 0}, 0.15f, engine::Ease::Linear);
  // Waits 0.05 s longer than the shrink, so the object has vanished before it is destroyed.
  w.scheduler().After(node, 0.2f, [node] { node->Destroy(); });
}

void CoinAnim::OnMoveComplete(int64_t n) {
  Utilities::Haptic(engine::HapticPreset::LightImpact);
  SoundController::PlaySound(SoundController::kRewardAnim);
  CoinController::AddAll(n);
  ShrinkAway(node());
}

void StarAnim::OnMoveComplete(int64_t n) {
  Utilities::Haptic(engine::HapticPreset::MediumImpact);
  SoundController::PlaySound(SoundController::kStar);
  StarController::AddAll(n);
  ShrinkAway(node());
}

}  // namespace zintora
