/*
 * Runs the wheel window from tap to payout. TurnWheel spends the spin and draws the result,
 * TurnRoutine turns the wheel to it, GiveAwardByAngle reads the piece from the resting angle and
 * lights it, and ClaimReward pays. Between landing and payout the won piece is held in
 * pendingPiece_, where -1 means nothing is owed. When the window hides or the game quits,
 * FinishAtOnce takes the remaining steps immediately.
 */
#include "game/rewards/wheel/LuckyWheelController.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/Console.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/notify/NotificationController.h"
#include "game/rewards/AdsManager.h"
#include "game/rewards/wheel/LuckyWheelTimer.h"
#include "game/rewards/wheel/PieceObject.h"
#include "game/shell/Accessibility.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

// Sets every question in the current data base to 8 lives and clears both of its refill times, in
// the normal levels, the extra levels and the champion level if there is one. The heart
// notifications go too, as no refill is awaited any more. Without a current data base nothing
// changes.
void RefillAllHearts() {
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) return;
  auto refill = [](LevelProgress& level) {
    for (QuestionProgress& q : level.levels) {
      q.lifeNum = 8;
      q.timeNextLifeURL = 0;
      q.timeNextLifeLocal = 0;
    }
  };
  for (LevelProgress& level : set->levelProgresses.EditAll()) refill(level);
  for (LevelProgress& level : set->extraCountrieslevelProgresses.EditAll()) refill(level);
  if (set->championObject) refill(set->championObject->levelProgress);
  NotificationController::DeleteAllHeartsNotifications();
}

void LuckyWheelController::Awake() { Session().luckyWheelController = this; }

void LuckyWheelController::OnDestroy() {
  if (timer) timer->getSpin.Unsubscribe(timerSubscription_);
  if (Session().luckyWheelController == this) Session().luckyWheelController = nullptr;
}

void LuckyWheelController::Start() {}

// The pieces are created on the first show and kept. The wheel is put back at startAngle, which
// holds the resting angle of the last spin.
void LuckyWheelController::OnShow() {
  if (pieces.empty()) CreateWheel();
  SetWheelAngle(startAngle);
  // The big prize is what draws a player to the first spin: it shows from the start.
  ShowHeader();
  UpdateButtonsSpins();
  TextsLocalize();
}

void LuckyWheelController::OnHide() { FinishAtOnce(); }
void LuckyWheelController::OnQuit() { FinishAtOnce(); }

void LuckyWheelController::CreateWheel() {
  if (!wheelParent || !pieces.empty()) return;
  for (int32_t i = 0; i < LuckyWheelSpin::kPieces; ++i) {
    PieceObject* piece = PieceObject::Create(wheelParent, i, wheelDiameter);
    // Piece i on the wheel shows entry i of PiecesOfWheel. ClaimReward pays by the same index, so
    // the two must not be ordered differently.
    piece->SetValues(i, PiecesOfWheel[size_t(i)]);
    pieces.push_back(piece);
  }
}

// Shows either the spin button or the video button with the countdown, depending on whether a spin
// is available. Call it after each change to that flag.
void LuckyWheelController::UpdateButtonsSpins() {
  const bool ready = GameData::Instance().isSpinAvailable;
  if (spinButton) spinButton->node()->SetActive(ready);
  if (spinText) spinText->node()->SetActive(ready);
  if (videoSpin) videoSpin->SetActive(!ready);
  if (watchVideoButton) watchVideoButton->node()->SetActive(!ready);
  if (timer) timer->node()->parent()->SetActive(!ready);
  // This method runs many times, so the flag keeps the subscription to one. It is made the first
  // time that no spin is ready.
  if (!ready && !alreadyConnectToTimerEvent && timer) {
    alreadyConnectToTimerEvent = true;
    timerSubscription_ = timer->getSpin.Subscribe([this] { UpdateButtonsSpins(); });
  }
}

void LuckyWheelController::TextsLocalize() {
  if (title) L::Localize(*title, L::luckyspin_wheel_title);
  if (spinText) L::Localize(*spinText, L::luckyspin_spin_title);
  if (spinTextButton) L::Localize(*spinTextButton, L::luckyspin_spin_title);
  if (freeSpinInText) L::Localize(*freeSpinInText, L::luckyspin_free_spin_in);
  for (PieceObject* piece : pieces) piece->Localize();
}

void LuckyWheelController::ShowHeader() {
  if (!rewardHeader) return;
  const PieceFeatures& big = PiecesOfWheel[LuckyWheelSpin::kFeaturedPiece];
  rewardHeader->SetActive(true);
  if (rewardTextHeader) {
    if (big.rewardCategory == RewardEnum::life) L::Localize(*rewardTextHeader, L::luckyspin_refill_hearts);
    else rewardTextHeader->text = Utilities::ConvertToShortFormatNum(big.originalReward);
  }
}

// Everything that can refuse the spin comes first: a turn or payout in progress, no spin
// available, no due time. Nothing is spent until those checks have passed.
void LuckyWheelController::TurnWheel(Button* button) {
  if (isStarted || pendingPiece_ >= 0) return;
  GameData& data = GameData::Instance();
  // Without a spin the tap leads to a rewarded video. Its callback makes a spin available but does
  // not start the wheel, so the player taps again.
  if (!data.isSpinAvailable) {
    GetFreeSpin(button);
    return;
  }
  const int64_t interval = FireStoreData::Instance().spinHoursInterval;
  const auto due = LuckyWheelSpin::DueAfterSpin(LuckyWheelSpin::SpinClock::Now(), interval);
  // With no due time for the next free spin, the spin is not started; the window that opens offers
  // to fetch the internet time.
  if (!due) {
    if (Session().popUpManager)
      Session().popUpManager->OpenNoInternetPopUp([] {
        if (Session().gameHelper) Session().gameHelper->GetInternetTime();
      });
    return;
  }
  // The spin is spent before the wheel moves. From here on a reward is owed, which is why leaving
  // the window pays it instead of dropping it.
  data.spinAvailableUnixTime = due->unixTime;
  data.spinAvailableLocalTime = due->localTime;
  data.isSpinAvailable = false;
  if (spinButton) spinButton->node()->SetActive(false);
  // The first-spin event has to be checked before the counter goes up.
  if (data.totalSpins == 0) EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstSpin);
  data.totalSpins += 1;
  EventsManager::LogEventSpinWheel(data.totalSpins);
  NotificationController::CreateWheelNotification(interval);

  if (turnButton) turnButton->interactable = false;
  // The block stays up through the turn and the lighting, until ClaimReward takes it down.
  if (imageBlock) {
    imageBlock->SetActive(true);
    imageBlock->SetAsLastSibling();
  }
  if (videoSpin) videoSpin->SetActive(false);
  // The countdown to the next free spin starts with the spin.
  if (timer) {
    timer->node()->parent()->SetActive(true);
    timer->TakeInternetTime();
  }

  for (PieceObject* piece : pieces) piece->SetLight(0);
  currentLerpRotationTime = 0;
  spinSeconds = Accessibility::WheelSpinSeconds(maxLerpRotationTime);
  // The outcome is fixed here, before the first step; the turning only plays it out. That lets
  // FinishAtOnce jump to the same result at any moment.
  const LuckyWheelSpin::Draw draw = LuckyWheelSpin::DrawSpin();
  randomChange = draw.randomChange;
  finalAngle = LuckyWheelSpin::FinalAngle(draw.k, draw.m);
  rewardIndex = -1;
  isStarted = true;
  // Starting from the current sector keeps the first step from clicking without a crossing.
  lastSector_ = int64_t(std::floor(startAngle / 45.f));
  turnStep_ = World::Get().scheduler().EveryFixedStep(node(), [this](float dt) { return TurnRoutine(dt); });
}

// Returning true keeps the step scheduled. The angle is set before the time advances, so the first
// step draws the wheel at t = 0.
bool LuckyWheelController::TurnRoutine(float dt) {
  if (!isStarted) return false;
  const float t = currentLerpRotationTime / spinSeconds;
  const float angle = LuckyWheelSpin::RotationAt(startAngle, finalAngle, randomChange, t);
  SetWheelAngle(angle);
  Tick(angle);
  currentLerpRotationTime += dt;
  if (currentLerpRotationTime <= spinSeconds) return true;
  currentLerpRotationTime = spinSeconds;
  isStarted = false;
  turnStep_ = 0;
  // The resting angle becomes the next spin's start and is also what GiveAwardByAngle reads, so it
  // must be stored before that call.
  startAngle = LuckyWheelSpin::RestAngle(finalAngle);
  SetWheelAngle(startAngle);
  GiveAwardByAngle();
  return false;
}

void LuckyWheelController::Tick(float angle) {
  // One click each time a sector edge passes the pointer; at most one per step.
  const int64_t sector = int64_t(std::floor(angle / 45.f));
  if (sector == lastSector_) return;
  lastSector_ = sector;
  SoundController::PlaySound(SoundController::kWheelTick);
}

void LuckyWheelController::GiveAwardByAngle() {
  const auto piece = LuckyWheelSpin::PieceAtAngle(int32_t(startAngle));
  if (!piece) {
    Console::Warning("There is no reward for this angle, please check angles");
    if (turnButton) turnButton->interactable = true;
    UpdateButtonsSpins();
    if (imageBlock) imageBlock->SetActive(false);
    return;
  }
  rewardIndex = *piece;
  // From now until payout this blocks another spin and tells FinishAtOnce what to pay.
  pendingPiece_ = *piece;
  // The won piece shines a moment before it pays.
  PieceObject* lit = size_t(*piece) < pieces.size() ? pieces[size_t(*piece)] : nullptr;
  auto elapsed = std::make_shared<float>(0.f);
  // With reduced motion it is lit steadily instead of flashing.
  const bool flash = !Accessibility::ReducedMotion();
  lightStep_ = World::Get().scheduler().EveryFrame(node(), [this, lit, elapsed, flash](float dt) {
    *elapsed += dt;
    // The light starts dark, since the cosine of pi is -1, and reaches full after about 0.22
    // seconds; a whole flash takes about 0.45.
    if (lit) lit->SetLight(flash ? 0.5f + 0.5f * std::cos(*elapsed * 14.f + 3.14159f) : 1.f);
    if (*elapsed < kLightTime) return true;
    lightStep_ = 0;
    const int32_t won = pendingPiece_;
    // Cleared before ClaimReward, so the same piece cannot be paid again by FinishAtOnce.
    pendingPiece_ = -1;
    if (lit) lit->SetLight(0.55f);
    ClaimReward(won);
    return false;
  });
}

// Pays one piece and gives the controls back. Coins fly from the piece's icon, or from the canvas
// if it has none; any category other than Coins refills the hearts.
void LuckyWheelController::ClaimReward(int32_t index) {
  if (index < 0 || index >= LuckyWheelSpin::kPieces) return;
  SoundController::PlaySound(SoundController::kReward);
  const PieceFeatures& won = PiecesOfWheel[size_t(index)];
  GameData& data = GameData::Instance();
  if (won.rewardCategory == RewardEnum::Coins) {
    if (MainMenuController* menu = Session().mainMenuController) {
      Node* from = size_t(index) < pieces.size() && pieces[size_t(index)]->rewardIcon
                       ? pieces[size_t(index)]->rewardIcon->node()
                       : menu->mainCanvas;
      Utilities::Animation(menu->coinAnimPrefab, from, menu->mainCanvas, menu->coinAnimTarget, won.originalReward);
    }
    // Outside the menu check, so the coins count even when there is no menu to animate them.
    data.coins += won.originalReward;
  } else {
    RefillAllHearts();
  }
  if (turnButton) turnButton->interactable = true;
  UpdateButtonsSpins();
  if (imageBlock) imageBlock->SetActive(false);
}

// Handles both unfinished states in one pass. A turning wheel jumps to its final angle and sets
// pendingPiece_, and the next block pays it; a piece that is already lit goes straight to that
// block. With nothing in progress it only puts the lights out.
void LuckyWheelController::FinishAtOnce() {
  if (isStarted) {
    World::Get().scheduler().Cancel(turnStep_);
    turnStep_ = 0;
    isStarted = false;
    currentLerpRotationTime = spinSeconds;
    startAngle = LuckyWheelSpin::RestAngle(finalAngle);
    SetWheelAngle(startAngle);
    const auto piece = LuckyWheelSpin::PieceAtAngle(int32_t(startAngle));
    rewardIndex = piece.value_or(-1);
    if (piece) pendingPiece_ = *piece;
  }
  if (pendingPiece_ >= 0) {
    // The lighting step would otherwise go on after the payout.
    if (lightStep_) World::Get().scheduler().Cancel(lightStep_);
    lightStep_ = 0;
    const int32_t won = pendingPiece_;
    pendingPiece_ = -1;
    ClaimReward(won);
  }
  for (PieceObject* piece : pieces) piece->SetLight(0);
}

void LuckyWheelController::GetFreeSpin(Button* button) {
  AdsManager::ShowRewardedAd([this] { OnRewardedAdFromWheel(); });
  if (button) Utilities::DisableButtonAfterClick(button);
}

// Makes one spin available and leaves the stored due times as they are.
void LuckyWheelController::OnRewardedAdFromWheel() {
  EventsManager::LogEventRewardedFinish("wheel");
  GameData::Instance().isSpinAvailable = true;
  UpdateButtonsSpins();
}

float LuckyWheelController::WheelAngle() const { return wheelParent ? wheelParent->rect.rotation : 0; }

void LuckyWheelController::SetWheelAngle(float angle) {
  if (wheelParent) wheelParent->rect.rotation = angle;
}

}  // namespace zintora
