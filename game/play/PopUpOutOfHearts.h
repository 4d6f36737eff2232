// The out-of-hearts window ("out_of_hearts"): the question's heart count, a countdown to the next
// heart, a full refill for coins and one heart for a rewarded video. Opened by the round when a
// tap finds no heart left; closes by itself when the countdown runs out. The reward of the video
// is paid even if the window has gone meanwhile, because it acts on the round's question.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `RefiellHearths`.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>

#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpOutOfHearts : public PopUp {
 public:
  static constexpr int32_t kRefillCost = 100;

  engine::Text* heartsText = nullptr;
  engine::Text* timeText = nullptr;
  engine::Text* timeLabel = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Text* titleText = nullptr;
  engine::Text* refillText = nullptr;
  engine::Text* videoText = nullptr;
  engine::Text* costText = nullptr;
  engine::Button* refillButton = nullptr;
  engine::Button* videoButton = nullptr;
  int32_t refillCost = kRefillCost;
  float oneSec = 0;
  int64_t time_ = 0;

  void RefiellHearths();
  void Get1Heart(engine::Button* button);
  // The video's reward: one heart for the round's question.
  static void OnRewardedAdFromVideo();
  // Shows the question's heart count.
  void ShowCount();
  // The countdown, or offline the no-internet text of the heart panel.
  void ShowTime();

  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;
  void OnClosePopUp() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  static bool Offline();
  bool shownOffline_ = false;
};

}  // namespace zintora
