// The invitation window's nodes; every layout number of the window lives here.
#include <cmath>
#include <string>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/shell/CoinController.h"
#include "game/shell/Ui.h"
#include "game/social/PopUpInviteFriends.h"

namespace zintora {
using namespace engine;

namespace {

constexpr float kCardWidth = 940, kCardHeight = 1320;
constexpr float kBarHeight = 96;
constexpr float kHeaderHeight = 170;  // the window's header band
constexpr float kBarX = -70, kBarY = -720;

ui::TextOptions Opt(float size, Color color, bool wrap = false) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.wrap = wrap;
  return o;
}

void NoTaps(Node* node) {
  if (auto* image = node->GetBehaviour<Image>()) image->raycastTarget = false;
}

}  // namespace

PopUp* PopUpInviteFriends::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpInviteFriends>(popUpParent, "PopUpInviteFriends", {kCardWidth, kCardHeight});
  p->titleText = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;

  p->headlineText = ui::AddText(w, "headline", {0.5f, 1}, {860, 90}, "", Opt(60, ui::kBlue), {0, -250});
  p->descriptionText = ui::AddText(w, "description", {0.5f, 1}, {860, 110}, "", Opt(40, ui::kTextMuted, true), {0, -350});

  // The seven stages: a numbered disc each, its prize under it.
  for (size_t i = 0; i < p->stageMarks.size(); ++i) {
    const float x = -360.f + 120.f * float(i);
    Node* mark = ui::Panel(w, "stage" + std::to_string(i), {0.5f, 1}, {96, 96}, ui::kBackgroundDeep, 48, {x, -480});
    NoTaps(mark);
    ui::AddText(mark, "number", {0.5f, 0.5f}, {90, 80}, std::to_string(i + 1), Opt(46, ui::kTextLight));
    ui::Icon(mark, "check", ui::IconKind::Check, {0.5f, 0.5f}, {56, 56}, ui::kTextLight)->node()->SetActive(false);
    ui::AddText(mark, "prize", {0.5f, 0.5f}, {118, 50}, std::to_string(p->inviteFriendsObjs[i].prizeAmount),
                Opt(30, ui::kTextMuted), {0, -76});
    p->stageMarks[i] = mark;
  }

  p->joinedText = ui::AddText(w, "friendsJoined", {0.5f, 1}, {860, 70}, "", Opt(42, ui::kTextDark), {0, -630});

  // The bar: the fill slides in from the left inside a clipping frame; the counter on top.
  Node* bar = ui::Panel(w, "inviteFriendsFill", {0.5f, 1}, {kBarWidth + 20, kBarHeight + 20}, ui::kBackgroundDeep,
                        (kBarHeight + 20) / 2, {kBarX, kBarY});
  NoTaps(bar);
  Node* clip = bar->AddChild("clip");
  clip->rect.Place({0.5f, 0.5f}, {kBarWidth, kBarHeight});
  auto* frame = clip->AddBehaviour<ScrollRect>();
  frame->vertical = false;
  frame->horizontal = false;
  p->fill = ui::Panel(clip, "fill", {0.5f, 0.5f}, {kBarWidth, kBarHeight}, ui::kGreen, kBarHeight / 2, {-kBarWidth, 0});
  NoTaps(p->fill);
  Node* shine = ui::Panel(p->fill, "shine", {0.5f, 1}, {kBarWidth - 40, 10}, ui::Rgb(255, 255, 255, 0.4f), 5, {0, -10});
  NoTaps(shine);
  p->friendsText = ui::AddText(bar, "friendsText", {0.5f, 0.5f}, {400, 80}, "0/1", Opt(50, ui::kTextDark));
  p->inviteFriendsFill = bar;
  bar->SetActive(false);

  // The stage's present at the bar's end, where the stage prizes fly from.
  Node* present = ui::Panel(w, "present", {0.5f, 1}, {150, 150}, ui::kOrange, 75, {kBarX + kBarWidth / 2 + 105, kBarY});
  present->AddBehaviour<Button>();  // a tap shows the bubble again
  ui::Icon(present, "icon", ui::IconKind::Gift, {0.5f, 0.5f}, {104, 104}, ui::kTextLight, {0, 4});
  p->presentAnimPos = present;

  // The turning spinner in the bar's place while the friends are read.
  Node* loader = w->AddChild("waitingLoder");
  loader->rect.Place({0.5f, 1}, {120, 120}, {kBarX, kBarY});
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 3.14159265f / 4;
    Node* dot = ui::Panel(loader, "dot" + std::to_string(i), {0.5f, 0.5f}, {26, 26}, ui::Rgb(53, 98, 204, 0.25f + 0.09f * float(i)),
                          13, {48 * std::cos(a), 48 * std::sin(a)});
    NoTaps(dot);
  }
  p->waitingLoder = loader;

  // The bubble under the bar: the stage's coins and the refill of hearts.
  Node* bubble = ui::Panel(w, "bubble", {0.5f, 1}, {560, 100}, ui::kTopBarDark, 50, {120, kBarY - 125});
  NoTaps(bubble);
  bubble->AddBehaviour<CanvasGroup>()->blocksRaycasts = false;
  Node* tip = ui::Panel(bubble, "tip", {0.5f, 1}, {44, 44}, ui::kTopBarDark, 6, {kBarX + kBarWidth / 2 + 105 - 120, 10});
  tip->rect.rotation = 45;
  NoTaps(tip);
  ui::Icon(bubble, "coin", ui::IconKind::Coin, {0, 0.5f}, {68, 68}, ui::kCoin, {60, 0});
  p->bubbleCoinText = ui::AddText(bubble, "bubbleCoinText", {0, 0.5f}, {170, 80}, "", Opt(46, ui::kTextLight), {190, 0});
  ui::Icon(bubble, "heart", ui::IconKind::Heart, {0, 0.5f}, {64, 64}, ui::kHeart, {320, 0});
  p->bubbleRefillText = ui::AddText(bubble, "bubbleRefillText", {0, 0.5f}, {170, 80}, "", Opt(40, ui::kTextLight), {450, 0});
  bubble->SetActive(false);
  p->bubble = bubble;

  // The extra for every friend, on a soft plate; its coin is where those coins fly from.
  Node* extra = ui::Panel(w, "extra", {0.5f, 1}, {860, 150}, ui::kBackground, 40, {0, -965});
  NoTaps(extra);
  p->extraText = ui::AddText(extra, "extraText", {0, 0.5f}, {560, 120}, "", Opt(38, ui::kTextDark, true), {310, 0});
  Node* amount = ui::Panel(extra, "amount", {1, 0.5f}, {230, 96}, ui::kGoldDark, 48, {-140, 0});
  NoTaps(amount);
  p->coinAnimPos = ui::Icon(amount, "coin", ui::IconKind::Coin, {0, 0.5f}, {84, 84}, ui::kCoin, {40, 0})->node();
  p->extraAmountText = ui::AddText(amount, "extraAmountText", {0.5f, 0.5f}, {140, 70}, "", Opt(44, ui::kTextLight), {36, 0});

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  p->inviteButton = ui::RoundButton(w, "inviteButton", {0.5f, 0}, {620, 170}, "", green, {0, 110});
  p->inviteButtonText = ui::ButtonLabel(p->inviteButton);
  p->inviteButtonText->node()->rect.Stretch(150, 16, 40, 6);
  ui::Icon(p->inviteButton->node(), "icon", ui::IconKind::Friends, {0, 0.5f}, {96, 96}, ui::kTextLight, {96, 4});
  p->inviteButton->AddListener([p] { p->inviteFreindsClick(); });

  // The coin counter above the dimming, below the screen's safe top edge: the coins land there.
  Node* top = p->node()->AddChild("topBar");
  top->rect.anchorMin = {0, 1};
  top->rect.anchorMax = {1, 1};
  top->rect.pivot = {0.5f, 1};
  top->rect.sizeDelta = {0, ui::kTopBarHeight};
  Node* pill = ui::Panel(top, "coinsButton", {1, 0.5f}, {300, 96}, ui::kTopBarDark, 48, {-200, 0});
  NoTaps(pill);
  ui::Icon(pill, "icon", ui::IconKind::Coin, {0, 0.5f}, {110, 110}, ui::kCoin, {30, 0});
  Text* coins = ui::AddText(pill, "amount", {0.5f, 0.5f}, {180, 80}, "0", Opt(54, ui::kTextLight), {40, 0});
  pill->AddBehaviour<CoinController>()->coinText = coins;
  p->coinCounter = pill;
  // Right to left the stages, the bar (filling from the right), its present and bubble, the
  // spinner and the coin counter stand mirrored.
  if (ui::RightToLeftLayout()) {
    for (Node* mark : p->stageMarks) ui::MirrorTree(mark);
    for (Node* part : {bar, present, bubble, loader, pill}) ui::MirrorTree(part);
    p->barFromRight = true;
  }
  p->topBar = top;

  // The no-internet panel over the card's body when the friends cannot be read, as the
  // leaderboard shows it; the header and the close button stay.
  Node* offline = w->AddChild("noInternetObject");
  offline->rect.Stretch(0, 0, 0, kHeaderHeight);
  Node* panel = ui::Panel(offline, "panel", {0.5f, 0.5f}, {kCardWidth, kCardHeight - kHeaderHeight}, ui::kCard, 40);
  ui::Icon(panel, "wifi", ui::IconKind::Wifi, {0.5f, 1}, {150, 150}, ui::kRed, {0, -220});
  p->noInternetTitle = ui::AddText(panel, "title", {0.5f, 1}, {820, 90}, "", Opt(62, ui::kTextDark), {0, -390});
  p->noInternetDescription =
      ui::AddText(panel, "description", {0.5f, 1}, {800, 170}, "", Opt(44, ui::kTextMuted, true), {0, -530});
  Button* retry = ui::RoundButton(panel, "tryAgainButton", {0.5f, 0}, {560, 150}, "", {}, {0, 120});
  p->noInternetTryAgain = ui::ButtonLabel(retry);
  retry->AddListener([p] { p->TryAgain(); });
  offline->SetActive(false);
  p->noInternetObject = offline;

  // Over everything while the friends are paid: no tap closes the window or shares meanwhile.
  Node* block = ui::Fill(p->node(), "blockImage", {0, 0, 0, 0});
  block->SetActive(false);
  p->blockImage = block;
  return p;
}

}  // namespace zintora
