// Run-long flags and the calls the shell makes into the layers above it (start-up, leaderboards,
// champions quiz, connectivity), a part of the run's session (ShellHooks::Get()). Each hook is set
// by the layer that owns the work; an empty hook is skipped, so the shell runs on its own. What
// only tells the layers above (the main scene started) is a signal they connect to.
#pragma once
#include <functional>

#include "engine/Signal.h"
#include "engine/World.h"
#include "game/data/GameSession.h"

namespace zintora {

struct ShellHooks {
  static ShellHooks& Get() { return Session().Part<ShellHooks>(); }

  // The main scene has started in this run (music pauses in the background only after it).
  bool isStartSessionMainMenu = false;
  // Reopen the language pop-up once the reloaded main scene starts.
  bool isNeedsToOpenChooseLanguage = false;

  // The main scene has started (the leaderboard scores are uploaded then).
  engine::Signal<> mainSceneStarted;
  // Leaving a champion question that cannot be quit through its pop-up.
  std::function<void()> checkDeleteChampion;
  // A new connectivity and server-time check (the no-internet pop-up's try again).
  std::function<void()> getInternetTime;
  // The start-up continues after the country was chosen at first start.
  std::function<void()> secondInit;
  // Whether the question in play is unsolved with hearts left (a back tap then only asks to quit
  // the champion question).
  std::function<bool()> championQuestionInPlay;
  // A screen's own step back before the top bar's (the round's enlarged logo shrinks first): true
  // when it took the press.
  std::function<bool()> screenBack;

  // Loads a scene by build index through the scene loader, behind its fade.
  std::function<void(int sceneIndex)> loadScene;
  // Through `loadScene`; without one (the shell alone) the world loads the scene at once.
  static void LoadScene(int sceneIndex) {
    if (ShellHooks& hooks = Get(); hooks.loadScene) hooks.loadScene(sceneIndex);
    else engine::World::Get().LoadSceneAsync(sceneIndex);
  }

};

}  // namespace zintora
