/*
 * Lets the player choose the name kept in GameData. Create builds the window, and SetUp fills the
 * texts and ties the input field to its handlers: each edit is filtered, and the finished text is
 * upper-cased. The dice button puts a drawn name into the same field. OKButton is the one path
 * that stores the name; it checks it, saves it, reloads a visible leaderboard and closes the
 * window.
 */
#include "game/social/PopUpUserName.h"

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/social/LeaderBoardScreen.h"
#include "game/social/UserNamesData.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

PopUp* PopUpUserName::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpUserName>(popUpParent, "PopUpUserName", {940, 1040});
  p->canClosePopUp = false;
  p->titleText = p->AddHeader();
  p->exitButton = p->AddExitButton();
  Node* w = p->window;
  p->descriptionText =
      ui::AddText(w, "description", {0.5f, 1}, {820, 150}, "", ui::Options(46, ui::kTextDark), {0, -270});

  // The field on a rounded plate; the warning plate lies under it and shows on a refusal.
  Node* warn = ui::Panel(w, "placeHolderBG", {0.5f, 1}, {730, 150}, ui::kRed, 40, {-85, -460});
  // The warning is decoration and must not take taps meant for the window.
  warn->GetBehaviour<Image>()->raycastTarget = false;
  warn->SetActive(false);
  p->placeHolderBG = warn;
  // Covers all but the edge of the warning plate: 710 by 130 on 730 by 150 leaves a red border of
  // 10 units on each side.
  Node* plate = ui::Panel(w, "userNameText", {0.5f, 1}, {710, 130}, ui::kBackground, 34, {-85, -460});
  p->userNameText = plate->AddBehaviour<InputField>();
  p->userNameText->characterLimit = kMaxNameLength;
  ui::TextOptions field = ui::Options(54, ui::kTextDark, false);
  p->userNameText->textComponent = ui::FillText(plate, "text", "", field, 24);
  p->placeholderText = ui::FillText(plate, "placeholder", "", ui::Options(46, ui::kTextMuted, false), 24);
  p->userNameText->placeholder = p->placeholderText;

  ui::ButtonStyle blue;
  blue.face = ui::kBlue;
  blue.cornerRadius = 40;
  blue.fontSize = 64;
  p->randomButton = ui::RoundButton(w, "randomButton", {0.5f, 1}, {130, 130}, "🎲", blue, {365, -460});
  p->randomButton->AddListener([p] { p->GenerateRandomName(); });

  p->noteText = ui::AddText(w, "note", {0.5f, 1}, {820, 130}, "", ui::Options(36, ui::kTextMuted), {0, -640});
  p->okButton = p->AddActionButton("okButton", {560, 150}, 90, [p] { p->OKButton(); });
  p->buttonText = ui::ButtonLabel(p->okButton);
  return p;
}

// isFirstEnterLeaderboard has to be set before this runs: it is read once here, to decide whether
// the close button also goes back.
void PopUpUserName::SetUp() {
  if (titleText) L::Localize(*titleText, L::leaderboard_choose_name_title);
  if (descriptionText) L::Localize(*descriptionText, L::leaderboard_choose_name_description);
  if (buttonText) L::Localize(*buttonText, L::leaderboard_choose_name_button);
  if (noteText) L::Localize(*noteText, L::leaderboard_choose_name_note);
  if (placeholderText) L::Localize(*placeholderText, L::leaderboard_choose_name_placeholder);
  const std::string& stored = GameData::Instance().userName;
  if (userNameText) {
    // The stored name "default" stands for no chosen name, so the field opens empty and the
    // placeholder can show.
    userNameText->SetTextWithoutNotify(stored == "default" ? "" : stored);
    userNameText->onValueChanged = [this](const std::string& v) { OnValueChange(v); };
    userNameText->onEndEdit = [this](const std::string& v) { OnDeselect(v); };
    // The input system is told about the focus where there is an App, because OnClosePopUp takes
    // it back the same way; without one, the field is focused directly.
    if (App* app = App::Current()) app->input().SetFocus(userNameText);
    else userNameText->Focus();
  }
  // Closing the first-entry window without a name also leaves the leaderboard.
  if (isFirstEnterLeaderboard && exitButton)
    exitButton->AddListener([] {
      if (Session().mainMenuController) Session().mainMenuController->BackClick();
    });
}

void PopUpUserName::OnClosePopUp() {
  // The field goes with the window: keys must reach the screen again (Escape is back).
  if (App* app = App::Current(); app && userNameText && userNameText->focused()) app->input().SetFocus(nullptr);
}

// Any edit hides the warning, even one that empties the field. The text is written back only if
// the filter dropped something: "Ann-1" becomes "Ann1". The write is silent, so it does not call
// this handler again.
void PopUpUserName::OnValueChange(const std::string& value) {
  if (placeHolderBG && placeHolderBG->activeSelf()) placeHolderBG->SetActive(false);
  if (value.empty() || !userNameText) return;
  const std::string filtered = names::FilterName(value);
  if (filtered != value) userNameText->SetTextWithoutNotify(filtered);
}

void PopUpUserName::OnDeselect(const std::string& value) {
  if (userNameText) userNameText->SetTextWithoutNotify(names::UpperName(value));
}

void PopUpUserName::GenerateRandomName() {
  // Uses SetText rather than the silent variant, so that OnValueChange runs and hides an earlier
  // warning.
  if (userNameText) userNameText->SetText(UserNamesData::GenerateRandomNamePopUp());
}

void PopUpUserName::OKButton() {
  if (isClosing() || !userNameText) return;
  const std::string text = userNameText->text();
  // A refusal returns before anything is stored, leaving the window open for another try.
  if (!names::AcceptName(text)) {
    if (placeHolderBG) placeHolderBG->SetActive(true);
    SoundController::PlaySound(SoundController::kError);
    return;
  }
  GameData& gd = GameData::Instance();
  gd.userName = text;
  // The event belongs to the first accepted name; once the flag is set, later renames do not log
  // it.
  if (!gd.isEnterLeaderBoard) {
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventLeaderBoardOpen);
    gd.isEnterLeaderBoard = true;
  }
  // Showing the screen again reloads it and uploads the scores under the new name. Not a screen
  // switch: that would make the leaderboard its own way back.
  if (LeaderBoardScreen* screen = Session().leaderBoardScreen; screen && screen->node()->ActiveInHierarchy()) {
    // Needs the new name stored already, since the reload uploads under it. The visibility check
    // above keeps a rename from turning on a leaderboard that is not on display.
    screen->node()->SetActive(false);
    screen->node()->SetActive(true);
  }
  ClosePopUp();
}

}  // namespace zintora
