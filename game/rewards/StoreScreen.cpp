/*
 * Assembles the coin panel in code and runs its follow rewards. Build creates the node tree, keeps
 * the card parts in parallel arrays indexed by Network, and wires the taps. Each show fills in the
 * texts, restarts the opening animation and hides cards by remote address and stored prize flag;
 * Arrange then stacks the ones that remain. A tap goes through OpenPage, which opens the page and
 * schedules Prize; Prize sets the flag, adds the coins and removes the card. The lookup tables
 * here all rely on the order of the Network enum.
 */
#include "game/rewards/StoreScreen.h"

#include <string>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/RewardsArt.h"
#include "game/rewards/WatchVideoBar.h"
#include "game/rewards/WatchVideoOffer.h"
#include "game/shell/Accessibility.h"
#include "game/shell/CoinController.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SafeAreaFiltter.h"
#include "game/shell/SoundController.h"
#include "game/shell/SvgIcon.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {

// Card sizes and gaps are in layout units. One card and its gap take 210 + 24 = 234, which is the
// step between neighbouring cards in Arrange.
constexpr float kCardWidth = 1008;
constexpr float kCardHeight = 210;
constexpr float kCardGap = 24;
// 24 above the video card, its height of 360 and 40 below it put the first follow card's top edge
// at 424 under the top of the content node.
constexpr float kFirstCardTop = 24 + 360 + 40;  // below the video card

// The look of one follow card. The label is a pointer to a translation, so the text is looked up
// at each show, not stored here. The card name also serves as the base for the prize text's node
// name and for finding the card's shadow.
struct NetworkLook {
  const char* art;
  Color color;
  const L::Translation* label;
  const char* cardName;
  const char* buttonName;
};
// Indexed by Network, so the rows must stay in enum order: facebook, instagram, tiktok, youtube. A
// swapped row would show one network's look on a card that opens and pays for another.
const NetworkLook kLooks[] = {
    {art::kCommunity, ui::Rgb(66, 103, 178), &L::store_follow_community, "facebookLike", "facebookLikeButton"},
    {art::kPhotos, ui::Rgb(214, 76, 140), &L::store_follow_photos, "instagramFollow", "instagramFollowButton"},
    {art::kShortVideos, ui::Rgb(40, 44, 60), &L::store_follow_short_videos, "tikTokFollow", "tikTokFollowButton"},
    {art::kChannel, ui::Rgb(222, 78, 60), &L::store_follow_channel, "youtubeSuscribe", "youtubeSuscribeButton"},
};

// Hebrew and Arabic are the languages that mirror the panel; any other language gets the
// left-to-right layout.
bool RightToLeft() {
  const int lang = CurrentLanguage();
  return lang == L::kHebrew || lang == L::kArabic;
}

}  // namespace

// The key of a network in the remote socialLinks setting, as PageAddress looks it up.
const char* StoreScreen::NetworkKey(Network n) {
  static const char* keys[] = {"facebook", "instagram", "tiktok", "youtube"};
  return keys[n];
}

// Returns a pointer to a GameData member rather than a value, so the same lookup serves OnShow and
// Prize for reading the flag and Prize for setting it.
bool GameData::*StoreScreen::CollectedFlag(Network n) {
  static bool GameData::*const flags[] = {&GameData::isFacebookPrizeCollect, &GameData::isInstagramPrizeCollect,
                                          &GameData::isTikTokPrizeCollect, &GameData::isYoutubePrizeCollect};
  return flags[n];
}

// The analytics event that Prize logs when it pays, and so at most once while the network's
// collected flag stays set.
const char* StoreScreen::EventName(Network n) {
  static const char* events[] = {EventsManager::EventClickFacebook, EventsManager::EventClickInstagram,
                                 EventsManager::EventClickTikTok, EventsManager::EventClickYoutube};
  return events[n];
}

std::string StoreScreen::PageAddress(Network n) {
  const std::string* link = FireStoreData::Instance().socialLinks.Find(NetworkKey(n));
  if (!link || link->empty()) return {};
  const std::string address = FireStoreData::ResolveAddress(*link);
  // The address comes from the remote settings: only web pages are opened, nothing local.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) return {};
  return address;
}

Node* StoreScreen::Card(Network n) const { return cards_[n]; }
Text* StoreScreen::AmountText(Network n) const { return amounts_[n]; }

// Builds the tree from back to front: the band with its controls, then the content node with the
// video card and the follow cards. The behaviour's pointers are filled along the way, so
// ButtonsInitialize can run only near the end.
void StoreScreen::Build(Node* root) {
  Node* panel = ui::Fill(root, "StoreScreen", ui::kBackground);
  // Built hidden: its set-up of each showing needs the whole panel.
  panel->SetActive(false);
  auto* store = panel->AddBehaviour<StoreScreen>();
  Node* safe = panel->AddChild("safeArea");
  safe->AddBehaviour<SafeAreaFiltter>();

  // ---- The band: close, title, balance (where the top bar has them) ----
  Node* band = safe->AddChild("band");
  // The band spans the safe area's width and hangs from its bottom edge, which lies one top-bar
  // height below the safe top. The extra 400 units of height reach upwards past the safe area, so
  // the bar's colour also fills the strip above it.
  band->rect.anchorMin = {0, 1};
  band->rect.anchorMax = {1, 1};
  band->rect.pivot = {0.5f, 0};
  band->rect.sizeDelta = {0, ui::kTopBarHeight + 400};
  band->rect.anchoredPosition = {0, -ui::kTopBarHeight};
  band->AddBehaviour<Image>()->color = ui::kTopBar;
  ui::ButtonStyle closeStyle;
  closeStyle.face = ui::Rgb(72, 122, 226);
  closeStyle.edge = ui::kTopBarDark;
  closeStyle.cornerRadius = 34;
  closeStyle.edgeDepth = 8;
  Button* close = ui::RoundButton(safe, "closeButton", {0, 1}, {124, 124}, "", closeStyle, {100, -ui::kTopBarHeight / 2});
  ui::Icon(close->node(), "icon", ui::IconKind::Close, {0.5f, 0.5f}, {56, 56}, ui::kTextLight, {0, 4});
  // The menu controller is looked up at the tap, not captured, so the button does nothing more
  // than click when there is none.
  close->AddListener([] {
    SoundController::PlaySound(SoundController::kClick);
    if (MainMenuController* mm = Session().mainMenuController) mm->CloseStore();
  });
  ui::TextOptions title;
  title.fontSize = ui::kTitleSize;
  title.color = ui::kTextLight;
  title.wrap = false;
  store->store_title = ui::AddText(safe, "store_title", {0.5f, 1}, {420, 110}, "", title, {-60, -ui::kTopBarHeight / 2});
  Node* pill = ui::Panel(safe, "CoinController", {1, 1}, {300, 96}, ui::kTopBarDark, 48, {-200, -ui::kTopBarHeight / 2});
  Image* coinIcon = ui::Icon(pill, "icon", ui::IconKind::Coin, {0, 0.5f}, {110, 110}, ui::kCoin, {30, 0});
  ui::TextOptions amount;
  amount.fontSize = 54;
  amount.color = ui::kTextLight;
  amount.wrap = false;
  store->coinController = pill->AddBehaviour<CoinController>();
  store->coinController->coinText = ui::AddText(pill, "amount", {0.5f, 0.5f}, {180, 80}, "0", amount, {40, 0});
  // Prize sends its coins to this icon while the panel is open.
  store->coinTarget = coinIcon->node();

  // ---- Below the band: what animates in ----
  Node* content = safe->AddChild("content");
  // The content begins below the band and is separate from it, so the opening animation moves the
  // cards while the close button, title and balance stay still.
  content->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  store->storeAnim = content;
  // Taken before any animation has moved the node. OnShow computes positions from this value, so
  // an interrupted animation cannot shift the resting place.
  store->restY_ = content->rect.anchoredPosition.y;
  const bool rtl = RightToLeft();
  // Multiplying horizontal offsets by dir mirrors the cards: the watch button sits at +310 from
  // the centre when reading left to right and at -310 when reading right to left.
  const float dir = rtl ? -1.f : 1.f;

  // The day's video offer: its stage, the countdown, and the way to the window.
  Node* video = ui::Card(content, "watchVideoCard", {0.5f, 1}, {kCardWidth, 360}, {0, -24 - 180});
  ui::TextOptions head;
  head.fontSize = 54;
  head.wrap = false;
  head.hAlign = rtl ? HAlign::Right : HAlign::Left;
  store->watchTitle_ = ui::AddText(video, "watch_video_title", {0.5f, 1}, {560, 80}, "", head, {-dir * 170, -70});
  Node* barHolder = video->AddChild("WatchVideoBar");
  barHolder->rect.Place({0.5f, 0.5f}, {560, 60}, {-dir * 170, -5});
  // The bar draws the day's stage itself on each show; this code only gives it a place and a view
  // to draw into.
  auto* bar = barHolder->AddBehaviour<WatchVideoBar>();
  bar->view = StageBarView::Build(barHolder, {0.5f, 0.5f}, {560, 60}, {0, 0});
  ui::TextOptions small;
  small.fontSize = 32;
  small.color = ui::kTextMuted;
  small.wrap = false;
  // The label ends next to the countdown it introduces.
  small.hAlign = rtl ? HAlign::Left : HAlign::Right;
  store->newOffersText_ = ui::AddText(video, "newOffersText", {0.5f, 0}, {380, 60}, "", small, {-dir * 260, 62});
  auto* timer = video->AddChild("WatchVideoTimer")->AddBehaviour<WatchVideoTimer>();
  timer->node()->rect.Place({0.5f, 0}, {180, 60}, {dir * 20, 62});
  ui::TextOptions timerText = small;
  timerText.color = ui::kTextDark;
  timer->timerText = ui::FillText(timer->node(), "timerText", "", timerText, 0);
  ui::ButtonStyle watchStyle;
  watchStyle.face = ui::kGreen;
  watchStyle.fontSize = 46;
  Button* watch = ui::RoundButton(video, "watchButton", {0.5f, 0.5f}, {320, 150}, "", watchStyle, {dir * 310, 0});
  store->watchButtonLabel_ = ui::ButtonLabel(watch);
  // The wide left inset of 106 keeps the label clear of the play icon, which stays on the left in
  // both directions.
  store->watchButtonLabel_->node()->rect.Stretch(106, 16, 18, 6);
  ui::Icon(watch->node(), "icon", ui::IconKind::Play, {0, 0.5f}, {60, 60}, ui::kTextLight, {58, 5});
  watch->AddListener([] {
    SoundController::PlaySound(SoundController::kClick);
    if (Session().popUpManager) Session().popUpManager->OpenWatchVideo();
  });

  // ---- The follow cards ----
  for (int i = 0; i < kNetworkCount; ++i) {
    const NetworkLook& look = kLooks[i];
    // No offset is given here, since Arrange sets the vertical position from the cards that are
    // shown.
    Node* card = ui::Card(content, look.cardName, {0.5f, 1}, {kCardWidth, kCardHeight});
    // The whole card is a button besides the follow button on it. It shrinks by just 1% when
    // pressed, as it is nearly as wide as the panel's content.
    auto* cardButton = card->AddBehaviour<Button>();
    cardButton->pressedScale = 0.99f;
    Node* disc = ui::Panel(card, "iconDisc", {0.5f, 0.5f}, {150, 150}, look.color, 40, {-dir * 405, 0});
    // The disc does not take taps, so a tap on it reaches the card beneath.
    disc->GetBehaviour<Image>()->raycastTarget = false;
    ui::SvgIcon(disc, "icon", look.art, {0.5f, 0.5f}, {100, 100}, ui::kTextLight, {0, 0}, look.color);
    ui::TextOptions label;
    label.fontSize = 46;
    label.wrap = false;
    label.hAlign = rtl ? HAlign::Right : HAlign::Left;
    store->labels_[size_t(i)] = ui::AddText(card, "label", {0.5f, 0.5f}, {440, 80}, "", label, {-dir * 70, 36});
    Image* coin = ui::Icon(card, "coin", ui::IconKind::Coin, {0.5f, 0.5f}, {60, 60}, ui::kCoin, {-dir * 260, -40});
    (void)coin;
    ui::TextOptions prize;
    prize.fontSize = 48;
    prize.color = ui::kGoldDark;
    prize.wrap = false;
    prize.hAlign = rtl ? HAlign::Right : HAlign::Left;
    // The node name is the card name cut at its first capital L, F or S, plus "MainText":
    // "tikTokFollow" gives "tikTok" and then "tikTokMainText". The T in "tikTok" is not among the
    // three letters, so it does not end the name early.
    store->amounts_[size_t(i)] =
        ui::AddText(card, std::string(look.cardName).substr(0, std::string(look.cardName).find_first_of("LFS")) +
                              "MainText",
                    {0.5f, 0.5f}, {300, 70}, "", prize, {-dir * 70, -40});
    ui::ButtonStyle follow;
    follow.face = ui::kBlue;
    follow.fontSize = 44;
    Button* button = ui::RoundButton(card, look.buttonName, {0.5f, 0.5f}, {270, 120}, "", follow, {dir * 340, 0});
    store->followLabels_[size_t(i)] = ui::ButtonLabel(button);
    store->cards_[size_t(i)] = card;
    store->cardButtons_[size_t(i)] = button;
  }
  // The named fields point at the same objects as the arrays and own nothing extra; a change made
  // through one is seen through the other.
  store->facebookLike = store->cards_[facebook];
  store->facebookLikeButton = store->cardButtons_[facebook];
  store->facebookMainText = store->amounts_[facebook];
  store->instagramFollow = store->cards_[instagram];
  store->instagramFollowButton = store->cardButtons_[instagram];
  store->instagramMainText = store->amounts_[instagram];
  store->tikTokFollow = store->cards_[tiktok];
  store->tikTokFollowButton = store->cardButtons_[tiktok];
  store->tikTokMainText = store->amounts_[tiktok];
  store->youtubeSuscribe = store->cards_[youtube];
  store->youtubeSuscribeButton = store->cardButtons_[youtube];
  store->youtubeMainText = store->amounts_[youtube];
  store->ButtonsInitialize();

  // The controller needs this pointer to the panel, not to the safe area or the content, because
  // the panel is the node that was built hidden.
  if (MainMenuController* mm = Session().mainMenuController) mm->storeScreen = panel;
}

// Build calls this once, after the arrays are filled, since every slot is dereferenced. The card
// and its follow button get the same listener, so a tap on either leads to OpenPage.
void StoreScreen::ButtonsInitialize() {
  for (int i = 0; i < kNetworkCount; ++i) {
    // The network is captured by value, so each listener keeps its own card's network after the
    // loop has moved on.
    const auto n = static_cast<Network>(i);
    auto open = [this, n] { OpenPage(n); };
    if (auto* card = cards_[size_t(i)]->GetBehaviour<Button>()) card->AddListener(open);
    cardButtons_[size_t(i)]->AddListener(open);
  }
}

// Runs on each show, so the texts follow the language current at that moment. The prize is written
// as a plain number, "100", without a translation.
void StoreScreen::TextLocalize() {
  L::Localize(*store_title, L::store_title);
  for (int i = 0; i < kNetworkCount; ++i) {
    L::Localize(*labels_[size_t(i)], *kLooks[i].label);
    L::Localize(*followLabels_[size_t(i)], L::store_follow_button);
    amounts_[size_t(i)]->text = std::to_string(kPrize);
  }
  L::Localize(*watchTitle_, L::watch_video_title);
  L::Localize(*newOffersText_, L::watch_video_new_offers_in);
  // The key ends in a space; the signed number reads "+25" in every direction.
  L::Localize(*watchButtonLabel_, L::watch_video_button,
              L::SignedNumber("+", WatchVideoOffer::kCoinsPerVideo, CurrentLanguage()));
}

// The texts come first, then the animation, the balance and the cards. Arrange must come last,
// because it places cards by whether they are active.
void StoreScreen::OnShow() {
  TextLocalize();
  // The opening animation: the content rises into place, or with reduced motion only fades in.
  auto& tweens = World::Get().tweens();
  // A panel reopened during its animation would otherwise have two tweens writing the same alpha
  // and position.
  tweens.KillAll(storeAnim);
  // The group is added on the first show and reused on later ones.
  auto* group = storeAnim->GetBehaviour<CanvasGroup>();
  if (!group) group = storeAnim->AddBehaviour<CanvasGroup>();
  const bool still = Accessibility::ReducedMotion();
  const float time = still ? Accessibility::kCrossFadeTime : 0.3f;
  Node* anim = storeAnim;
  const float restY = restY_;
  // The value a runs from 0 to 1. At 0 the content is transparent and 80 units below its resting
  // place, at 0.5 half visible and 40 below, at 1 opaque and at rest. With reduced motion the
  // offset stays 0 and only the alpha changes.
  tweens.Value(anim, 0, 1, time, Ease::OutQuad, [anim, group, still, restY](float a) {
    group->alpha = a;
    anim->rect.anchoredPosition.y = restY - (still ? 0.f : 80.f * (1 - a));
  });
  if (coinController) coinController->UpdateCoins();
  const GameData& data = GameData::Instance();
  for (int i = 0; i < kNetworkCount; ++i) {
    const auto n = static_cast<Network>(i);
    if (PageAddress(n).empty() || data.*CollectedFlag(n)) cards_[size_t(i)]->SetActive(false);
  }
  Arrange();
}

// Places the active cards from the top down and gives the shadows the same state. Call it after
// any change to which cards are active.
void StoreScreen::Arrange() {
  // Shown cards close up, so hidden ones leave no gaps.
  float top = kFirstCardTop;
  for (Node* card : cards_) {
    if (!card->activeSelf()) continue;
    // The position is the card's centre: with top at 424 the first card sits at -424 - 105 = -529
    // and the next at -763. If the first is hidden, the second takes -529 instead.
    card->rect.anchoredPosition = {0, -top - kCardHeight / 2};
    // The shadow is a sibling found by the card's name plus "Shadow", so it does not move with the
    // card and has to be placed as well, 12 units lower.
    if (Node* shadow = card->parent()->Find(card->name() + "Shadow"))
      shadow->rect.anchoredPosition = {0, -top - kCardHeight / 2 - 12};
    top += kCardHeight + kCardGap;
  }
  // A second pass over all cards, because the loop above skips hidden ones and their shadows must
  // be switched off too.
  for (Node* card : cards_)
    if (Node* shadow = card->parent()->Find(card->name() + "Shadow")) shadow->SetActive(card->activeSelf());
}

// The address is read again at the tap, so it reflects the remote settings held at that moment.
// The prize follows after kPrizeDelay, in a separate call.
void StoreScreen::OpenPage(Network n) {
  SoundController::PlaySound(SoundController::kClick);
  Utilities::OpenUrl(PageAddress(n));
  // On the scene's controller, so that closing the panel at once still pays the prize.
  Node* owner = Session().mainMenuController ? Session().mainMenuController->node() : node();
  Utilities::WaitFunction(owner, kPrizeDelay, [this, n] { Prize(n); });
}

void StoreScreen::Prize(Network n) {
  GameData& data = GameData::Instance();
  // Several taps within the delay each schedule a call. The first one sets the flag, and the later
  // ones stop here without a second event or payment.
  if (data.*CollectedFlag(n)) return;
  EventsManager::LogEventWithLanguageParameter(EventName(n));
  data.*CollectedFlag(n) = true;
  // The balance grows here, outside the check below, so the coins are credited even when there is
  // no menu controller to animate them.
  data.coins += kPrize;
  if (MainMenuController* mm = Session().mainMenuController) {
    // Into the panel's own counter while it is open (it covers the top bar's).
    Node* target = node()->ActiveInHierarchy() ? coinTarget : mm->coinAnimTarget;
    Utilities::Animation(mm->coinAnimPrefab, mm->mainCanvas, mm->mainCanvas, target, kPrize);
  }
  SoundController::PlaySound(SoundController::kSocialMediaReward);
  // The paid card goes at once, and Arrange moves the cards below it up by 234 units.
  cards_[n]->SetActive(false);
  Arrange();
}

}  // namespace zintora
