/*
 * Builds the window shown when the round's question has run out of hearts and applies the way out
 * the player picks. Create lays out the widgets and registers the window in the session; SetUp
 * fills in the texts and takes the starting countdown from the life timer; Update then counts down
 * on its own and closes the window at zero. The coin refill and the video reward both write to the
 * round's QuestionProgress, then have the hearts display, the champion hearts and the heart
 * notification follow it. The ad callbacks reach the window only through the session pointer, so
 * OnDestroy has to clear it.
 */
#include "game/play/PopUpOutOfHearts.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/notify/NotificationController.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayHearts.h"
#include "game/play/HeartRefill.h"
#include "game/play/LifeTimerController.h"
#include "game/rewards/AdsManager.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;

namespace {
// Looked up afresh for each use, because the round may end while the window or an ad is open.
// Callers must be ready for null, which means no round or a round without a question.
QuestionProgress* RoundQuestion() { return Session().gameplay ? Session().gameplay->questionProgress : nullptr; }
}  // namespace

PopUp* PopUpOutOfHearts::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpOutOfHearts>(popUpParent, "PopUpOutOfHearts", {900, 1080});
  Session().popUpOutOfHearts = p;
  p->titleText = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;
  Image* heart = ui::Icon(w, "heart", ui::IconKind::Heart, {0.5f, 1}, {260, 240}, ui::kHeart, {0, -340});
  ui::TextOptions big;
  big.fontSize = 110;
  big.color = ui::kTextLight;
  big.wrap = false;
  p->heartsText = ui::AddText(heart->node(), "heartsText", {0.5f, 0.55f}, {180, 130}, "0", big);
  ui::TextOptions label;
  label.fontSize = 44;
  label.color = ui::kTextMuted;
  label.wrap = false;
  p->timeLabel = ui::AddText(w, "timeLabel", {0.5f, 1}, {800, 60}, "", label, {0, -510});
  ui::TextOptions timeOpt;
  timeOpt.fontSize = 84;
  timeOpt.color = ui::kTextDark;
  timeOpt.wrap = false;
  // The digits keep their fixed size. ShowTime turns autoSize on for the longer offline text, and
  // only then does minSize matter.
  timeOpt.autoSize = false;
  timeOpt.minSize = 30;
  p->timeText = ui::AddText(w, "timeText", {0.5f, 1}, {800, 100}, "00:00", timeOpt, {0, -590});
  ui::TextOptions body;
  body.fontSize = 46;
  p->descriptionText = ui::AddText(w, "descriptionText", {0.5f, 1}, {780, 130}, "", body, {0, -720});

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  p->refillButton = ui::RoundButton(w, "refillButton", {0.5f, 0}, {380, 150}, "", green, {-200, 130});
  p->refillText = ui::ButtonLabel(p->refillButton);
  p->refillText->node()->rect.Stretch(24, 60, 24, 6);
  Node* cost = ui::Panel(p->refillButton->node(), "cost", {0.5f, 0}, {200, 60}, ui::kGreenDark, 30, {0, 40});
  ui::Icon(cost, "coin", ui::IconKind::Coin, {0, 0.5f}, {56, 56}, ui::kCoin, {30, 0});
  ui::TextOptions costOpt;
  costOpt.fontSize = 40;
  costOpt.color = ui::kTextLight;
  costOpt.wrap = false;
  p->costText = ui::AddText(cost, "costText", {0.5f, 0.5f}, {120, 56}, "", costOpt, {20, 0});
  p->refillButton->AddListener([p] { p->RefiellHearths(); });

  ui::ButtonStyle orange;
  orange.face = ui::kOrange;
  p->videoButton = ui::RoundButton(w, "videoButton", {0.5f, 0}, {380, 150}, "", orange, {200, 130});
  p->videoText = ui::ButtonLabel(p->videoButton);
  p->videoText->node()->rect.Stretch(90, 16, 20, 6);
  ui::Icon(p->videoButton->node(), "play", ui::IconKind::Play, {0, 0.5f}, {64, 64}, ui::kTextLight, {56, 4});
  Button* video = p->videoButton;
  p->videoButton->AddListener([p, video] { p->Get1Heart(video); });
  return p;
}

void PopUpOutOfHearts::SetUp() {
  using L = Languagecontroller;
  Session().popUpOutOfHearts = this;
  L::Localize(*titleText, L::out_of_hearts_title);
  L::Localize(*timeLabel, L::out_of_hearts_time_to_next);
  L::Localize(*descriptionText, L::out_of_hearts_description);
  L::Localize(*refillText, L::out_of_hearts_refill_button);
  L::Localize(*videoText, L::out_of_hearts_video_button);
  // The timer is read once here and Update counts down from the copy. Without a timer the
  // countdown starts at 0, so the first full second closes the window.
  time_ = Session().lifeTimerController ? Session().lifeTimerController->GetTime() : 0;
  ShowTime();
  costText->text = std::to_string(refillCost);
  ShowCount();
}

// A missing GameHelper counts as online, so the countdown is shown.
bool PopUpOutOfHearts::Offline() {
  return Session().gameHelper && Session().gameHelper->internetState == InternetState::noInternet;
}

void PopUpOutOfHearts::ShowTime() {
  // Offline no countdown can be trusted: say what the heart panel behind says.
  const bool offline = Offline();
  if (timeLabel) timeLabel->node()->SetActive(!offline);
  if (!timeText) return;
  timeText->autoSize = offline;
  // Caps the automatic size at the normal font size: the offline text may shrink to fit the box
  // but not outgrow the digits.
  timeText->maxSize = timeText->fontSize;
  if (offline) {
    Languagecontroller::Localize(*timeText, Languagecontroller::no_internet_title);
  } else {
    // The same Text also shows the localised offline message, so the direction flags are reset
    // before the digits go in.
    timeText->rightToLeft = timeText->bidi = false;
    timeText->text = FormatMinutesSeconds(time_);
  }
  // Remembers which of the two forms is on screen, so that Update redraws only when the connection
  // state changes.
  shownOffline_ = offline;
}

void PopUpOutOfHearts::ShowCount() {
  if (QuestionProgress* q = RoundQuestion(); q && heartsText) heartsText->text = std::to_string(q->lifeNum);
}

// Counts only while online. Offline the countdown stands still, and the first frame back online
// reads the life timer again, since time_ has missed the seconds in between; without a timer it
// goes on from the old value.
void PopUpOutOfHearts::Update(float dt) {
  if (!isSetUp() || isClosing()) return;
  if (Offline()) {
    if (!shownOffline_) ShowTime();
    return;
  }
  if (shownOffline_) {
    time_ = Session().lifeTimerController ? Session().lifeTimerController->GetTime() : time_;
    ShowTime();
  }
  // Frame times add up until a full second is reached: frames of 0.4 s lower the countdown on the
  // third.
  oneSec += dt;
  if (oneSec < 1) return;
  oneSec = 0;
  time_ -= 1;
  ShowTime();
  // Reaching zero only closes the window; no heart is added here.
  if (time_ <= 0) ClosePopUp();
}

// Coins are checked first: with the default cost of 100, a player with 99 is sent to the store,
// while one with exactly 100 pays and keeps 0. If the round has no question, nothing is charged.
// Each path ends by closing the window, and the guard at the top stops a tap during closing from
// charging twice.
void PopUpOutOfHearts::RefiellHearths() {
  if (isClosing()) return;
  GameData& data = GameData::Instance();
  auto* mm = Session().mainMenuController;
  QuestionProgress* q = RoundQuestion();
  if (data.coins < refillCost) {
    if (mm) mm->OpenStore();
  } else if (q) {
    data.coins -= refillCost;
    data.totalCoinsSpend += refillCost;
    if (mm) mm->UpdateCoins();
    // The record is brought up to date before the display and champion calls, which are handed no
    // values of their own.
    q->lifeNum = kMaxHearts;
    q->timeNextLifeURL = q->timeNextLifeLocal = 0;
    Session().gameplay->hearts().SetLifeUI();
    heartsText->text = std::to_string(kMaxHearts);
    NotificationController::RemoveFromHeartNotification(q->id, q->topicId);
    Session().gameplay->hearts().UpdateChampionHearts();
  }
  ClosePopUp();
}

void PopUpOutOfHearts::Get1Heart(Button* button) {
  if (isClosing()) return;
  // Neither callback captures the window. Both go through the session pointer, which is null once
  // the window is destroyed, so an ad that ends late touches no dead object.
  AdsManager::ShowRewardedAd(&PopUpOutOfHearts::OnRewardedAdFromVideo, [] {
    if (Session().popUpOutOfHearts && !Session().popUpOutOfHearts->isClosing()) Session().popUpOutOfHearts->ClosePopUp();
  });
  Utilities::DisableButtonAfterClick(button);
}

void PopUpOutOfHearts::OnRewardedAdFromVideo() {
  EventsManager::LogEventRewardedFinish("heart_popup");
  QuestionProgress* q = RoundQuestion();
  if (q) {
    // The cap matters when the question already has its full hearts by the time the video ends.
    q->lifeNum = std::min(q->lifeNum + 1, kMaxHearts);
    Session().gameplay->hearts().UpdateChampionHearts();
    Session().gameplay->hearts().SetLifeUI();
  }
  SoundController::PlaySound(SoundController::kReward);
  if (Session().popUpOutOfHearts) Session().popUpOutOfHearts->ShowCount();
  if (q) {
    // Runs after the heart was added, so FullRefillMoment works out the notification's new time
    // from the raised count.
    const int64_t r = RefillInterval(FireStoreData::Instance().minToHeartsRefill);
    NotificationController::DecreaseFromHeartNotification(q->id, q->topicId,
                                                          FullRefillMoment(*q, engine::Clock::UnixSeconds(), r));
  }
  if (Session().popUpOutOfHearts && !Session().popUpOutOfHearts->isClosing()) Session().popUpOutOfHearts->ClosePopUp();
}

// Lowers the menu's open flag as part of a normal close; OnDestroy covers a window that goes
// without one.
void PopUpOutOfHearts::OnClosePopUp() {
  if (auto* mm = Session().mainMenuController) mm->isOutOfHeartsOpen = false;
}

void PopUpOutOfHearts::OnDestroy() {
  // Clears the pointer only if it still names this window, since a newer one may have registered
  // itself already.
  if (Session().popUpOutOfHearts == this) Session().popUpOutOfHearts = nullptr;
  // A window that goes without closing (a scene change) no longer holds the flag.
  if (!isClosing())
    if (auto* mm = Session().mainMenuController) mm->isOutOfHeartsOpen = false;
}

}  // namespace zintora
