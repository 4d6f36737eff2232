// A countdown to the next free spin of the lucky wheel, on a text. It shows "HH:MM:SS" while the
// spin is not ready, nothing once it is, and the no-internet title when there is no connectivity to
// time it with; when the countdown reaches the due time it makes the spin ready and raises getSpin.
// The wheel screen has one; the levels screen's wheel button has another and follows its event.
//
// Lifecycle: Awake subscribes TakeInternetTime to GameHelper::takeInternetTime (fresh server time
// recomputes a shown countdown); each OnShow picks the text and starts counting a frame later;
// Update counts whole seconds while shown.
#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "game/content/GameHelper.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace zintora {

class LuckyWheelTimer : public engine::Behaviour {
 public:
  // Now and the due time of the next free spin, in Unix seconds on the clock counted with.
  int64_t currentTime = 0;
  int64_t spinHoursInterval = 0;
  float oneSec = 0;
  bool isTimerOn = false;
  engine::Text* timer = nullptr;
  float fontSize = 48;
  // Shown only while a countdown is shown ("FREE SPIN IN:"), when the layout has one.
  engine::Node* caption = nullptr;
  // Raised when the free spin becomes ready.
  GameEvent getSpin;

  void TakeInternetTime();

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override { isTimerOn = false; }
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void ShowNoInternet();
  void ShowEmpty();
  void ShowTime(int64_t seconds);
  void SpinReady();
  GameEvent::Id subscription_ = 0;
};

}  // namespace zintora
