// A one-line text entry. A tap focuses it; typed characters and Backspace edit it while focused;
// Enter, a tap elsewhere or losing focus ends the edit. The node needs a Graphic to be tapped;
// `textComponent` shows the value and `placeholder` shows while it is empty.
#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace engine {

class Text;

class InputField : public Behaviour {
 public:
  Text* textComponent = nullptr;
  Text* placeholder = nullptr;
  int characterLimit = 0;  // 0 = none, counted in code points
  bool interactable = true;

  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;  // the leave event
  std::function<void()> onSelect;                     // focus

  const std::string& text() const { return text_; }
  // Sets the value (runs onValueChanged when it changes).
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool focused() const { return focused_; }
  void Focus();
  void Unfocus();  // ends the edit

  // Called by the input system.
  void TypeText(const std::string& text);
  void Backspace();

 protected:
  void OnHide() override;
  void Update(float dt) override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
  float caretTime_ = 0;
};

}  // namespace engine
