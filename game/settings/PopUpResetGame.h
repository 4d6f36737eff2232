// The reset window ("reset_game"), opened from settings. Its reset button starts the current
// content set over (ResetProgress), writes the save file at once and reloads the loading scene,
// which rebuilds every screen from the reset data; its no button closes the window.
#pragma once
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpResetGame : public PopUp {
 public:
  engine::Text* settings_reset_game_headline = nullptr;
  engine::Text* settings_reset_game_description = nullptr;
  engine::Text* settings_reset_game_reset_button = nullptr;
  engine::Text* settings_reset_game_no_button = nullptr;
  engine::Button* resetButton = nullptr;
  engine::Button* noButton = nullptr;

  void ResetClick();

  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;

 private:
  bool resetting_ = false;
};

}  // namespace zintora
