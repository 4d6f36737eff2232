/*
 * Asks for confirmation before leaving a champion question and then carries the leaving out.
 * Create lays out the window with empty texts, which SetUp fills through the localizer. The red
 * button runs QuitChampion, which charges a heart, copies the heart state to the other questions
 * of the quiz, has GameHelper check the quiz, and then switches the screen and closes the window.
 */
#include "game/social/PopUpQuitChampion.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/content/GameHelper.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/play/Gameplay.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

PopUp* PopUpQuitChampion::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpQuitChampion>(popUpParent, "PopUpQuitChampion", {860, 760});
  p->titleText = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;
  Image* heart = ui::Icon(w, "heart", ui::IconKind::Heart, {0.5f, 1}, {220, 200}, ui::kHeart, {0, -300});
  ui::TextOptions minus;
  minus.fontSize = 80;
  minus.color = ui::kTextLight;
  minus.wrap = false;
  ui::AddText(heart->node(), "minusOne", {0.5f, 0.55f}, {180, 110}, "-1", minus);
  ui::TextOptions body;
  body.fontSize = 50;
  body.color = ui::kTextDark;
  p->subtitleText = ui::AddText(w, "subtitleText", {0.5f, 1}, {760, 120}, "", body, {0, -480});
  ui::ButtonStyle red;
  red.face = ui::kRed;
  p->quitButton = ui::RoundButton(w, "quitButton", {0.5f, 0}, {460, 150}, "", red, {0, 110});
  p->quitButton->AddListener([p] { p->QuitChampion(); });
  return p;
}

void PopUpQuitChampion::SetUp() {
  if (titleText) L::Localize(*titleText, L::champions_quiz_are_you_sure_title);
  if (subtitleText) L::Localize(*subtitleText, L::champions_quiz_are_you_sure_subtitle);
  if (Text* label = ui::ButtonLabel(quitButton)) L::Localize(*label, L::champions_quiz_are_you_sure_button);
}

void PopUpQuitChampion::QuitChampion() {
  // A second tap while the window is closing would otherwise charge another heart.
  if (isClosing()) return;
  MainMenuController* menu = Session().mainMenuController;
  if (menu) menu->isChampionEnter = false;
  Gameplay* round = Session().gameplay;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (round && round->questionProgress) {
    QuestionProgress& q = *round->questionProgress;
    // Stops at zero: 3 becomes 2, 0 stays 0.
    if (q.lifeNum > 0) q.lifeNum -= 1;
    if (set && set->championObject)
      for (QuestionProgress& other : set->championObject->levelProgress.levels) {
        // The count and both next-life times are copied together, so the questions cannot disagree
        // about the shared hearts.
        other.lifeNum = q.lifeNum;
        other.timeNextLifeURL = q.timeNextLifeURL;
        other.timeNextLifeLocal = q.timeNextLifeLocal;
      }
  }
  // Must follow the charging and copying, so that the check works on the lowered count.
  GameHelper::CheckDeleteChampion();
  if (menu) menu->GoToScreen(Screens::levels);
  ClosePopUp();
}

}  // namespace zintora
