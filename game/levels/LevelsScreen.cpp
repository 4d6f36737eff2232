/*
 * Presents whatever has been waiting for the levels screen and passes taps on its entries to the
 * menu controller. Each announcement is a flag or number held in a shared object and reset once
 * OnShow has handled it, so the next show does not repeat it. The instance registers itself in the
 * session, and through the session it also reaches the menu and the pop-up manager, skipping the
 * call when one is null.
 */
#include "game/levels/LevelsScreen.h"

#include "engine/Node.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"

namespace zintora {

void LevelsScreen::Awake() { Session().levelsScreen = this; }

void LevelsScreen::OnDestroy() {
  // Clears the session's entry only if it still points here, so a screen that has registered since
  // then keeps its place.
  if (Session().levelsScreen == this) Session().levelsScreen = nullptr;
}

void LevelsScreen::OnShow() {
  Localize();
  CheckIfNeedsToOpenNotificationPopUp();
  OpenLevelCompletedPopUp();
  if (!isScreenLoaded) {
    isScreenLoaded = true;
    const FireStoreData& settings = FireStoreData::Instance();
    if (championEntry) championEntry->SetActive(settings.championsQuizIsOn);
    if (leaderBoardEntry) leaderBoardEntry->SetActive(settings.leaderboardIsOn);
    return;
  }
  MainMenuController* menu = Session().mainMenuController;
  if (menu && menu->isNewLevelOpen) {
    if (Session().popUpManager) Session().popUpManager->OpenNewLevelOpen();
    menu->isNewLevelOpen = false;
  }
}

void LevelsScreen::CheckIfNeedsToOpenNotificationPopUp() {
  GameHelperRun* run = Session().gameHelperRun;
  if (!run || !run->isNeedToOpenNotification) return;
  if (Session().popUpManager) Session().popUpManager->OpenNotificationPopUp();
  run->isNeedToOpenNotification = false;
}

void LevelsScreen::OpenLevelCompletedPopUp() {
  GameData& data = GameData::Instance();
  if (data.levelCompleted == -1) return;
  if (Session().popUpManager) Session().popUpManager->OpenLevelCompleted();
  // Reset after the window is opened, because PopUpLevelCompleted::Create reads this number for
  // its level strip.
  data.levelCompleted = -1;
}

void LevelsScreen::LuckyWheelClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (Session().mainMenuController) Session().mainMenuController->GoToScreen(Screens::luckyWheel);
}

void LevelsScreen::LeaderBoardClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (Session().mainMenuController) Session().mainMenuController->GoToScreen(Screens::leaderBoard);
}

void LevelsScreen::ChampionClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (Session().mainMenuController) Session().mainMenuController->GoToScreen(Screens::championQuiz);
}

}  // namespace zintora
