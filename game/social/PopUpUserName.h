// The name window ("user_name"): the player types a name or draws a random one; characters
// outside the allowed set never reach the field, leaving the field upper-cases it, and OK keeps
// a name that passes the name rule in GameData::userName, then reloads the leaderboard screen.
// A refused name only shows the warning background and plays "error".
//
// Two modes: opened by the first visit to the leaderboard (isFirstEnterLeaderboard), where the
// close button also leaves the screen; or from the player's own row (canClosePopUp).
#pragma once
#include <string>

#include "game/shell/PopUp.h"

namespace engine {
class Button;
class InputField;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpUserName : public PopUp {
 public:
  static PopUp* Create(engine::Node* popUpParent);
  static constexpr int kMaxNameLength = 20;

  bool isFirstEnterLeaderboard = false;
  engine::Text* titleText = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Text* buttonText = nullptr;
  engine::Text* noteText = nullptr;
  engine::Text* placeholderText = nullptr;
  engine::InputField* userNameText = nullptr;
  engine::Button* exitButton = nullptr;
  engine::Button* okButton = nullptr;
  engine::Button* randomButton = nullptr;
  engine::Node* placeHolderBG = nullptr;

  void GenerateRandomName();
  void OKButton();
  void OnValueChange(const std::string& value);
  void OnDeselect(const std::string& value);

 protected:
  void SetUp() override;
  void OnClosePopUp() override;
};

}  // namespace zintora
