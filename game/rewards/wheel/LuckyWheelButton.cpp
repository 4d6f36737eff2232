/*
 * Adds a badge and a countdown to the wheel entry and switches between them. GameData's
 * isSpinAvailable decides which one shows; the timer's getSpin event and each show make the button
 * read it again.
 */
#include "game/rewards/wheel/LuckyWheelButton.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/wheel/LuckyWheelTimer.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

LuckyWheelButton* LuckyWheelButton::Attach(Button* entry) {
  Node* n = entry->node();
  auto* button = n->AddBehaviour<LuckyWheelButton>();
  // The label is optional: without such a child spinText stays null, and the later steps skip it.
  if (Node* label = n->Find("label")) button->spinText = label->GetBehaviour<Text>();

  ui::TextOptions o;
  o.fontSize = 42;
  o.color = ui::kTextLight;
  o.wrap = false;
  Text* time = ui::AddText(n, "luckyWheelTimer", {0.5f, 0}, {280, 60}, "", o, {95, 52});
  // The timer lives on its text's own node, so switching that node off in UpdateSpinButton hides
  // the countdown.
  auto* timer = time->node()->AddBehaviour<LuckyWheelTimer>();
  timer->timer = time;
  timer->fontSize = 42;
  button->luckyWheelTimer = timer;

  // A red badge with a white "!" at the entry's upper corner.
  Node* badge = ui::Panel(n, "spinObj", {1, 1}, {84, 84}, ui::kRed, 42, {-22, -22});
  // Keeps the badge from catching taps meant for the entry under it.
  badge->GetBehaviour<Image>()->raycastTarget = false;
  ui::TextOptions b;
  b.fontSize = 58;
  b.color = ui::kTextLight;
  b.wrap = false;
  ui::FillText(badge, "mark", "!", b, 4);
  button->spinObj = badge;
  return button;
}

void LuckyWheelButton::Awake() { Session().luckyWheelButton = this; }

void LuckyWheelButton::OnDestroy() {
  if (luckyWheelTimer) luckyWheelTimer->getSpin.Unsubscribe(subscription_);
  // Cleared only if it still points here, so a button registered later keeps its place.
  if (Session().luckyWheelButton == this) Session().luckyWheelButton = nullptr;
}

// Subscribing waits for Start because Attach sets luckyWheelTimer after adding the behaviour.
void LuckyWheelButton::Start() {
  if (luckyWheelTimer) subscription_ = luckyWheelTimer->getSpin.Subscribe([this] { UpdateSpinButton(); });
  if (spinText) Languagecontroller::Localize(*spinText, Languagecontroller::luckyspin_spin_title);
  UpdateSpinButton();
}

void LuckyWheelButton::UpdateSpinButton() {
  const bool ready = GameData::Instance().isSpinAvailable;
  if (spinObj) spinObj->SetActive(ready);
  if (luckyWheelTimer) luckyWheelTimer->node()->SetActive(!ready);
  // The label moves up to leave the countdown its line.
  const bool rtl = ui::RightToLeftLayout();
  // With a spin ready the bottom inset is 18; during the countdown it is 70, which frees the lower
  // line. The wide inset of 190 changes sides with the reading direction.
  if (spinText) spinText->node()->rect.Stretch(rtl ? 30 : 190, ready ? 18 : 70, rtl ? 190 : 30, 6);
}

}  // namespace zintora
