// The lucky wheel screen (`Screens::luckyWheel`): eight pieces on a wheel under a pointer, a free
// spin every `spinHoursInterval` seconds and, while it waits, one spin per rewarded video. A spin
// draws its piece and turns there in five seconds on the fixed step (ticking as the sectors pass
// the pointer), lights the piece and pays it: coins fly to the counter, or every question's hearts
// refill. Due times and the "wheel" reminder are set when the spin starts. One instance
// (the session's `luckyWheelController`).
//
// Lifecycle: the first show builds the pieces (CreateWheel); every show sets the buttons and the
// texts; hiding the screen during a spin ends it at once and pays, so a spin that was used always
// pays.
#pragma once
#include "game/data/GameSession.h"
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scheduler.h"
#include "game/content/GameHelper.h"
#include "game/rewards/LuckyWheelSpin.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class LuckyWheelTimer;
class PieceObject;

// Every question of the current content set, and of a running champions quiz, gets full hearts,
// and the heart reminders go (the wheel's heart prize, the invitation stages' refill).
void RefillAllHearts();

class LuckyWheelController : public engine::Behaviour {
 public:
  // How long the won piece shines before it pays.
  static constexpr float kLightTime = 0.9f;
  // True until the first spin of the run (the header then shows the big prize).

  // Builds the screen (node "LuckyWheelController") under the main scene's screens container.
  static engine::Node* Build(engine::Node* screensParent);

  std::array<PieceFeatures, LuckyWheelSpin::kPieces> PiecesOfWheel = LuckyWheelSpin::kPiecesOfWheel;
  std::vector<PieceObject*> pieces;
  engine::Node* wheelParent = nullptr;
  float wheelDiameter = 900;

  engine::Node* rewardHeader = nullptr;
  engine::Image* rewardImageHeader = nullptr;
  engine::Text* rewardTextHeader = nullptr;
  engine::Text* title = nullptr;

  engine::Button* turnButton = nullptr;  // the wheel's hub
  engine::Button* spinButton = nullptr;
  engine::Text* spinText = nullptr;
  engine::Node* videoSpin = nullptr;     // the video marker of the video spin button
  engine::Button* watchVideoButton = nullptr;
  engine::Text* spinTextButton = nullptr;  // the video spin button's label
  engine::Node* imageBlock = nullptr;
  engine::Text* freeSpinInText = nullptr;
  LuckyWheelTimer* timer = nullptr;

  float startAngle = 0;
  float finalAngle = 0;
  float currentLerpRotationTime = 0;
  float maxLerpRotationTime = LuckyWheelSpin::kMaxLerpRotationTime;
  // The running spin's length: maxLerpRotationTime, or shorter with reduced motion.
  float spinSeconds = LuckyWheelSpin::kMaxLerpRotationTime;
  int32_t randomChange = 0;
  int32_t rewardIndex = -1;
  bool isStarted = false;
  bool alreadyConnectToTimerEvent = false;

  void CreateWheel();
  void UpdateButtonsSpins();
  void TextsLocalize();
  void TurnWheel(engine::Button* button);
  void GetFreeSpin(engine::Button* button);
  void OnRewardedAdFromWheel();
  // One fixed step of the turn; false once the spin has ended.
  bool TurnRoutine(float dt);
  void GiveAwardByAngle();
  void ClaimReward(int32_t rewardIndex);
  // The wheel's rotation now (degrees).
  float WheelAngle() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnShow() override;
  void OnHide() override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  void SetWheelAngle(float angle);
  void Tick(float angle);
  void FinishAtOnce();
  void ShowHeader();
  engine::StepId turnStep_ = 0;
  engine::StepId lightStep_ = 0;
  int32_t pendingPiece_ = -1;  // won, lit, not yet paid
  int64_t lastSector_ = 0;
  GameEvent::Id timerSubscription_ = 0;
};

}  // namespace zintora
