/*
 * Decides what the levels screen announces when shown and routes its three entries to other
 * screens. Requests for pop-ups wait as values in GameHelperRun, GameData and MainMenuController;
 * a show opens the matching window through PopUpManager and then resets the value, so one request
 * is announced once.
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

void LevelsScreen::Awake() { Instance = this; }

void LevelsScreen::OnDestroy() {
  // The check keeps an older screen's destruction from clearing a newer instance.
  if (Instance == this) Instance = nullptr;
}

void LevelsScreen::OnShow() {
  Localize();
  CheckIfNeedsToOpenNotificationPopUp();
  OpenLevelCompletedPopUp();
  if (!isScreenLoaded) {
    // The two settings are read on the first show alone. The return below skips the new-level
    // check, so isNewLevelOpen stays set for the next show.
    isScreenLoaded = true;
    const FireStoreData& settings = FireStoreData::Instance();
    if (championEntry) championEntry->SetActive(settings.championsQuizIsOn);
    if (leaderBoardEntry) leaderBoardEntry->SetActive(settings.leaderboardIsOn);
    return;
  }
  MainMenuController* menu = MainMenuController::instance;
  if (menu && menu->isNewLevelOpen) {
    if (PopUpManager::Instance) PopUpManager::Instance->OpenNewLevelOpen();
    menu->isNewLevelOpen = false;
  }
}

void LevelsScreen::CheckIfNeedsToOpenNotificationPopUp() {
  GameHelperRun* run = GameHelperRun::instance;
  if (!run || !run->isNeedToOpenNotification) return;
  if (PopUpManager::Instance) PopUpManager::Instance->OpenNotificationPopUp();
  run->isNeedToOpenNotification = false;
}

void LevelsScreen::OpenLevelCompletedPopUp() {
  GameData& data = GameData::Instance();
  // -1 means that no completed level is waiting.
  if (data.levelCompleted == -1) return;
  if (PopUpManager::Instance) PopUpManager::Instance->OpenLevelCompleted();
  data.levelCompleted = -1;
}

void LevelsScreen::LuckyWheelClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (MainMenuController::instance) MainMenuController::instance->GoToScreen(Screens::luckyWheel);
}

void LevelsScreen::LeaderBoardClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (MainMenuController::instance) MainMenuController::instance->GoToScreen(Screens::leaderBoard);
}

void LevelsScreen::ChampionClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (MainMenuController::instance) MainMenuController::instance->GoToScreen(Screens::championQuiz);
}

}  // namespace zintora
