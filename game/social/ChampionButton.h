// The levels screen's champions quiz entry: while locked, a star badge with the number of stars
// that opens the quiz; once open, the word "ENTER" when no quiz is under way, else a progress bar
// with "solved/total". A tap needs the server's time: without it the no-internet window opens;
// with it the tap continues a quiz under way in the question round, or opens the quiz screen.
// Attach adds the badge, the progress bar and the word to the entry and takes over its tap.
//
// Lifecycle: InitButton runs on every OnShow (the entry is shown with the levels screen).
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>

#include "engine/Behaviour.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class ChampionButton : public engine::Behaviour {
 public:

  engine::Node* starBG = nullptr;
  engine::Text* EnterText = nullptr;
  engine::Image* progressFill = nullptr;
  engine::Text* starsToUnlockChampionText = nullptr;
  int32_t starsToUnlockChampion = 0;
  bool isNeedToEnterGame = false;

  static ChampionButton* Attach(engine::Button* entry);
  void InitButton();
  void ButtonClick();

 protected:
  void Awake() override;
  void OnShow() override { InitButton(); }
  void OnDestroy() override;

 private:
  engine::Node* progressBar_ = nullptr;
  engine::Node* starIcon_ = nullptr;
};

}  // namespace zintora
