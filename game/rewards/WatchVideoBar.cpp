/*
 * Draws the stage bar and runs the countdown. A bar turns the stored video count into a stage
 * through WatchVideoOffer and passes it to its StageBarView, while a shared list, which bars join
 * and leave by themselves, lets other code reach them. The timer reads the clock when it starts or
 * runs out and counts by itself in between.
 */
#include "game/rewards/WatchVideoBar.h"

#include <algorithm>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/rewards/WatchVideoOffer.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
std::vector<WatchVideoBar*>& Bars() {
  static std::vector<WatchVideoBar*> bars;
  return bars;
}
}  // namespace

StageBarView StageBarView::Build(Node* parent, Vec2 anchor, Vec2 size, Vec2 offset) {
  StageBarView v;
  Node* track = ui::Panel(parent, "bar", anchor, size, ui::kBackgroundDeep, size.y / 2, offset);
  v.videoFillAmount = ui::Panel(track, "fill", {0, 0.5f}, {0, size.y}, ui::kGreen, size.y / 2);
  // With the pivot on the left edge, Draw can change the width alone and the fill grows to the
  // right.
  v.videoFillAmount->rect.pivot = {0, 0.5f};
  v.width = size.x;
  ui::TextOptions o;
  o.fontSize = size.y * 0.62f;
  o.color = ui::kTextDark;
  o.wrap = false;
  v.videoText = ui::AddText(track, "videoText", {0.5f, 0.5f}, {size.x - 40, size.y}, "0/3", o);
  return v;
}

// Accepts fractions, for animation: 2.9 of 5 fills 58% while the text, cut to a whole number,
// reads "2/5". A size of zero or less changes nothing and avoids the division.
void StageBarView::Draw(float amount, int32_t size) const {
  if (size <= 0) return;
  if (videoText) videoText->text = std::to_string(int32_t(amount)) + "/" + std::to_string(size);
  if (videoFillAmount) {
    const float ratio = std::clamp(amount / float(size), 0.f, 1.f);
    // A sliver narrower than the bar's height would draw as a dot; show nothing instead.
    float w = width * ratio;
    const float h = videoFillAmount->rect.sizeDelta.y;
    // For example, 0.25 of 5 on a 560 × 60 bar gives 28 and is widened to 60.
    if (w > 0 && w < h) w = h;
    videoFillAmount->rect.sizeDelta.x = w;
    videoFillAmount->SetActive(ratio > 0);
  }
}

WatchVideoBar::WatchVideoBar() { Bars().push_back(this); }
WatchVideoBar::~WatchVideoBar() { std::erase(Bars(), this); }
const std::vector<WatchVideoBar*>& WatchVideoBar::All() { return Bars(); }

void WatchVideoBar::VideoBar() {
  const WatchVideoOffer::Stage s = WatchVideoOffer::StageOf(GameData::Instance().watchVideoAmount);
  currentAmountPrize = s.size;
  currentAmount = float(s.amount);
  currentIndex = s.index;
  view.Draw(currentAmount, currentAmountPrize);
}

void WatchVideoTimer::StartTimer() {
  currentTime = Utilities::GetDateTimeNow().ToUnixSeconds();
  endDay = currentTime + WatchVideoOffer::SecondsToMidnightUtc(currentTime);
  oneSec = 0;
  Show();
}

void WatchVideoTimer::Show() {
  if (timerText) timerText->text = WatchVideoOffer::FormatCountdown(endDay - currentTime);
}

void WatchVideoTimer::Update(float dt) {
  oneSec += dt;
  if (oneSec < 1) return;
  currentTime += 1;
  if (endDay - currentTime > 0) {
    Show();
    oneSec = 0;
  } else {
    // Reached instead of showing 00:00:00; the clock is read afresh and the next midnight becomes
    // the target.
    StartTimer();
  }
}

}  // namespace zintora
