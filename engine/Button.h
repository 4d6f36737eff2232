// A tappable widget: needs a Graphic on its node (or below it) to catch the tap. A click is a
// press and release on the same button without a drag in between. Not interactable: the click
// does nothing and the graphic shows the disabled tint.
#pragma once
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace engine {

class Graphic;

class Button : public Behaviour {
 public:
  bool interactable = true;
  Color normalTint{1, 1, 1, 1};
  Color pressedTint{0.85f, 0.85f, 0.85f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  // Scale the node briefly while pressed (a soft press feel); 1 = off.
  float pressedScale = 0.96f;

  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Whether a tap would click now (interactable, and no enclosing CanvasGroup forbids it).
  bool IsInteractable() const;
  // Runs the listeners as a tap would.
  void Click();

  // Called by the input system.
  void SetPressed(bool pressed);
  bool pressed() const { return pressed_; }

 protected:
  void Update(float dt) override;
  void OnHide() override { SetPressed(false); }

 private:
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
  bool scaled_ = false;
};

}  // namespace engine
