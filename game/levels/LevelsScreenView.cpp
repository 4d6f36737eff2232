// The levels screen's nodes: the three entries at the top, the inline rating prompt's slot, the
// list, the input blocker of the animated scroll and the finger tutorial's dimming and holder.
// Every layout number of the screen lives here.
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/levels/LevelsScreen.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/wheel/LuckyWheelButton.h"
#include "game/rating/FlowingRateUs.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {

// Shared by both rows of entries, which reach down to 24 + 200 + 26 + 200 = 450. The rating
// prompt's -484 in BuildRateUsSlot is a separate number and does not follow a change made here.
constexpr float kEntryHeight = 200;

// A wide rounded entry with an icon on the left and a bold label ("label").
Button* Entry(Node* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset, Color face,
              ui::IconKind icon, Color iconColor) {
  ui::ButtonStyle s;
  s.face = face;
  s.cornerRadius = 44;
  s.edgeDepth = 12;
  s.fontSize = 60;
  Button* b = ui::RoundButton(parent, name, anchor, size, "", s, offset);
  // A lighter band across the upper half gives the face a glossy look.
  Node* gloss = ui::Panel(b->node(), "gloss", {0.5f, 1}, {size.x - 40, size.y * 0.34f}, ui::Rgb(255, 255, 255, 0.16f),
                          30, {0, -22});
  gloss->GetBehaviour<Image>()->raycastTarget = false;
  Node* disc = ui::Panel(b->node(), "iconDisc", {0, 0.5f}, {140, 140}, ui::Rgb(255, 255, 255, 0.22f), 70, {100, 6});
  disc->GetBehaviour<Image>()->raycastTarget = false;
  ui::Icon(disc, "icon", icon, {0.5f, 0.5f}, {96, 96}, iconColor);
  if (Text* label = ui::ButtonLabel(b)) {
    // The disc is centred at 100 and 140 wide, so it ends at 170 and the label starts 20 after it.
    // The second margin is 6 plus the edge depth of 12, which centres the text on the face without
    // its edge.
    label->node()->rect.Stretch(190, s.edgeDepth + 6, 30, 6);
    label->hAlign = HAlign::Center;
  }
  return b;
}

void BuildRateUsSlot(LevelsScrollRect* list, Node* screen) {
  // Built under the screen rather than in the list's content, so it does not scroll away with the
  // rows. The callback below lets the prompt give its room back to the list.
  FlowingRateUs* prompt = FlowingRateUs::Build(screen, "rateUs", {0.5f, 1}, {1008, 205}, {0, -484 - 114}, false);
  prompt->restoreListSpacing = [list] { list->ScrollRectPaddingFix(); };
  list->rateUs = prompt->node();
}

}  // namespace

Node* LevelsScreen::Build(Node* screensParent) {
  Node* screen = screensParent->AddChild("LevelsScreen");
  screen->SetActive(false);
  screen->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  auto* s = screen->AddBehaviour<LevelsScreen>();

  // ---- Entries ----
  Button* champion = Entry(screen, "championEntry", {0.5f, 1}, {1008, kEntryHeight}, {0, -24 - kEntryHeight / 2},
                           ui::kGold, ui::IconKind::Trophy, ui::kTextLight);
  champion->AddListener([s] { s->ChampionClick(); });
  s->championEntry = champion->node();
  const float rowY = -24 - kEntryHeight - 26 - kEntryHeight / 2;
  Button* leaderboard = Entry(screen, "leaderBoardEntry", {0.5f, 1}, {492, kEntryHeight}, {-258, rowY}, ui::kBlue,
                              ui::IconKind::Globe, ui::kTextLight);
  leaderboard->AddListener([s] { s->LeaderBoardClick(); });
  s->leaderBoardEntry = leaderboard->node();
  Button* wheel = Entry(screen, "luckyWheelEntry", {0.5f, 1}, {492, kEntryHeight}, {258, rowY}, ui::kOrange,
                        ui::IconKind::Star, ui::kTextLight);
  wheel->AddListener([s] { s->LuckyWheelClick(); });
  LuckyWheelButton::Attach(wheel);
  s->luckyWheelEntry = wheel->node();
  // Right to left: the leaderboard first at the right, each icon at its entry's right end.
  // Parts other layers add to the entries later turn themselves.
  if (ui::RightToLeftLayout())
    for (Node* entry : {s->championEntry, s->leaderBoardEntry, s->luckyWheelEntry}) ui::MirrorTree(entry);

  // ---- The list ----
  Node* listNode = screen->AddChild("LevelsScrollRect");
  auto* scroll = listNode->AddBehaviour<ScrollRect>();
  Node* content = listNode->AddChild("content");
  scroll->content = content;
  auto* list = listNode->AddBehaviour<LevelsScrollRect>();
  list->scrollRect = scroll;
  list->SetTopSpace(list->regularTopSpace);
  s->list = list;
  BuildRateUsSlot(list, screen);

  // ---- Over the list ----
  Node* block = ui::Fill(screen, "imageBlock", {0, 0, 0, 0});
  block->SetActive(false);
  list->imageBlock = block;
  Node* dim = ui::Fill(screen, "fingerDim", ui::kDim);
  dim->rect.Stretch(0, 0, 0, -ui::kTopBarHeight);
  dim->SetActive(false);
  list->fingerDim = dim;
  Node* holder = screen->AddChild("fingerHolder");
  holder->rect.Stretch();
  list->fingerHolder = holder;
  return screen;
}

// Fills the labels that Entry leaves empty. OnShow calls it on each show, so a language changed
// elsewhere is picked up on return.
void LevelsScreen::Localize() {
  auto set = [](Node* entry, const L::Translation& key) {
    if (!entry) return;
    if (Node* label = entry->Find("label"))
      if (auto* t = label->GetBehaviour<Text>()) L::Localize(*t, key);
  };
  set(championEntry, L::champions_quiz_title);
  set(leaderBoardEntry, L::leaderboard_title);
  set(luckyWheelEntry, L::luckyspin_spin_title);
  if (list && list->rateUs)
    if (auto* prompt = list->rateUs->GetBehaviour<FlowingRateUs>()) prompt->TextsLocalize();
}

}  // namespace zintora
