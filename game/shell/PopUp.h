// The base of every pop-up window, and the component of the container windows live in.
//
// A window is built by the template registered for its id (see PopUpManager): CreateWindow<T>
// makes the shared frame — a node named after the window class covering the container, the
// dimmed full-screen background button `closePopUpBlackButton`, and the white rounded card
// "window" — and attaches T; the template then adds its own content to the card.
//
// Lifecycle: the set-up runs once, when the window is first shown (Start), so values an opener
// sets right after PopUpManager::Show are in place by then: first the base part (a tap on the
// background closes the window when `canClosePopUp` is set), then the window's own SetUp(), then
// the show animation. ClosePopUp() runs the window's OnClosePopUp() hook, makes the background
// swallow every tap, plays "click", starts the hide animation (which destroys the window at its
// end) and hands over to the manager, once per window. A window is never reused.
#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/shell/Ui.h"

namespace zintora {

class PopUp : public engine::Behaviour {
 public:
  static constexpr float kShowTime = 0.22f;
  static constexpr float kHideTime = 0.18f;

  bool canClosePopUp = true;
  engine::Button* closePopUpBlackButton = nullptr;
  engine::Node* window = nullptr;              // the card that animates
  engine::CanvasGroup* canvasGroup = nullptr;  // on the window's root node

  // Closes the window (once; later calls do nothing).
  void ClosePopUp();
  // Destroys the window object; the hide animation calls it at its end.
  void DestroyPopUp();
  // The background drops its actions, turns transparent and moves over the window, so that it
  // swallows every tap while the window hides.
  void TouchDisable();
  bool isClosing() const { return closing_; }
  bool isSetUp() const { return setUp_; }

  // Builds the shared frame under `popUpParent` and attaches the window behaviour.
  template <class T, class... Args>
  static T* CreateWindow(engine::Node* popUpParent, std::string name, engine::Vec2 cardSize, Args&&... args) {
    engine::Node* root = BuildFrame(popUpParent, std::move(name), cardSize);
    T* popUp = root->AddBehaviour<T>(std::forward<Args>(args)...);
    popUp->AttachFrame(root);
    return popUp;
  }

  // Helpers for templates: the blue header band of the card with its bold title text ("title"),
  // and the round close button in the card's corner ("exitButton", closes the window).
  engine::Text* AddHeader(float height = 170);
  engine::Button* AddExitButton();
  // The card's main button, its centre `bottom` units above the card's lower edge, running
  // `onClick`; its text goes in the button's "label" (ui::ButtonLabel).
  engine::Button* AddActionButton(std::string name, engine::Vec2 size, float bottom, std::function<void()> onClick,
                                  const ui::ButtonStyle& style = {});

 protected:
  // The window's own set-up, after the base set-up (localise texts here).
  virtual void SetUp() {}
  // Runs first in ClosePopUp (windows extend closing here).
  virtual void OnClosePopUp() {}

  void Start() final;

 private:
  static engine::Node* BuildFrame(engine::Node* parent, std::string name, engine::Vec2 cardSize);
  void AttachFrame(engine::Node* root);
  void PlayShowAnimation();
  void PlayHideAnimation();
  bool closing_ = false;
  bool setUp_ = false;
};

// The container of the windows: when created it is made to reach the lower-left corner of its
// parent, so that windows cover the whole area.
class PopUpParent : public engine::Behaviour {
 protected:
  void Awake() override;
};

}  // namespace zintora
