/*
 * Sells a locked level for coins through a pop-up window. Create builds the widget tree with
 * placeholder texts, Open attaches the chosen level, and SetUp writes the localised texts and the
 * level's amounts into the widgets. The two click handlers then either pay and unlock, or send the
 * player to the store. Player coins live in GameData and the level itself in the current level
 * set, so the window holds just a pointer to it, which must be stored before SetUp runs for the
 * amounts to appear.
 */
#include "game/levels/PopUpLevelUnlocked.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/CoinController.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

// Returns null when there is no pop-up manager or it yields no window. The address of `level` is
// kept, not a copy, so the level must stay in place while the window is open; UnlockLevelClick
// later looks it up by that same pointer.
PopUpLevelUnlocked* PopUpLevelUnlocked::Open(const LevelProgress& level) {
  if (!Session().popUpManager) return nullptr;
  auto* p = Session().popUpManager->ShowAs<PopUpLevelUnlocked>(PopUpManager::kLevelUnlocked);
  if (p) p->levelProgress = &level;
  return p;
}

PopUp* PopUpLevelUnlocked::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpLevelUnlocked>(popUpParent, "PopUpLevelUnlocked", {900, 900});
  p->titleText = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;

  // The stars the level needs, large, in the middle of the card.
  Node* stars = ui::Panel(w, "stars", {0.5f, 1}, {420, 200}, ui::kBackground, 100, {0, -340});
  ui::Icon(stars, "starIcon", ui::IconKind::Star, {0, 0.5f}, {170, 170}, ui::kStar, {110, 4});
  p->starAmount = ui::AddText(stars, "starAmount", {0.5f, 0.5f}, {200, 150}, "0",
                              ui::Options(110, ui::kTextDark, false), {70, 0});
  ui::TextOptions body = ui::Options(48, ui::kTextMuted, true);
  p->descriptionText = ui::AddText(w, "descriptionText", {0.5f, 1}, {780, 130}, "", body, {0, -530});

  // Opening at once for coins.
  p->unlockButton = p->AddActionButton("unlockButton", {640, 190}, 130, [p] { p->UnlockLevelClick(); });
  p->unlockText = ui::ButtonLabel(p->unlockButton);
  p->unlockText->node()->rect.Stretch(30, 80, 30, 8);
  Node* price = ui::Panel(p->unlockButton->node(), "price", {0.5f, 0}, {260, 70}, ui::kGreenDark, 35, {0, 50});
  ui::Icon(price, "coin", ui::IconKind::Coin, {0, 0.5f}, {64, 64}, ui::kCoin, {40, 0});
  p->coinAmount = ui::AddText(price, "coinAmount", {0.5f, 0.5f}, {160, 60}, "0",
                              ui::Options(46, ui::kTextLight, false), {30, 0});

  // The coin counter above the dimming, below the screen's safe top edge.
  Node* bar = p->node()->AddChild("topBar");
  // Anchored to both top corners with no extra width, the bar spans its parent. The pivot on its
  // upper edge lets SetUp shift it down by writing anchoredPosition.y alone.
  bar->rect.anchorMin = {0, 1};
  bar->rect.anchorMax = {1, 1};
  bar->rect.pivot = {0.5f, 1};
  bar->rect.sizeDelta = {0, ui::kTopBarHeight};
  Node* pill = ui::Panel(bar, "coinsButton", {1, 0.5f}, {300, 96}, ui::kTopBarDark, 48, {-200, 0});
  ui::Icon(pill, "icon", ui::IconKind::Coin, {0, 0.5f}, {110, 110}, ui::kCoin, {30, 0});
  Text* coins = ui::AddText(pill, "amount", {0.5f, 0.5f}, {180, 80}, "0",
                            ui::Options(54, ui::kTextLight, false), {40, 0});
  pill->AddBehaviour<CoinController>()->coinText = coins;
  pill->AddBehaviour<Button>()->AddListener([p] { p->CoinClick(); });
  // Where the top bar's own coin counter stands.
  if (ui::RightToLeftLayout()) ui::MirrorTree(pill);
  p->topBar = bar;
  return p;
}

// With a screen 2400 high, a safe area from 100 to 2300 and a canvas 1920 high, `top` is 0.9583,
// the frame is 1760 high and the result is -80.
float PopUpLevelUnlocked::TopBarOffset() {
  // −(H / (top − bottom)) × (1 − top), H the safe-area frame's height: the part of the screen
  // above the safe area, in canvas units.
  World& w = World::Get();
  if (w.screenSize.y <= 0) return 0;
  const float top = (w.safeArea.y + w.safeArea.height) / w.screenSize.y;
  const float bottom = w.safeArea.y / w.screenSize.y;
  // An empty safe area would make the division below fail, so the bar then stays at the very top.
  if (top - bottom <= 0) return 0;
  const float frameHeight = w.CanvasSize().y * (top - bottom);
  return -(frameHeight / (top - bottom)) * (1 - top);
}

void PopUpLevelUnlocked::SetUp() {
  if (topBar) topBar->rect.anchoredPosition.y = TopBarOffset();
  if (titleText) L::Localize(*titleText, L::unlock_level_title);
  if (descriptionText) L::Localize(*descriptionText, L::unlock_level_description2);
  if (unlockText) L::Localize(*unlockText, L::unlock_level_unlock_now);
  // Without a level both amounts keep the "0" given in Create.
  if (levelProgress) {
    if (starAmount) starAmount->text = std::to_string(levelProgress->starAmount);
    if (coinAmount) coinAmount->text = std::to_string(levelProgress->coinAmount);
  }
}

void PopUpLevelUnlocked::UnlockLevelClick() {
  // Taps during closing are ignored, so a quick second tap cannot pay twice.
  if (isClosing()) return;
  GameData& data = GameData::Instance();
  MainMenuController* menu = Session().mainMenuController;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  // The window's own pointer is const; the writable level comes from the current set.
  LevelProgress* level = set ? set->levelProgresses.EditAt(levelProgress) : nullptr;
  // A level that cannot be found takes the same way out as too few coins. The price may use up the
  // whole balance: 50 coins buy a level costing 50, while 49 lead to the store.
  if (!level || data.coins < level->coinAmount) {
    if (menu) menu->OpenStore();
    ClosePopUp();
    return;
  }
  SoundController::PlaySound(SoundController::kSocialMediaReward);
  // The balance changes before the menu redraws it, and the level's state changes before the list
  // reloads and the menu checks for the next level, so each of them works from the new values.
  data.coins -= level->coinAmount;
  data.totalCoinsSpend += level->coinAmount;
  if (menu) menu->UpdateCoins();
  level->levelState = LevelState::progress;
  if (Session().levelsScrollRect) Session().levelsScrollRect->ReloadLevels();
  if (menu) menu->CheckNextUnlockedLevel();
  ClosePopUp();
}

void PopUpLevelUnlocked::CoinClick() {
  if (isClosing()) return;
  ClosePopUp();
  // Without a menu the tap just closes the window.
  if (MainMenuController* menu = Session().mainMenuController) menu->OpenStore();
}

}  // namespace zintora
