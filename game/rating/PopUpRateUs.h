// The rating window ("rate_us"): five stars, then submit. Any submitted rating sets
// GameData::isRateUs (no prompt is offered again) and logs "rate_us"; one below the remote
// minimum ends there, one at or above it leads on to the review steps behind a busy indicator.
// The exit and no-thanks buttons appear only after `secToExitApear` seconds, so until then the
// player can only rate; closing through them leaves isRateUs alone.
//
// Lifecycle: built by Create; the opener sets `secToExitApear` right after Show (Open does
// both); SetUp localises, mirrors the stars for the device and starts the exit-button timer.
#pragma once
#include <cstdint>
#include <memory>

#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class RateUsStars;

class PopUpRateUs : public PopUp {
 public:
  engine::Node* loader = nullptr;
  RateUsStars* starAnimator = nullptr;
  engine::Button* exitButton = nullptr;
  engine::Button* notThanksButton = nullptr;
  engine::Button* submitButton = nullptr;
  engine::Text* rate_us_title = nullptr;
  engine::Text* rate_us_description1 = nullptr;
  engine::Text* rate_us_description2 = nullptr;
  engine::Text* rate_us_button_no = nullptr;
  engine::Text* rate_us_button_yes = nullptr;  // shows rate_us_button_submit
  int32_t starAmount = 0;
  float secToExitApear = 0;

  // Opens the window through the pop-up manager with its exit delay.
  static PopUpRateUs* Open(float secToExitApear);

  void StarClick(int32_t amount);
  void SubmitClick();

  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;

 private:
  void ShowExitButtons();
  bool submitted_ = false;
  // The review answer may come after the window is gone.
};

}  // namespace zintora
