// The watch-video offer's stage bar and its countdown, placed wherever the layout wants them.
// WatchVideoBar shows the stored count of the day (no daily reset; the window does that) as the
// current stage's "2/5" and a fill; VideoBar() redraws it, on each show and after each paid video.
// WatchVideoTimer counts down to the next midnight UTC, whole second by whole second.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace engine {
class Node;
class Text;
}

namespace zintora {

// The counter text and fill of a stage bar (shared by the bar and the window).
struct StageBarView {
  engine::Text* videoText = nullptr;
  engine::Node* videoFillAmount = nullptr;  // left-anchored; its width follows the progress
  float width = 0;
  void Draw(float amount, int32_t size) const;
  // A bar under `parent`: the track "bar" with "fill" and the counter "videoText".
  static StageBarView Build(engine::Node* parent, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset);
};

class WatchVideoBar : public engine::Behaviour {
 public:
  WatchVideoBar();
  ~WatchVideoBar() override;

  StageBarView view;
  std::array<int32_t, 4> watchVideoPrizes = {3, 5, 7, 9};
  int32_t currentAmountPrize = 3;
  float currentAmount = 0;
  int32_t currentIndex = 1;

  void VideoBar();
  static const std::vector<WatchVideoBar*>& All();

 protected:
  void OnShow() override { VideoBar(); }
};

class WatchVideoTimer : public engine::Behaviour {
 public:
  engine::Text* timerText = nullptr;
  int64_t currentTime = 0;
  int64_t endDay = 0;
  float oneSec = 0;

  void StartTimer();

 protected:
  void Start() override { StartTimer(); }
  void OnShow() override { StartTimer(); }
  void Update(float dt) override;

 private:
  void Show();
};

}  // namespace zintora
