/*
 * Builds the grid of language buttons and acts on a choice. Create makes one button per language
 * index and keeps the pointers in imagesLang; SetUp then reads currentLanguage from GameData to
 * colour the buttons, show one tick and localise the title. Each button's listener passes its
 * index to LanguageClick, which writes the choice to GameData and loads the main scene.
 */
#include "game/locale/ui/PopUpChangeLanguage.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/locale/ArabicShaper.h"
#include "game/shell/MainScene.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
constexpr Vec2 kCell{400, 136};
constexpr float kGap = 26;
}  // namespace

std::string_view PopUpChangeLanguage::LanguageName(int lang) {
  static constexpr std::string_view names[Languagecontroller::kLanguageCount] = {
      "ENGLISH", "FRANÇAIS", "DEUTSCH", "ESPAÑOL", "PORTUGUÊS", "РУССКИЙ",
      "POLSKI",  "ITALIANO", "עברית",   "العربية", "日本語",    "INDONESIA"};
  // An index outside the table falls back to the first name, so -1 and 12 both give ENGLISH.
  return lang >= 0 && lang < Languagecontroller::kLanguageCount ? names[lang] : names[0];
}

PopUp* PopUpChangeLanguage::Create(Node* popUpParent) {
  // Integer division: 12 languages give 6 rows, and the card is 170 + 70 + 816 + 130 + 80 = 1266
  // high. An odd count would round down and leave the last row out of the height.
  float rows = Languagecontroller::kLanguageCount / 2;
  Vec2 card{900, 170 + 70 + rows * kCell.y + (rows - 1) * kGap + 80};
  auto* p = PopUp::CreateWindow<PopUpChangeLanguage>(popUpParent, "PopUpChangeLanguage", card);
  p->onButton = ui::kGreen;
  p->offButton = ui::kBackground;
  p->choose_language_title = p->AddHeader();
  p->AddExitButton();

  Node* list = p->window->AddChild("list");
  list->rect.Stretch(40, 60, 40, 170 + 60);
  auto* grid = list->AddBehaviour<GridLayoutGroup>();
  grid->cellSize = kCell;
  grid->spacing = {kGap, kGap};
  grid->columns = 2;
  p->list = list;

  for (int lang = 0; lang < Languagecontroller::kLanguageCount; ++lang) {
    ui::ButtonStyle s;
    s.face = p->offButton;
    s.textColor = ui::kTextDark;
    s.fontSize = 46;
    s.edgeDepth = 8;
    Button* b = ui::RoundButton(list, "Lang" + std::to_string(lang), {0, 1}, kCell, "", s);
    // The language's own name, written the way its script needs.
    Text* label = ui::ButtonLabel(b);
    std::string name(LanguageName(lang));
    // Arabic goes through the shaper before it reaches the label; Hebrew gets only the
    // right-to-left flag below.
    if (lang == Languagecontroller::kArabic) name = ArabicShaper::ShapeLogical(name);
    label->text = name;
    label->rightToLeft = lang == Languagecontroller::kHebrew || lang == Languagecontroller::kArabic;
    label->node()->rect.Stretch(30, 14, 96, 6);
    Image* check = ui::Icon(b->node(), "check", ui::IconKind::Check, {1, 0.5f}, {56, 56}, ui::kTextLight, {-56, 4});
    check->node()->SetActive(false);
    // The index is captured by value, so a button keeps its language even after SetUp changes the
    // sibling order.
    b->AddListener([p, lang] { p->LanguageClick(lang); });
    p->imagesLang[lang] = b;
  }
  return p;
}

void PopUpChangeLanguage::SetUp() {
  int current = GameData::Instance().currentLanguage;
  for (int lang = 0; lang < Languagecontroller::kLanguageCount; ++lang) {
    Button* b = imagesLang[lang];
    if (!b) continue;
    bool on = lang == current;
    ui::SetButtonFace(b, on ? onButton : offButton, on ? ui::kTextLight : ui::kTextDark);
    if (Node* check = b->node()->Find("check")) check->SetActive(on);
    // Moving the node changes its place in the grid but not in imagesLang, so the loop still
    // visits each language once.
    if (on) b->node()->SetAsFirstSibling();
  }
  if (choose_language_title) Languagecontroller::Localize(*choose_language_title, Languagecontroller::choose_language_title);
}

void PopUpChangeLanguage::LanguageClick(int lang) {
  GameData& data = GameData::Instance();
  // Picking the current language does nothing: no sound, no reload.
  if (lang == data.currentLanguage || lang < 0 || lang >= Languagecontroller::kLanguageCount) return;
  SoundController::PlaySound(SoundController::kClick);
  // The flags and the new language are stored before the scene load is requested.
  ShellHooks::Get().isNeedsToOpenChooseLanguage = true;
  data.isChangeLanguage = true;
  data.currentLanguage = lang;
  ShellHooks::LoadScene(kMainSceneIndex);
}

}  // namespace zintora
