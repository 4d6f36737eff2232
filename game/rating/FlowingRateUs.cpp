/*
 * Builds the inline rating card and carries a tap on a star through to its outcome. Build leaves
 * the card hidden and wires the stars to StarClick and the cross to CloseClick. A low rating hands
 * over to PopUpRateUs, while a high one runs ReviewFlow under the loading overlay. How the card
 * leaves depends on isGameplay: the round's card fades, the levels' card gives the list its
 * spacing back and is switched off at once.
 */
#include "game/rating/FlowingRateUs.h"

#include "engine/Signal.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/content/GameHelper.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/rating/PopUpRateUs.h"
#include "game/rating/RateUsStars.h"
#include "game/rating/ReviewFlow.h"
#include "game/shell/FadeInAndOut.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

FlowingRateUs* FlowingRateUs::Build(Node* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset,
                                    bool isGameplay) {
  Node* slot = parent->AddChild(name);
  slot->rect.Place(anchor, size, offset);
  // Built hidden: the host shows it when the prompt is due.
  slot->SetActive(false);
  Node* card = ui::Card(slot, "card", {0.5f, 0.5f}, size);
  ui::TextOptions o;
  o.fontSize = size.y * 0.26f;
  o.wrap = false;
  auto* f = slot->AddBehaviour<FlowingRateUs>();
  f->isGameplay = isGameplay;
  f->rate_us_title = ui::AddText(card, "rate_us_title", {0.5f, 1}, {size.x - 220, size.y * 0.36f}, "", o,
                                 {0, -size.y * 0.24f});
  // The stars scale with the card: a height of 200 gives stars of 80, spaced 104 apart.
  const float star = size.y * 0.4f;
  f->starAnimator = RateUsStars::Build(card, {0, -size.y * 0.18f}, star, star * 1.3f);
  f->starAnimator->onStar = [f](int n) { f->StarClick(n); };
  ui::ButtonStyle grey;
  grey.face = ui::kGrey;
  grey.cornerRadius = 36;
  grey.edgeDepth = 6;
  f->closeButton = ui::RoundButton(card, "closeButton", {1, 1}, {76, 76}, "", grey, {-54, -54});
  ui::Icon(f->closeButton->node(), "icon", ui::IconKind::Close, {0.5f, 0.5f}, {38, 38}, ui::kTextLight, {0, 3});
  f->closeButton->AddListener([f] {
    SoundController::PlaySound(SoundController::kClick);
    f->CloseClick();
  });
  if (isGameplay) {
    // Only the round's card gets this behaviour; Hide looks it up to fade the card out.
    auto* fade = slot->AddBehaviour<FadeInAndOut>();
    fade->fadeIn = false;
    fade->fadeOutTime = 0.3f;
  }
  return f;
}

void FlowingRateUs::Start() {
  if (starAnimator) starAnimator->MirrorForDevice();
}

void FlowingRateUs::OnShow() {
  // Each showing starts with the stars inviting a tap again.
  if (!rated_ && starAnimator) starAnimator->animating = true;
}

void FlowingRateUs::TextsLocalize() { L::Localize(*rate_us_title, L::rate_us_title); }

// A low rating leaves rated_ false, so the card would take taps again if shown again. A high one
// sets it before the review starts, so more taps during the review do nothing.
void FlowingRateUs::StarClick(int32_t starAmount) {
  if (rated_) return;
  starAnimator->Fill(starAmount);
  if (starAmount < FireStoreData::Instance().minimumRateUsStars) {
    PopUpRateUs::Open(0);
    CloseClick();
    return;
  }
  rated_ = true;
  GameData::Instance().isRateUs = true;
  EventsManager::LogEventRateUs(starAmount);
  GameHelper::Get().ShowLoading(true);
  // The review may end after the card is destroyed. The shared overlay is therefore taken down
  // first in any case, and the life token is checked before the card is touched. This way out
  // leaves the menu's canOpenRateUs flags as they are.
  ReviewFlow::Run([this, alive = node()->LifeToken(), owner = node()] {
    GameHelper::Get().ShowLoading(false);
    if (engine::Node::Alive(alive, owner)) FadeOutSpaceInMenu();
  });
}

void FlowingRateUs::CloseClick() {
  if (MainMenuController* menu = Session().mainMenuController) {
    if (isGameplay)
      menu->canOpenRateUsGamePlay = false;
    else
      menu->canOpenRateUsMenu = false;
  }
  Hide();
}

// This method and Hide pass to each other, but each only for the mode the other finishes itself,
// so the calls cannot loop.
void FlowingRateUs::FadeOutSpaceInMenu() {
  if (isGameplay) {
    Hide();
    return;
  }
  if (restoreListSpacing) restoreListSpacing();
  node()->SetActive(false);
}

void FlowingRateUs::Hide() {
  if (!isGameplay) {
    FadeOutSpaceInMenu();
    return;
  }
  if (auto* fade = node()->GetBehaviour<FadeInAndOut>())
    fade->FadeOut(true);
  else
    node()->SetActive(false);
}

}  // namespace zintora
