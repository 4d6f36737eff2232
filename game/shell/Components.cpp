// CanvasAdjust, SafeAreaFiltter and FadeInAndOut.
#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/shell/CanvasAdjust.h"
#include "game/shell/FadeInAndOut.h"
#include "game/shell/SafeAreaFiltter.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;

// The shape is judged on the full screen, not the safe area. 1080 × 2400 is taller than 16:9 and
// gives 1080 / 1080 = 1; 1536 × 2048 with a full safe area gives 2048 / 1920, about 1.07. An empty
// screen gives 1, which also avoids dividing by zero.
float CanvasAdjust::CalculateCanvas(Vec2 screen, Rect safeArea) {
  Vec2 reference = World::Exists() ? World::Get().referenceResolution : Vec2{1080, 1920};
  if (screen.x <= 0 || screen.y <= 0) return 1;
  if (screen.y / screen.x > 16.f / 9.f) return screen.x / reference.x;
  return safeArea.height / reference.y;
}

void CanvasAdjust::CalculateCanvas() {
  World& w = World::Get();
  // The rule captures nothing, so it stays valid after this behaviour is gone.
  w.scaleRule = [](Vec2 screen, Rect safe) { return CanvasAdjust::CalculateCanvas(screen, safe); };
  // The floor keeps the scale above zero when the safe area has no height.
  w.scaleFactor = std::max(0.01f, CalculateCanvas(w.screenSize, w.safeArea));
}

void CanvasAdjust::Awake() { CalculateCanvas(); }

void SafeAreaFiltter::SetSafeArea() {
  World& w = World::Get();
  // Remembered before the size check, so an empty screen is not tried again until something
  // changes.
  screen_ = w.screenSize;
  safe_ = w.safeArea;
  if (screen_.x <= 0 || screen_.y <= 0) return;
  RectTransform& r = node()->rect;
  // Anchors are fractions of the screen: on 1920 pixels, a safe area from 96 with height 1728
  // spans 0.05 to 0.95.
  r.anchorMin = {safe_.x / screen_.x, safe_.y / screen_.y};
  r.anchorMax = {(safe_.x + safe_.width) / screen_.x, (safe_.y + safe_.height) / screen_.y};
  r.sizeDelta = {0, 0};
  r.anchoredPosition = {0, 0};
}

void SafeAreaFiltter::Update(float) {
  World& w = World::Get();
  if (!(w.screenSize == screen_) || !(w.safeArea == safe_)) SetSafeArea();
}

CanvasGroup* FadeInAndOut::canvasGroup() {
  if (!group_) group_ = node()->GetBehaviour<CanvasGroup>();
  if (!group_) group_ = node()->AddBehaviour<CanvasGroup>();
  return group_;
}

void FadeInAndOut::OnShow() {
  if (!fadeIn) return;
  CanvasGroup* g = canvasGroup();
  g->alpha = 0;
  step_ = Utilities::FadeIn(g, fadeInTime, fadeInTime, 1);
}

void FadeInAndOut::FadeOut(bool hide) {
  if (!fadeOut) return;
  CanvasGroup* g = canvasGroup();
  // Stops a fade-in still under way, which would otherwise write the same alpha.
  World::Get().scheduler().Cancel(step_);
  g->alpha = 1;
  step_ = Utilities::FadeOut(g, fadeOutTime, fadeOutTime, hide, 0);
}

}  // namespace zintora
