/*
 * Builds the bonus window and pays out what it announces. The factory makes the nodes and pictures
 * but leaves the texts empty, because the amounts are known only in SetUp. SetUp adds up coins and
 * hints from the due reminders and the push grants, writes them to GameData, zeroes the push
 * counters and saves. The totals stay in the window's own fields, so the closing step can size the
 * coin flight without paying again.
 */
#include "game/notify/PopUpNotification.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/Backend.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/notify/FirebaseNotificationController.h"
#include "game/notify/NotificationController.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {

// The pictures, drawn as vector art so they stay sharp at any window size.
constexpr const char* kCoinPile =
    "<ellipse cx='0' cy='0' rx='30' ry='30' fill='#c68810'/><ellipse cx='0' cy='-4' rx='30' ry='30' fill='#ffc828'/>"
    "<ellipse cx='0' cy='-4' rx='20' ry='20' fill='none' stroke='#f6a800' stroke-width='5'/>"
    "<path d='M-6 -16 L6 -16 L6 8 L-6 8 Z' fill='#f6a800'/>";
constexpr const char* kBulb =
    "<path d='M50 8 C30 8 18 23 18 40 C18 53 26 61 33 68 L33 76 L67 76 L67 68 C74 61 82 53 82 40 C82 23 70 8 50 8 Z' "
    "fill='#fff3a0' stroke='#f2a900' stroke-width='4'/>"
    "<rect x='35' y='80' width='30' height='8' rx='3' fill='#8a94aa'/><rect x='39' y='91' width='22' height='6' "
    "rx='3' fill='#8a94aa'/><path d='M42 60 L50 44 L58 60' fill='none' stroke='#f2a900' stroke-width='5'/>";

// The coin is drawn around the origin, so x and y are its centre in the picture and the scale
// leaves that centre in place.
std::string Coin(float x, float y, float scale) {
  return "<g transform='translate(" + std::to_string(x) + " " + std::to_string(y) + ") scale(" +
         std::to_string(scale) + ")'>" + kCoinPile + "</g>";
}

// The common frame: a 200 by 200 box with a pale disc. The body comes after the disc, so it is
// painted over it.
std::string Svg(const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 200'>"
         "<circle cx='100' cy='100' r='96' fill='#e8eefa'/>" +
         body + "</svg>";
}

// SVG paints in order, so the upper coin, given last, overlaps the two below it.
std::string CoinsSvg() { return Svg(Coin(62, 128, 1.3f) + Coin(138, 128, 1.3f) + Coin(100, 78, 1.5f)); }
// The bulb is drawn around x = 50, so a scale of 1.5 and a shift of 25 bring its middle to 50 *
// 1.5 + 25 = 100, the centre of the box.
std::string HintsSvg() { return Svg("<g transform='translate(25 22) scale(1.5)'>" + std::string(kBulb) + "</g>"); }
// Coins first, as the amount text reads: "coins + hints".
std::string CoinsHintsSvg() {
  return Svg(Coin(60, 138, 1.25f) + Coin(50, 84, 1.05f) + "<g transform='translate(68 24) scale(1.2)'>" +
             std::string(kBulb) + "</g>");
}

// The SVG text itself is what the backend loads. Without a world or a backend the result is null,
// and the window is then built with no picture.
std::shared_ptr<Texture> Picture(const std::string& svg) {
  IBackend* backend = World::Exists() ? World::Get().backend() : nullptr;
  return backend ? backend->LoadTexture(svg) : nullptr;
}

// Adds in 64 bits and stops at INT32_MAX, so a huge balance does not wrap to a negative one:
// 2147483000 + 1000 gives 2147483647.
int32_t Add(int32_t a, int32_t b) { return int32_t(std::min<int64_t>(int64_t(a) + b, INT32_MAX)); }

}  // namespace

PopUp* PopUpNotification::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpNotification>(popUpParent, "PopUpNotification", {880, 1160});
  p->titleText = p->AddHeader();
  Node* w = p->window;

  ui::TextOptions body;
  body.fontSize = 58;
  body.color = ui::kTextDark;
  p->descriptionText = ui::AddText(w, "descriptionText", {0.5f, 1}, {780, 130}, "", body, {0, -250});

  Node* glow = ui::Panel(w, "glow", {0.5f, 0.5f}, {400, 400}, ui::kGoldLight.WithAlpha(0.45f), 200, {0, 20});
  // The glow and the picture on it are decoration, so neither takes part in hit testing.
  glow->GetBehaviour<Image>()->raycastTarget = false;
  Node* picture = glow->AddChild("mainImage");
  picture->rect.Place({0.5f, 0.5f}, {360, 360});
  p->mainImage = picture->AddBehaviour<Image>();
  p->mainImage->raycastTarget = false;
  p->mainImage->preserveAspect = true;
  // All three pictures are made up front, and SetUp only chooses between them.
  p->coinSprite = Picture(CoinsSvg());
  p->hintsSprite = Picture(HintsSvg());
  p->coinHintsSprite = Picture(CoinsHintsSvg());

  ui::TextOptions amount;
  amount.fontSize = 96;
  amount.color = ui::kGoldDark;
  amount.wrap = false;
  p->AmountText = ui::AddText(w, "AmountText", {0.5f, 0}, {760, 120}, "", amount, {0, 300});

  p->collectButton = ui::RoundButton(w, "collectButton", {0.5f, 0}, {560, 160}, "", {}, {0, 130});
  // The button does nothing but close: SetUp has already paid, so closing in another way costs the
  // player nothing.
  p->collectButton->AddListener([p] { p->ClosePopUp(); });
  return p;
}

void PopUpNotification::SetUp() {
  if (titleText) L::Localize(*titleText, L::notification_collect_popup_title);
  if (descriptionText) L::Localize(*descriptionText, L::notification_collect_popup_description);
  if (Text* label = ui::ButtonLabel(collectButton)) L::Localize(*label, L::notification_collect_popup_button);

  GameData& data = GameData::Instance();
  // These sums add to the fields instead of replacing them, so an amount placed in the window
  // before its set-up is paid as well.
  coinsToCollect = Add(coinsToCollect, NotificationController::TakeDueBonuses());
  coinsToCollect = Add(coinsToCollect, FirebaseNotificationController::Run().coins);
  hintsToCollent = Add(hintsToCollent, FirebaseNotificationController::Run().hints);

  std::string amountText;
  // One branch runs, and it both pays and picks the picture. 50 coins with 2 hints take the first
  // branch and raise both balances; 50 coins alone take the second; without coins the last one
  // applies.
  if (coinsToCollect > 0 && hintsToCollent > 0) {
    if (mainImage) mainImage->sprite = coinHintsSprite;
    data.freeHintsAmount = Add(data.freeHintsAmount, hintsToCollent);
    data.coins = Add(data.coins, coinsToCollect);
    amountText = Utilities::ConvertToShortFormatNum(coinsToCollect) + " + " +
                 Utilities::ConvertToShortFormatNum(hintsToCollent);
    // Sent after the balance has changed, so a listener that reads freeHintsAmount sees the new
    // count.
    HintsPaid().Emit();
  } else if (coinsToCollect > 0) {
    if (mainImage) mainImage->sprite = coinSprite;
    data.coins = Add(data.coins, coinsToCollect);
    amountText = Utilities::ConvertToShortFormatNum(coinsToCollect);
  } else {
    if (mainImage) mainImage->sprite = hintsSprite;
    data.freeHintsAmount = Add(data.freeHintsAmount, hintsToCollent);
    amountText = Utilities::ConvertToShortFormatNum(hintsToCollent);
    HintsPaid().Emit();
  }
  if (AmountText) AmountText->text = amountText;
  // Zeroed in the same call that paid them, so a window opened later in this run does not add the
  // same push grant again.
  FirebaseNotificationController::Run().coins = 0;
  FirebaseNotificationController::Run().hints = 0;

  // The grants are in the records now: keep them on disk with the messages they came from, then
  // let the push service forget them.
  FirebaseNotificationController::KeepPaid();
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
  FirebaseNotificationController::AcknowledgePaid();
}

// Only the coin flight happens here, as the balance was raised in SetUp. A window that paid hints
// alone closes without one.
void PopUpNotification::OnClosePopUp() {
  if (coinsToCollect <= 0) return;
  if (MainMenuController* menu = Session().mainMenuController)
    Utilities::Animation(menu->coinAnimPrefab, node(), menu->mainCanvas, menu->coinAnimTarget, coinsToCollect);
}

}  // namespace zintora
