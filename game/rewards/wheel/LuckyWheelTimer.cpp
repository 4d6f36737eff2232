/*
 * Turns a clock reading and the saved due time into the free-spin text, then counts on by itself.
 * TakeInternetTime is the only place that sets now and due; Update adds seconds to now between
 * readings. Whichever of the two finds the time used up calls SpinReady.
 */
#include "game/rewards/wheel/LuckyWheelTimer.h"

#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/LuckyWheelSpin.h"
#include "game/shell/Countdown.h"
#include "game/shell/UiEffects.h"

namespace zintora {

void LuckyWheelTimer::Awake() {
  // A hidden timer ignores the event, since OnShow starts a new reading for it when a countdown is
  // needed.
  subscription_ = GameHelper::Get().takeInternetTime.Subscribe([this] {
    if (node()->ActiveInHierarchy()) TakeInternetTime();
  });
}

void LuckyWheelTimer::OnDestroy() {
  if (Session().gameHelper) Session().gameHelper->takeInternetTime.Unsubscribe(subscription_);
}

void LuckyWheelTimer::OnShow() {
  const GameData& data = GameData::Instance();
  const InternetState state = Session().gameHelper ? Session().gameHelper->internetState : InternetState::noInternet;
  if (state == InternetState::noInternet && !data.isSpinAvailable) {
    ShowNoInternet();
  } else if (data.isSpinAvailable) {
    ShowEmpty();
  } else {
    isTimerOn = true;
    Utilities::WaitFrameFunction(node(), [this] { TakeInternetTime(); });
  }
}

void LuckyWheelTimer::ShowNoInternet() {
  isTimerOn = false;
  if (caption) caption->SetActive(false);
  if (!timer) return;
  timer->autoSize = true;
  Languagecontroller::Localize(*timer, Languagecontroller::no_internet_title);
}

void LuckyWheelTimer::ShowEmpty() {
  isTimerOn = false;
  if (caption) caption->SetActive(false);
  if (timer) timer->text.clear();
}

void LuckyWheelTimer::ShowTime(int64_t seconds) {
  if (timer) timer->text = FormatCountdown(seconds);
}

// The saved flag is set and the text emptied before the event, so listeners already find the spin
// available.
void LuckyWheelTimer::SpinReady() {
  GameData::Instance().isSpinAvailable = true;
  isTimerOn = false;
  ShowEmpty();
  getSpin.Raise();
}

void LuckyWheelTimer::TakeInternetTime() {
  if (timer) timer->rightToLeft = false;
  const GameData& data = GameData::Instance();
  const LuckyWheelSpin::SpinClock clock = LuckyWheelSpin::SpinClock::Now();
  if (clock.state == InternetState::noInternet && !data.isSpinAvailable) {
    ShowNoInternet();
    return;
  }
  if (data.isSpinAvailable) {
    ShowEmpty();
    return;
  }
  if (timer) {
    timer->fontSize = fontSize;
    timer->autoSize = false;
    timer->characterSpacing = 0;
  }
  if (caption) caption->SetActive(true);
  // Now and due come from the same call, so they share a clock and can be subtracted. Despite its
  // name, spinHoursInterval holds a point in time, not a length.
  const auto countdown = LuckyWheelSpin::CountdownFor(clock, data.spinAvailableUnixTime, data.spinAvailableLocalTime);
  currentTime = countdown.now;
  spinHoursInterval = countdown.due;
  oneSec = 0;
  ShowTime(countdown.Remaining());
  isTimerOn = true;
  if (countdown.Remaining() <= 0) SpinReady();
}

void LuckyWheelTimer::Update(float dt) {
  if (!isTimerOn) return;
  oneSec += dt;
  if (oneSec < 1) return;
  // With due 100 and now 98, the first second shows 1; the next reaches 0 and calls SpinReady
  // instead of showing it.
  currentTime += 1;
  if (spinHoursInterval - currentTime > 0) {
    ShowTime(spinHoursInterval - currentTime);
    oneSec = 0;
  } else {
    SpinReady();
  }
}

}  // namespace zintora
