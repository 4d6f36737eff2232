// The question round's nodes: every layout number of the screen lives here. The screen fills
// its slot below the top bar; the upper part is anchored to the top, the buttons to the bottom,
// and the keyboard sits in the middle of what is left between the tiles and the buttons.
#include <cstdio>
#include <string>

#include "engine/Backend.h"
#include "engine/World.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayFinish.h"
#include "game/play/GameplayHearts.h"
#include "game/play/GameplayHints.h"
#include "game/play/GameplayRound.h"
#include "game/play/LifeTimerController.h"
#include "game/rating/FlowingRateUs.h"
#include "game/shell/FadeInAndOut.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {

// Builds the node tree of the question screen and hands its parts to the behaviours that run it.
// BuildGameplayScreen puts those behaviours on the screen node first; the builders then fill their
// view structs with pointers and attach button listeners that call back into them. Later siblings
// are drawn over earlier ones, so the order of creation is also the order of layers, from the
// title up to the skip area. The vertical positions share the constants below, so the tiles,
// keyboard and completion area move together.
constexpr float kTileAreaTop = 760;   // distance of the tile area's centre from the screen's top
constexpr float kRowOffset = 55;      // each tile row's distance from that centre
// Also sets the keyboard area's bottom inset, so a taller group pushes the keyboard up.
constexpr float kBottomGroupHeight = 190;

// Wrapping is off because these labels are single lines; a caller that needs more, like the life
// bubble's text, turns it back on.
ui::TextOptions Opt(float size, Color color = ui::kTextDark, bool autoSize = true) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.autoSize = autoSize;
  o.wrap = false;
  return o;
}

// Icons of this screen that the shared set does not have, as SVG on a 100 × 100 box.
std::string WheelSvg() {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>";
  // One colour for each of the eight 45° sectors, alternating so that neighbours differ.
  const char* colours[] = {"#ffd54a", "#ffffff", "#ffd54a", "#ffffff", "#ffd54a", "#ffffff", "#ffd54a", "#ffffff"};
  for (int i = 0; i < 8; ++i) {
    // A filled-in sector is around a hundred characters, well inside the buffer; snprintf would
    // cut a longer one short rather than write past the end.
    char seg[240];
    // The path is one sector of radius 42 from the top to 45°: 50 + 42 × sin 45° is 79.7 and 50 −
    // 42 × cos 45° is 20.3. Turning it by i × 45 about the centre closes the circle, so sector 3
    // stands at 135°.
    std::snprintf(seg, sizeof seg,
                  "<path d='M50 50 L50 8 A42 42 0 0 1 79.7 20.3 Z' fill='%s' transform='rotate(%d 50 50)'/>", colours[i],
                  i * 45);
    svg += seg;
  }
  // Appended after the sectors so that the ring, the hub and the pointer are painted over them.
  svg += "<circle cx='50' cy='50' r='42' fill='none' stroke='#ffffff' stroke-width='6'/>"
         "<circle cx='50' cy='50' r='9' fill='#e84848'/><path d='M42 2 L58 2 L50 16 Z' fill='#e84848'/></svg>";
  return svg;
}

std::string BulbSvg() {
  return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
         "<path d='M50 8 C30 8 18 23 18 40 C18 53 26 61 33 68 L33 76 L67 76 L67 68 C74 61 82 53 82 40 C82 23 70 8 50 8 Z' "
         "fill='#fff3a0' stroke='#ffffff' stroke-width='5'/>"
         "<rect x='35' y='80' width='30' height='8' rx='3' fill='#ffffff'/><rect x='39' y='91' width='22' height='6' "
         "rx='3' fill='#ffffff'/><path d='M42 60 L50 44 L58 60' fill='none' stroke='#f2a900' stroke-width='5'/></svg>";
}

std::string ShareSvg() {
  return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
         "<path d='M30 50 L70 24 M30 50 L70 76' stroke='#ffffff' stroke-width='8'/>"
         "<circle cx='28' cy='50' r='14' fill='#ffffff'/><circle cx='72' cy='24' r='14' fill='#ffffff'/>"
         "<circle cx='72' cy='76' r='14' fill='#ffffff'/></svg>";
}

// Replaces the icon of an IconButton with a picture drawn from SVG.
void SetPicture(Node* button, const std::string& svg) {
  // Relies on the child being named "icon", as the buttons here name it. Without that child, a
  // backend or a texture, the button simply keeps the icon it was built with.
  Node* icon = button->Find("icon");
  IBackend* backend = World::Exists() ? World::Get().backend() : nullptr;
  if (!icon || !backend) return;
  if (auto texture = backend->LoadTexture(svg)) icon->GetBehaviour<Image>()->sprite = texture;
}

// The screen node is inset by kTopBarHeight at the top, and the negative inset here cancels
// exactly that.
Node* FullScreen(Node* parent, const std::string& name, Color color) {
  Node* n = parent->AddChild(name);
  // Reaches over the top bar's height too, so nothing of the screen shows through at the top.
  n->rect.Stretch(0, 0, 0, -ui::kTopBarHeight);
  // The image is there even when the colour is fully transparent, because it is what lets the
  // layer catch touches: inputBlocker and skipArea are invisible in this way.
  n->AddBehaviour<Image>()->color = color;
  return n;
}

// Adds a fade component (the panels that fade out when a question is solved).
void Fades(Node* n) {
  // Only the fading out is switched on. GameplayRound::Clear sets the alpha of the round's panels
  // back to 1 for the next question.
  auto* f = n->AddBehaviour<FadeInAndOut>();
  f->fadeIn = false;
  f->fadeOutTime = 0.3f;
}

Node* TileRow(Node* parent, const std::string& name, float y) {
  Node* row = parent->AddChild(name);
  // Padding leaves 1020 units for tiles. Nine tiles of 100 with gaps of 10 take 980 and fit; ten
  // would take 1090, so GameplayRound::TilesLayout has to shrink them. It reads the width, padding
  // and spacing from this row.
  row->rect.Place({0.5f, 0.5f}, {1040, 110}, {0, y});
  auto* h = row->AddBehaviour<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding = {10, 10, 0, 0};
  h->alignment = HAlign::Center;
  // Keeps the row from stretching its cells, so the tile heights set by GameplayRound stand.
  h->expandHeight = false;
  return row;
}

Button* IconButton(Node* parent, const std::string& name, Vec2 anchor, Vec2 offset, ui::IconKind icon, Color face,
                   float size = 150) {
  ui::ButtonStyle s;
  s.face = face;
  // Half the size as the corner radius makes the button round: 75 for the default 150.
  s.cornerRadius = size / 2;
  s.edgeDepth = 8;
  Button* b = ui::RoundButton(parent, name, anchor, {size, size}, "", s, offset);
  // Raised by 4, half the edge depth, so the icon looks centred on the button's face and not on
  // face and edge together. The name "icon" is the one SetPicture looks for.
  ui::Icon(b->node(), "icon", icon, {0.5f, 0.5f}, {size * 0.5f, size * 0.5f}, ui::kTextLight, {0, 4});
  return b;
}

// The display stretches over whatever parent it has. heartDisplayHome and the life bubble's slot
// are both 220 × 330, so it fits either without a change to its parts; keep the two sizes equal.
void BuildHeartDisplay(GameplayHearts* hearts, Node* screen) {
  GameplayHeartsView& ev = hearts->view;
  ev.heartDisplayHome = screen->AddChild("heartDisplayHome");
  ev.heartDisplayHome->rect.Place({0, 1}, {220, 330}, {130, -370});
  Node* d = ev.heartDisplayHome->AddChild("heartDisplay");
  d->rect.Stretch();
  ev.heartDisplay = d;
  Fades(d);
  Image* heart = ui::Icon(d, "heartIcon", ui::IconKind::Heart, {0.5f, 1}, {170, 160}, ui::kHeart, {0, -85});
  ev.heartCount = ui::AddText(heart->node(), "heartCount", {0.5f, 0.55f}, {120, 90}, "8", Opt(70, ui::kTextLight));
  Node* bar = ui::Panel(d, "heartBar", {0.5f, 1}, {190, 28}, ui::kBackgroundDeep, 14, {0, -190});
  Node* fill = bar->AddChild("heartFill");
  fill->rect.Stretch();
  ev.heartFill = fill->AddBehaviour<Image>();
  ev.heartFill->color = ui::kHeart;
  ev.heartFill->cornerRadius = 14;
  // A filled image is drawn up to its fillAmount, so the bar's length changes without resizing the
  // node.
  ev.heartFill->filled = true;
  ev.nextLifeLabel = ui::AddText(d, "nextLifeLabel", {0.5f, 1}, {220, 44}, "", Opt(32, ui::kTextMuted), {0, -236})->node();
  ev.heartTimer = ui::AddText(d, "heartTimer", {0.5f, 1}, {220, 56}, "00:00", Opt(44, ui::kTextDark, false), {0, -284});
  ev.heartTimer->minSize = 16;
  ev.heartTimer->maxSize = 44;
  // Lies between the next-life label at -236 and the timer at -284 and overlaps both, so it is
  // meant to take their place, not to join them.
  ev.fullLabel = ui::AddText(d, "fullLabel", {0.5f, 1}, {220, 56}, "", Opt(44, ui::kGreenDark), {0, -250})->node();
  ev.lifeTimer = d->AddBehaviour<LifeTimerController>();
  ev.lifeTimer->timer = ev.heartTimer;
  // The same 44 as the timer text's font size and maxSize above; change them together.
  ev.lifeTimer->fontSize = 44;
}

void BuildBottomGroup(GameplayRound* round, GameplayHints* hints, Node* screen) {
  GameplayRoundView& rv = round->view;
  GameplayHintsView& hv = hints->view;
  Node* group = screen->AddChild("bottomGroup");
  group->rect.anchorMin = {0, 0};
  group->rect.anchorMax = {1, 0};
  group->rect.pivot = {0.5f, 0};
  group->rect.sizeDelta = {0, kBottomGroupHeight};
  // With the pivot on its lower edge the group covers 30 to 220 above the screen's bottom, and the
  // keyboard area's bottom inset of kBottomGroupHeight + 30 ends just there.
  group->rect.anchoredPosition = {0, 30};
  rv.bottomGroup = group;
  Fades(group);

  ui::ButtonStyle orange;
  orange.face = ui::kOrange;
  // The side buttons are centred 370 from the middle and 220 wide, so they begin at 260. The
  // 400-wide hint button ends at 200, which leaves a gap of 60 on each side.
  rv.stepBackButton = ui::RoundButton(group, "stepBackButton", {0.5f, 0.5f}, {220, 150}, "", orange, {-370, 0});
  ui::Icon(rv.stepBackButton->node(), "icon", ui::IconKind::Back, {0.5f, 0.5f}, {70, 70}, ui::kTextLight, {0, 4});
  // The listener holds a plain pointer, which works because the round's behaviour sits on the
  // screen node that also holds this button.
  rv.stepBackButton->AddListener([round] { round->StepBack(); });

  ui::ButtonStyle red;
  red.face = ui::kRed;
  rv.clearButton = ui::RoundButton(group, "clearButton", {0.5f, 0.5f}, {220, 150}, "", red, {370, 0});
  ui::Icon(rv.clearButton->node(), "icon", ui::IconKind::Close, {0.5f, 0.5f}, {70, 70}, ui::kTextLight, {0, 4});
  rv.clearButton->AddListener([round] { round->RemoveAllSelections(); });

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  hv.hintButton = ui::RoundButton(group, "hintButton", {0.5f, 0.5f}, {400, 150}, "", green, {0, 0});
  ui::Icon(hv.hintButton->node(), "icon", ui::IconKind::Star, {0.5f, 0.5f}, {100, 100}, ui::kTextLight, {0, 5});
  // Replaces the star from the line above; the star stays if the bulb cannot be drawn.
  SetPicture(hv.hintButton->node(), BulbSvg());
  hv.hintButton->AddListener([hints] { hints->Hint(); });
  // The badge on the hint button's corner: free hints left, or the coin price.
  hv.freeBadge = ui::Panel(hv.hintButton->node(), "freeBadge", {1, 1}, {96, 96}, ui::kBlue, 48, {-14, -10});
  hv.freeBadgeText = ui::FillText(hv.freeBadge, "amount", "3", Opt(52, ui::kTextLight), 8);
  // Hangs on the same corner as freeBadge and would cover it, so one of the two is to be active at
  // a time, as GameplayHints::HintHandle chooses.
  hv.coinBadge = ui::Panel(hv.hintButton->node(), "coinBadge", {1, 1}, {170, 84}, ui::kTopBarDark, 42, {-40, -10});
  ui::Icon(hv.coinBadge, "icon", ui::IconKind::Coin, {0, 0.5f}, {74, 74}, ui::kCoin, {36, 0});
  hv.coinBadgeText = ui::AddText(hv.coinBadge, "amount", {0.5f, 0.5f}, {90, 70}, "50", Opt(44, ui::kTextLight), {30, 0});
}

void BuildCompletion(GameplayRound* round, GameplayFinish* finish, Node* screen) {
  GameplayRoundView& rv = round->view;
  GameplayFinishView& fv = finish->view;
  // The completion area covers where the keyboard and the buttons were.
  Node* area = screen->AddChild("completionArea");
  // The tile area is 230 high around kTileAreaTop, so it ends at 875; an inset of 900 starts this
  // area 25 below it. presentLayer uses the same inset, so offsets in both count from the same
  // line.
  area->rect.Stretch(0, 0, 0, kTileAreaTop + 140);
  fv.completionArea = area;

  // A bare position marker without a picture, on the same spot as the gift bar's centre.
  fv.starStart = area->AddChild("starStart");
  fv.starStart->rect.Place({0.5f, 1}, {10, 10}, {0, -80});

  fv.giftBar = area->AddChild("giftBar");
  fv.giftBar->rect.Place({0.5f, 1}, {760, 140}, {0, -80});
  Node* track = ui::Panel(fv.giftBar, "track", {0.5f, 0.5f}, {640, 56}, ui::kBackgroundDeep, 28, {-50, 0});
  Node* fill = track->AddChild("giftBarFill");
  fill->rect.Stretch();
  fv.giftBarFill = fill->AddBehaviour<Image>();
  fv.giftBarFill->color = ui::kOrange;
  fv.giftBarFill->cornerRadius = 28;
  fv.giftBarFill->filled = true;
  // From the bar's centre the track reaches to 270 and the box starts at 255, so the box covers
  // the track's end and the fill seems to run into it.
  Node* box = ui::Panel(fv.giftBar, "giftIcon", {1, 0.5f}, {130, 120}, ui::kRed, 22, {-60, 0});
  ui::Panel(box, "ribbon", {0.5f, 0.5f}, {26, 120}, ui::kGoldLight, 6);
  ui::Panel(box, "lid", {0.5f, 1}, {150, 36}, ui::kRedDark, 12, {0, -10});
  // One alpha for the whole bar, including the shine that is added below as its child.
  fv.giftBar->AddBehaviour<CanvasGroup>();
  // A full bar makes its box glow: soft light and rays centred on the box, behind the bar, fading
  // out with it when the present takes over.
  fv.giftShine = fv.giftBar->AddChild("giftShine");
  fv.giftShine->rect.Place({1, 0.5f}, {300, 300}, {-60, 0});
  // Added after the track and the box, it would be drawn over them; as the first child it lies
  // behind.
  fv.giftShine->SetAsFirstSibling();
  // Each ray is a 300-long strip through the centre and shows on both sides, so six strips in
  // steps of 30° give twelve beams all the way round.
  for (int i = 0; i < 6; ++i) {
    Node* ray = ui::Panel(fv.giftShine, "ray" + std::to_string(i), {0.5f, 0.5f}, {40, 300}, ui::kGoldLight.WithAlpha(0.6f), 20);
    ray->rect.rotation = float(i) * 30.f;
    // The rays are decoration and must not take touches from what lies beneath.
    ray->GetBehaviour<Image>()->raycastTarget = false;
  }
  ui::Panel(fv.giftShine, "glow", {0.5f, 0.5f}, {190, 190}, ui::kGoldLight.WithAlpha(0.7f), 95)
      ->GetBehaviour<Image>()->raycastTarget = false;
  fv.giftShine->SetActive(false);

  fv.unlockPrompt = area->AddChild("unlockPrompt");
  // The text, number and star are 620, 110 and 80 wide; with two gaps of 14 they take 838 of the
  // 1000 units, and the layout centres them in the rest.
  fv.unlockPrompt->rect.Place({0.5f, 1}, {1000, 90}, {0, -690});
  auto* row = fv.unlockPrompt->AddBehaviour<HorizontalLayoutGroup>();
  row->spacing = 14;
  row->alignment = HAlign::Center;
  row->expandHeight = false;
  Node* promptText = fv.unlockPrompt->AddChild("text");
  promptText->rect.sizeDelta = {620, 80};
  fv.unlockPromptText = promptText->AddBehaviour<Text>();
  fv.unlockPromptText->fontSize = 56;
  fv.unlockPromptText->bold = true;
  fv.unlockPromptText->wrap = false;
  fv.unlockPromptText->color = ui::kTextDark;
  Node* starsText = fv.unlockPrompt->AddChild("stars");
  starsText->rect.sizeDelta = {110, 80};
  fv.unlockPromptStars = starsText->AddBehaviour<Text>();
  fv.unlockPromptStars->fontSize = 60;
  fv.unlockPromptStars->bold = true;
  fv.unlockPromptStars->color = ui::kGoldDark;
  Node* star = fv.unlockPrompt->AddChild("star");
  star->rect.sizeDelta = {80, 80};
  auto* starImage = star->AddBehaviour<Image>();
  starImage->sprite = ui::IconTexture(ui::IconKind::Star, ui::kStar);
  starImage->preserveAspect = true;

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  fv.nextButtons = area->AddChild("nextButtons");
  fv.nextButtons->rect.Place({0.5f, 1}, {1000, 180}, {0, -300});
  fv.nextButton = ui::RoundButton(fv.nextButtons, "nextButton", {0.5f, 0.5f}, {560, 160}, "NEXT", green);
  ui::ButtonLabel(fv.nextButton)->fontSize = 66;
  fv.nextButton->AddListener([finish] { finish->NextClick(); });

  // Covers 245 to 575 below the area's top, while nextButtons covers 210 to 390, so the two groups
  // must not be shown together.
  fv.claimPanel = area->AddChild("claimPanel");
  fv.claimPanel->rect.Place({0.5f, 1}, {1000, 330}, {0, -410});
  ui::ButtonStyle orange;
  orange.face = ui::kOrange;
  fv.claimButton = ui::RoundButton(fv.claimPanel, "claimButton", {0.5f, 1}, {660, 160}, "COLLECT x5", orange, {0, -90});
  ui::Icon(fv.claimButton->node(), "play", ui::IconKind::Play, {0, 0.5f}, {80, 80}, ui::kTextLight, {70, 4});
  fv.claimButton->node()->AddBehaviour<CanvasGroup>();
  // A local copy of the pointer for the listener to capture, so that ClaimClick is told which
  // button was pressed.
  Button* claim = fv.claimButton;
  fv.claimButton->AddListener([finish, claim] { finish->ClaimClick(claim); });
  ui::ButtonStyle plain;
  plain.face = ui::kGrey;
  plain.fontSize = 44;
  fv.noThanksButton = ui::RoundButton(fv.claimPanel, "noThanksButton", {0.5f, 1}, {420, 110}, "NO THANKS", plain, {0, -250});
  fv.noThanksButton->AddListener([finish] { finish->NoThanksClick(); });

  ui::ButtonStyle blue;
  blue.face = ui::kBlue;
  // A child of the screen, not of the completion area, because ShowSolvedLayout shows it on a
  // reopened question. It overlaps the bottom group, which is hidden at the same moment.
  rv.backButton = ui::RoundButton(screen, "backButton", {0.5f, 0}, {560, 150}, "BACK", blue, {0, 170});
  // The menu controller is looked up at each click, not captured, so the button does nothing when
  // there is none.
  rv.backButton->AddListener([] {
    if (auto* mm = Session().mainMenuController) {
      mm->SoundClick();
      mm->BackClick();
    }
  });

  // The inline rating prompt.
  fv.rateUsInline = FlowingRateUs::Build(area, "rateUsInline", {0.5f, 1}, {900, 200}, {0, -470}, true)->node();
}

}  // namespace

// Creates the whole screen once and returns it inactive; the caller has to activate it. The
// behaviours come before the nodes, because the builders write into their views and the listeners
// capture them.
Node* BuildGameplayScreen(Node* screensParent) {
  Node* screen = screensParent->AddChild("Gameplay");
  // Built inactive: the round wakes when it is first shown, with its nodes in place.
  screen->SetActive(false);
  // Leaves room for the top bar, so offsets from the top edge below are counted from under the
  // bar.
  screen->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  auto* g = screen->AddBehaviour<Gameplay>();
  auto* round = screen->AddBehaviour<GameplayRound>();
  auto* hints = screen->AddBehaviour<GameplayHints>();
  auto* hearts = screen->AddBehaviour<GameplayHearts>();
  auto* finish = screen->AddBehaviour<GameplayFinish>();
  // Gameplay is given its parts here, before the screen is ever active, since they reach one
  // another through it, as GameplayRound does with game().hearts() and game().finish().
  g->round_ = round;
  g->hints_ = hints;
  g->hearts_ = hearts;
  g->finish_ = finish;
  GameplayRoundView& rv = round->view;
  GameplayHeartsView& ev = hearts->view;
  GameplayFinishView& fv = finish->view;

  // ---- Title and level progress ----
  ui::TextOptions titleOpt = Opt(60);
  rv.title = ui::AddText(screen, "title", {0.5f, 1}, {980, 84}, "", titleOpt, {0, -60});
  Node* levelBar = ui::Panel(screen, "levelBar", {0.5f, 1}, {640, 34}, ui::kBackgroundDeep, 17, {-60, -128});
  Node* levelFill = levelBar->AddChild("fill");
  levelFill->rect.Stretch();
  rv.levelBarFill = levelFill->AddBehaviour<Image>();
  rv.levelBarFill->color = ui::kGreen;
  rv.levelBarFill->cornerRadius = 17;
  // Needed for GameplayRound::SetLevelBar, which moves the bar by writing fillAmount.
  rv.levelBarFill->filled = true;
  rv.levelBarText = ui::AddText(screen, "levelBarText", {0.5f, 1}, {200, 60}, "0/0", Opt(44, ui::kTextMuted), {340, -128});

  // ---- The logo ----
  rv.mainArea = screen->AddChild("mainArea");
  // Centred at 405 with a height of 470, it ends at 640, just above the tile area that starts at
  // 645. A taller logo area would run into the tiles.
  rv.mainArea->rect.Place({0.5f, 1}, {1080, 470}, {0, -405});
  rv.logoHolder = rv.mainArea->AddChild("logoHolder");
  rv.logoHolder->rect.Place({0.5f, 0.5f}, {540, 440});
  // Created before the card and 60 larger in both directions, so it shows as a rim of 30 around
  // the card.
  fv.logoShine = ui::Panel(rv.logoHolder, "logoShine", {0.5f, 0.5f}, {600, 500}, ui::kGoldLight.WithAlpha(0.6f), 80);
  Node* card = ui::Card(rv.logoHolder, "logoCard", {0.5f, 0.5f}, {540, 440});
  Node* logo = card->AddChild("logoImage");
  logo->rect.Stretch(30, 30, 30, 30);
  rv.logoImage = logo->AddBehaviour<Image>();
  rv.logoImage->preserveAspect = true;
  rv.logoLoader = ui::AddText(card, "logoLoader", {0.5f, 0.5f}, {300, 120}, "• • •", Opt(80, ui::kTextMuted))->node();
  // The button is on the holder, so it moves along when ImageClick takes the logo to the dim
  // background, and a second tap on the logo shrinks it again.
  rv.logoHolder->AddBehaviour<Button>()->AddListener([round] { round->ImageClick(); });

  BuildHeartDisplay(hearts, screen);
  // The round buttons form a column at 250, 420 and 590 from the top; the step of 170 leaves 20
  // between the two of 150.
  rv.wheelButton = IconButton(screen, "wheelButton", {1, 1}, {-130, -250}, ui::IconKind::Star, ui::kOrange)->node();
  SetPicture(rv.wheelButton, WheelSvg());
  rv.wheelButton->GetBehaviour<Button>()->AddListener([round] { round->LuckyWheelClick(); });
  Fades(rv.wheelButton);
  rv.videoButton = IconButton(screen, "videoButton", {1, 1}, {-130, -420}, ui::IconKind::Play, ui::kRed)->node();
  rv.videoButton->GetBehaviour<Button>()->AddListener([round] { round->VideoClick(); });
  Fades(rv.videoButton);
  rv.shareButton = IconButton(screen, "shareButton", {1, 1}, {-130, -590}, ui::IconKind::Globe, ui::kBlue, 130)->node();
  SetPicture(rv.shareButton, ShareSvg());
  rv.shareButton->GetBehaviour<Button>()->AddListener([round] { round->ShareClick(); });

  // ---- Tiles ----
  Node* tileArea = screen->AddChild("tileArea");
  // Its 230 units hold both rows, which are 110 high and centred 55 above and below the middle.
  // GameplayRound::CreateTiles sets the row positions again for each question.
  tileArea->rect.Place({0.5f, 1}, {1080, 230}, {0, -kTileAreaTop});
  rv.tileRow1 = TileRow(tileArea, "tileRow1", kRowOffset);
  rv.tileRow2 = TileRow(tileArea, "tileRow2", -kRowOffset);

  // ---- Keyboard: centred between the tiles and the buttons ----
  Node* keyboardArea = screen->AddChild("keyboardArea");
  // The top inset is 760 + 110 + 20 = 890, which is 15 below the tile area's end at 875. The
  // bottom inset of 220 is the upper edge of the button group.
  keyboardArea->rect.Stretch(0, kBottomGroupHeight + 30, 0, kTileAreaTop + kRowOffset * 2 + 20);
  Node* grid = keyboardArea->AddChild("keyboard");
  // The height is just a start value: GameplayRound::KeyboardLayout replaces it with one worked
  // out from the number of rows.
  grid->rect.Place({0.5f, 0.5f}, {1080, 290});
  auto* layout = grid->AddBehaviour<GridLayoutGroup>();
  // KeyboardLayout reads the 16 between rows to work out the grid's height.
  layout->spacing = {12, 16};
  layout->centerRows = true;
  rv.keyboard = grid;
  Fades(grid);

  BuildBottomGroup(round, hints, screen);
  BuildCompletion(round, finish, screen);

  // ---- Layers above the round ----
  fv.overlay = FullScreen(screen, "overlay", Color{0, 0, 0, 0.7f});
  // Gives the dimming one alpha, so that it can be faded as a whole.
  fv.overlay->AddBehaviour<CanvasGroup>();
  // Comes after the overlay, so the present and its coins stand bright above the dimmed round.
  Node* presentLayer = screen->AddChild("presentLayer");
  fv.presentLayer = presentLayer;
  presentLayer->rect.Stretch(0, 0, 0, kTileAreaTop + 140);
  fv.presentAnim = ui::Panel(presentLayer, "presentAnim", {0.5f, 1}, {330, 300}, ui::kRed, 36, {0, -200});
  ui::Panel(fv.presentAnim, "ribbon", {0.5f, 0.5f}, {60, 300}, ui::kGoldLight, 10);
  ui::Panel(fv.presentAnim, "lid", {0.5f, 1}, {380, 90}, ui::kRedDark, 24, {0, -20});
  fv.coinPresent = presentLayer->AddChild("coinPresent");
  fv.coinPresent->rect.Place({0.5f, 1}, {420, 200}, {0, -110});
  ui::Icon(fv.coinPresent, "coin", ui::IconKind::Coin, {0, 0.5f}, {180, 180}, ui::kCoin, {100, 0});
  fv.coinPresentText = ui::AddText(fv.coinPresent, "amount", {1, 0.5f}, {220, 160}, "10", Opt(110, ui::kGoldDark), {-110, 0});

  rv.bigImageBackground = FullScreen(screen, "bigImageBackground", ui::kDim);
  // A tap beside the enlarged logo calls the same toggle as a tap on it, and so closes it.
  rv.bigImageBackground->AddBehaviour<Button>()->AddListener([round] { round->ImageClick(); });

  ev.lifeBubble = FullScreen(screen, "lifeBubble", ui::kDim);
  // The listener sits on the full-screen layer, so a tap on the dimmed area around the bubble
  // closes it.
  ev.lifeBubble->AddBehaviour<Button>()->AddListener([hearts] { hearts->DisableOutOfLifes(); });
  Node* bubble = ui::Card(ev.lifeBubble, "bubble", {0, 1}, {720, 380}, {520, -560});
  ev.lifeBubbleText = ui::AddText(bubble, "text", {0.5f, 0.5f}, {420, 300}, "", Opt(46), {130, 0});
  // Opt turns wrapping off, but this message runs over several lines.
  ev.lifeBubbleText->wrap = true;
  ev.lifeBubbleSlot = bubble->AddChild("slot");
  // Measured from the bubble's left edge the slot covers 30 to 250 and the text starts at 280, so
  // the heart display and the message stand side by side.
  ev.lifeBubbleSlot->rect.Place({0, 0.5f}, {220, 330}, {140, 0});

  // It has no listener: it only swallows touches. WaitBeforeAnswer raises it above its siblings
  // while a wrong attempt is on show, and Clear hides it.
  rv.inputBlocker = FullScreen(screen, "inputBlocker", Color{0, 0, 0, 0});
  // Created last, so it lies over the other layers, and a tap anywhere on the screen skips the
  // running animation.
  fv.skipArea = FullScreen(screen, "skipArea", Color{0, 0, 0, 0});
  fv.skipArea->AddBehaviour<Button>()->AddListener([finish] { finish->SkipAnimationButton(); });
  return screen;
}

}  // namespace zintora
