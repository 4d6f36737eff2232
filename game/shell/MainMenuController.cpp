/*
 * Runs the main scene's navigation. Awake claims the session's controller slot and listens for
 * keys; Start then shows the levels screen and brings the level states up to date before it
 * signals that the scene has started. Taps and Escape end in BackClick, which picks the target,
 * and GoToScreen makes the switch in two steps, hiding the old screen now and showing the new one
 * at the end of the frame under the fade. The pop-up manager is reached through the session and
 * the champion and screen hooks through ShellHooks, and each is tested before use.
 */
#include "game/shell/MainMenuController.h"

#include <map>

#include "game/data/GameSession.h"
#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/shell/CoinController.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/SoundController.h"
#include "game/shell/StarController.h"

namespace zintora {
using namespace engine;

namespace {
// The run's screens, on its session.
struct ScreenBuilderMap {
  std::map<int, ScreenBuilder> builders;
};
std::map<int, ScreenBuilder>& ScreenBuilders() { return Session().Part<ScreenBuilderMap>().builders; }
}  // namespace

void MainMenuController::RegisterScreen(Screens screen, ScreenBuilder builder) {
  ScreenBuilders()[static_cast<int>(screen)] = std::move(builder);
}
// Null both for a screen never registered and for one registered with an empty function, so a
// non-null result can be called directly. The pointer goes into the session's map and does not
// survive ClearRegisteredScreens.
const ScreenBuilder* MainMenuController::RegisteredScreen(Screens screen) {
  auto it = ScreenBuilders().find(static_cast<int>(screen));
  return it != ScreenBuilders().end() && it->second ? &it->second : nullptr;
}
void MainMenuController::ClearRegisteredScreens() { ScreenBuilders().clear(); }

MainMenuController::~MainMenuController() {
  // Compared with `this` first, here and in OnDestroy, so a duplicate going away does not clear
  // the live controller's pointer.
  if (Session().mainMenuController == this) Session().mainMenuController = nullptr;
}

void MainMenuController::Awake() {
  // A controller whose node is already destroyed does not count, so a new one can take over while
  // the old one lingers. A duplicate returns before adding its key listener; otherwise one Escape
  // could be handled twice.
  if (Session().mainMenuController && Session().mainMenuController != this && !Session().mainMenuController->node()->IsDestroyed()) {
    node()->Destroy();
    return;
  }
  Session().mainMenuController = this;
  if (!mainCanvas) mainCanvas = node();
  if (App* app = App::Current())
    app->input().AddKeyListener(node(), [this](const InputEvent& e) {
      if (e.type == InputEvent::Type::Key) OnKey(e.key);
    });
}

void MainMenuController::OnDestroy() {
  if (App* app = App::Current()) app->input().RemoveKeyListeners(node());
  if (Session().mainMenuController == this) Session().mainMenuController = nullptr;
}

void MainMenuController::Start() {
  // A duplicate turned away in Awake must not run the scene's checks.
  if (Session().mainMenuController != this) return;
  ShellHooks::Get().isStartSessionMainMenu = true;
  GameData& data = GameData::Instance();
  if (data.isFirstEnter) data.isFirstEnter = false;
  currentScreen = Screens::levels;
  for (int i = 0; i < kScreenCount; ++i)
    if (gameScreens[i]) gameScreens[i]->SetActive(i == static_cast<int>(currentScreen));
  ApplyTopBar(currentScreen);
  CheckIfNeedsToOpenChooseLanguagePopUp();
  // Levels whose stars are reached must open first, or the next locked level found could be one
  // that is about to open. The signal goes last, so its listeners find the screens and levels
  // ready.
  DefenceFromUnopendLevels();
  CheckNextUnlockedLevel();
  ShellHooks::Get().mainSceneStarted.Emit();
}

void MainMenuController::CheckIfNeedsToOpenChooseLanguagePopUp() {
  if (!ShellHooks::Get().isNeedsToOpenChooseLanguage) return;
  if (Session().popUpManager) Session().popUpManager->OpenChangeLanguagePopUp();
  ShellHooks::Get().isNeedsToOpenChooseLanguage = false;
}

void MainMenuController::DefenceFromUnopendLevels() {
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) return;
  auto& levels = set->levelProgresses;
  // With 30 stars, a locked level asking for 30 moves to progress and one asking for 31 stays
  // locked. Levels in another state are left alone.
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].levelState == LevelState::locked && levels[i].starAmount <= set->stars)
      levels.Edit(i).levelState = LevelState::progress;
}

// The result points into the current set's list, so look it up again after the set changes or a
// level opens. It stays null when there is no set or nothing is locked.
void MainMenuController::CheckNextUnlockedLevel() {
  nextUnlockedLevel = nullptr;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) return;
  for (const auto& level : set->levelProgresses)
    if (level.levelState == LevelState::locked) {
      nextUnlockedLevel = &level;
      return;
    }
}

void MainMenuController::UpdateCoins() { CoinController::UpdateAll(); }
void MainMenuController::UpdateStars() { StarController::UpdateAll(); }
void MainMenuController::SoundClick() { SoundController::PlaySound(SoundController::kClick); }

void MainMenuController::FadeScreen() {
  if (!fadeScreenAnimator) return;
  Image* overlay = fadeScreenAnimator;
  overlay->raycastTarget = true;
  overlay->node()->SetActive(true);
  auto& tweens = World::Get().tweens();
  // A fade still running is stopped first, or two would write the same colour. Its leftover alpha
  // does not matter, as each step sets the alpha afresh.
  if (fadeTween_) tweens.Kill(fadeTween_);
  Color base = overlay->color;
  // Quickly covers the old screen, then uncovers the new one; touches pass again at the end.
  fadeTween_ = tweens.Value(
      overlay->node(), 0, 1, kFadeTime, Ease::Linear,
      [overlay, base](float t) {
        // Alpha climbs to 1 in the first 30% of the time (about 0.1 s of 0.35 s) and falls over
        // the rest: t = 0.15 gives 0.5, and so does t = 0.65.
        float a = t < 0.3f ? t / 0.3f : 1 - (t - 0.3f) / 0.7f;
        overlay->color = base.WithAlpha(a);
      },
      [this, overlay, base] {
        overlay->color = base.WithAlpha(0);
        overlay->raycastTarget = false;
        fadeTween_ = 0;
      });
}

void MainMenuController::ApplyTopBar(Screens screen) {
  bool home = screen == Screens::levels;
  if (topBarSettings) topBarSettings->SetActive(home);
  if (topBarBack) topBarBack->SetActive(!home);
}

// Until the end-of-frame step runs, currentScreen still names the old screen and switching() is
// true. lastScreen holds a single step back, overwritten by each switch.
void MainMenuController::GoToScreen(Screens screen) {
  FadeScreen();
  lastScreen = currentScreen;
  if (Node* old = CurrentScreenNode()) old->SetActive(false);
  switching_ = true;
  World::Get().scheduler().EndOfFrame(node(), [this, screen] {
    switching_ = false;
    if (Node* next = gameScreens[static_cast<int>(screen)]) next->SetActive(true);
    currentScreen = screen;
    ApplyTopBar(screen);
  });
}

void MainMenuController::BackClick() {
  // The one-shot actions run before the rule, even when the press then only opens the quit window.
  backClickEvent.InvokeAndClear();
  GameData& data = GameData::Instance();
  switch (currentScreen) {
    case Screens::gamePlay:
      if (isChampionEnter) {
        // While a question is in play the press only asks, and isChampionEnter stays set so the
        // next press lands here again. Otherwise the flag is dropped before leaving.
        if (ShellHooks::Get().championQuestionInPlay && ShellHooks::Get().championQuestionInPlay()) {
          if (Session().popUpManager) Session().popUpManager->OpenQuitChampionPopUp();
          return;
        }
        if (ShellHooks::Get().checkDeleteChampion) ShellHooks::Get().checkDeleteChampion();
        isChampionEnter = false;
        GoToScreen(Screens::levels);
        return;
      }
      // A levelCompleted of -1 with no new level returns to the celebs; any other value, or a
      // newly opened level, goes straight to the levels.
      GoToScreen(data.levelCompleted == -1 && !isNewLevelOpen ? Screens::celebs : Screens::levels);
      return;
    case Screens::celebs:
      GoToScreen(Screens::levels);
      return;
    default:
      GoToScreen(lastScreen);
      return;
  }
}

void MainMenuController::OpenStore() {
  if (storeScreen) {
    storeScreen->SetActive(true);
    // Over the screens and the top bar, under the windows, so a window opened from it shows.
    storeScreen->SetAsLastSibling();
    // Sibling order counts only under one parent, so the windows are raised only when they share
    // the store's.
    if (Session().popUpManager && Session().popUpManager->node()->parent() == storeScreen->parent())
      Session().popUpManager->node()->SetAsLastSibling();
  }
}

void MainMenuController::CloseStore() {
  if (storeScreen) storeScreen->SetActive(false);
}

void MainMenuController::SettingsClick() {
  SoundClick();
  if (Session().popUpManager) Session().popUpManager->OpenSettingsPopup();
}

void MainMenuController::OnKey(const std::string& key) {
  if (key != "Escape") return;
  // As a finger would: an open window takes the back press first, then the top bar's button.
  if (Session().popUpManager) {
    if (PopUp* open = Session().popUpManager->CurrentPopUp()) {
      // A window that may not close, or is already closing, still uses up the key, so nothing
      // behind it reacts.
      if (open->canClosePopUp && !open->isClosing()) open->ClosePopUp();
      return;
    }
  }
  if (storeScreen && storeScreen->ActiveInHierarchy()) {
    CloseStore();
    return;
  }
  // The screen's hook uses up the press by returning true; the top bar's back button comes last
  // and only when it is active.
  if (ShellHooks::Get().screenBack && ShellHooks::Get().screenBack()) return;
  if (topBarBack && topBarBack->ActiveInHierarchy()) {
    SoundClick();
    BackClick();
  }
}

}  // namespace zintora
