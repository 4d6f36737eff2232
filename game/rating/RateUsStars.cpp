/*
 * Builds and runs a row of five star buttons. Build creates the nodes in left-to-right order, and
 * MirrorForDevice may then move them. While `animating` is set, each Update rewrites the opacity
 * of the filled pictures. Fill clears that flag first and then sets a fixed pattern. A tap only
 * plays the click and calls `onStar`, so lighting the chosen stars is left to whoever set that
 * callback.
 */
#include "game/rating/RateUsStars.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "game/shell/Accessibility.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

RateUsStars* RateUsStars::Build(Node* parent, Vec2 offset, float starSize, float spacing) {
  Node* row = parent->AddChild("stars");
  row->rect.Place({0.5f, 0.5f}, {spacing * 5, starSize}, offset);
  auto* s = row->AddBehaviour<RateUsStars>();
  s->spacing_ = spacing;
  for (int i = 0; i < 5; ++i) {
    Node* star = row->AddChild("Star" + std::to_string(i + 1));
    // Offsets are measured from the row's middle: with a spacing of 100 the stars stand at -200,
    // -100, 0, 100 and 200.
    star->rect.Place({0.5f, 0.5f}, {starSize, starSize}, {(float(i) - 2) * spacing, 0});
    // The star's own picture is the empty outline; its first child, the filled star, lies on it.
    auto* empty = star->AddBehaviour<Image>();
    empty->sprite = ui::IconTexture(ui::IconKind::Star, ui::kBackgroundDeep);
    empty->preserveAspect = true;
    // Without a sprite the image is made fully transparent, so that no plain rectangle shows in
    // its place.
    empty->color = empty->sprite ? ui::kCard : Color{0, 0, 0, 0};
    Image* full = ui::Icon(star, "filled", ui::IconKind::Star, {0.5f, 0.5f}, {starSize, starSize}, ui::kStar);
    auto* b = star->AddBehaviour<Button>();
    // The listener needs its own copy of the number, because `i` goes on changing and is gone when
    // a tap comes.
    const int n = i + 1;
    b->AddListener([s, n] {
      SoundController::PlaySound(SoundController::kClick);
      if (s->onStar) s->onStar(n);
    });
    s->stars[size_t(i)] = b;
    s->filled[size_t(i)] = full;
    full->color.a = 0;
  }
  return s;
}

// The comparison is with full English language names; any other spelling, or a missing device
// service, counts as left to right.
bool RateUsStars::DeviceReadsRightToLeft() {
  auto& device = Services::Get().device;
  if (!device) return false;
  const std::string lang = device->Language();
  return lang == "Hebrew" || lang == "Arabic";
}

void RateUsStars::MirrorForDevice() {
  const bool rtl = DeviceReadsRightToLeft();
  for (int i = 0; i < 5; ++i) {
    // Only the position changes, never the index: in a mirrored row star 1 takes slot 4, at +2
    // spacings, and still reports 1.
    const int slot = rtl ? 4 - i : i;
    stars[size_t(i)]->node()->rect.anchoredPosition = {(float(slot) - 2) * spacing_, 0};
  }
}

void RateUsStars::Fill(int n) {
  // Must be cleared, or the next Update would overwrite the opacities set here.
  animating = false;
  for (int i = 0; i < 5; ++i)
    if (filled[size_t(i)]) filled[size_t(i)]->color.a = i < n ? 1.f : 0.f;
}

void RateUsStars::Update(float dt) {
  if (!animating) return;
  // Each star lags its neighbour by 0.7 of phase, about 0.23 s at speed 3. The negative half of
  // the sine is cut to 0, which gives the pause in a cycle of about 2.1 s.
  t_ += dt;
  for (int i = 0; i < 5; ++i) {
    Image* f = filled[size_t(i)];
    if (!f) continue;
    // A wave of light runs along the row and pauses before starting again.
    float a = Accessibility::ReducedMotion() ? 0.5f : std::max(0.f, std::sin(t_ * 3.f - float(i) * 0.7f));
    f->color.a = a;
  }
}

}  // namespace zintora
