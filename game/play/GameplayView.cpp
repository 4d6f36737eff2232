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
#include "game/play/LifeTimerController.h"
#include "game/rating/FlowingRateUs.h"
#include "game/shell/FadeInAndOut.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {

constexpr float kTileAreaTop = 760;   // distance of the tile area's centre from the screen's top
// The rows are 110 high, twice this offset, so they meet at the centre line: their own centres lie
// 705 and 815 below the screen's top.
constexpr float kRowOffset = 55;      // each tile row's distance from that centre
// Used both for the button group and for the keyboard area's lower inset, so the keyboard moves
// along when the group grows.
constexpr float kBottomGroupHeight = 190;

// Text on this screen is kept to one line and shrinks to fit by default. The timer turns autoSize
// off to hold its digits at one size, and the life bubble turns wrapping back on.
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
  // Draws one 45-degree wedge eight times, turned by 45 degrees more each time. Its outer corner
  // is 50 + 42 · sin 45° = 79.7 across and 50 − 29.7 = 20.3 down; a new radius needs a new corner.
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>";
  const char* colours[] = {"#ffd54a", "#ffffff", "#ffd54a", "#ffffff", "#ffd54a", "#ffffff", "#ffd54a", "#ffffff"};
  for (int i = 0; i < 8; ++i) {
    // A finished wedge takes less than half of this buffer. snprintf would cut a longer one off,
    // leaving broken markup.
    char seg[240];
    std::snprintf(seg, sizeof seg,
                  "<path d='M50 50 L50 8 A42 42 0 0 1 79.7 20.3 Z' fill='%s' transform='rotate(%d 50 50)'/>", colours[i],
                  i * 45);
    svg += seg;
  }
  // SVG paints in document order, so the ring, the hub and the pointer come after the wedges to
  // lie on top.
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
  // Needs a child named "icon", which the buttons here are given when built. Without a backend or
  // a texture the shared icon stays, so the button is not left blank.
  Node* icon = button->Find("icon");
  IBackend* backend = World::Exists() ? World::Get().backend() : nullptr;
  if (!icon || !backend) return;
  if (auto texture = backend->LoadTexture(svg)) icon->GetBehaviour<Image>()->sprite = texture;
}

// Makes a layer with a coloured image across the whole screen. The dimmed backgrounds use it, and
// so do the two clear layers that hold back or catch taps.
Node* FullScreen(Node* parent, const std::string& name, Color color) {
  Node* n = parent->AddChild(name);
  // Reaches over the top bar's height too, so nothing of the screen shows through at the top.
  n->rect.Stretch(0, 0, 0, -ui::kTopBarHeight);
  n->AddBehaviour<Image>()->color = color;
  return n;
}

// Adds a fade component (the panels that fade out when a question is solved).
void Fades(Node* n) {
  auto* f = n->AddBehaviour<FadeInAndOut>();
  // FadeAndHide looks for this component. Its 0.3 s is also the delay before FinishLevel1, so the
  // two should change together.
  f->fadeIn = false;
  f->fadeOutTime = 0.3f;
}

// One centred row for the letter tiles. The padding of 10 at each side leaves 1020 of the 1040
// units for tiles and the gaps of 10 between them.
Node* TileRow(Node* parent, const std::string& name, float y) {
  Node* row = parent->AddChild(name);
  row->rect.Place({0.5f, 0.5f}, {1040, 110}, {0, y});
  auto* h = row->AddBehaviour<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding = {10, 10, 0, 0};
  h->alignment = HAlign::Center;
  h->expandHeight = false;
  return row;
}

Button* IconButton(Node* parent, const std::string& name, Vec2 anchor, Vec2 offset, ui::IconKind icon, Color face,
                   float size = 150) {
  ui::ButtonStyle s;
  s.face = face;
  // Half the size as radius makes the button round: 150 gives 75, and the icon takes half of the
  // width.
  s.cornerRadius = size / 2;
  s.edgeDepth = 8;
  Button* b = ui::RoundButton(parent, name, anchor, {size, size}, "", s, offset);
  ui::Icon(b->node(), "icon", icon, {0.5f, 0.5f}, {size * 0.5f, size * 0.5f}, ui::kTextLight, {0, 4});
  return b;
}

// The display is a separate node inside a fixed home, so SetLifeUI can lift it into the life
// bubble and DisableOutOfLifes can return it without any stored position.
void BuildHeartDisplay(Gameplay* g, Node* screen) {
  GameplayView& v = g->view;
  v.heartDisplayHome = screen->AddChild("heartDisplayHome");
  v.heartDisplayHome->rect.Place({0, 1}, {220, 330}, {130, -370});
  Node* d = v.heartDisplayHome->AddChild("heartDisplay");
  d->rect.Stretch();
  v.heartDisplay = d;
  Fades(d);
  Image* heart = ui::Icon(d, "heartIcon", ui::IconKind::Heart, {0.5f, 1}, {170, 160}, ui::kHeart, {0, -85});
  v.heartCount = ui::AddText(heart->node(), "heartCount", {0.5f, 0.55f}, {120, 90}, "8", Opt(70, ui::kTextLight));
  Node* bar = ui::Panel(d, "heartBar", {0.5f, 1}, {190, 28}, ui::kBackgroundDeep, 14, {0, -190});
  Node* fill = bar->AddChild("heartFill");
  fill->rect.Stretch();
  v.heartFill = fill->AddBehaviour<Image>();
  v.heartFill->color = ui::kHeart;
  v.heartFill->cornerRadius = 14;
  // Makes the image follow fillAmount, which SetLifeUI writes for each heart count.
  v.heartFill->filled = true;
  v.nextLifeLabel = ui::AddText(d, "nextLifeLabel", {0.5f, 1}, {220, 44}, "", Opt(32, ui::kTextMuted), {0, -236})->node();
  v.heartTimer = ui::AddText(d, "heartTimer", {0.5f, 1}, {220, 56}, "00:00", Opt(44, ui::kTextDark, false), {0, -284});
  // These limits take effect when NoInternet turns autoSize on. The upper one equals the fontSize
  // handed to the life timer below, so digits and message start from the same size.
  v.heartTimer->minSize = 16;
  v.heartTimer->maxSize = 44;
  // Lies in the space of the next-life label and the timer; SetLifeUI shows either those two or
  // this one.
  v.fullLabel = ui::AddText(d, "fullLabel", {0.5f, 1}, {220, 56}, "", Opt(44, ui::kGreenDark), {0, -250})->node();
  v.lifeTimer = d->AddBehaviour<LifeTimerController>();
  v.lifeTimer->timer = v.heartTimer;
  v.lifeTimer->fontSize = 44;
}

void BuildBottomGroup(Gameplay* g, Node* screen) {
  GameplayView& v = g->view;
  Node* group = screen->AddChild("bottomGroup");
  // Anchored across the full width at the bottom edge, so the group keeps its distance of 30 from
  // the bottom on screens of any height.
  group->rect.anchorMin = {0, 0};
  group->rect.anchorMax = {1, 0};
  group->rect.pivot = {0.5f, 0};
  group->rect.sizeDelta = {0, kBottomGroupHeight};
  group->rect.anchoredPosition = {0, 30};
  v.bottomGroup = group;
  Fades(group);

  ui::ButtonStyle orange;
  orange.face = ui::kOrange;
  // The side buttons are 220 wide at ±370 and the hint button is 400 wide in the middle, which
  // leaves a gap of 60 on both sides of it.
  v.stepBackButton = ui::RoundButton(group, "stepBackButton", {0.5f, 0.5f}, {220, 150}, "", orange, {-370, 0});
  ui::Icon(v.stepBackButton->node(), "icon", ui::IconKind::Back, {0.5f, 0.5f}, {70, 70}, ui::kTextLight, {0, 4});
  v.stepBackButton->AddListener([g] { g->StepBack(); });

  ui::ButtonStyle red;
  red.face = ui::kRed;
  v.clearButton = ui::RoundButton(group, "clearButton", {0.5f, 0.5f}, {220, 150}, "", red, {370, 0});
  ui::Icon(v.clearButton->node(), "icon", ui::IconKind::Close, {0.5f, 0.5f}, {70, 70}, ui::kTextLight, {0, 4});
  v.clearButton->AddListener([g] { g->RemoveAllSelections(); });

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  v.hintButton = ui::RoundButton(group, "hintButton", {0.5f, 0.5f}, {400, 150}, "", green, {0, 0});
  // The star is a stand-by: SetPicture swaps in the bulb when the backend can load it.
  ui::Icon(v.hintButton->node(), "icon", ui::IconKind::Star, {0.5f, 0.5f}, {100, 100}, ui::kTextLight, {0, 5});
  SetPicture(v.hintButton->node(), BulbSvg());
  v.hintButton->AddListener([g] { g->Hint(); });
  // The badge on the hint button's corner: free hints left, or the coin price.
  v.freeBadge = ui::Panel(v.hintButton->node(), "freeBadge", {1, 1}, {96, 96}, ui::kBlue, 48, {-14, -10});
  v.freeBadgeText = ui::FillText(v.freeBadge, "amount", "3", Opt(52, ui::kTextLight), 8);
  // Shares the corner with the free badge, so HintHandle keeps one of them hidden.
  v.coinBadge = ui::Panel(v.hintButton->node(), "coinBadge", {1, 1}, {170, 84}, ui::kTopBarDark, 42, {-40, -10});
  ui::Icon(v.coinBadge, "icon", ui::IconKind::Coin, {0, 0.5f}, {74, 74}, ui::kCoin, {36, 0});
  v.coinBadgeText = ui::AddText(v.coinBadge, "amount", {0.5f, 0.5f}, {90, 70}, "50", Opt(44, ui::kTextLight), {30, 0});
}

void BuildCompletion(Gameplay* g, Node* screen) {
  GameplayView& v = g->view;
  // The completion area covers where the keyboard and the buttons were.
  Node* area = screen->AddChild("completionArea");
  // The top inset of 900 is the same as presentLayer's. coinPresent moves from that layer into
  // this area, and equal insets give its offsets the same meaning under both parents.
  area->rect.Stretch(0, 0, 0, kTileAreaTop + 140);
  v.completionArea = area;

  v.starStart = area->AddChild("starStart");
  v.starStart->rect.Place({0.5f, 1}, {10, 10}, {0, -80});

  v.giftBar = area->AddChild("giftBar");
  v.giftBar->rect.Place({0.5f, 1}, {760, 140}, {0, -80});
  Node* track = ui::Panel(v.giftBar, "track", {0.5f, 0.5f}, {640, 56}, ui::kBackgroundDeep, 28, {-50, 0});
  Node* fill = track->AddChild("giftBarFill");
  fill->rect.Stretch();
  v.giftBarFill = fill->AddBehaviour<Image>();
  v.giftBarFill->color = ui::kOrange;
  v.giftBarFill->cornerRadius = 28;
  // SetGiftFill drives this through fillAmount, from 0 for empty to 1 when a gift is due.
  v.giftBarFill->filled = true;
  Node* box = ui::Panel(v.giftBar, "giftIcon", {1, 0.5f}, {130, 120}, ui::kRed, 22, {-60, 0});
  ui::Panel(box, "ribbon", {0.5f, 0.5f}, {26, 120}, ui::kGoldLight, 6);
  ui::Panel(box, "lid", {0.5f, 1}, {150, 36}, ui::kRedDark, 12, {0, -10});
  v.giftBar->AddBehaviour<CanvasGroup>();
  // A full bar makes its box glow: soft light and rays centred on the box, behind the bar, fading
  // out with it when the present takes over.
  v.giftShine = v.giftBar->AddChild("giftShine");
  v.giftShine->rect.Place({1, 0.5f}, {300, 300}, {-60, 0});
  v.giftShine->SetAsFirstSibling();
  // Each ray is a bar through the centre that reaches out on both sides, so six bars at steps of
  // 30 degrees cover 180 degrees and look like twelve rays.
  for (int i = 0; i < 6; ++i) {
    Node* ray = ui::Panel(v.giftShine, "ray" + std::to_string(i), {0.5f, 0.5f}, {40, 300}, ui::kGoldLight.WithAlpha(0.6f), 20);
    ray->rect.rotation = float(i) * 30.f;
    // The rays are decoration and must not take taps meant for something else.
    ray->GetBehaviour<Image>()->raycastTarget = false;
  }
  ui::Panel(v.giftShine, "glow", {0.5f, 0.5f}, {190, 190}, ui::kGoldLight.WithAlpha(0.7f), 95)
      ->GetBehaviour<Image>()->raycastTarget = false;
  // Stays hidden until FinishLevel3 has filled the bar completely.
  v.giftShine->SetActive(false);

  v.unlockPrompt = area->AddChild("unlockPrompt");
  v.unlockPrompt->rect.Place({0.5f, 1}, {1000, 90}, {0, -690});
  auto* row = v.unlockPrompt->AddBehaviour<HorizontalLayoutGroup>();
  row->spacing = 14;
  row->alignment = HAlign::Center;
  row->expandHeight = false;
  Node* promptText = v.unlockPrompt->AddChild("text");
  // NextClickUI reads this width as the limit when it shrinks the enlarged sentence, so widening
  // the row's text here is enough.
  promptText->rect.sizeDelta = {620, 80};
  v.unlockPromptText = promptText->AddBehaviour<Text>();
  v.unlockPromptText->fontSize = 56;
  v.unlockPromptText->bold = true;
  v.unlockPromptText->wrap = false;
  v.unlockPromptText->color = ui::kTextDark;
  Node* starsText = v.unlockPrompt->AddChild("stars");
  starsText->rect.sizeDelta = {110, 80};
  v.unlockPromptStars = starsText->AddBehaviour<Text>();
  v.unlockPromptStars->fontSize = 60;
  v.unlockPromptStars->bold = true;
  v.unlockPromptStars->color = ui::kGoldDark;
  Node* star = v.unlockPrompt->AddChild("star");
  star->rect.sizeDelta = {80, 80};
  auto* starImage = star->AddBehaviour<Image>();
  starImage->sprite = ui::IconTexture(ui::IconKind::Star, ui::kStar);
  starImage->preserveAspect = true;

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  v.nextButtons = area->AddChild("nextButtons");
  // This row and the claim panel cover partly the same height, 210 to 390 and 245 to 575 below the
  // area's top. GetCoinsClaim hides the panel before NextClickUI shows the row.
  v.nextButtons->rect.Place({0.5f, 1}, {1000, 180}, {0, -300});
  v.nextButton = ui::RoundButton(v.nextButtons, "nextButton", {0.5f, 0.5f}, {560, 160}, "NEXT", green);
  ui::ButtonLabel(v.nextButton)->fontSize = 66;
  v.nextButton->AddListener([g] { g->NextClick(); });

  v.claimPanel = area->AddChild("claimPanel");
  v.claimPanel->rect.Place({0.5f, 1}, {1000, 330}, {0, -410});
  ui::ButtonStyle orange;
  orange.face = ui::kOrange;
  v.claimButton = ui::RoundButton(v.claimPanel, "claimButton", {0.5f, 1}, {660, 160}, "COLLECT x5", orange, {0, -90});
  ui::Icon(v.claimButton->node(), "play", ui::IconKind::Play, {0, 0.5f}, {80, 80}, ui::kTextLight, {70, 4});
  // Needed twice: ClaimButton fades the button in through this group, and ClaimClick reads its
  // alpha to refuse early taps.
  v.claimButton->node()->AddBehaviour<CanvasGroup>();
  Button* claim = v.claimButton;
  // The listener passes the button along because ClaimClick reads its alpha and disables it after
  // the tap.
  v.claimButton->AddListener([g, claim] { g->ClaimClick(claim); });
  ui::ButtonStyle plain;
  plain.face = ui::kGrey;
  plain.fontSize = 44;
  v.noThanksButton = ui::RoundButton(v.claimPanel, "noThanksButton", {0.5f, 1}, {420, 110}, "NO THANKS", plain, {0, -250});
  // Does the same as Back during the claim, which ClaimButtonsUI also ties to NoThanksClick.
  v.noThanksButton->AddListener([g] { g->NoThanksClick(); });

  ui::ButtonStyle blue;
  blue.face = ui::kBlue;
  v.backButton = ui::RoundButton(screen, "backButton", {0.5f, 0}, {560, 150}, "BACK", blue, {0, 170});
  v.backButton->AddListener([] {
    if (auto* mm = MainMenuController::instance) {
      mm->SoundClick();
      mm->BackClick();
    }
  });

  // The inline rating prompt.
  v.rateUsInline = FlowingRateUs::Build(area, "rateUsInline", {0.5f, 1}, {900, 200}, {0, -470}, true)->node();
}

}  // namespace

// Builds the node tree once and stores the nodes that the round changes later in the view. Later
// siblings lie above earlier ones, so the order of the calls is also the order of the layers.
Node* BuildGameplayScreen(Node* screensParent) {
  Node* screen = screensParent->AddChild("Gameplay");
  // Built inactive: the round wakes when it is first shown, with its nodes in place.
  screen->SetActive(false);
  // Leaves room for the top bar. FullScreen undoes this inset for layers that must cover the bar's
  // height as well.
  screen->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  // The component is added before the child nodes because the builders below write into its view
  // and bind their listeners to it.
  auto* g = screen->AddBehaviour<Gameplay>();
  GameplayView& v = g->view;

  // ---- Title and level progress ----
  ui::TextOptions titleOpt = Opt(60);
  v.title = ui::AddText(screen, "title", {0.5f, 1}, {980, 84}, "", titleOpt, {0, -60});
  Node* levelBar = ui::Panel(screen, "levelBar", {0.5f, 1}, {640, 34}, ui::kBackgroundDeep, 17, {-60, -128});
  Node* levelFill = levelBar->AddChild("fill");
  levelFill->rect.Stretch();
  v.levelBarFill = levelFill->AddBehaviour<Image>();
  v.levelBarFill->color = ui::kGreen;
  v.levelBarFill->cornerRadius = 17;
  v.levelBarFill->filled = true;
  v.levelBarText = ui::AddText(screen, "levelBarText", {0.5f, 1}, {200, 60}, "0/0", Opt(44, ui::kTextMuted), {340, -128});

  // ---- The logo ----
  v.mainArea = screen->AddChild("mainArea");
  v.mainArea->rect.Place({0.5f, 1}, {1080, 470}, {0, -405});
  v.logoHolder = v.mainArea->AddChild("logoHolder");
  v.logoHolder->rect.Place({0.5f, 0.5f}, {540, 440});
  // Added before the card and so behind it. At 600 × 500 against 540 × 440 it shows as a rim of 30
  // on all sides.
  v.logoShine = ui::Panel(v.logoHolder, "logoShine", {0.5f, 0.5f}, {600, 500}, ui::kGoldLight.WithAlpha(0.6f), 80);
  Node* card = ui::Card(v.logoHolder, "logoCard", {0.5f, 0.5f}, {540, 440});
  Node* logo = card->AddChild("logoImage");
  logo->rect.Stretch(30, 30, 30, 30);
  v.logoImage = logo->AddBehaviour<Image>();
  v.logoImage->preserveAspect = true;
  v.logoLoader = ui::AddText(card, "logoLoader", {0.5f, 0.5f}, {300, 120}, "• • •", Opt(80, ui::kTextMuted))->node();
  // The whole holder is the button, so a tap beside the picture counts too. The large-image
  // background calls the same ImageClick.
  v.logoHolder->AddBehaviour<Button>()->AddListener([g] { g->ImageClick(); });

  BuildHeartDisplay(g, screen);
  v.wheelButton = IconButton(screen, "wheelButton", {1, 1}, {-130, -250}, ui::IconKind::Star, ui::kOrange)->node();
  SetPicture(v.wheelButton, WheelSvg());
  v.wheelButton->GetBehaviour<Button>()->AddListener([g] { g->LuckyWheelClick(); });
  Fades(v.wheelButton);
  v.videoButton = IconButton(screen, "videoButton", {1, 1}, {-130, -420}, ui::IconKind::Play, ui::kRed)->node();
  v.videoButton->GetBehaviour<Button>()->AddListener([g] { g->VideoClick(); });
  Fades(v.videoButton);
  v.shareButton = IconButton(screen, "shareButton", {1, 1}, {-130, -590}, ui::IconKind::Globe, ui::kBlue, 130)->node();
  SetPicture(v.shareButton, ShareSvg());
  v.shareButton->GetBehaviour<Button>()->AddListener([g] { g->ShareClick(); });

  // ---- Tiles ----
  v.tileArea = screen->AddChild("tileArea");
  v.tileArea->rect.Place({0.5f, 1}, {1080, 230}, {0, -kTileAreaTop});
  v.tileRow1 = TileRow(v.tileArea, "tileRow1", kRowOffset);
  v.tileRow2 = TileRow(v.tileArea, "tileRow2", -kRowOffset);

  // ---- Keyboard: centred between the tiles and the buttons ----
  Node* keyboardArea = screen->AddChild("keyboardArea");
  // The area starts 220 above the bottom, the button group's 190 plus its offset of 30, and ends
  // 890 below the top, which clears the tiles' lower edge at 870 by 20. The keyboard is centred in
  // what is left.
  keyboardArea->rect.Stretch(0, kBottomGroupHeight + 30, 0, kTileAreaTop + kRowOffset * 2 + 20);
  Node* grid = keyboardArea->AddChild("keyboard");
  grid->rect.Place({0.5f, 0.5f}, {1080, 290});
  auto* layout = grid->AddBehaviour<GridLayoutGroup>();
  layout->spacing = {12, 16};
  layout->centerRows = true;
  v.keyboard = grid;
  // FadeAndHide therefore fades the keyboard when the question is solved, as it does the hearts
  // and the side buttons.
  Fades(grid);

  BuildBottomGroup(g, screen);
  // Built before the overlay, so the completion area is darkened with the rest while the present
  // is opening.
  BuildCompletion(g, screen);

  // ---- Layers above the round ----
  v.overlay = FullScreen(screen, "overlay", Color{0, 0, 0, 0.7f});
  // PresentProgressFull sets this group to full alpha and ClaimUI fades it out.
  v.overlay->AddBehaviour<CanvasGroup>();
  Node* presentLayer = screen->AddChild("presentLayer");
  v.presentLayer = presentLayer;
  // Comes after the overlay to keep the present bright above it, with the same inset as the
  // completion area.
  presentLayer->rect.Stretch(0, 0, 0, kTileAreaTop + 140);
  v.presentAnim = ui::Panel(presentLayer, "presentAnim", {0.5f, 1}, {330, 300}, ui::kRed, 36, {0, -200});
  ui::Panel(v.presentAnim, "ribbon", {0.5f, 0.5f}, {60, 300}, ui::kGoldLight, 10);
  ui::Panel(v.presentAnim, "lid", {0.5f, 1}, {380, 90}, ui::kRedDark, 24, {0, -20});
  v.coinPresent = presentLayer->AddChild("coinPresent");
  // The skip and ClaimUI move this node into the completion area, where this place lies above the
  // claim panel.
  v.coinPresent->rect.Place({0.5f, 1}, {420, 200}, {0, -110});
  ui::Icon(v.coinPresent, "coin", ui::IconKind::Coin, {0, 0.5f}, {180, 180}, ui::kCoin, {100, 0});
  v.coinPresentText = ui::AddText(v.coinPresent, "amount", {1, 0.5f}, {220, 160}, "10", Opt(110, ui::kGoldDark), {-110, 0});

  v.bigImageBackground = FullScreen(screen, "bigImageBackground", ui::kDim);
  v.bigImageBackground->AddBehaviour<Button>()->AddListener([g] { g->ImageClick(); });

  v.lifeBubble = FullScreen(screen, "lifeBubble", ui::kDim);
  // A tap anywhere on the dimmed layer closes the bubble and sends the hearts home.
  v.lifeBubble->AddBehaviour<Button>()->AddListener([g] { g->DisableOutOfLifes(); });
  Node* bubble = ui::Card(v.lifeBubble, "bubble", {0, 1}, {720, 380}, {520, -560});
  v.lifeBubbleText = ui::AddText(bubble, "text", {0.5f, 0.5f}, {420, 300}, "", Opt(46), {130, 0});
  v.lifeBubbleText->wrap = true;
  v.lifeBubbleSlot = bubble->AddChild("slot");
  // The same 220 × 330 as heartDisplayHome. The display stretches to its parent, so it keeps its
  // size when it moves between the two.
  v.lifeBubbleSlot->rect.Place({0, 0.5f}, {220, 330}, {140, 0});

  v.inputBlocker = FullScreen(screen, "inputBlocker", Color{0, 0, 0, 0});
  // Created after the input blocker, but FinishLevel and FinishLevel1 raise both again in that
  // order, since SetLifeUI can move the life bubble to the top in between.
  v.skipArea = FullScreen(screen, "skipArea", Color{0, 0, 0, 0});
  v.skipArea->AddBehaviour<Button>()->AddListener([g] { g->SkipAnimationButton(); });
  return screen;
}

}  // namespace zintora
