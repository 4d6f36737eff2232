/*
 * Builds the reward window hidden in parts, then reveals them through a chain of delayed steps:
 * SetUp starts the count-up and schedules ClaimUI, which schedules ClaimButtonUI, which schedules
 * the plain way out. Both paying buttons end in GetCoinsClaim, the claim button only after the
 * rewarded video has reported success. All steps share claimed_, which is set before paying, so
 * that a late callback, a second click or quitting cannot pay the reward again.
 */
#include "game/levels/PopUpLevelCompleted.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/AdsManager.h"
#include "game/shell/Accessibility.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {
ui::TextOptions Opt(float size, Color color) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.wrap = false;
  return o;
}

// A slowly turning burst of rays behind the trophy.
void BuildBurst(Node* parent) {
  Node* rays = parent->AddChild("rays");
  rays->rect.Place({0.5f, 0.5f}, {470, 470});
  for (int i = 0; i < 6; ++i) {
    Node* ray = ui::Panel(rays, "ray" + std::to_string(i), {0.5f, 0.5f}, {60, 460}, ui::kGoldLight.WithAlpha(0.55f), 30);
    // Each bar passes through the centre and shows on both sides, so six bars at 0, 30 and so on
    // up to 150 degrees make twelve even rays.
    ray->rect.rotation = float(i) * 30.f;
    ray->GetBehaviour<Image>()->raycastTarget = false;
  }
  auto t = std::make_shared<float>(0.f);
  World::Get().scheduler().EveryFrame(rays, [rays, t](float dt) {
    *t += dt;
    // At 18 degrees per unit of time a full turn takes 20; fmod keeps the angle below 360.
    rays->rect.rotation = std::fmod(*t * 18.f, 360.f);
    return true;
  });
}
}  // namespace

PopUp* PopUpLevelCompleted::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpLevelCompleted>(popUpParent, "PopUpLevelCompleted", {920, 1160});
  p->canClosePopUp = false;
  // Copied at creation, because the levels screen sets levelCompleted back to -1 right after
  // opening the window.
  p->levelNum = GameData::Instance().levelCompleted;
  p->titleText = p->AddHeader();
  Node* w = p->window;

  // ---- The level strip under the header ----
  Node* strip = ui::Panel(w, "levelStrip", {0.5f, 1}, {700, 96}, ui::kGreen, 48, {0, -240});
  strip->AddBehaviour<CanvasGroup>();
  p->levelStrip = strip;
  p->levelStripText = ui::FillText(strip, "levelText", "", Opt(56, ui::kTextLight), 20);

  // ---- The celebration ----
  Node* anim = w->AddChild("animation");
  anim->rect.Place({0.5f, 1}, {470, 470}, {0, -545});
  BuildBurst(anim);
  ui::Panel(anim, "glow", {0.5f, 0.5f}, {330, 330}, ui::kGold, 165)->GetBehaviour<Image>()->raycastTarget = false;
  ui::Panel(anim, "disc", {0.5f, 0.5f}, {280, 280}, ui::kGoldLight, 140)->GetBehaviour<Image>()->raycastTarget = false;
  ui::Icon(anim, "trophy", ui::IconKind::Trophy, {0.5f, 0.5f}, {200, 200}, ui::kGoldDark, {0, 6});
  for (int i = 0; i < 3; ++i)
    ui::Icon(anim, "star" + std::to_string(i), ui::IconKind::Star, {0.5f, 0.5f}, {i == 1 ? 110.f : 84.f, i == 1 ? 110.f : 84.f},
             ui::kStar, {-180.f + 180.f * float(i), i == 1 ? 215.f : 175.f});
  p->animation = anim;

  // ---- The reward ----
  Node* claim = ui::Panel(w, "claimPanel", {0.5f, 0}, {420, 120}, ui::kTopBarDark, 60, {0, 350});
  ui::Icon(claim, "coin", ui::IconKind::Coin, {0, 0.5f}, {110, 110}, ui::kCoin, {64, 0});
  p->coinAmount = ui::AddText(claim, "coinAmount", {0.5f, 0.5f}, {260, 100}, "0", Opt(72, ui::kTextLight), {50, 0});
  claim->SetActive(false);
  p->claimPanel = claim;

  Node* buttons = w->AddChild("claimButtons");
  buttons->rect.Place({0.5f, 0}, {900, 170}, {0, 205});
  ui::ButtonStyle orange;
  orange.face = ui::kOrange;
  Button* claimButton = ui::RoundButton(buttons, "claimButton", {0.5f, 0.5f}, {600, 160}, "", orange);
  ui::Icon(claimButton->node(), "play", ui::IconKind::Play, {0, 0.5f}, {72, 72}, ui::kTextLight, {70, 6});
  p->claimButtonText = ui::ButtonLabel(claimButton);
  p->claimButtonText->node()->rect.Stretch(120, 16, 30, 6);
  claimButton->AddListener([p, claimButton] { p->ClaimClick(claimButton); });
  p->claimButton = claimButton;
  buttons->SetActive(false);
  p->claimButtons = buttons;

  ui::ButtonStyle plain;
  plain.face = ui::kCard;
  plain.edge = ui::kCard;
  plain.textColor = ui::kTextMuted;
  plain.fontSize = 46;
  plain.edgeDepth = 0;
  Button* no = ui::RoundButton(w, "noThanksButton", {0.5f, 0}, {420, 96}, "", plain, {0, 58});
  no->AddListener([p] { p->NoThanksClick(); });
  no->node()->SetActive(false);
  p->noThanksButton = no;
  return p;
}

void PopUpLevelCompleted::SetUp() {
  if (titleText) L::Localize(*titleText, L::level_completed_title);
  if (Text* label = ui::ButtonLabel(noThanksButton)) L::Localize(*label, L::level_completed_no);
  // Replaces the default of 15 before the count-up and the buttons use it; the multiplied amount
  // is derived from it too.
  coinsAnountPresent = FireStoreData::Instance().levelCompleteReward;
  if (levelStripText) {
    // Level number 0 is valid; only a negative one, such as the default -1, hides the strip, and
    // GetCoinsClaim then has nothing to fade.
    if (levelNum >= 0) {
      L::Localize(*levelStripText, L::level_title, " " + std::to_string(levelNum));
    } else {
      levelStrip->SetActive(false);
    }
  }
  CountUpReward();
  // The delays add up along the chain: the reward pops at 3, the claim button appears at 3.5 and
  // the plain way out at 4.5. The count-up is over by 0.4 + 1.2 = 1.6, well before the first of
  // them.
  Utilities::WaitFunction(node(), kClaimDelay, [this] { ClaimUI(); });
}

void PopUpLevelCompleted::CountUpReward() {
  // The reward line fills the card under the trophy while the celebration runs.
  if (!claimPanel || !coinAmount) return;
  claimPanel->SetActive(true);
  coinAmount->text = "+0";
  auto elapsed = std::make_shared<float>(0.f);
  World::Get().scheduler().EveryFrame(claimPanel, [this, elapsed](float dt) {
    if (claimed_) return false;
    *elapsed += dt;
    // Before kCountUpDelay the fraction is negative and clamps to 0, so the line stays at +0. With
    // a reward of 15, an elapsed time of 0.7 gives t = 0.25 and 3.75, shown as +4; at t = 1 the
    // exact amount is shown and the step ends.
    const float t = std::clamp((*elapsed - kCountUpDelay) / kCountUpTime, 0.f, 1.f);
    const int32_t shown = int32_t(std::lround(float(coinsAnountPresent) * t));
    coinAmount->text = "+" + std::to_string(shown);
    return t < 1;
  });
}

void PopUpLevelCompleted::ClaimUI() {
  if (claimed_) return;
  // Writes the full amount whatever the count-up has reached, so the pop always shows the final
  // number.
  if (coinAmount) coinAmount->text = "+" + std::to_string(coinsAnountPresent);
  if (claimPanel) {
    claimPanel->SetActive(true);
    claimPanel->rect.scale = {0.6f, 0.6f};
    Accessibility::PopIn(claimPanel, {1, 1}, 0.35f);
  }
  Utilities::WaitFunction(node(), kClaimButtonDelay, [this] { ClaimButtonUI(); });
}

void PopUpLevelCompleted::ClaimButtonUI() {
  if (claimed_) return;
  if (claimButtons) claimButtons->SetActive(true);
  if (claimButtonText) {
    L::LocalizeWithSignedNumber(*claimButtonText, L::level_completed_claim_button, "x", claimAmountMultipy);
  }
  // The id is kept so that GetCoinsClaim can cancel the step, and set to 0 once it has run so that
  // a finished step is not cancelled.
  noThanksStep_ = Utilities::WaitFunction(node(), kNoThanksDelay, [this] {
    noThanksStep_ = 0;
    if (!claimed_ && noThanksButton) noThanksButton->node()->SetActive(true);
  });
}

void PopUpLevelCompleted::ClaimClick(Button* button) {
  if (claimed_ || isClosing()) return;
  // The window stays open until one of the two callbacks arrives. The first pays the multiplied
  // reward; the second closes without paying, which leads to onClosedUnpaid, unless the reward was
  // already taken in the meantime.
  AdsManager::ShowRewardedAd([this] { OnRewardedAdFromClaim(); },
                             [this] {
                               if (!claimed_) ClosePopUp();
                             });
  Utilities::DisableButtonAfterClick(button);
}

void PopUpLevelCompleted::OnRewardedAdFromClaim() {
  EventsManager::LogEventRewardedFinish("level_completed");
  // With the default values this pays 15 * 3 = 45.
  GetCoinsClaim(coinsAnountPresent * claimAmountMultipy);
}

void PopUpLevelCompleted::NoThanksClick() { GetCoinsClaim(coinsAnountPresent); }

bool PopUpLevelCompleted::Pay(int32_t amount) {
  if (payReward) return payReward(amount);
  GameData::Instance().coins += amount;
  return true;
}

void PopUpLevelCompleted::GetCoinsClaim(int32_t amount) {
  if (claimed_) return;
  // Set before Pay, so that a call coming back here during payment stops at the check above. It
  // also has to be set before ClosePopUp, or OnClosePopUp would report the window as unpaid.
  claimed_ = true;
  if (Pay(amount)) {
    if (MainMenuController* menu = Session().mainMenuController)
      Utilities::Animation(menu->coinAnimPrefab, window, menu->mainCanvas, menu->coinAnimTarget, amount);
    SoundController::PlaySound(SoundController::kReward);
  }
  if (animation) animation->SetActive(false);
  if (claimPanel) claimPanel->SetActive(false);
  if (claimButtons) claimButtons->SetActive(false);
  if (noThanksButton) noThanksButton->node()->SetActive(false);
  if (noThanksStep_) World::Get().scheduler().Cancel(noThanksStep_);
  noThanksStep_ = 0;
  // A strip already hidden for lack of a level number is left alone. The fade uses the CanvasGroup
  // that Create put on the strip.
  if (levelStrip && levelStrip->activeSelf())
    if (auto* group = levelStrip->GetBehaviour<CanvasGroup>())
      Utilities::FadeOut(group, levelStripFadeTime, levelStripFadeTime, true, 0, node());
  ClosePopUp();
}

void PopUpLevelCompleted::OnClosePopUp() {
  // claimed_ is also true when payReward answered that nothing was owed, so that case does not
  // count as closed unpaid.
  if (!claimed_ && onClosedUnpaid) onClosedUnpaid();
}

void PopUpLevelCompleted::OnQuit() {
  if (claimed_) return;
  claimed_ = true;
  // Before SetUp has run, coinsAnountPresent still holds its default and not the configured
  // reward, so the amount is read from the settings directly.
  const int32_t plain = isSetUp() ? coinsAnountPresent : FireStoreData::Instance().levelCompleteReward;
  // When Pay returns false no coins were added, so there is nothing new to save.
  if (!Pay(plain)) return;
  if (SaveManager* saver = SaveManager::Instance()) saver->SaveDataAndWait();
}

}  // namespace zintora
