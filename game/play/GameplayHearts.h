// The question's hearts on the round: the count, the fill, the refill timer and the explanation
// bubble shown the first time hearts run out; in a champion quiz every question shares the
// count, and one heart is taken while the app is away. Part of Gameplay, on the same node.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `DisableOutOfLifes`.
#pragma once
#include "engine/Behaviour.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class Gameplay;
class LifeTimerController;

struct GameplayHeartsView {
  engine::Node* heartDisplay = nullptr;
  engine::Node* heartDisplayHome = nullptr;  // where the display sits outside the bubble
  engine::Text* heartCount = nullptr;
  engine::Image* heartFill = nullptr;
  engine::Text* heartTimer = nullptr;
  engine::Node* nextLifeLabel = nullptr;
  engine::Node* fullLabel = nullptr;
  LifeTimerController* lifeTimer = nullptr;
  engine::Node* lifeBubble = nullptr;
  engine::Node* lifeBubbleSlot = nullptr;
  engine::Text* lifeBubbleText = nullptr;
};

class GameplayHearts : public engine::Behaviour {
 public:
  GameplayHeartsView view;
  bool activeLifeTimer = false;  // the refill timer was started in this visit

  void Open();
  void Clear();
  void LocalizeTexts();
  // Refreshes the display and starts a refill when one is needed.
  void SetLifeUI();
  // Copies the champion question's hearts to the other questions of its quiz.
  void UpdateChampionHearts();
  // Closes the explanation bubble and puts the display back.
  void DisableOutOfLifes();

 protected:
  void OnBackground() override;
  void OnForeground() override;

 private:
  Gameplay& game() const;
  bool championHeartTaken_ = false;
};

}  // namespace zintora
