// The level-completed window ("level_completed"): it celebrates the finished level and pays the
// level reward, which a rewarded video multiplies. The reward panel appears after a short
// celebration, then the claim button, and a moment later the plain "no thanks" way out.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `coinsAnountPresent`, `claimAmountMultipy`.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/Scheduler.h"
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class CanvasGroup;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpLevelCompleted : public PopUp {
 public:
  static constexpr float kClaimDelay = 3;
  static constexpr float kClaimButtonDelay = 0.5f;
  static constexpr float kNoThanksDelay = 1;
  // The reward line counts up from 0 after this delay, over this time.
  static constexpr float kCountUpDelay = 0.4f, kCountUpTime = 1.2f;

  static PopUp* Create(engine::Node* popUpParent);

  int32_t coinsAnountPresent = 15;
  int32_t claimAmountMultipy = 3;
  int32_t levelNum = -1;  // the completed level's number, as the levels screen announced it
  float levelStripFadeTime = 0.3f;
  engine::Node* animation = nullptr;
  engine::Node* claimPanel = nullptr;
  engine::Text* coinAmount = nullptr;
  engine::Node* claimButtons = nullptr;
  engine::Button* claimButton = nullptr;
  engine::Text* claimButtonText = nullptr;
  engine::Button* noThanksButton = nullptr;
  engine::Node* levelStrip = nullptr;
  engine::Text* levelStripText = nullptr;
  engine::Text* titleText = nullptr;

  void ClaimUI();
  void ClaimButtonUI();
  void CountUpReward();
  void ClaimClick(engine::Button* button);
  void OnRewardedAdFromClaim();
  void NoThanksClick();
  void GetCoinsClaim(int32_t amount);
  bool claimed() const { return claimed_; }

  // Who pays: unset, the coins are added here. A reward kept elsewhere is paid through this, which
  // says whether it was still owed; when it was not, the window pays nothing and just closes.
  std::function<bool(int32_t amount)> payReward;
  // Runs when the window closes without paying (no video came).
  std::function<void()> onClosedUnpaid;

 protected:
  void SetUp() override;
  void OnClosePopUp() override;
  // A reward not yet taken is paid at the plain amount and saved: the app's own save on quit
  // may already have run.
  void OnQuit() override;

 private:
  bool Pay(int32_t amount);
  engine::StepId noThanksStep_ = 0;
  bool claimed_ = false;
};

}  // namespace zintora
