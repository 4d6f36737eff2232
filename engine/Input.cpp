/*
 * Turns backend events into button clicks, scroll drags, field focus and key calls. A press
 * records what lies under it, a move past the threshold turns the press into a drag, and the
 * release settles it and clears the record. Text and key events go to the focused field first and
 * then to the listeners. Between events the state is held as raw pointers, so Forget must run
 * before a node in use is destroyed.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"

namespace engine {

void Input::AddKeyListener(Node* owner, KeyListener listener) { listeners_.push_back({owner, std::move(listener)}); }

void Input::RemoveKeyListeners(Node* owner) {
  // Removes every entry of this owner; a null owner removes the listeners that were added without
  // one.
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.owner == owner; }),
                   listeners_.end());
}

void Input::SetFocus(InputField* field) {
  if (focused_ == field) return;
  InputField* old = focused_;
  // Stored before the two calls below, so code they run already sees the new field from focused().
  focused_ = field;
  if (old) old->Unfocus();
  if (field) field->Focus();
}

// Only drops the pointers: the button is not un-pressed and the field's Unfocus is not called.
void Input::Forget(Node* node) {
  if (pressedButton_ && pressedButton_->node() == node) pressedButton_ = nullptr;
  if (dragScroll_ && dragScroll_->node() == node) dragScroll_ = nullptr, dragging_ = false;
  if (pressedField_ && pressedField_->node() == node) pressedField_ = nullptr;
  if (focused_ && focused_->node() == node) focused_ = nullptr;
  if (pressedNode_ == node) pressedNode_ = nullptr;
  RemoveKeyListeners(node);
}

void Input::Dispatch(const InputEvent& e, const Layout& layout, float screenHeight) {
  // With a screen height of 1080, a backend y of 100 becomes 980.
  Vec2 p{e.position.x, screenHeight - e.position.y};  // backend pixels are y-down
  switch (e.type) {
    case InputEvent::Type::PointerDown: {
      const HitTarget* hit = layout.HitTest(p);
      pressedNode_ = hit ? hit->node : nullptr;
      pressedButton_ = nullptr;
      dragScroll_ = nullptr;
      pressedField_ = nullptr;
      dragging_ = false;
      pressPos_ = p;
      if (pressedNode_) {
        if (auto* b = pressedNode_->GetBehaviourInParents<Button>(); b && b->IsInteractable()) {
          pressedButton_ = b;
          b->SetPressed(true);
        }
        // One press can hold a button, a scroll view and a field together; the move or the release
        // decides which of them acts.
        dragScroll_ = pressedNode_->GetBehaviourInParents<ScrollRect>();
        pressedField_ = pressedNode_->GetBehaviourInParents<InputField>();
      }
      // Focus ends on the press, not the release. A press on the focused field itself keeps it.
      if (focused_ && focused_ != pressedField_) SetFocus(nullptr);
      break;
    }
    case InputEvent::Type::PointerMove: {
      // With the default threshold of 12, a move of (8, 8) is about 11.3 and stays a tap; (9, 9)
      // is about 12.7 and starts the drag. Clearing the button and field then means the release
      // can neither click nor focus.
      if (dragScroll_ && !dragging_ && std::hypot(p.x - pressPos_.x, p.y - pressPos_.y) > dragThreshold) {
        dragging_ = true;
        dragScroll_->BeginDrag(pressPos_);
        if (pressedButton_) pressedButton_->SetPressed(false);
        pressedButton_ = nullptr;
        pressedField_ = nullptr;
      }
      if (dragging_ && dragScroll_) dragScroll_->Drag(p);
      break;
    }
    case InputEvent::Type::PointerUp: {
      if (dragging_ && dragScroll_) {
        dragScroll_->Drag(p);
        dragScroll_->EndDrag();
      } else {
        const HitTarget* hit = layout.HitTest(p);
        Node* over = hit ? hit->node : nullptr;
        if (pressedButton_) {
          Button* b = pressedButton_;
          b->SetPressed(false);
          // The release must be over the same button, so sliding off before letting go cancels the
          // click.
          if (over && over->GetBehaviourInParents<Button>() == b) b->Click();
        }
        if (pressedField_ && over && over->GetBehaviourInParents<InputField>() == pressedField_ &&
            pressedField_->interactable)
          SetFocus(pressedField_);
      }
      pressedButton_ = nullptr;
      dragScroll_ = nullptr;
      pressedField_ = nullptr;
      pressedNode_ = nullptr;
      dragging_ = false;
      break;
    }
    case InputEvent::Type::Text:
    case InputEvent::Type::Key: {
      // Keys not handled here still reach the listeners while a field is focused.
      if (focused_) {
        if (e.type == InputEvent::Type::Text) {
          focused_->TypeText(e.text);
          return;
        }
        if (e.key == "Backspace") {
          focused_->Backspace();
          return;
        }
        if (e.key == "Enter") {
          SetFocus(nullptr);
          return;
        }
        // Escape ends the editing and still goes on as back, so one press closes a window.
        if (e.key == "Escape") SetFocus(nullptr);
      }
      // A listener may add or remove listeners, which would invalidate iteration over the member
      // vector.
      auto copy = listeners_;
      for (auto& l : copy)
        if (!l.owner || l.owner->ActiveInHierarchy()) l.fn(e);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
