// The watch-video window ("watch_video"): each rewarded video pays 25 coins and moves the day's
// stage bar on by one; a completed stage pays its bonus of coins and free hints. The bubble over
// the present announces the current stage's bonus (also on a tap on the present). Without a
// video the no-video window opens and this window is replaced by a fresh copy queued behind it.
//
// Lifecycle: built by Create; SetUp (first show) resets the day's count on a new UTC date,
// localises, draws the stage and shows the bubble. The bar's animation is a per-frame step of
// the window, so closing the window ends it.
#pragma once
#include "engine/Signal.h"
#include "game/data/GameSession.h"
#include <array>
#include <functional>
#include <memory>

#include "game/rewards/WatchVideoBar.h"
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpWatchVideo : public PopUp {
 public:
  // A bonus paid hints: the question round on screen refreshes its free-hint badge.
  struct Signals {
    engine::Signal<> freeHintsChanged;
  };
  static engine::Signal<>& FreeHintsChanged() { return Session().Part<Signals>().freeHintsChanged; }

  std::array<int32_t, 4> watchVideoPrizes = {3, 5, 7, 9};
  StageBarView bar;
  int32_t currentAmountPrize = 3;
  float currentAmount = 0;
  int32_t currentIndex = 1;
  engine::Node* blockImage = nullptr;
  engine::Node* bubble = nullptr;
  engine::Text* bubbleCoinText = nullptr;
  engine::Text* bubbleHintText = nullptr;
  bool isFirstBubbleActive = false;
  engine::Node* presentPos = nullptr;
  engine::Button* watchButton = nullptr;
  engine::Text* watch_video_title = nullptr;
  engine::Text* watch_video_description = nullptr;
  engine::Text* watch_video_button = nullptr;
  engine::Text* newOffersText = nullptr;
  WatchVideoTimer* timer = nullptr;


  void TextsLocalize();
  void CheckAmounts();
  void BubbleActive();
  void WatchClick(engine::Button* button);
  void OnRewardedAdFromVideo();
  void OnRewardedAdsFail();
  void UpdateProgress();
  void BubbleFadeOut();
  bool progressRunning() const { return progress_ != 0; }

  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;
  void OnClosePopUp() override;

 private:
  // The end of a bar step: a completed stage pays its bonus; the bar shows the current stage.
  void CompleteStep();
  uint64_t progress_ = 0;
};

void RegisterWatchVideoPopUp();

}  // namespace zintora
