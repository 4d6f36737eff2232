/*
 * Builds the window that reports a missing connection and offers another try. Create lays out the
 * card with empty texts, SetUp fills them when the window is first shown, and the button leads to
 * TryAgainNotLoading, which runs the optional hook and the opener's action before closing.
 */
#include "game/shell/PopUpNoInternet.h"

#include "engine/Node.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

PopUp* PopUpNoInternet::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpNoInternet>(popUpParent, "PopUpNoInternet", {900, 860});
  p->title = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;
  // A radius of 105, half of 210, makes the panel a circle.
  Node* badge = ui::Panel(w, "badge", {0.5f, 0.5f}, {210, 210}, ui::kBackground, 105, {0, 120});
  ui::Icon(badge, "icon", ui::IconKind::Wifi, {0.5f, 0.5f}, {140, 140}, ui::kTopBar);
  ui::TextOptions body;
  body.fontSize = 50;
  body.color = ui::kTextDark;
  p->mainText = ui::AddText(w, "mainText", {0.5f, 0.5f}, {760, 170}, "", body, {0, -90});
  ui::ButtonStyle s;
  s.face = ui::kGreen;
  p->tryAgainButton = ui::RoundButton(w, "tryAgainButton", {0.5f, 0}, {560, 150}, "", s, {0, 140});
  p->tryAgainText = ui::ButtonLabel(p->tryAgainButton);
  p->tryAgainButton->AddListener([p] { p->TryAgainNotLoading(); });
  return p;
}

void PopUpNoInternet::SetUp() {
  if (title) Languagecontroller::Localize(*title, Languagecontroller::no_internet_title);
  if (mainText) Languagecontroller::Localize(*mainText, Languagecontroller::no_internet_description);
  if (tryAgainText) Languagecontroller::Localize(*tryAgainText, Languagecontroller::no_internet_try_again);
}

void PopUpNoInternet::TryAgainNotLoading() {
  if (isClosing()) return;
  if (ShellHooks::Get().getInternetTime) ShellHooks::Get().getInternetTime();
  // OpenNoInternetPopUp sets action after Show returns, so it is read at the tap rather than
  // captured in Create.
  if (action) action();
  ClosePopUp();
}

}  // namespace zintora
