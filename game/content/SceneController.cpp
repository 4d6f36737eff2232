/*
 * Keeps one controller on a persistent root and drives each faded scene change as a chain of
 * callbacks. Load stores the target index and starts the fade-out tween, whose completion calls
 * LoadSceneFader; the load's own callback then starts the fade-in, and the end of that hides the
 * root again. The session pointer is what makes the controller single: Get and Awake set it,
 * OnDestroy clears it.
 */
#include "game/content/SceneController.h"

#include "engine/Console.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/MainScene.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

SceneController& SceneController::Get() {
  if (!Session().sceneController) {
    World& world = World::Get();
    Node* root = world.CreateRoot("SceneController", 1000);
    world.DontDestroyOnLoad(root);
    root->rect.Stretch();
    auto* image = root->AddBehaviour<Image>();
    image->color = ui::kTopBar.WithAlpha(0);
    image->raycastTarget = false;
    ui::TextOptions o;
    o.fontSize = 64;
    o.color = ui::kTextLight;
    o.wrap = false;
    Text* text = ui::AddText(root, "faderText", {0.5f, 0.5f}, {900, 120}, "", o);
    auto* controller = root->AddBehaviour<SceneController>();
    controller->faderImage = image;
    controller->faderText = text;
    root->SetActive(false);
    // Awake normally registers the controller; this covers the case where it has not run by now.
    if (!Session().sceneController) Session().sceneController = controller;
  }
  return *Session().sceneController;
}

void SceneController::Awake() {
  // A second instance removes its whole node and leaves the registered one in place.
  if (Session().sceneController && Session().sceneController != this) {
    node()->Destroy();
    return;
  }
  Session().sceneController = this;
}

void SceneController::OnDestroy() {
  // A rejected duplicate must not clear the pointer to the live controller.
  if (Session().sceneController == this) Session().sceneController = nullptr;
}

void SceneController::Load(int32_t sceneNum) {
  World& world = World::Get();
  // Without a fade the load starts at once, and asyncOperation is true from this call; with one,
  // it turns true only after the fade-out.
  if (!activeFader || !faderImage) {
    asyncOperation = true;
    world.LoadSceneAsync(sceneNum, [this] { asyncOperation = false; });
    return;
  }
  faderSceneIndex = sceneNum;
  faderImage->node()->SetActive(true);
  faderImage->raycastTarget = true;  // no taps reach the old scene while it goes
  LoadingFaderTranslate();
  SetTrigger("fade_out");
}

void SceneController::LoadLoader() { Load(kLoadingSceneIndex); }
void SceneController::LoadMainMenu() { Load(kMainSceneIndex); }

void SceneController::LoadSceneFader() {
  asyncOperation = true;
  World::Get().LoadSceneAsync(faderSceneIndex, [this] {
    asyncOperation = false;
    FadeIn();
  });
}

void SceneController::FadeIn() { SetTrigger("fade_in"); }

void SceneController::LoadingFaderTranslate() {
  if (!faderText) return;
  faderText->rightToLeft = faderText->bidi = false;
  Languagecontroller::Localize(*faderText, Languagecontroller::loading_splash_screen);
  // The bold face stands in for the fade text's font material, which Arabic goes without.
  faderText->bold = CurrentLanguage() != Languagecontroller::kArabic;
}

// Any trigger other than "fade_out" runs as a fade-in.
void SceneController::SetTrigger(const std::string& trigger) {
  lastTrigger_ = trigger;
  if (!faderImage) return;
  Tweens& tweens = World::Get().tweens();
  // Two running tweens would both write the same alpha.
  if (tween_) tweens.Kill(tween_);
  Image* image = faderImage;
  Text* text = faderText;
  const bool out = trigger == "fade_out";
  const float from = out ? 0.f : 1.f, to = out ? 1.f : 0.f;
  auto apply = [image, text](float a) {
    image->color = image->color.WithAlpha(a);
    if (text) text->color = text->color.WithAlpha(a);
  };
  // Sets the starting alpha now, so nothing left from the last fade shows before the tween's first
  // step.
  apply(from);
  // With fadeTime 0.35, a change takes 0.35 s out, the load, then 0.35 s in.
  tween_ = tweens.Value(node(), from, to, fadeTime, Ease::InOutSine, apply, [this, out, image] {
    // Cleared before LoadSceneFader, which leads to the next SetTrigger and its new handle.
    tween_ = 0;
    if (out) {
      LoadSceneFader();
    } else {
      image->raycastTarget = false;
      image->node()->SetActive(false);
    }
  });
}

}  // namespace zintora
