// The round itself: the level title and bar, the logo, the answer tiles and the keys, taps,
// judging a full row over the open question's Attempt, the wrong-attempt sequence, the step-back
// and clear buttons, desktop typing, the first-start finger and the shortcuts (wheel, video,
// share, back on a solved question). Part of Gameplay, on the same node.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/play/Attempt.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class Gameplay;
class Letter;
struct SpriteContainer;

struct GameplayRoundView {
  engine::Text* title = nullptr;
  engine::Image* levelBarFill = nullptr;
  engine::Text* levelBarText = nullptr;

  engine::Node* mainArea = nullptr;  // holds the logo holder as its first child
  engine::Node* logoHolder = nullptr;
  engine::Image* logoImage = nullptr;
  engine::Node* logoLoader = nullptr;
  engine::Node* bigImageBackground = nullptr;

  engine::Node* tileRow1 = nullptr;
  engine::Node* tileRow2 = nullptr;
  engine::Node* keyboard = nullptr;  // the grid
  engine::Node* finger = nullptr;

  engine::Node* bottomGroup = nullptr;  // the hint, step-back and clear buttons
  engine::Button* stepBackButton = nullptr;
  engine::Button* clearButton = nullptr;

  engine::Node* wheelButton = nullptr;
  engine::Node* videoButton = nullptr;
  engine::Node* shareButton = nullptr;
  engine::Button* backButton = nullptr;  // shown on solved questions
  engine::Node* inputBlocker = nullptr;
};

class GameplayRound : public engine::Behaviour {
 public:
  // Text sizes of a letter in a tile and on the keyboard for Arabic keys.
  static constexpr float kArabicTileFont = 65, kArabicKeyFont = 88;
  static constexpr float kWrongAttemptDelay = 1;

  GameplayRoundView view;
  std::vector<engine::Node*> tilesObjects;  // tile k stands for letter k of the answer
  std::vector<Letter*> keyboardObjects;     // key k sits in keyboard slot k
  bool isBigImageMode = false;
  std::shared_ptr<SpriteContainer> fullLogoSprite;
  const Attempt& attempt() const { return attempt_; }

  // Opens Gameplay's question: level bar, logo, tiles, keys, the restored state.
  void Open();
  void Clear();
  // The wrong attempt's records are written now if its timed step is still due.
  void FinishWrongAttempt();

  void OnLetterClick(Letter* letter);
  void StepBack();
  void RemoveAllSelections();
  void ImageClick();
  void ShareClick();
  void LuckyWheelClick();
  void VideoClick();
  // A hint's move: `key` goes green into `tile`, out of its own tile and moving out what was there.
  void PlaceHintLetter(Letter* key, int32_t tile);
  void RemoveFinger();
  // The step-back and clear buttons answer while a tile holds a letter that is not green.
  void ActiveStepButtons();
  void SetLevelBar(float done, int32_t total, bool exactText);
  int32_t DoneCount() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Gameplay& game() const;
  void CreateTiles(const SplitString& split);
  void TilesLayout();
  void CreateKeyboard();
  void KeyboardLayout(engine::Node* grid, int32_t count);
  void LoadGameData();
  void ShowSolvedLayout();
  bool EnoughLife();
  void PlaceInTile(Letter* key, int32_t tile);
  void ReturnToKeyboard(Letter* key);
  Letter* KeyInTile(int32_t tile) const;
  void JudgeAttempt();
  void WaitBeforeAnswer(std::vector<Letter*> keysToReturn);
  void PlaceFinger();
  void OnTypedText(const std::string& typed);

  Attempt attempt_;
  bool isFailLevel_ = false;  // the failed-question event was logged in this visit
  std::vector<Letter*> pendingReturn_;
  bool wrongAttemptPending_ = false;
};

}  // namespace zintora
