// The champions quiz screen's nodes: the title, then one of three views — the lock view (a locked
// trophy, the star number that opens the quiz, keep playing), the enter view (the trophy, the day's
// quiz, enter) and the done view (congratulations, the countdown to the next day, another quiz for
// coins, one more question for a video). Every layout number of the screen lives here.
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/shell/Ui.h"
#include "game/social/ChampionScreen.h"

namespace zintora {
using namespace engine;

namespace {

ui::TextOptions Opt(float size, Color color, bool wrap = false) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.wrap = wrap;
  return o;
}

Node* View(Node* screen, const std::string& name) {
  Node* v = screen->AddChild(name);
  v->rect.Stretch(0, 0, 0, 170);
  v->SetActive(false);
  return v;
}

// A gold disc with the trophy, on a soft ring; dimmed while the quiz is locked.
void Trophy(Node* parent, float y, bool dimmed) {
  Node* ring = ui::Panel(parent, "trophyRing", {0.5f, 1}, {400, 400}, ui::kGoldLight.WithAlpha(dimmed ? 0.35f : 0.6f), 200, {0, y});
  ring->GetBehaviour<Image>()->raycastTarget = false;
  Node* disc = ui::Panel(ring, "disc", {0.5f, 0.5f}, {320, 320}, dimmed ? ui::kGrey : ui::kGold, 160);
  disc->GetBehaviour<Image>()->raycastTarget = false;
  ui::Icon(disc, "trophy", ui::IconKind::Trophy, {0.5f, 0.5f}, {210, 210}, dimmed ? ui::kGreyDark : ui::kGoldDark, {0, 6});
  if (dimmed) {
    Node* lock = ui::Panel(disc, "lock", {1, 0}, {120, 120}, ui::kTopBarDark, 60, {-30, 30});
    lock->GetBehaviour<Image>()->raycastTarget = false;
    ui::Icon(lock, "star", ui::IconKind::Star, {0.5f, 0.5f}, {74, 74}, ui::kStar);
  }
}

Button* BigButton(Node* parent, const std::string& name, Color face, float y, Vec2 size = {640, 170}) {
  ui::ButtonStyle s;
  s.face = face;
  s.fontSize = 66;
  s.cornerRadius = 60;
  return ui::RoundButton(parent, name, {0.5f, 1}, size, "", s, {0, y});
}

}  // namespace

Node* ChampionScreen::Build(Node* screensParent) {
  Node* screen = screensParent->AddChild("ChampionScreen");
  screen->SetActive(false);
  screen->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  auto* c = screen->AddBehaviour<ChampionScreen>();

  Node* band = ui::Panel(screen, "titleBand", {0.5f, 1}, {1080, 150}, ui::kGold, 0, {0, -75});
  band->GetBehaviour<Image>()->raycastTarget = false;
  c->titleText = ui::FillText(band, "titleText", "", Opt(70, ui::kTextLight), 24);

  // ---- Lock view ----
  Node* lock = View(screen, "lockScreen");
  Trophy(lock, -220, true);
  c->lockedDescription = ui::AddText(lock, "lockedDescription", {0.5f, 1}, {940, 200}, "", Opt(50, ui::kTextDark, true), {0, -720});
  Node* stars = ui::Panel(lock, "starsBadge", {0.5f, 1}, {360, 120}, ui::kTopBarDark, 60, {0, -900});
  ui::Icon(stars, "star", ui::IconKind::Star, {0, 0.5f}, {100, 100}, ui::kStar, {60, 0});
  c->starsToUnlockChampionText = ui::AddText(stars, "starsToUnlockChampionText", {0.5f, 0.5f}, {220, 96}, "",
                                             Opt(64, ui::kTextLight), {40, 0});
  c->lockedInfo = ui::AddText(lock, "lockedInfo", {0.5f, 1}, {940, 140}, "", Opt(44, ui::kTextMuted, true), {0, -1060});
  c->lockedButton = BigButton(lock, "lockedButton", ui::kBlue, -1250);
  c->lockedButton->AddListener([c] { c->LockedClick(); });
  c->lockScreen = lock;

  // ---- Enter view ----
  Node* enter = View(screen, "enterScreen");
  Trophy(enter, -220, false);
  c->unlockDescription = ui::AddText(enter, "unlockDescription", {0.5f, 1}, {960, 260}, "", Opt(52, ui::kTextDark, true), {0, -760});
  c->enterButton = BigButton(enter, "enterButton", ui::kGreen, -1050);
  c->enterButton->AddListener([c] { c->EnterClick(); });
  c->enterScreen = enter;

  // ---- Done view ----
  Node* done = View(screen, "doneScreen");
  c->completeTitle = ui::AddText(done, "completeTitle", {0.5f, 1}, {960, 100}, "", Opt(70, ui::kGoldDark), {0, -90});
  c->completeDescription = ui::AddText(done, "completeDescription", {0.5f, 1}, {940, 150}, "", Opt(46, ui::kTextDark, true), {0, -220});
  Node* clock = ui::Panel(done, "timerPanel", {0.5f, 1}, {520, 130}, ui::kTopBarDark, 65, {0, -370});
  ui::TextOptions t = Opt(78, ui::kTextLight);
  t.autoSize = false;
  c->timer = ui::FillText(clock, "timer", "00:00:00", t, 10);
  Node* card = ui::Card(done, "card", {0.5f, 1}, {960, 800}, {0, -890});
  // One line, shrunk to fit: wrapped, a Japanese sentence left its last two characters alone.
  c->completeInfo = ui::AddText(card, "completeInfo", {0.5f, 1}, {880, 140}, "", Opt(50, ui::kTextDark), {0, -100});
  c->buyButton = BigButton(card, "buyButton", ui::kGreen, -280, {520, 160});
  if (Text* label = ui::ButtonLabel(c->buyButton)) label->node()->SetActive(false);
  ui::Icon(c->buyButton->node(), "coin", ui::IconKind::Coin, {0.5f, 0.5f}, {100, 100}, ui::kCoin, {-80, 6});
  c->buyAmontText = ui::AddText(c->buyButton->node(), "buyAmontText", {0.5f, 0.5f}, {200, 100}, "",
                                Opt(70, ui::kTextLight), {60, 6});
  c->buyButton->AddListener([c] { c->BuyButton(); });
  c->orWatchText = ui::AddText(card, "orWatchText", {0.5f, 1}, {860, 90}, "", Opt(46, ui::kTextMuted), {0, -440});
  c->watchVideoButton = BigButton(card, "watchVideoButton", ui::kOrange, -590, {520, 160});
  if (Text* label = ui::ButtonLabel(c->watchVideoButton)) label->node()->rect.Stretch(130, 16, 30, 6);
  ui::Icon(c->watchVideoButton->node(), "play", ui::IconKind::Play, {0, 0.5f}, {76, 76}, ui::kTextLight, {80, 6});
  Button* video = c->watchVideoButton;
  video->AddListener([c, video] { c->Video(video); });
  c->doneScreen = done;
  return screen;
}

}  // namespace zintora
