// The completion sequence of a solve: the counters and unlocks (all at once in FinishLevel),
// then the timed steps that only change the screen — the logo swap, the level bar, the star
// flight, the gift bar, the gift opening and claim — and the way on. Part of Gameplay, on the
// same node.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `coinsAnountPresent`.
#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Scheduler.h"
#include "game/shell/ActionList.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class Gameplay;

struct GameplayFinishView {
  engine::Node* completionArea = nullptr;
  engine::Node* logoShine = nullptr;
  engine::Node* skipArea = nullptr;
  engine::Node* giftBar = nullptr;
  engine::Image* giftBarFill = nullptr;
  engine::Node* giftShine = nullptr;
  engine::Node* overlay = nullptr;
  engine::Node* presentLayer = nullptr;  // above the overlay
  engine::Node* presentAnim = nullptr;
  engine::Node* coinPresent = nullptr;
  engine::Text* coinPresentText = nullptr;
  engine::Node* claimPanel = nullptr;
  engine::Button* claimButton = nullptr;
  engine::Button* noThanksButton = nullptr;
  engine::Node* nextButtons = nullptr;
  engine::Button* nextButton = nullptr;
  engine::Node* unlockPrompt = nullptr;
  engine::Text* unlockPromptText = nullptr;
  engine::Text* unlockPromptStars = nullptr;
  engine::Node* starStart = nullptr;     // where the star and the gift coins fly from
  engine::Node* rateUsInline = nullptr;  // the inline rating prompt
};

class GameplayFinish : public engine::Behaviour {
 public:
  GameplayFinishView view;
  bool isLastLevel = true;
  int32_t coinsAnountPresent = 0;

  void Open();
  void Clear();
  void LocalizeTexts();
  void FinishLevel();
  void NextClick();
  void ClaimClick(engine::Button* button);
  void OnRewardedAdFromClaim();
  void NoThanksClick();
  void SkipAnimationButton();
  // Pays the gift once; without `show` (or off screen) only the counters change.
  void GetCoinsClaim(int32_t amount, bool show = true);

  // Gift remainder of the last solve (questionSolved mod prizeInterval).
  int32_t giftRemainder() const { return giftRemainder_; }
  bool giftPending() const { return giftPending_; }

 protected:
  void OnQuit() override;

 private:
  Gameplay& game() const;
  void FinishLevel1();
  void FinishLevel2();
  void FinishLevel3();
  void ProgressFillUpdate();
  void FadeLogoAction();
  void PresentProgressFull();
  void PresentAnimStart();
  void PresentAnimFinish();
  void ClaimUI();
  void ClaimButton();
  void ClaimButtonsUI();
  void NextClickUI();
  void RateUsNext();
  void ShowUnlockPrompt();
  void SetGiftFill(float fill);
  void FadeAndHide(engine::Node* panel);

  bool giftPending_ = false;
  int32_t giftRemainder_ = 1;
  bool fullLogoShown_ = false;
  ActionList::Handle noThanksBack_ = 0;
  engine::StepId noThanksStep_ = 0;
};

}  // namespace zintora
