// The question round: the screen on which one question is played — the partial logo, the answer
// tiles, the keyboard, the question's hearts, the hint, step-back and clear buttons — and what
// follows a solve (counters, the star flight, the gift bar, the coin gift and the way on).
// There is one Gameplay (`Instance`), on the gamePlay screen of the main scene.
//
// Lifecycle: Awake fixes the screen geometry once; each OnShow chooses the question (the champion
// quiz's next one, or the question grid's choice) and runs InitLevel; OnHide destroys the tiles
// and keys, restores the panels and ends the visit. The question's record keeps everything
// needed to resume exactly where the player stopped. Timed steps and tweens are bound to the
// screen's node, so hiding the screen or a skip tap cancels them.
//
// The implementation is split by concern: Gameplay.cpp (the round), GameplayHints.cpp,
// GameplayFinish.cpp (completion and rewards), GameplayHearts.cpp, GameplayView.cpp (the nodes).
//
// Deliberate spelling, kept from the game (README, "Kept names"): `coinsAnountPresent`, `DisableOutOfLifes`.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scheduler.h"
#include "game/data/ContentRecords.h"
#include "game/play/Attempt.h"
#include "game/shell/ActionList.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class Letter;
class LifeTimerController;
struct SpriteContainer;

// The screen's nodes and widgets, made by BuildGameplayScreen.
struct GameplayView {
  engine::Text* title = nullptr;
  engine::Image* levelBarFill = nullptr;
  engine::Text* levelBarText = nullptr;

  engine::Node* mainArea = nullptr;     // holds the logo holder as its first child
  engine::Node* logoHolder = nullptr;
  engine::Image* logoImage = nullptr;
  engine::Node* logoLoader = nullptr;
  engine::Node* logoShine = nullptr;
  engine::Node* bigImageBackground = nullptr;

  engine::Node* tileArea = nullptr;
  engine::Node* tileRow1 = nullptr;
  engine::Node* tileRow2 = nullptr;
  engine::Node* keyboard = nullptr;  // the grid
  engine::Node* finger = nullptr;

  engine::Node* bottomGroup = nullptr;
  engine::Button* stepBackButton = nullptr;
  engine::Button* clearButton = nullptr;
  engine::Button* hintButton = nullptr;
  engine::Node* freeBadge = nullptr;
  engine::Text* freeBadgeText = nullptr;
  engine::Node* coinBadge = nullptr;
  engine::Text* coinBadgeText = nullptr;

  engine::Node* heartDisplay = nullptr;
  engine::Node* heartDisplayHome = nullptr;  // where the display sits outside the bubble
  engine::Text* heartCount = nullptr;
  engine::Image* heartFill = nullptr;
  engine::Text* heartTimer = nullptr;
  engine::Node* nextLifeLabel = nullptr;
  engine::Node* fullLabel = nullptr;
  LifeTimerController* lifeTimer = nullptr;
  engine::Node* lifeBubble = nullptr;     // the explanation shown the first time hearts run out
  engine::Node* lifeBubbleSlot = nullptr;
  engine::Text* lifeBubbleText = nullptr;

  engine::Node* wheelButton = nullptr;
  engine::Node* videoButton = nullptr;
  engine::Node* shareButton = nullptr;
  engine::Button* backButton = nullptr;  // shown on solved questions

  // Completion.
  engine::Node* completionArea = nullptr;
  engine::Node* inputBlocker = nullptr;
  engine::Node* skipArea = nullptr;
  engine::Node* giftBar = nullptr;
  engine::Image* giftBarFill = nullptr;
  engine::Node* giftShine = nullptr;
  engine::Node* overlay = nullptr;
  engine::Node* presentLayer = nullptr;  // above the overlay
  engine::Node* presentAnim = nullptr;
  engine::Node* coinPresent = nullptr;
  engine::Text* coinPresentText = nullptr;
  engine::Node* claimPanel = nullptr;
  engine::Button* claimButton = nullptr;
  engine::Button* noThanksButton = nullptr;
  engine::Node* nextButtons = nullptr;
  engine::Button* nextButton = nullptr;
  engine::Node* unlockPrompt = nullptr;
  engine::Text* unlockPromptText = nullptr;
  engine::Text* unlockPromptStars = nullptr;
  engine::Node* starStart = nullptr;     // where the star and the gift coins fly from
  engine::Node* rateUsInline = nullptr;  // the inline rating prompt
};

class Gameplay : public engine::Behaviour {
 public:
  static inline Gameplay* Instance = nullptr;
  // Text sizes of a letter in a tile and on the keyboard for Arabic keys.
  static constexpr float kArabicTileFont = 65, kArabicKeyFont = 88;
  static constexpr float kWrongAttemptDelay = 1;

  // ---- Round state ----
  LevelProgress* levelProgress = nullptr;
  QuestionProgress* questionProgress = nullptr;
  std::vector<engine::Node*> tilesObjects;
  std::vector<Letter*> keyboardObjects;
  bool isChampionNow = false;
  bool isFailLevel = false;
  static inline bool finishFingerTutorial = false;  // per app run
  bool activeLifeTimer = false;
  bool isBigImageMode = false;
  std::shared_ptr<SpriteContainer> fullLogoSprite;
  bool isLastLevel = true;
  int32_t coinsAnountPresent = 0;
  Attempt attempt;  // the open question's answer
  GameplayView view;

  // ---- The round ----
  void InitLevel();
  void CreateTiles(int32_t splitIndex, const SplitString& split);
  void TilesLayout();
  void CreateKeyboard();
  void KeyboardLayout(engine::Node* grid, int32_t count);
  void LoadGameData();
  void ActiveStepButtons();
  void OnLetterClick(Letter* letter);
  bool EnoughLife();
  void WaitBeforeAnswer(std::vector<Letter*> keysToReturn);
  void StepBack();
  void RemoveAllSelections();
  void ImageClick();
  void ShareClick();
  void LuckyWheelClick();
  void VideoClick();
  // The level title rule (also used by the levels screen and the question grid).
  static void ApplyLevelTitle(engine::Text& text, const LevelProgress& level);
  // Desktop play: a typed letter taps the first tappable key that shows it.
  void OnTypedText(const std::string& typed);

  // ---- Hints ----
  void HintHandle();
  void Hint();
  Letter* HintFewLetterLogic(const std::vector<Letter*>& candidates, int32_t tileIndex);

  // ---- Hearts ----
  void SetLifeUI();
  void UpdateChampionHearts();
  void DisableOutOfLifes();

  // ---- Completion ----
  void FinishLevel();
  void FinishLevel1();
  void FinishLevel2();
  void FinishLevel3();
  void ProgressFillUpdate();
  void FadeLogoAction();
  void PresentProgressFull();
  void PresentAnimStart();
  void PresentAnimFinish();
  void ClaimUI();
  void ClaimButton();
  void ClaimButtonsUI();
  void NextClickUI();
  void RateUsNext();
  void ClaimClick(engine::Button* button);
  void OnRewardedAdFromClaim();
  void NoThanksClick();
  void SkipAnimationButton();
  void NextClick();
  // Pays the gift once; without `show` (or off screen) only the counters change.
  void GetCoinsClaim(int32_t amount, bool show = true);

  // Gift remainder of the last solve (questionSolved mod prizeInterval).
  int32_t giftRemainder() const { return giftRemainder_; }
  bool giftPending() const { return giftPending_; }

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;
  void OnBackground() override;
  void OnForeground() override;
  void OnQuit() override;

 private:
  void ChooseQuestion();
  void LocalizeTexts();
  void PlaceInTile(Letter* key, int32_t tile);
  void ReturnToKeyboard(Letter* key);
  void JudgeAttempt();
  void FinishWrongAttempt();
  void ShowSolvedLayout();
  void RemoveFinger();
  void PlaceFinger();
  void SetLevelBar(float done, int32_t total, bool exactText);
  void SetGiftFill(float fill);
  void ShowUnlockPrompt();
  void ClearRound();
  Letter* KeyInTile(int32_t tile) const;
  int32_t DoneCount() const;
  void FadeAndHide(engine::Node* panel);

  std::vector<Letter*> pendingReturn_;
  bool wrongAttemptPending_ = false;
  bool giftPending_ = false;
  int32_t giftRemainder_ = 1;
  bool fullLogoShown_ = false;
  bool solvedNow_ = false;
  bool championHeartTaken_ = false;
  ActionList::Handle noThanksBack_ = 0;
  engine::StepId noThanksStep_ = 0;
};

// Builds the screen (node "Gameplay") under the main scene's screens container.
engine::Node* BuildGameplayScreen(engine::Node* screensParent);

}  // namespace zintora
