// The bonus window ("notifications"): opened by the levels screen when a reminder bonus is due or
// a push message granted coins or hints. Its set-up pays everything at once — the due retention
// records' coins and the waiting push grants — and shows one of three pictures (coins, hints, or
// both) with the amounts in their short form; closing it (the collect button or the background)
// flies the coins from the middle of the screen to the coin counter.
//
// Kept spelling (README, "Kept names"): `hintsToCollent`.
#pragma once
#include "engine/Signal.h"
#include "game/data/GameSession.h"
#include <cstdint>
#include <functional>
#include <memory>

#include "game/shell/PopUp.h"

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace zintora {

class PopUpNotification : public PopUp {
 public:
  static PopUp* Create(engine::Node* popUpParent);
  // Free hints were paid: the question round on screen refreshes its hint button.
  struct Signals {
    engine::Signal<> hintsPaid;
  };
  static engine::Signal<>& HintsPaid() { return Session().Part<Signals>().hintsPaid; }

  engine::Text* titleText = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Text* AmountText = nullptr;
  engine::Image* mainImage = nullptr;
  engine::Button* collectButton = nullptr;
  std::shared_ptr<engine::Texture> coinSprite, hintsSprite, coinHintsSprite;
  int32_t coinsToCollect = 0;
  int32_t hintsToCollent = 0;

 protected:
  void SetUp() override;
  void OnClosePopUp() override;
};

}  // namespace zintora
