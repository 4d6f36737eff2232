/*
 * Builds and runs the country picker. Create lays out a scrolling list with one entry per country,
 * plus a confirm button; SetUp localises the texts and picks the starting entry. Clicks only move
 * the selection, held in currentDataClick, and OkButton is what writes the country code to
 * GameData. isFromSettings decides the starting entry, whether the exit button shows, and whether
 * confirming loads a scene or calls the secondInit hook. RegisterLanguagePopUps registers this
 * window and the language window with PopUpManager.
 */
#include "game/locale/ui/PopUpLanguages.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/locale/ui/PopUpChangeLanguage.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
constexpr Vec2 kCard{940, 1620};
constexpr float kHeader = 170;
constexpr Vec2 kEntry{840, 124};
constexpr float kGap = 18;

bool RightToLeftLanguage() {
  int lang = CurrentLanguage();
  return lang == Languagecontroller::kHebrew || lang == Languagecontroller::kArabic;
}

// The mark of an entry: a ring when unselected, a filled disc with a tick when selected. The
// mark node is the entry's first child and is what moves between the two heights.
Node* AddMark(Node* entry, bool rtl) {
  Node* mark = entry->AddChild("mark");
  // The mark sits 70 in from the right edge, or from the left in a right-to-left language, on the
  // side opposite the flag.
  mark->rect.Place({rtl ? 0.f : 1.f, 0.5f}, {64, 64}, {rtl ? 70.f : -70.f, PopUpLanguages::kMarkOffHeight});
  auto* ring = mark->AddBehaviour<Image>();
  ring->cornerRadius = 32;
  ring->raycastTarget = false;
  // A 48 disc in the card colour covers the middle of the 64 one, leaving a ring 8 wide. Hiding it
  // turns the ring into a filled disc.
  Node* inner = ui::Panel(mark, "inner", {0.5f, 0.5f}, {48, 48}, ui::kCard, 24);
  inner->GetBehaviour<Image>()->raycastTarget = false;
  Image* tick = ui::Icon(mark, "tick", ui::IconKind::Check, {0.5f, 0.5f}, {40, 40}, ui::kTextLight);
  tick->node()->SetActive(false);
  return mark;
}
}  // namespace

PopUp* PopUpLanguages::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpLanguages>(popUpParent, "PopUpLanguages", kCard);
  p->canClosePopUp = false;
  p->onButton = ui::Rgb(226, 236, 255);
  p->offButton = ui::kCard;
  p->onMode = ui::kGreen;
  p->offMode = ui::kTileBorder;
  p->choose_country_title = p->AddHeader(kHeader);
  p->exitButton = p->AddExitButton();
  // The direction is read once, here. SetUp localises the texts again but doesn't mirror the
  // entries, so a change of direction needs a newly created window.
  bool rtl = RightToLeftLanguage();

  // The list scrolls inside a soft panel between the header and the confirm button.
  Node* well = ui::Panel(p->window, "listPanel", {0.5f, 1}, {880, 1190}, ui::kBackground, 32, {0, -kHeader - 30 - 595});
  well->GetBehaviour<Image>()->raycastTarget = true;
  Node* viewport = well->AddChild("scroll");
  viewport->rect.Stretch(0, 12, 0, 12);
  viewport->AddBehaviour<Image>()->color = {0, 0, 0, 0};
  auto* scroll = viewport->AddBehaviour<ScrollRect>();
  Node* content = viewport->AddChild("list");
  auto* grid = content->AddBehaviour<GridLayoutGroup>();
  grid->cellSize = kEntry;
  grid->spacing = {0, kGap};
  grid->columns = 1;
  grid->fitHeight = true;
  grid->padding.top = 8;
  grid->padding.bottom = 8;
  scroll->content = content;
  // Anchored and pivoted at the top edge, the content keeps its top in place and grows downwards.
  content->rect.anchorMin = {0, 1};
  content->rect.anchorMax = {1, 1};
  content->rect.pivot = {0.5f, 1};
  // Each entry counts for 124 + 18 = 142, and the 16 is the top and bottom padding of 8 each.
  content->rect.sizeDelta = {0, LanguageChoice::kCountryCount * (kEntry.y + kGap) + 16};
  p->list = content;

  auto countries = LanguageChoice::Countries();
  for (int32_t i = 0; i < LanguageChoice::kCountryCount; ++i) {
    Node* entry = content->AddChild("Country" + std::to_string(i));
    entry->rect.Place({0, 1}, kEntry);
    auto* bg = entry->AddBehaviour<Image>();
    bg->color = p->offButton;
    bg->cornerRadius = 30;
    auto* button = entry->AddBehaviour<Button>();
    // The mark must be added before the flag and the label, because Select finds it as Child(0).
    AddMark(entry, rtl);
    Node* flagFrame = ui::Panel(entry, "flag", {rtl ? 1.f : 0.f, 0.5f}, {120, 80}, ui::kTileBorder, 10,
                                {rtl ? -86.f : 86.f, 0});
    flagFrame->GetBehaviour<Image>()->raycastTarget = false;
    std::string code(countries[i].code);
    // Without a picture for the code, the frame shows the code itself as text.
    if (auto picture = ui::LoadPicture("flags/" + code)) {
      Node* pic = flagFrame->AddChild("picture");
      pic->rect.Stretch(3, 3, 3, 3);
      auto* img = pic->AddBehaviour<Image>();
      img->sprite = picture;
      img->cornerRadius = 0;
      img->raycastTarget = false;
    } else {
      ui::TextOptions o;
      o.fontSize = 34;
      o.color = ui::kTextDark;
      ui::FillText(flagFrame, "code", code, o, 4);
    }
    ui::TextOptions o;
    o.fontSize = 48;
    o.color = ui::kTextDark;
    o.wrap = false;
    // The label starts at the flag's side in both directions. Left to right, the flag is centred
    // at 86 and ends at 146, while the label, 540 wide and centred at 440, runs from 170 to 710,
    // short of the mark that begins at 738.
    o.hAlign = rtl ? HAlign::Right : HAlign::Left;
    // Between the flag and the mark.
    Text* label = ui::AddText(entry, "label", {0.5f, 0.5f}, {540, 100}, "", o, {rtl ? -20.f : 20.f, 0});
    p->countiresText[i] = label;
    p->countryImages[i] = button;
    // The index is captured by value and matches countryImages and countiresText, so moving an
    // entry in the list doesn't change which country it selects.
    button->AddListener([p, i] { p->LangButton(i); });
  }

  ui::ButtonStyle s;
  s.face = ui::kGreen;
  p->okButton = ui::RoundButton(p->window, "okButton", {0.5f, 0}, {520, 140}, "", s, {0, 120});
  p->choose_country_button = ui::ButtonLabel(p->okButton);
  p->okButton->AddListener([p] { p->OkButton(); });
  return p;
}

void PopUpLanguages::SetUp() {
  if (choose_country_title) Languagecontroller::Localize(*choose_country_title, Languagecontroller::choose_country_title);
  if (choose_country_button)
    Languagecontroller::Localize(*choose_country_button, Languagecontroller::choose_country_button);
  auto countries = LanguageChoice::Countries();
  for (int32_t i = 0; i < LanguageChoice::kCountryCount; ++i) {
    if (countiresText[i]) Languagecontroller::Localize(*countiresText[i], *countries[i].label);
    // Clears every entry first, so a selection left from an earlier set-up can't remain beside the
    // new one.
    Select(i, false);
  }
  // Outside settings the exit button is hidden, which leaves the confirm button as the control
  // this window offers for finishing.
  if (exitButton) exitButton->node()->SetActive(isFromSettings);
  // isFromSettings must be set before SetUp runs. From settings the stored country is preselected;
  // otherwise the entry at index 0 is.
  currentDataClick = isFromSettings ? LanguageChoice::GetNumByCountryCode(GameData::Instance().extraCountryCode) : 0;
  Select(currentDataClick, true);
  // The starting entry goes to the top of the list. Later clicks restyle entries where they stand,
  // so the list doesn't jump under the player's finger.
  if (Button* selected = countryImages[currentDataClick]) selected->node()->SetAsFirstSibling();
}

// Restyles one entry without touching currentDataClick; the callers keep that in step. An index
// out of range or an entry without a button is ignored.
void PopUpLanguages::Select(int32_t dataNum, bool selected) {
  if (dataNum < 0 || dataNum >= LanguageChoice::kCountryCount || !countryImages[dataNum]) return;
  Node* entry = countryImages[dataNum]->node();
  if (auto* bg = entry->GetBehaviour<Image>()) bg->color = selected ? onButton : offButton;
  Node* mark = entry->Child(0);
  if (!mark) return;
  // Only the height changes; the x set in AddMark stays, so this works for both directions.
  mark->rect.anchoredPosition.y = selected ? kMarkOnHeight : kMarkOffHeight;
  if (auto* ring = mark->GetBehaviour<Image>()) ring->color = selected ? onMode : offMode;
  if (Node* inner = mark->Find("inner")) inner->SetActive(!selected);
  if (Node* tick = mark->Find("tick")) tick->SetActive(selected);
}

void PopUpLanguages::LangButton(int32_t dataNum) {
  if (dataNum < 0 || dataNum >= LanguageChoice::kCountryCount) return;
  SoundController::PlaySound(SoundController::kClick);
  // The old entry is cleared before the new one is set. If the player taps the entry already
  // selected, the two calls hit the same index, and the reverse order would leave it looking
  // unselected.
  Select(currentDataClick, false);
  Select(dataNum, true);
  currentDataClick = dataNum;
}

void PopUpLanguages::OkButton() {
  // Ignores presses once closing has begun, so the choice isn't applied twice.
  if (isClosing()) return;
  GameData& data = GameData::Instance();
  std::string code(LanguageChoice::GetCountryCodeByNum(currentDataClick));
  // From settings, confirming the country already stored just closes the window and skips the
  // reload. On the other path even an unchanged code goes on, because secondInit still has to be
  // called.
  if (isFromSettings && code == data.extraCountryCode) {
    ClosePopUp();
    return;
  }
  data.extraCountryCode = code;
  // The code is stored before either branch runs, so what they start can read the new country.
  // From settings, the main scene is loaded instead when the loading scene has no name.
  if (isFromSettings) {
    // The loading scene rebuilds the content with the new country's levels.
    ShellHooks::LoadScene(World::Get().SceneName(kLoadingSceneIndex).empty() ? kMainSceneIndex : kLoadingSceneIndex);
  } else if (ShellHooks::Get().secondInit) {
    ShellHooks::Get().secondInit();
  }
  ClosePopUp();
}

// Ties each template name to its Create function, which PopUpManager can then use to build the
// window.
void RegisterLanguagePopUps() {
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kChangeLanguage), PopUpChangeLanguage::Create);
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kLanguages), PopUpLanguages::Create);
}

}  // namespace zintora
