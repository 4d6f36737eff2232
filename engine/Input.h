// Pointer and keyboard dispatch. A press finds the topmost tap target; its nearest button
// receives the click on release, unless the pointer moved far enough to drag the nearest scroll
// view instead. Typed text goes to the focused input field, else to the key listeners.
#pragma once
#include <functional>
#include <vector>

#include "engine/Backend.h"
#include "engine/Scheduler.h"

namespace engine {

class Button;
class InputField;
class Layout;
class Node;
class ScrollRect;

class Input {
 public:
  // Called for Text and Key events that no input field took; `owner` bounds the listener.
  using KeyListener = std::function<void(const InputEvent&)>;
  void AddKeyListener(Node* owner, KeyListener listener);
  void RemoveKeyListeners(Node* owner);

  void Dispatch(const InputEvent& event, const Layout& layout, float screenHeight);
  InputField* focused() const { return focused_; }
  void SetFocus(InputField* field);
  // Forget nodes that are going away.
  void Forget(Node* node);
  float dragThreshold = 12;  // pixels

 private:
  struct Listener {
    Node* owner;
    KeyListener fn;
  };
  std::vector<Listener> listeners_;
  Button* pressedButton_ = nullptr;
  ScrollRect* dragScroll_ = nullptr;
  InputField* pressedField_ = nullptr;
  InputField* focused_ = nullptr;
  Node* pressedNode_ = nullptr;
  Vec2 pressPos_;
  bool dragging_ = false;
};

}  // namespace engine
