/*
 * Builds a small window with a title and one button that closes it. Create makes the widgets with
 * empty texts and keeps pointers to them, and SetUp then fills them in the current language. The
 * registration at the end makes the window available to the pop-up manager under `kNoAds`.
 */
#include "game/rewards/PopUpNoAds.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

PopUp* PopUpNoAds::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpNoAds>(popUpParent, "PopUpNoAds", {880, 640});
  Node* w = p->window;
  Node* badge = ui::Panel(w, "badge", {0.5f, 1}, {200, 200}, ui::kBackground, 100, {0, -150});
  ui::Icon(badge, "icon", ui::IconKind::Play, {0.5f, 0.5f}, {110, 110}, ui::kGrey, {8, 0});
  ui::TextOptions o;
  o.fontSize = 58;
  o.color = ui::kTextDark;
  p->title = ui::AddText(w, "title", {0.5f, 0.5f}, {780, 150}, "", o, {0, -10});
  ui::ButtonStyle s;
  s.face = ui::kGreen;
  p->button = ui::RoundButton(w, "button", {0.5f, 0}, {520, 150}, "", s, {0, 130});
  // The label is made by RoundButton, so it is fetched here for SetUp to write to.
  p->buttonText = ui::ButtonLabel(p->button);
  p->button->AddListener([p] { p->ClosePopUp(); });
  return p;
}

void PopUpNoAds::SetUp() {
  // Needs the pointers set by Create, so a window built in another way must set them first.
  Languagecontroller::Localize(*title, Languagecontroller::no_ads_available_title);
  Languagecontroller::Localize(*buttonText, Languagecontroller::no_ads_available_button);
}

void RegisterRewardedVideoPopUps() {
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kNoAds), PopUpNoAds::Create);
}

}  // namespace zintora
