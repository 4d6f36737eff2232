// The levels screen, the game's home (`Screens::levels`): the entries to the champions quiz, the
// leaderboard and the lucky wheel above the levels list (LevelsScrollRect), and the pop-ups the
// screen announces when it is shown — the notification pop-up, a completed level's reward and a
// level that the player's stars have just opened. One instance (the session's `levelsScreen`).
//
// Lifecycle: the first show runs the two pop-up checks and hides switched-off entries; every
// later show runs the checks and then announces a newly opened level.
#pragma once
#include "game/data/GameSession.h"
#include "engine/Behaviour.h"

namespace engine {
class Node;
}

namespace zintora {

class LevelsScrollRect;

class LevelsScreen : public engine::Behaviour {
 public:

  // Builds the screen under the main scene's screens container.
  static engine::Node* Build(engine::Node* screensParent);

  bool isScreenLoaded = false;
  engine::Node* championEntry = nullptr;
  engine::Node* leaderBoardEntry = nullptr;
  engine::Node* luckyWheelEntry = nullptr;
  LevelsScrollRect* list = nullptr;

  void CheckIfNeedsToOpenNotificationPopUp();
  void OpenLevelCompletedPopUp();
  void LuckyWheelClick();
  void LeaderBoardClick();
  void ChampionClick();
  // Texts of the entries in the current language.
  void Localize();

 protected:
  void Awake() override;
  void OnShow() override;
  void OnDestroy() override;
};

}  // namespace zintora
