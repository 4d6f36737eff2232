// The single screen controller of the main scene (the session's `mainMenuController`). It shows one of the six screens
// at a time, switches between them behind a short fade, keeps the top bar in step (settings on
// the levels screen, back everywhere else), applies the back rule, and holds the navigation
// state the screens share (open level and question, a just-unlocked level, a champion question in
// play, which inline rating prompts may still appear in this run). Everything here lives only
// for the main scene: a reload starts from the defaults.
//
// Lifecycle: created with the scene (a second controller destroys itself); the start-of-scene
// checks run when it is first shown (Start); Escape is the back button.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `DefenceFromUnopendLevels`.
#pragma once
#include "game/data/GameSession.h"
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "game/shell/ActionList.h"
#include "game/shell/Screens.h"

namespace engine {
class Button;
class Image;
class Node;
}

namespace zintora {

struct LevelProgress;

// Builds a screen's node (named after its class) under the screens container and returns it.
using ScreenBuilder = std::function<engine::Node*(engine::Node* screensParent)>;
// Builds one flying object (a coin or a star) under `parent` and returns it.
using FlyingTemplate = std::function<engine::Node*(engine::Node* parent)>;

class MainMenuController : public engine::Behaviour {
 public:
  // The fade overlay's animation length.
  static constexpr float kFadeTime = 0.35f;

  ~MainMenuController() override;

  // Run-wide screen builders, used by the main scene's builder for the six slots; a slot without
  // a builder is an empty screen.
  static void RegisterScreen(Screens screen, ScreenBuilder builder);
  static const ScreenBuilder* RegisteredScreen(Screens screen);
  static void ClearRegisteredScreens();  // tests

  // ---- Scene objects (set by the scene's builder) ----
  std::array<engine::Node*, kScreenCount> gameScreens{};
  engine::Node* topBarBack = nullptr;
  engine::Node* topBarSettings = nullptr;
  engine::Image* fadeScreenAnimator = nullptr;
  FlyingTemplate coinAnimPrefab;
  FlyingTemplate starAnimPrefab;
  engine::Node* coinAnimTarget = nullptr;
  engine::Node* starAnimTarget = nullptr;
  engine::Node* mainCanvas = nullptr;
  engine::Node* storeScreen = nullptr;  // the coin panel, when the scene has one

  // ---- Navigation state ----
  Screens currentScreen = Screens::levels;
  Screens lastScreen = Screens::levels;
  int32_t currentLevelIndex = 0;
  int32_t currentCelebIndex = 0;
  // The first locked level of the current content set (points into GameData), or null.
  const LevelProgress* nextUnlockedLevel = nullptr;
  bool isNewLevelOpen = false;
  bool canOpenRateUsMenu = true;
  bool canOpenRateUsGamePlay = true;
  bool isOutOfHeartsOpen = false;
  bool isChampionEnter = false;
  // One-shot actions run by the next back tap before the back rule.
  ActionList backClickEvent;

  void GoToScreen(Screens screen);
  void BackClick();
  void CheckNextUnlockedLevel();
  void DefenceFromUnopendLevels();
  void CheckIfNeedsToOpenChooseLanguagePopUp();
  // Every coin counter of the scene refreshes from GameData::coins (and stars likewise).
  void UpdateCoins();
  void UpdateStars();
  void SoundClick();
  void FadeScreen();
  void OpenStore();
  void CloseStore();
  // The settings button's tap.
  void SettingsClick();
  // Whether a switch's end-of-frame step is still to run.
  bool switching() const { return switching_; }
  engine::Node* CurrentScreenNode() const { return gameScreens[static_cast<int>(currentScreen)]; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ApplyTopBar(Screens screen);
  void OnKey(const std::string& key);
  bool switching_ = false;
  uint64_t fadeTween_ = 0;
};

}  // namespace zintora
