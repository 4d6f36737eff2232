/*
 * Announces a newly opened level and leads the player to it. SetUp takes the level from the main
 * menu, fills the window and then lets the menu check for a further one. LetsGoClick turns the
 * kept pointer back into a list position, scrolls there and closes.
 */
#include "game/levels/PopUpNewLevel.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/content/ImagesData.h"
#include "game/data/Utilities.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

PopUp* PopUpNewLevel::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpNewLevel>(popUpParent, "PopUpNewLevel", {900, 1160});
  // No exit button is added either, which leaves the action button as the one closing control
  // built here.
  p->canClosePopUp = false;
  p->titleText = p->AddHeader();
  Node* w = p->window;
  p->description1 = ui::AddText(w, "description1", {0.5f, 1}, {800, 80}, "",
                                ui::Options(48, ui::kTextMuted, false), {0, -240});

  // The level's logo on a tile with a ribbon carrying its number.
  Node* glow = ui::Panel(w, "glow", {0.5f, 1}, {400, 400}, ui::kGoldLight.WithAlpha(0.5f), 90, {0, -500});
  glow->GetBehaviour<Image>()->raycastTarget = false;
  Node* tile = ui::Card(w, "logoCard", {0.5f, 1}, {340, 340}, {0, -500});
  Node* logo = tile->AddChild("levelImage");
  logo->rect.Stretch(30, 30, 30, 30);
  p->levelImage = logo->AddBehaviour<Image>();
  // The logo area is 280 by 280 (340 less 30 on each side); a logo of another shape keeps its
  // proportions inside it.
  p->levelImage->preserveAspect = true;
  p->levelImage->raycastTarget = false;
  Node* ribbon = ui::Panel(w, "ribbon", {0.5f, 1}, {520, 110}, ui::kBlue, 55, {0, -700});
  p->levelText = ui::FillText(ribbon, "levelText", "", ui::Options(62, ui::kTextLight, false), 20);

  p->description2 = ui::AddText(w, "description2", {0.5f, 1}, {800, 80}, "",
                                ui::Options(50, ui::kTextDark, false), {0, -815});
  p->letsGoButton = p->AddActionButton("letsGoButton", {600, 160}, 110, [p] { p->LetsGoClick(); });
  p->buttonText = ui::ButtonLabel(p->letsGoButton);
  return p;
}

void PopUpNewLevel::SetUp() {
  MainMenuController* menu = Session().mainMenuController;
  // The pointer is copied before CheckNextUnlockedLevel runs at the end, so the window keeps its
  // level even if the menu's own pointer changes there.
  levelProgress = menu ? menu->nextUnlockedLevel : nullptr;
  if (levelProgress && levelText) {
    L::Localize(*levelText, L::level_title, " " + std::to_string(levelProgress->levelNum));
  }
  if (titleText) L::Localize(*titleText, L::new_level_title);
  if (description1) L::Localize(*description1, L::new_level_description1);
  if (description2) L::Localize(*description2, L::new_level_description2);
  if (buttonText) L::Localize(*buttonText, L::new_level_button);
  if (levelProgress && levelImage) ImagesData::GetImage(levelProgress->imageName, levelImage, nullptr, false);
  if (menu) menu->CheckNextUnlockedLevel();
}

void PopUpNewLevel::LetsGoClick() {
  if (isClosing()) return;
  // If the set, the level or the list is absent, scrolling is skipped and the window still closes.
  if (LevelsDataBase* set = Utilities::GetCurrentDataBase(); set && levelProgress && Session().levelsScrollRect) {
    auto& levels = set->levelProgresses;
    // The match is by address, not by level number, so the pointer must lead into this very array.
    // A match on the third element scrolls to index 2; no match leaves the list where it is.
    for (size_t i = 0; i < levels.size(); ++i)
      if (&levels[i] == levelProgress) {
        Session().levelsScrollRect->ScrollToLevel(static_cast<int32_t>(i));
        break;
      }
  }
  ClosePopUp();
}

}  // namespace zintora
