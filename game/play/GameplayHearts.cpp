// The heart display of the round and its refill timer.
#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayHearts.h"
#include "game/play/HeartRefill.h"
#include "game/play/LifeTimerController.h"
#include "game/play/PopUpOutOfHearts.h"

namespace zintora {
using namespace engine;

// ---------------------------------------------------------------------------------------------
// GameplayHearts

Gameplay& GameplayHearts::game() const { return *node()->GetBehaviour<Gameplay>(); }

// SetLifeUI has to run while activeLifeTimer is still false. For a question whose refill is
// already under way it calls StartLifeTimer only in that state, so raising the flag first would
// leave the countdown unstarted.
void GameplayHearts::Open() {
  LocalizeTexts();
  view.heartDisplay->SetActive(true);
  SetLifeUI();
  activeLifeTimer = true;
}

// Brings the display home through DisableOutOfLifes, then makes it visible and opaque again for
// the next question. Dropping activeLifeTimer lets the next Open start the countdown anew.
void GameplayHearts::Clear() {
  DisableOutOfLifes();
  if (view.heartDisplay) {
    view.heartDisplay->SetActive(true);
    if (auto* cg = view.heartDisplay->GetBehaviour<CanvasGroup>()) cg->alpha = 1;
  }
  if (view.lifeBubble) view.lifeBubble->SetActive(false);
  activeLifeTimer = false;
}

void GameplayHearts::LocalizeTexts() {
  using L = Languagecontroller;
  if (view.nextLifeLabel) L::Localize(*view.nextLifeLabel->GetBehaviour<Text>(), L::hearts_next_life);
  if (view.fullLabel) L::Localize(*view.fullLabel->GetBehaviour<Text>(), L::hearts_full);
  if (view.lifeBubbleText) L::Localize(*view.lifeBubbleText, L::fail_tutorial);
}

void GameplayHearts::OnBackground() {
  // A champion question loses a heart while the app is away; it comes back on return. A champion
  // question without hearts is left alone, so its count never leaves 0..8.
  QuestionProgress* q = game().questionProgress;
  if (!game().isChampionNow || !q || !node()->ActiveInHierarchy()) return;
  // championHeartTaken_ limits the loss to one heart per absence: a second background call before
  // the return changes nothing. It also tells OnForeground whether there is a heart to give back.
  if (q->isDone || q->lifeNum <= 0 || championHeartTaken_) return;
  q->lifeNum -= 1;
  championHeartTaken_ = true;
  UpdateChampionHearts();
}

void GameplayHearts::OnForeground() {
  QuestionProgress* q = game().questionProgress;
  if (!championHeartTaken_ || !q) return;
  championHeartTaken_ = false;
  // The cap matters when the count has reached kMaxHearts in the meantime; giving the heart back
  // must not push it beyond the maximum.
  q->lifeNum = std::min(q->lifeNum + 1, kMaxHearts);
  UpdateChampionHearts();
}

// Works from the current question's stored count and refill times, so it can be called again after
// any change to them. Without a question it leaves the display as it was.
void GameplayHearts::SetLifeUI() {
  if (!game().questionProgress) return;
  QuestionProgress& q = *game().questionProgress;
  view.heartCount->text = std::to_string(q.lifeNum);
  // Each heart is an eighth of the fill: 3 hearts give 0.375 and 8 give 1.
  view.heartFill->fillAmount = float(q.lifeNum) * 0.125f;
  const bool full = q.lifeNum >= kMaxHearts;
  view.heartTimer->node()->SetActive(!full);
  view.nextLifeLabel->SetActive(!full);
  view.fullLabel->SetActive(full);
  if (!full) {
    // A nonzero time in either field means a refill is already running. It must not be started
    // over, only its countdown is started, and only once per visit.
    if (q.timeNextLifeURL != 0 || q.timeNextLifeLocal != 0) {
      if (!activeLifeTimer) {
        activeLifeTimer = true;
        view.lifeTimer->StartLifeTimer();
      }
    } else {
      // No refill is running yet, so one is begun from the current clock reading. If StartRefill
      // reports false, the timer shows the no-internet message instead of a countdown.
      const int64_t r = RefillInterval(FireStoreData::Instance().minToHeartsRefill);
      if (StartRefill(q, HeartClock::Now(), r)) view.lifeTimer->StartLifeTimer();
      else view.lifeTimer->NoInternet();
    }
  }
  GameData& data = GameData::Instance();
  // The flag lives in GameData, not in the question, so the bubble opens once across questions.
  // The display itself moves into the bubble's slot and is stretched to its new parent;
  // DisableOutOfLifes reverses the move.
  if (q.lifeNum == 0 && !data.isLifeTutorial) {
    LocalizeTexts();
    view.lifeBubble->SetActive(true);
    view.lifeBubble->SetAsLastSibling();
    view.heartDisplay->SetParent(view.lifeBubbleSlot);
    view.heartDisplay->rect.Stretch();
    data.isLifeTutorial = true;
  }
}

// The refill times travel with the count, so whichever question of the quiz is opened next
// continues the same countdown. Call it after each change to the current question's hearts or
// times.
void GameplayHearts::UpdateChampionHearts() {
  const Gameplay& g = game();
  LevelProgress* levelProgress = g.levelProgress;
  QuestionProgress* questionProgress = g.questionProgress;
  if (!g.isChampionNow || !levelProgress || !questionProgress) return;
  for (QuestionProgress& other : levelProgress->levels) {
    if (&other == questionProgress) continue;
    other.lifeNum = questionProgress->lifeNum;
    other.timeNextLifeURL = questionProgress->timeNextLifeURL;
    other.timeNextLifeLocal = questionProgress->timeNextLifeLocal;
  }
}

// Moves the display only when it is away from home, so repeated calls are harmless.
void GameplayHearts::DisableOutOfLifes() {
  if (!view.heartDisplay || !view.heartDisplayHome) return;
  if (view.heartDisplay->parent() != view.heartDisplayHome) {
    view.heartDisplay->SetParent(view.heartDisplayHome);
    view.heartDisplay->rect.Stretch();
  }
  if (view.lifeBubble) view.lifeBubble->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// LifeTimerController

void LifeTimerController::Awake() {
  Session().lifeTimerController = this;
  subscription_ = GameHelper::Get().takeInternetTime.Subscribe([this] {
    // The refill of a question that is not on screen is applied when it is opened again.
    if (node()->ActiveInHierarchy()) TakeInternetTime();
  });
}

void LifeTimerController::OnDestroy() {
  if (Session().gameHelper) Session().gameHelper->takeInternetTime.Unsubscribe(subscription_);
  // The session pointer is cleared only if it still names this object; another controller may have
  // registered itself since.
  if (Session().lifeTimerController == this) Session().lifeTimerController = nullptr;
}

void LifeTimerController::ShowTime(int64_t seconds) {
  if (timer) timer->text = FormatMinutesSeconds(seconds);
}

// Turns on auto-sizing for the message and stops Update from writing a countdown over it.
// TakeInternetTime restores the fixed size.
void LifeTimerController::NoInternet() {
  if (!timer) return;
  timer->autoSize = true;
  isTimerOn = false;
  Languagecontroller::Localize(*timer, Languagecontroller::no_internet_title);
}

// Settles the refill against the current clock, then reloads the countdown from the result. It
// runs on the internet time event and whenever the countdown in Update reaches its end.
void LifeTimerController::TakeInternetTime() {
  Gameplay* round = Session().gameplay;
  if (!round || !round->questionProgress) return;
  QuestionProgress& q = *round->questionProgress;
  GameplayHearts* g = &round->hearts();
  if (timer) timer->rightToLeft = timer->bidi = false;
  const int64_t r = RefillInterval(FireStoreData::Instance().minToHeartsRefill);
  const HeartClock clock = HeartClock::Now();
  // Offline, missing hearts cannot be settled, so the question's count and times stay untouched. A
  // full question passes this test.
  if (q.lifeNum < lifeNum && clock.state == InternetState::noInternet) {
    NoInternet();
    return;
  }
  if (timer) {
    timer->autoSize = false;
    timer->fontSize = fontSize;
    timer->characterSpacing = 0;
  }
  // Taken before ApplyRefill so that the next test separates a question that was already full from
  // one that has just filled up. The latter still needs its display refreshed below.
  const int32_t before = q.lifeNum;
  RefillStep step = ApplyRefill(q, clock, r);
  if (step.full && before >= lifeNum) {
    g->UpdateChampionHearts();
    return;
  }
  currentTime = step.currentTime;
  lifeHoursInterval = step.lifeHoursInterval;
  ShowTime(GetTime());
  // No heart was gained, so the count on screen still holds. Only the timer state and, while a
  // refill runs, the other champion questions are brought up to date.
  if (step.heartsAdded == 0) {
    isTimerOn = step.timerOn;
    if (q.timeNextLifeURL != 0 || q.timeNextLifeLocal != 0) g->UpdateChampionHearts();
    return;
  }
  if (Session().popUpOutOfHearts) Session().popUpOutOfHearts->ShowCount();
  g->UpdateChampionHearts();
  g->SetLifeUI();
  // Set after SetLifeUI, which can itself stop the timer and replace its text through NoInternet.
  isTimerOn = !step.full;
  if (!step.full) ShowTime(GetTime());
}

void LifeTimerController::Update(float dt) {
  if (!isTimerOn) return;
  Gameplay* round = Session().gameplay;
  if (!round || !round->questionProgress) return;
  QuestionProgress& q = *round->questionProgress;
  GameplayHearts* g = &round->hearts();
  // Hearts can also reach the maximum outside the countdown. The times are zeroed before the copy
  // so that the other champion questions lose theirs too.
  if (q.lifeNum >= lifeNum) {
    q.timeNextLifeURL = q.timeNextLifeLocal = 0;
    g->UpdateChampionHearts();
    g->SetLifeUI();
    isTimerOn = false;
    return;
  }
  // Frame times add up to one-second steps. currentTime counts up while the text counts down: with
  // an interval of 600 and currentTime at 590 it shows 10 seconds, and at 600 the refill is
  // settled.
  oneSec += dt;
  if (oneSec >= 1) {
    currentTime += 1;
    ShowTime(lifeHoursInterval - currentTime);
    oneSec = 0;
    if (currentTime >= lifeHoursInterval) TakeInternetTime();
  }
}

}  // namespace zintora
