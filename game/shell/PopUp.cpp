/*
 * Builds the shared window frame and runs a window from first showing to destruction. BuildFrame
 * makes the nodes and AttachFrame finds them again by name, so the names must match in both. Start
 * attaches the background tap, runs the window's SetUp and plays the show animation; ClosePopUp
 * plays the hide animation, whose end destroys the node, and tells the manager without waiting for
 * that end.
 */
#include "game/shell/PopUp.h"

#include "engine/Image.h"
#include "engine/World.h"
#include "game/shell/Accessibility.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

Node* PopUp::BuildFrame(Node* parent, std::string name, Vec2 cardSize) {
  Node* root = parent->AddChild(std::move(name));
  root->rect.Stretch();
  root->AddBehaviour<CanvasGroup>()->alpha = 0;  // the show animation brings it in
  // Added before the card so that the card lies over it and keeps its own taps.
  Node* dim = ui::Fill(root, "closePopUpBlackButton", ui::kDim);
  dim->AddBehaviour<Button>()->pressedScale = 1;
  ui::Card(root, "window", {0.5f, 0.5f}, cardSize);
  return root;
}

void PopUp::AttachFrame(Node* root) {
  canvasGroup = root->GetBehaviour<CanvasGroup>();
  if (Node* dim = root->Find("closePopUpBlackButton")) closePopUpBlackButton = dim->GetBehaviour<Button>();
  window = root->Find("window");
}

Text* PopUp::AddHeader(float height) {
  // There is no card until CreateWindow has attached the frame, so templates call this afterwards
  // and other callers must expect null.
  if (!window) return nullptr;
  Node* header = window->AddChild("header");
  header->rect.anchorMin = {0, 1};
  header->rect.anchorMax = {1, 1};
  header->rect.pivot = {0.5f, 1};
  header->rect.sizeDelta = {0, height};
  auto* img = header->AddBehaviour<Image>();
  img->color = ui::kTopBar;
  img->cornerRadius = ui::kCardRadius;
  // Square off the band's lower corners.
  Node* lower = header->AddChild("headerBase");
  lower->rect.anchorMin = {0, 0};
  lower->rect.anchorMax = {1, 0};
  lower->rect.pivot = {0.5f, 0};
  lower->rect.sizeDelta = {0, ui::kCardRadius};
  lower->AddBehaviour<Image>()->color = ui::kTopBar;
  ui::TextOptions o;
  o.fontSize = ui::kTitleSize;
  o.color = ui::kTextLight;
  o.wrap = false;
  Text* title = ui::FillText(header, "title", "", o);
  title->node()->rect.Stretch(110, 24, 110, 24);
  return title;
}

Button* PopUp::AddExitButton() {
  if (!window) return nullptr;
  ui::ButtonStyle s;
  s.face = ui::kRed;
  s.cornerRadius = 46;
  s.edgeDepth = 8;
  // Astride the card's corner, so that the header's title keeps its width.
  Button* b = ui::RoundButton(window, "exitButton", {1, 1}, {100, 100}, "", s, {-22, -22});
  ui::Icon(b->node(), "icon", ui::IconKind::Close, {0.5f, 0.5f}, {50, 50}, ui::kTextLight, {0, 4});
  b->AddListener([this] { ClosePopUp(); });
  return b;
}

Button* PopUp::AddActionButton(std::string name, Vec2 size, float bottom, std::function<void()> onClick,
                              const ui::ButtonStyle& style) {
  if (!window) return nullptr;
  Button* b = ui::RoundButton(window, std::move(name), {0.5f, 0}, size, "", style, {0, bottom});
  if (onClick) b->AddListener(std::move(onClick));
  return b;
}

void PopUp::Start() {
  setUp_ = true;
  // canClosePopUp is read here once, so changing it after Start has no effect on the background
  // tap.
  if (canClosePopUp && closePopUpBlackButton) closePopUpBlackButton->AddListener([this] { ClosePopUp(); });
  SetUp();
  // Comes after SetUp so that texts added there are scaled too.
  if (window) Accessibility::ScaleBodyTexts(window);
  PlayShowAnimation();
}

void PopUp::PlayShowAnimation() {
  auto& tweens = World::Get().tweens();
  // The fade takes 0.7 of 0.22 s, about 0.15 s, so the window is opaque before its scaling ends.
  if (canvasGroup)
    tweens.Value(node(), canvasGroup->alpha, 1, kShowTime * 0.7f, Ease::OutQuad, [this](float a) { canvasGroup->alpha = a; });
  if (window && !Accessibility::ReducedMotion()) {
    window->rect.scale = {0.86f, 0.86f};
    tweens.ScaleTo(window, {1, 1}, kShowTime, Ease::OutBack);
  }
}

void PopUp::PlayHideAnimation() {
  auto& tweens = World::Get().tweens();
  if (window && !Accessibility::ReducedMotion()) tweens.ScaleTo(window, {0.88f, 0.88f}, kHideTime, Ease::InQuad);
  // Starting from the current alpha avoids a jump when the window closes while still fading in.
  float from = canvasGroup ? canvasGroup->alpha : 1;
  // This tween runs even without a canvas group or with reduced motion, because its end is what
  // destroys the window.
  tweens.Value(
      node(), from, 0, kHideTime, Ease::InQuad,
      [this](float a) {
        if (canvasGroup) canvasGroup->alpha = a;
      },
      [this] { DestroyPopUp(); });
}

void PopUp::TouchDisable() {
  if (!closePopUpBlackButton) return;
  closePopUpBlackButton->RemoveAllListeners();
  if (auto* img = closePopUpBlackButton->node()->GetBehaviour<Image>()) img->color = {0, 0, 0, 0};
  closePopUpBlackButton->node()->SetAsLastSibling();
}

void PopUp::ClosePopUp() {
  if (closing_) return;
  // Set before the hook, so that a hook calling ClosePopUp again returns at once.
  closing_ = true;
  OnClosePopUp();
  TouchDisable();
  SoundController::PlaySound(SoundController::kClick);
  PlayHideAnimation();
  if (Session().popUpManager) Session().popUpManager->PopUpClose(this);
}

void PopUp::DestroyPopUp() { node()->Destroy(); }

void PopUpParent::Awake() {
  // Keep the upper-right corner where it is and move the lower-left one onto the parent's.
  RectTransform& r = node()->rect;
  Vec2 offsetMax{r.anchoredPosition.x + r.sizeDelta.x * (1 - r.pivot.x),
                 r.anchoredPosition.y + r.sizeDelta.y * (1 - r.pivot.y)};
  // Example with pivot 0.5: size -100 at position 0 gives an upper offset of -50; the new size -50
  // at position -25 keeps that offset and brings the lower one to 0.
  r.sizeDelta = offsetMax;
  r.anchoredPosition = {offsetMax.x * r.pivot.x, offsetMax.y * r.pivot.y};
}

}  // namespace zintora
