// The timer of the question round's heart display: it applies the refill of the question in
// play whenever it runs (when started, each second on screen, and after each settled server-time
// check) and counts down to the next heart. The arithmetic is HeartRefill's; this class keeps the
// clock it counts with and drives the timer text.
//
// Lifecycle: subscribes to GameHelper::takeInternetTime when created, unsubscribes when destroyed;
// counts every frame while shown and switched on; hiding it switches it off.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>

#include "engine/Behaviour.h"
#include "game/content/GameHelper.h"

namespace engine {
class Text;
}

namespace zintora {

class LifeTimerController : public engine::Behaviour {
 public:

  int64_t currentTime = 0;
  int64_t lifeHoursInterval = 0;
  float oneSec = 0;
  bool isTimerOn = false;
  int32_t lifeNum = 8;  // the maximum
  engine::Text* timer = nullptr;
  float fontSize = 40;

  void StartLifeTimer() { TakeInternetTime(); }
  void TakeInternetTime();
  // Seconds to the next heart.
  int64_t GetTime() const { return lifeHoursInterval - currentTime; }
  void NoInternet();

 protected:
  void Awake() override;
  void OnHide() override { isTimerOn = false; }
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void ShowTime(int64_t seconds);
  GameEvent::Id subscription_ = 0;
};

}  // namespace zintora
