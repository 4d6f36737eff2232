/*
 * Turns the player's colour-blind, reduced-motion and big-text switches into what the screens
 * draw. Each helper asks GameData again when it is called, so no switch is cached here. What must
 * be remembered sits on the nodes themselves: a marker behaviour on a scaled text and a reused
 * child on a judged tile. The motion helpers choose between the usual animation and a still or
 * short-fade replacement at the moment they start.
 */
#include "game/shell/Accessibility.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/shell/Ui.h"

namespace zintora::Accessibility {
using namespace engine;

namespace {
// Marks the text as already scaled, so a screen set up again does not grow it twice.
class ScaledText : public Behaviour {};

// Orange and blue stay apart for every common kind of colour blindness.
constexpr Color kRightPlaceColorBlind = ui::Rgb(245, 121, 58);
constexpr Color kWrongPlaceColorBlind = ui::Rgb(60, 132, 226);
}  // namespace

bool ColorBlind() { return GameData::Instance().isColorBlindOn; }
bool ReducedMotion() { return GameData::Instance().isReducedMotionOn; }
float TextScale() { return GameData::Instance().isBigTextOn ? kBigTextScale : 1.f; }

// The switch is checked only when the loop starts, so a loop already running keeps going after a
// change. A null owner returns 0 without calling `still`.
StepId Loop(Node* owner, std::function<bool(float)> step, std::function<void()> still) {
  if (!owner) return 0;
  if (ReducedMotion()) {
    if (still) still();
    return 0;
  }
  return World::Get().scheduler().EveryFrame(owner, std::move(step));
}

float TweenTime(float normal) { return ReducedMotion() ? 0.f : normal; }

Color RightPlaceColor() { return ColorBlind() ? kRightPlaceColorBlind : ui::kTileGreen; }
Color WrongPlaceColor() { return ColorBlind() ? kWrongPlaceColorBlind : ui::kTileYellow; }

// The mark is built on first need and then reused, so a tile judged again just gets a new colour
// and shape. Mark::None hides an existing mark instead of removing it, which also covers a mark
// left from before the colour-blind switch went off.
void SetMark(Node* tile, Mark mark, Color color, Color face) {
  if (!tile) return;
  Node* node = tile->Find("judgedMark");
  // Only colour-blind colours carry the shapes: the usual green and yellow need none.
  if (!ColorBlind()) mark = Mark::None;
  if (mark == Mark::None) {
    if (node) node->SetActive(false);
    return;
  }
  if (!node) {
    node = tile->AddChild("judgedMark");
    // Astride the tile's top right corner, clear of its centred letter, big enough to read at
    // arm's length.
    node->rect.Place({1, 1}, {kMarkSize, kMarkSize}, {-4, -4});
    node->AddBehaviour<Image>()->raycastTarget = false;
    Node* hole = node->AddChild("hole");
    hole->rect.Place({0.5f, 0.5f}, {kMarkSize * 0.5f, kMarkSize * 0.5f});
    hole->AddBehaviour<Image>()->raycastTarget = false;
  }
  node->SetActive(true);
  node->SetAsLastSibling();
  auto* img = node->GetBehaviour<Image>();
  img->color = color;
  // Half the side as radius gives a circle: 32 wide with radius 16, and the hole 16 wide with
  // radius 8.
  img->cornerRadius = kMarkSize / 2;
  Node* hole = node->Find("hole");
  hole->SetActive(mark == Mark::Ring);
  auto* holeImage = hole->GetBehaviour<Image>();
  holeImage->cornerRadius = kMarkSize / 4;
  holeImage->color = face;
}

void ScaleText(Text* text) {
  // At scale 1 no marker is added, so the text can still grow later. At 1.2 a font size of 40
  // becomes 48, once.
  if (!text || TextScale() == 1.f || text->node()->GetBehaviour<ScaledText>()) return;
  text->node()->AddBehaviour<ScaledText>();
  const float s = TextScale();
  text->fontSize *= s;
  text->maxSize *= s;
  text->minSize *= s;
}

void ScaleBodyTexts(Node* window) {
  if (!window || TextScale() == 1.f) return;
  for (const auto& child : window->children()) {
    Node* n = child.get();
    // Skips the header together with everything under it.
    if (n->name() == "header") continue;
    if (auto* t = n->GetBehaviour<Text>())
      if (!window->GetBehaviour<Button>()) ScaleText(t);
    ScaleBodyTexts(n);
  }
}

void CrossFadeAt(Node* node, Vec2 position, std::function<void()> done) {
  node->rect.anchoredPosition = position;
  auto* img = node->GetBehaviour<Image>();
  // The picture's own alpha is kept before it is zeroed, so one drawn at 0.5 fades back to 0.5 and
  // not to 1.
  const float alpha = img ? img->color.a : 1.f;
  if (img) img->color.a = 0;
  World::Get().tweens().Value(
      node, 0, 1, kCrossFadeTime, Ease::Linear,
      [img, alpha](float a) {
        if (img) img->color.a = alpha * a;
      },
      std::move(done));
}

float WheelSpinSeconds(float normal) { return ReducedMotion() ? kReducedWheelSpinSeconds : normal; }

void PopIn(Node* node, Vec2 to, float time) {
  if (!node) return;
  auto& tweens = World::Get().tweens();
  if (!ReducedMotion()) {
    tweens.ScaleTo(node, to, time, Ease::OutBack);
    return;
  }
  // Full scale is set at once and only the group's alpha moves, over kCrossFadeTime; `time`
  // applies to the usual pop alone.
  node->rect.scale = to;
  auto* group = node->GetBehaviour<CanvasGroup>();
  if (!group) group = node->AddBehaviour<CanvasGroup>();
  group->alpha = 0;
  tweens.Value(node, 0, 1, kCrossFadeTime, Ease::Linear, [group](float a) { group->alpha = a; });
}

}  // namespace zintora::Accessibility
