// Run-long flags and the calls the shell makes into the layers above it (start-up, leaderboards,
// champions quiz, connectivity). Each hook is set by the layer that owns the work; an empty hook
// is skipped, so the shell runs on its own. The flags live for the whole run and
// survive scene loads.
#pragma once
#include <functional>

#include "engine/World.h"

namespace zintora {

struct ShellHooks {
  // The main scene has started in this run (music pauses in the background only after it).
  static inline bool isStartSessionMainMenu = false;
  // Reopen the language pop-up once the reloaded main scene starts.
  static inline bool isNeedsToOpenChooseLanguage = false;

  // Upload the leaderboard scores when the main scene starts.
  static inline std::function<void()> updateLeaderBoard;
  // Leaving a champion question that cannot be quit through its pop-up.
  static inline std::function<void()> checkDeleteChampion;
  // A new connectivity and server-time check (the no-internet pop-up's try again).
  static inline std::function<void()> getInternetTime;
  // The start-up continues after the country was chosen at first start.
  static inline std::function<void()> secondInit;
  // Whether the question in play is unsolved with hearts left (a back tap then only asks to quit
  // the champion question).
  static inline std::function<bool()> championQuestionInPlay;
  // A screen's own step back before the top bar's (the round's enlarged logo shrinks first): true
  // when it took the press.
  static inline std::function<bool()> screenBack;

  // Loads a scene by build index through the scene loader, behind its fade.
  static inline std::function<void(int sceneIndex)> loadScene;
  // Through `loadScene`; without one (the shell alone) the world loads the scene at once.
  static void LoadScene(int sceneIndex) {
    if (loadScene) loadScene(sceneIndex);
    else engine::World::Get().LoadSceneAsync(sceneIndex);
  }

  static void Reset() {
    isStartSessionMainMenu = false;
    isNeedsToOpenChooseLanguage = false;
    updateLeaderBoard = nullptr;
    checkDeleteChampion = nullptr;
    getInternetTime = nullptr;
    secondInit = nullptr;
    championQuestionInPlay = nullptr;
    loadScene = nullptr;
    screenBack = nullptr;
  }
};

}  // namespace zintora
