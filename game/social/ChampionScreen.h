// The champions quiz screen (`Screens::championQuiz`): a lock view until the player's stars reach
// the content set's ordinary questions; then an enter view that starts the day's quiz; and, once a
// quiz exists, a done view that pays a finished quiz's reward, counts down to the next UTC day on
// the server's clock, and offers another quiz for coins or one more question for a video. Every
// way in draws the questions and opens the question round on the first one.
//
// Lifecycle: every OnShow picks the view and localises it; Update counts the done view's timer
// by whole seconds (at zero the screen goes back and the quiz is dropped); OnHide gives the top
// strip its usual colour back; OnQuit pays a reward whose window is still waiting. One instance
// (the session's `championScreen`).
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>

#include "engine/Behaviour.h"
#include "game/content/GameHelper.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class ChampionScreen : public engine::Behaviour {
 public:

  // Builds the screen (node "ChampionScreen") under the main scene's screens container.
  static engine::Node* Build(engine::Node* screensParent);

  engine::Node* lockScreen = nullptr;
  engine::Node* enterScreen = nullptr;
  engine::Node* doneScreen = nullptr;
  engine::Text* starsToUnlockChampionText = nullptr;
  engine::Text* buyAmontText = nullptr;
  engine::Button* watchVideoButton = nullptr;
  engine::Button* buyButton = nullptr;
  engine::Button* enterButton = nullptr;
  engine::Button* lockedButton = nullptr;
  engine::Text* timer = nullptr;
  int64_t currentTime = 0;
  int64_t endDay = 0;
  float oneSec = 0;
  bool isTimerOn = false;
  // The strip above the safe area, behind any notch.
  engine::Image* safeAreaTop = nullptr;

  // Texts, localised on every show.
  engine::Text* titleText = nullptr;
  engine::Text* lockedDescription = nullptr;
  engine::Text* lockedInfo = nullptr;
  engine::Text* unlockDescription = nullptr;
  engine::Text* completeTitle = nullptr;
  engine::Text* completeDescription = nullptr;
  engine::Text* completeInfo = nullptr;
  engine::Text* orWatchText = nullptr;

  void TakeInternetTime();
  void EnterClick();
  void BuyButton();
  void Video(engine::Button* button);
  void OnRewardedAdFromVideo();
  void TextsLocalize();
  // "Keep playing" in the lock view.
  void LockedClick();

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;
  void Update(float dt) override;
  void OnDestroy() override;
  void OnQuit() override;

 private:
  void FindTopStrip();
  // Opens the level-completed window for the finished quiz's reward, once while it is owed.
  void OfferPrize();
  bool prizeOffered_ = false;
  // Draws `count` questions into a new quiz and opens the question round; false when the content
  // set has no questions to draw.
  bool CreateQuiz(int32_t count, bool fromVideo);
  void ShowTime();
  GameEvent::Id subscription_ = 0;
};

}  // namespace zintora
