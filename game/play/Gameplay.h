// The question round: the screen on which one question is played — the partial logo, the answer
// tiles, the keyboard, the question's hearts, the hint, step-back and clear buttons — and what
// follows a solve. There is one Gameplay (the session's `gameplay`), on the gamePlay screen of the main scene.
//
// Gameplay only coordinates four behaviours on the same node, each with its own nodes:
// GameplayRound (tiles, keys, judging over an Attempt, the logo and the shortcuts),
// GameplayHints (the hint button), GameplayHearts (the heart display and its bubble) and
// GameplayFinish (the completion sequence and its gift). Gameplay chooses the question, opens it
// in each part and closes them; the parts reach each other through it.
//
// Lifecycle: each OnShow chooses the question (the champion quiz's next one, or the question
// grid's choice) and opens it; OnHide settles what a timed step would still have written to the
// records, then clears the parts. The question's record keeps everything needed to resume
// exactly where the player stopped. Timed steps and tweens are bound to the screen's node, so
// hiding the screen or a skip tap cancels those of every part.
#pragma once
#include "game/data/GameSession.h"
#include "engine/Behaviour.h"
#include "game/data/ContentRecords.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace zintora {

class GameplayRound;
class GameplayHints;
class GameplayHearts;
class GameplayFinish;

class Gameplay : public engine::Behaviour {
 public:

  // The level and the question being played (records owned by GameData), and whether they
  // belong to a champion quiz. A level of a content set is held for as long as it is pointed
  // at, so every save compares it (levelHold_).
  LevelProgress* levelProgress = nullptr;
  QuestionProgress* questionProgress = nullptr;
  bool isChampionNow = false;

  GameplayRound& round() const { return *round_; }
  GameplayHints& hints() const { return *hints_; }
  GameplayHearts& hearts() const { return *hearts_; }
  GameplayFinish& finish() const { return *finish_; }

  // The level title rule (also used by the levels screen and the question grid).
  static void ApplyLevelTitle(engine::Text& text, const LevelProgress& level);

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  friend engine::Node* BuildGameplayScreen(engine::Node* screensParent);
  void ChooseQuestion();
  void InitLevel();
  void ClearRound();

  GameplayRound* round_ = nullptr;
  GameplayHints* hints_ = nullptr;
  GameplayHearts* hearts_ = nullptr;
  GameplayFinish* finish_ = nullptr;
  MarkedList<LevelProgress>::Hold levelHold_;
};

// Builds the screen (node "Gameplay") under the main scene's screens container.
engine::Node* BuildGameplayScreen(engine::Node* screensParent);

}  // namespace zintora
