/*
 * Asks the player to confirm and then wipes the progress of the current content set. Create builds
 * the controls with empty texts and keeps pointers to them, and SetUp fills those texts in, so it
 * needs Create to have run. A confirmed reset goes in a fixed order: block further taps, clear the
 * records in memory, save them, load the loader scene.
 */
#include "game/settings/PopUpResetGame.h"

#include "engine/Button.h"
#include "engine/Console.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/content/SceneController.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/locale/Languagecontroller.h"
#include "game/settings/GameStatistics.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

PopUp* PopUpResetGame::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpResetGame>(popUpParent, "PopUpResetGame", {900, 1000});
  p->settings_reset_game_headline = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;
  ui::TextOptions body;
  body.fontSize = 52;
  p->settings_reset_game_description = ui::AddText(w, "description", {0.5f, 0.5f}, {760, 290}, "", body, {0, 140});
  ui::ButtonStyle red;
  red.face = ui::kRed;
  p->resetButton = ui::RoundButton(w, "resetButton", {0.5f, 0}, {560, 140}, "", red, {0, 290});
  p->settings_reset_game_reset_button = ui::ButtonLabel(p->resetButton);
  // The window has its own handler for the reset, whereas the grey button and the exit button
  // change no data.
  p->resetButton->AddListener([p] { p->ResetClick(); });
  ui::ButtonStyle grey;
  grey.face = ui::kGrey;
  grey.fontSize = 44;
  p->noButton = ui::RoundButton(w, "noButton", {0.5f, 0}, {420, 110}, "", grey, {0, 120});
  p->settings_reset_game_no_button = ui::ButtonLabel(p->noButton);
  p->noButton->AddListener([p] { p->ClosePopUp(); });
  return p;
}

void PopUpResetGame::SetUp() {
  L::Localize(*settings_reset_game_headline, L::settings_reset_game);
  L::Localize(*settings_reset_game_description, L::settings_reset_game_description);
  L::Localize(*settings_reset_game_reset_button, L::settings_reset_game_reset_button);
  L::Localize(*settings_reset_game_no_button, L::settings_reset_game_no_button);
}

void PopUpResetGame::ResetClick() {
  // A second tap, or one made while the window is closing, must not start another reset and
  // reload. The flag is not lowered again in this window, since the scene load follows.
  if (resetting_ || isClosing()) return;
  resetting_ = true;
  resetButton->interactable = false;
  noButton->interactable = false;
  SoundController::PlaySound(SoundController::kClick);
  ResetProgress(GameData::Instance());
  // On the disk before the reload, so that quitting during it cannot bring the old progress back.
  if (SaveManager* saves = SaveManager::Instance()) {
    // A failed save is only logged: the reload goes ahead with the records already reset in
    // memory. Without a SaveManager nothing is written here.
    if (!saves->Save(GameData::Instance()))
      Console::Warning("The reset progress could not be saved now; it is saved again at the next save.");
  }
  SceneController::Get().LoadLoader();
}

}  // namespace zintora
