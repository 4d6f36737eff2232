// Fades its panel in each time it is shown (when `fadeIn` is set) and out on request (when
// `fadeOut` is set), through the panel's CanvasGroup (added when missing).
#pragma once
#include "engine/Behaviour.h"
#include "engine/Scheduler.h"

namespace engine {
class CanvasGroup;
}

namespace zintora {

class FadeInAndOut : public engine::Behaviour {
 public:
  bool fadeIn = true;
  float fadeInTime = 0.3f;
  bool fadeOut = true;
  float fadeOutTime = 0.3f;

  // Alpha 1, then a linear fade to 0 over fadeOutTime; hides the panel at the end with `hide`.
  void FadeOut(bool hide);
  engine::CanvasGroup* canvasGroup();

 protected:
  void OnShow() override;

 private:
  engine::CanvasGroup* group_ = nullptr;
  engine::StepId step_ = 0;
};

}  // namespace zintora
