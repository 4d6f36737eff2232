// The layout of the leaderboard screen and of one of its rows: numbers of the layout live here,
// the behaviour in LeaderBoardScreen.cpp and LeaderBoardScroll.cpp.
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/Ui.h"
#include "game/social/LeaderBoardScreen.h"
#include "game/social/LeaderBoardScroll.h"

namespace zintora {
using namespace engine;

namespace {
constexpr float kRowWidth = 1008;
// The list's bottom inset, the backdrop and the pinned row are all worked out from this height, so
// changing it moves them together.
constexpr float kPinnedHeight = 170;
constexpr float kListTop = 300;

ui::TextOptions Opt(float size, Color color, HAlign align = HAlign::Center) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.wrap = false;
  o.hAlign = align;
  return o;
}

// The label starts empty and the face in the "off" colours; TextsLocalize fills in both when the
// screen is shown. The corner radius follows the height: 130 gives about 54, 96 gives 40.
LeaderBoardTab Tab(Node* parent, const std::string& name, Vec2 size, Vec2 offset, float fontSize) {
  ui::ButtonStyle s;
  s.face = ui::kCard;
  s.textColor = ui::kTextMuted;
  s.cornerRadius = size.y / 2.4f;
  s.edgeDepth = 8;
  s.fontSize = fontSize;
  LeaderBoardTab tab;
  tab.button = ui::RoundButton(parent, name, {0.5f, 1}, size, "", s, offset);
  tab.label = ui::ButtonLabel(tab.button);
  return tab;
}

// Places a node's left edge at `x` from the parent's left, centred vertically.
void PlaceLeft(Node* n, Vec2 size, float x) { n->rect.Place({0, 0.5f}, size, {x, 0}, {0, 0.5f}); }

// Anchored to the bottom right corner of the parent. The radius is half the side of 110, which
// makes the button round.
Button* JumpButton(Node* parent, const std::string& name, const char* arrow, Vec2 offset) {
  ui::ButtonStyle s;
  s.face = ui::kBlue;
  s.cornerRadius = 55;
  s.edgeDepth = 8;
  s.fontSize = 56;
  Button* b = ui::RoundButton(parent, name, {1, 0}, {110, 110}, arrow, s, offset);
  b->node()->AddBehaviour<CanvasGroup>();
  return b;
}
}  // namespace

// Builds one row, used for the pinned player row as well. Later children lie over earlier ones, so
// the background comes first, then the player's strip, then the contents. The strip is 16 smaller
// than the background each way, which leaves a rim of 8 around it.
LeaderBoardCell* LeaderBoardCell::Build(Node* cell) {
  auto* c = cell->AddBehaviour<LeaderBoardCell>();
  Node* bg = ui::Panel(cell, "Bg", {0.5f, 0.5f}, {kRowWidth, kHeight - 16}, ui::kCard, 34);
  c->Bg = bg;
  c->bgButton = bg->AddBehaviour<Button>();
  // A row does not react to presses until both switches are turned on; the listener checks
  // interactable once more itself.
  c->bgButton->interactable = false;
  c->bgButton->enabled = false;
  c->bgButton->AddListener([c] {
    if (!c->bgButton->interactable) return;
    // A window opened from a row may be closed without choosing a name; the one
    // LeaderBoardScreen::OnShow opens on the first visit does not get this permission here.
    if (PopUpManager* manager = Session().popUpManager)
      if (PopUp* window = manager->OpenUserNamePopUp()) window->canClosePopUp = true;
  });
  Node* strip = ui::Panel(cell, "userStrip", {0.5f, 0.5f}, {kRowWidth - 16, kHeight - 32}, ui::Rgb(255, 240, 196), 28);
  // The strip covers the background button, so it must let presses through; the medal, the flag
  // and the shine do the same.
  strip->GetBehaviour<Image>()->raycastTarget = false;
  c->userStrip = strip;

  Node* medal = ui::Panel(cell, "medal", {0, 0.5f}, {104, 104}, ui::kGold, 52, {86, 0});
  medal->GetBehaviour<Image>()->raycastTarget = false;
  c->medal = medal->GetBehaviour<Image>();
  // Same anchor and offset as the medal, so the number stands in its centre.
  c->placeText = ui::AddText(cell, "placeText", {0, 0.5f}, {150, 90}, "", Opt(50, ui::kTextDark), {86, 0});

  Node* flag = cell->AddChild("country");
  PlaceLeft(flag, {84, 58}, 170);
  c->country = flag->AddBehaviour<Image>();
  c->country->preserveAspect = true;
  c->country->raycastTarget = false;

  Node* nameNode = cell->AddChild("userName");
  // In a row 1008 wide the flag ends at 170 + 84 = 254 and the name runs from 272 to 717. The
  // pencil, 80 wide and centred 250 from the right edge, begins at 718, so widening the name would
  // put it under the pencil.
  PlaceLeft(nameNode, {445, 90}, 272);
  c->userName = nameNode->AddBehaviour<Text>();
  c->userName->text = "";
  c->userName->fontSize = 46;
  c->userName->bold = true;
  c->userName->hAlign = HAlign::Left;
  // Long names shrink from 46 down to 22 to fit that width.
  c->userName->autoSize = true;
  c->userName->minSize = 22;

  // The shine travels from the start of the name; a soft light band over the letters.
  Node* shineHolder = cell->AddChild("shineHolder");
  // Shares the name's left edge of 272, so the shine's own position is measured from the start of
  // the name. Move both together.
  PlaceLeft(shineHolder, {1, 90}, 272);
  Node* shine = ui::Panel(shineHolder, "shine", {0.5f, 0.5f}, {30, 80}, ui::Rgb(255, 255, 255, 0.4f), 14);
  shine->GetBehaviour<Image>()->raycastTarget = false;
  c->shine = shine;

  c->editorIcon = ui::AddText(cell, "editorIcon", {1, 0.5f}, {80, 80}, "✏️", Opt(48, ui::kTextDark), {-250, 0})->node();
  c->starsText = ui::AddText(cell, "starsText", {1, 0.5f}, {150, 90}, "", Opt(50, ui::kTextDark, HAlign::Right),
                             {-160, 0});
  ui::Icon(cell, "star", ui::IconKind::Star, {1, 0.5f}, {64, 64}, ui::kStar, {-52, 0});
  // Right to left: the row starts with its place at the right and ends with its stars at the left.
  if (ui::RightToLeftLayout()) {
    c->rightToLeft = true;
    // These texts must equal the names given to the children above; a name that is not found is
    // skipped silently and its part stays on the left-to-right side. The background and the strip
    // are centred and need no mirroring.
    for (const char* name : {"medal", "placeText", "country", "userName", "shineHolder", "editorIcon", "starsText", "star"})
      if (Node* n = cell->Find(name)) ui::MirrorX(n);
  }
  return c;
}

Node* LeaderBoardScreen::Build(Node* screensParent) {
  Node* screen = screensParent->AddChild("LeaderBoardScreen");
  // Hidden before the behaviour is added, so that the uploads OnShow starts wait for the first
  // real visit.
  screen->SetActive(false);
  screen->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  auto* s = screen->AddBehaviour<LeaderBoardScreen>();

  // ---- Tabs: world and country, then the three periods ----
  s->globalButton = Tab(screen, "globalButton", {492, 130}, {-258, -95}, 52);
  s->localButton = Tab(screen, "localButton", {492, 130}, {258, -95}, 52);
  s->weekButton = Tab(screen, "weekButton", {324, 96}, {-342, -232}, 42);
  s->monthButton = Tab(screen, "monthButton", {324, 96}, {0, -232}, 42);
  s->allTimeButton = Tab(screen, "allTimeButton", {324, 96}, {342, -232}, 42);
  // One tab of each group has to be on from the start, as SelectedIndex reads them; this pair
  // gives list 0, the world's week. Their colours follow in TextsLocalize.
  s->globalButton.on = s->weekButton.on = true;
  s->globalButton.button->AddListener([s] { s->GlobalClick(); });
  s->localButton.button->AddListener([s] { s->LocalClick(); });
  s->weekButton.button->AddListener([s] { s->WeekClick(); });
  s->monthButton.button->AddListener([s] { s->MonthClick(); });
  s->allTimeButton.button->AddListener([s] { s->AllTimeClick(); });

  // ---- The list, the pinned row of the player, the jump buttons ----
  Node* listNode = screen->AddChild("leaderBoardScroll");
  // The bottom inset is 170 + 40 = 210, while the backdrop of the pinned row is 200 high, so the
  // list ends 10 above it.
  listNode->rect.Stretch(36, kPinnedHeight + 40, 36, kListTop);
  auto* scroll = listNode->AddBehaviour<ScrollRect>();
  Node* content = listNode->AddChild("content");
  scroll->content = content;
  auto* list = listNode->AddBehaviour<LeaderBoardScroll>();
  list->scrollRect = scroll;
  s->leaderBoardScroll = list;

  Node* pinnedBg = ui::Panel(screen, "userPrefabBg", {0.5f, 0}, {1080, kPinnedHeight + 30}, ui::kBackgroundDeep, 0,
                             {0, (kPinnedHeight + 30) / 2});
  pinnedBg->GetBehaviour<Image>()->raycastTarget = false;
  list->userPrefabBg = pinnedBg;
  // Added after its backdrop so that it is drawn on top of it.
  Node* pinned = screen->AddChild("currentUserPrefab");
  pinned->rect.Place({0.5f, 0}, {kRowWidth, LeaderBoardCell::kHeight}, {0, kPinnedHeight / 2 + 14});
  list->currentUserPrefab = LeaderBoardCell::Build(pinned);

  Button* top = JumpButton(screen, "topScroll", "▲", {-90, 418});
  top->AddListener([list] { list->Top(); });
  list->topScroll = top->node();
  // The buttons are 110 high and 130 apart, which leaves 20 between them.
  Button* bottom = JumpButton(screen, "bottomScroll", "▼", {-90, 288});
  bottom->AddListener([list] { list->Bottom(); });
  list->bottomScroll = bottom->node();
  // Right to left: the world tab and the week tab come first on the right.
  if (ui::RightToLeftLayout())
    for (Node* n : {s->globalButton.button->node(), s->localButton.button->node(), s->weekButton.button->node(),
                    s->monthButton.button->node(), s->allTimeButton.button->node(), top->node(), bottom->node()})
      ui::MirrorX(n);

  // ---- Over everything: the wait blocker and the no-internet panel ----
  Node* block = ui::Fill(screen, "imageBlock", ui::Rgb(255, 255, 255, 0.01f));
  ui::AddText(block, "loader", {0.5f, 0.5f}, {400, 120}, "• • •", Opt(90, ui::kTextMuted));
  block->SetActive(false);
  s->imageBlock = block;

  Node* holder = screen->AddChild("noInternetObject");
  holder->rect.Stretch();
  ui::Fill(holder, "dim", ui::Rgb(232, 238, 250, 0.7f));
  Node* panel = ui::Card(holder, "panel", {0.5f, 0.5f}, {920, 640}, {0, 40});
  ui::Icon(panel, "wifi", ui::IconKind::Wifi, {0.5f, 1}, {130, 130}, ui::kRed, {0, -110});
  ui::TextOptions title = Opt(62, ui::kTextDark);
  s->noInternetTitle = ui::AddText(panel, "title", {0.5f, 1}, {820, 90}, "", title, {0, -235});
  ui::TextOptions body = Opt(44, ui::kTextMuted);
  // Only the description may break into several lines; the title is kept on one.
  body.wrap = true;
  s->noInternetDescription = ui::AddText(panel, "description", {0.5f, 1}, {800, 150}, "", body, {0, -365});
  Button* retry = ui::RoundButton(panel, "tryAgainButton", {0.5f, 0}, {560, 140}, "", {}, {0, 100});
  s->noInternetTryAgain = ui::ButtonLabel(retry);
  retry->AddListener([s] { s->TryAgainGetData(); });
  // Stays hidden until an upload pass or a list request fails.
  holder->SetActive(false);
  s->noInternetObject = holder;
  return screen;
}

}  // namespace zintora
