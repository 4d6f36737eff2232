/*
 * Pays coins for each rewarded video, moves a stage bar on and pays a bonus when the stage is
 * full. A click goes through AdsManager; on a reward the coins and the stored count are booked
 * first, then UpdateProgress moves the bar and CompleteStep pays a full stage and loads the
 * current one. Until then currentAmount and currentAmountPrize still describe the stage before the
 * video. A nonzero progress_ marks a moving bar: it blocks further clicks and tells OnClosePopUp
 * to finish the step at once.
 */
#include "game/rewards/PopUpWatchVideo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Signal.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/AdsManager.h"
#include "game/rewards/RewardsArt.h"
#include "game/rewards/WatchVideoOffer.h"
#include "game/shell/Accessibility.h"
#include "game/shell/FadeInAndOut.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/SvgIcon.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {
constexpr float kBubbleSeconds = 2;
constexpr float kBarStepSeconds = 1;
}  // namespace

PopUp* PopUpWatchVideo::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpWatchVideo>(popUpParent, "PopUpWatchVideo", {900, 1280});
  p->watch_video_title = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;
  Node* badge = ui::Panel(w, "badge", {0.5f, 1}, {190, 190}, ui::kBackground, 95, {0, -290});
  ui::Icon(badge, "icon", ui::IconKind::Play, {0.5f, 0.5f}, {100, 100}, ui::kTopBar, {8, 0});
  ui::TextOptions body;
  body.fontSize = 46;
  p->watch_video_description = ui::AddText(w, "watch_video_description", {0.5f, 1}, {780, 170}, "", body, {0, -490});

  // The stage bar, with the present of the stage's bonus at its end.
  p->bar = StageBarView::Build(w, {0.5f, 1}, {600, 70}, {-60, -790});
  Node* present = w->AddChild("present");
  present->rect.Place({0.5f, 1}, {150, 150}, {300, -780});
  present->AddBehaviour<Image>()->color = {0, 0, 0, 0};
  ui::SvgIcon(present, "icon", art::kPresent, {0.5f, 0.5f}, {140, 140}, ui::kGold);
  present->AddBehaviour<Button>()->AddListener([p] { p->BubbleActive(); });
  p->presentPos = present;

  // The bubble over the present, between the description and the bar: "+50 (coin) +1 (bulb)".
  Node* bubble = ui::Panel(w, "bubble", {0.5f, 1}, {330, 110}, ui::kTopBarDark, 40, {230, -648});
  bubble->GetBehaviour<Image>()->raycastTarget = false;
  bubble->AddBehaviour<CanvasGroup>()->blocksRaycasts = false;
  auto* fade = bubble->AddBehaviour<FadeInAndOut>();
  fade->fadeIn = true;
  fade->fadeInTime = 0.2f;
  ui::TextOptions o;
  o.fontSize = 44;
  o.color = ui::kTextLight;
  o.wrap = false;
  p->bubbleCoinText = ui::AddText(bubble, "bubbleCoinText", {0.5f, 0.5f}, {100, 70}, "", o, {-110, 0});
  ui::Icon(bubble, "coin", ui::IconKind::Coin, {0.5f, 0.5f}, {54, 54}, ui::kCoin, {-35, 0});
  p->bubbleHintText = ui::AddText(bubble, "bubbleHintText", {0.5f, 0.5f}, {80, 70}, "", o, {45, 0});
  ui::SvgIcon(bubble, "hint", art::kBulb, {0.5f, 0.5f}, {54, 54}, ui::kGoldLight, {110, 0});
  // Starts inactive, because BubbleActive returns early while the bubble is active and SetUp would
  // otherwise never fill it.
  bubble->SetActive(false);
  p->bubble = bubble;

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  p->watchButton = ui::RoundButton(w, "watchButton", {0.5f, 0}, {600, 150}, "", green, {0, 230});
  p->watch_video_button = ui::ButtonLabel(p->watchButton);
  p->watch_video_button->node()->rect.Stretch(110, 16, 24, 6);
  ui::Icon(p->watchButton->node(), "icon", ui::IconKind::Play, {0, 0.5f}, {70, 70}, ui::kTextLight, {80, 5});
  p->watchButton->AddListener([p] { p->WatchClick(p->watchButton); });

  ui::TextOptions small;
  small.fontSize = 34;
  small.color = ui::kTextMuted;
  small.wrap = false;
  p->newOffersText = ui::AddText(w, "newOffersText", {0.5f, 0}, {700, 56}, "", small, {0, 110});
  p->timer = w->AddChild("WatchVideoTimer")->AddBehaviour<WatchVideoTimer>();
  p->timer->node()->rect.Place({0.5f, 0}, {300, 56}, {0, 60});
  ui::TextOptions timerText = small;
  timerText.color = ui::kTextDark;
  p->timer->timerText = ui::FillText(p->timer->node(), "timerText", "", timerText, 0);

  // Catches taps while the bar moves on.
  p->blockImage = ui::Fill(p->node(), "blockImage", {0, 0, 0, 0});
  p->blockImage->SetActive(false);
  return p;
}

// The order matters: the day's reset comes before CheckAmounts reads the count, and CheckAmounts
// sets the stage index that the bubble's text is made from.
void PopUpWatchVideo::SetUp() {
  WatchVideoOffer::ResetIfNewDay(GameData::Instance(), Utilities::GetDateTimeNow().ToUnixSeconds());
  TextsLocalize();
  CheckAmounts();
  BubbleActive();
}

void PopUpWatchVideo::TextsLocalize() {
  L::Localize(*watch_video_title, L::watch_video_title);
  L::Localize(*watch_video_description, L::watch_video_description);
  // The key ends in a space; the signed number reads "+25" in every direction.
  L::Localize(*watch_video_button, L::watch_video_button,
              L::SignedNumber("+", WatchVideoOffer::kCoinsPerVideo, CurrentLanguage()));
  L::Localize(*newOffersText, L::watch_video_new_offers_in);
}

// Overwrites the animated amount with the stored one, so it must not run while the bar is moving.
void PopUpWatchVideo::CheckAmounts() {
  const WatchVideoOffer::Stage s = WatchVideoOffer::StageOf(GameData::Instance().watchVideoAmount);
  currentAmountPrize = s.size;
  currentAmount = float(s.amount);
  currentIndex = s.index;
  bar.Draw(currentAmount, currentAmountPrize);
}

void PopUpWatchVideo::BubbleActive() {
  // Taps on the present while the bubble is up are ignored, so they do not start a second wait.
  if (bubble->activeSelf()) return;
  // The first showing comes from SetUp and is silent; later ones answer a tap and click.
  if (isFirstBubbleActive)
    SoundController::PlaySound(SoundController::kClick);
  else
    isFirstBubbleActive = true;
  // Stage index 2 reads "+100" and "+2". CompleteStep pays what PrizeOfStage returns, not these
  // numbers, so a change to the bonus has to be made in both places.
  bubbleCoinText->text = "+" + std::to_string(currentIndex * 50);
  bubbleHintText->text = "+" + std::to_string(currentIndex);
  bubble->SetActive(true);
  Utilities::WaitFunction(bubble, kBubbleSeconds, [this] { BubbleFadeOut(); });
}

void PopUpWatchVideo::BubbleFadeOut() {
  if (auto* fade = bubble->GetBehaviour<FadeInAndOut>()) fade->FadeOut(true);
}

void PopUpWatchVideo::WatchClick(Button* button) {
  // While the bar moves, a further reward would start a second step over the first one.
  if (isClosing() || progress_) return;
  SoundController::PlaySound(SoundController::kClick);
  AdsManager::ShowRewardedAd(engine::BindToOwner(node(), [this] { OnRewardedAdFromVideo(); }),
                             engine::BindToOwner(node(), [this] { OnRewardedAdsFail(); }));
  Utilities::DisableButtonAfterClick(button);
}

void PopUpWatchVideo::OnRewardedAdsFail() {
  // AdsManager has already asked for the no-video window when this runs. This window closes before
  // its fresh copy is requested.
  ClosePopUp();
  if (Session().popUpManager) Session().popUpManager->OpenWatchVideo();
}

void PopUpWatchVideo::OnRewardedAdFromVideo() {
  EventsManager::LogEventRewardedFinish("video_popup");
  SoundController::PlaySound(SoundController::kReward);
  GameData& data = GameData::Instance();
  // The coins are booked before the animation, so they are paid even when there is no main menu to
  // play it on.
  data.coins += WatchVideoOffer::kCoinsPerVideo;
  if (MainMenuController* mm = Session().mainMenuController)
    Utilities::Animation(mm->coinAnimPrefab, mm->mainCanvas, mm->mainCanvas, mm->coinAnimTarget,
                         WatchVideoOffer::kCoinsPerVideo);
  // The count goes up before the bar moves. currentAmount keeps its old value on purpose, as
  // UpdateProgress starts from it.
  data.watchVideoAmount += 1;
  for (WatchVideoBar* b : WatchVideoBar::All()) b->VideoBar();
  UpdateProgress();
}

void PopUpWatchVideo::UpdateProgress() {
  blockImage->SetActive(true);
  // Brought to the front so that it covers widgets added to the window after it.
  blockImage->SetAsLastSibling();
  const float s = currentAmount;
  const float e = s + 1;
  const float duration = Accessibility::ReducedMotion() ? Accessibility::kCrossFadeTime : kBarStepSeconds;
  // Held through a pointer so that the elapsed time lasts from frame to frame and the lambda can
  // change it without being mutable.
  auto t = std::make_shared<float>(0.f);
  progress_ = World::Get().scheduler().EveryFrame(node(), [this, s, e, t, duration](float dt) {
    *t += dt;
    float a = std::clamp(*t / duration, 0.f, 1.f);
    a = 3 * a * a - 2 * a * a * a;
    // Written as a weighted sum so that at a = 1 it gives exactly `e`; the comparison below relies
    // on that to end the step.
    currentAmount = e * a + s * (1 - a);
    bar.Draw(currentAmount, currentAmountPrize);
    if (currentAmount < e) return true;
    // Cleared before CompleteStep, so a close from then on finds no running step and cannot pay
    // the bonus twice. Returning false ends the per-frame call.
    progress_ = 0;
    CompleteStep();
    return false;
  });
}

void PopUpWatchVideo::CompleteStep() {
  // Rounding comes first because the cast below cuts off the fraction: 2.9999 would become 2 and
  // miss the bonus of a stage of 3.
  currentAmount = std::round(currentAmount);
  if (int32_t(currentAmount) == currentAmountPrize) {
    const WatchVideoOffer::Prize prize = WatchVideoOffer::PrizeOfStage(currentAmountPrize);
    GameData& data = GameData::Instance();
    data.coins += prize.coins;
    if (MainMenuController* mm = Session().mainMenuController)
      Utilities::Animation(mm->coinAnimPrefab, presentPos, mm->mainCanvas, mm->coinAnimTarget, prize.coins);
    data.freeHintsAmount += prize.hints;
    FreeHintsChanged().Emit();
  }
  // Comes after the payment, because it replaces currentAmountPrize, which chose the prize. A full
  // stage gives way to whatever stage the stored count now falls in.
  CheckAmounts();
  blockImage->SetActive(false);
}

void PopUpWatchVideo::OnClosePopUp() {
  // Closed while the bar moves on (the back key): the stage's bonus is still paid.
  if (!progress_) return;
  // The step is cancelled first, so that it cannot reach CompleteStep as well.
  World::Get().scheduler().Cancel(progress_);
  progress_ = 0;
  // Moves on to the next whole number: 2.4 becomes 3, and so does 2.0 when no frame has run yet.
  // CompleteStep then sees the same amount as after a full animation.
  currentAmount += 1 - std::fmod(currentAmount, 1.f);
  CompleteStep();
}

void RegisterWatchVideoPopUp() {
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kWatchVideo), PopUpWatchVideo::Create);
}

}  // namespace zintora
