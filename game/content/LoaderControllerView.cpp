// The loading scene's nodes: the blue splash with the game's name spelt in answer tiles, the
// loading panel (text and bar) and the terms panel. Every layout number of the scene lives here.
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/content/LoaderController.h"
#include "game/content/SceneController.h"
#include "game/data/SaveManager.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/CanvasAdjust.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SafeAreaFiltter.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {

// The clip and the fill share these sizes. FillPosition works from the fill's width, so the clip
// must not be wider, or part of the fill would show at time 0.
constexpr float kBarWidth = 760;
constexpr float kBarHeight = 44;

ui::TextOptions Opt(float size, Color color, bool wrap = false) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.wrap = wrap;
  return o;
}

// The game's name as a row of answer tiles, the way a solved question shows it.
void BuildWordmark(Node* parent) {
  Node* row = parent->AddChild("wordmark");
  row->rect.Place({0.5f, 1}, {980, 170}, {0, -560});
  const std::string word = "ZINTORA";
  // One colour for each letter, indexed by the letter's position: a longer word needs more entries
  // here, or the loop reads past the end.
  const Color faces[] = {ui::kTileGreen, ui::kTileYellow, ui::kTileGreen, ui::kTileWhite,
                         ui::kTileGreen, ui::kTileYellow, ui::kTileGreen};
  const float size = 124, gap = 14;
  // Centre of the first tile, with the row centred on 0. Seven tiles of 124 and six gaps of 14
  // make 952, so the first centre is -476 + 62 = -414. Steps of 138 bring the last one to 414, and
  // the whole row fits the 980 of its node.
  const float start = -(word.size() * size + (word.size() - 1) * gap) / 2 + size / 2;
  for (size_t i = 0; i < word.size(); ++i) {
    const float x = start + float(i) * (size + gap);
    // A small stagger makes the row feel hand-placed.
    const float y = (i % 2 == 0) ? 6.f : -6.f;
    // The shadow is added before its tile and 10 units lower, so the tile covers all but its lower
    // edge.
    Node* shadow = ui::Panel(row, "tileShadow" + std::to_string(i), {0.5f, 0.5f}, {size, size},
                             ui::Rgb(20, 40, 110, 0.35f), 26, {x, y - 10});
    shadow->GetBehaviour<Image>()->raycastTarget = false;
    Node* tile = ui::Panel(row, "tile" + std::to_string(i), {0.5f, 0.5f}, {size, size}, faces[i], 26, {x, y});
    // The white tile needs dark ink, as a light letter would vanish on it.
    const Color ink = faces[i] == ui::kTileWhite ? ui::kTextDark : ui::kTextLight;
    ui::FillText(tile, "letter", std::string(1, word[i]), Opt(86, ink), 6);
  }
}

// Three logo cards fanned out under the name, the middle one still a riddle.
void BuildHero(Node* parent) {
  Node* hero = parent->AddChild("hero");
  hero->rect.Place({0.5f, 1}, {900, 460}, {0, -960});
  // The order matters twice. The middle card comes last so that it lies over the side cards, whose
  // centres are 250 away while each card is 330 wide. The loop below also picks the mark by index:
  // 0 the star, 1 the tick and 2 the question mark.
  const struct {
    float x, y, rotation;
    Color face;
  } cards[] = {{-250, -20, 12, ui::kTileYellow}, {250, -20, -12, ui::kTileGreen}, {0, 10, 0, ui::kCard}};
  int i = 0;
  for (const auto& c : cards) {
    Node* shadow = ui::Panel(hero, "cardShadow" + std::to_string(i), {0.5f, 0.5f}, {330, 330},
                             ui::Rgb(20, 40, 110, 0.35f), 54, {c.x, c.y - 16});
    // The shadow turns by the same angle as its card, otherwise its corners would stick out at the
    // sides.
    shadow->rect.rotation = c.rotation;
    Node* card = ui::Panel(hero, "card" + std::to_string(i), {0.5f, 0.5f}, {330, 330}, c.face, 54, {c.x, c.y});
    card->rect.rotation = c.rotation;
    const bool riddle = i == 2;
    ui::FillText(card, "mark", riddle ? "?" : (i == 0 ? "★" : "✓"),
                 Opt(riddle ? 230 : 170, riddle ? ui::kTopBar : ui::kTextLight), 20);
    ++i;
  }
}

void BuildBackground(LoaderController* c, Node* root) {
  Node* bg = ui::Fill(root, "mainImage", ui::kTopBar);
  // The controller keeps the picture's Image, not its node.
  c->mainImage = bg->GetBehaviour<Image>();
  // Soft rings of lighter blue give the splash some depth.
  const struct {
    Vec2 anchor, size, offset;
    float alpha;
  } rings[] = {{{0, 1}, {900, 900}, {60, -120}, 0.10f},
               {{1, 0.55f}, {760, 760}, {-40, 0}, 0.08f},
               {{0.2f, 0}, {1000, 1000}, {0, 120}, 0.07f}};
  // Numbers the ring names. The corner radius passed below is half the width, which turns each
  // square panel into a circle: 450 for the ring of 900.
  int i = 0;
  for (const auto& r : rings)
    ui::Panel(bg, "ring" + std::to_string(i++), r.anchor, r.size, ui::Rgb(255, 255, 255, r.alpha), r.size.x / 2,
              r.offset)
        ->GetBehaviour<Image>()
        ->raycastTarget = false;
}

// Hands the panel, its text and the fill to the controller, which shows, localizes and moves them.
// The text is built empty because LocalizeLoadingText fills it once the language is known.
void BuildLoadingPanel(LoaderController* c, Node* safe) {
  Node* panel = safe->AddChild("loading");
  panel->rect.Stretch();
  c->loading = panel;
  c->loaderText = ui::AddText(panel, "loaderText", {0.5f, 0}, {900, 90}, "", Opt(56, ui::kTextLight), {0, 470});
  // The track is 24 larger than the bar both ways, 784 by 68, which leaves a border of 12 around
  // the clip. Its radius of 34 is half its height, so the ends are round.
  Node* track = ui::Panel(panel, "loadingBar", {0.5f, 0}, {kBarWidth + 24, kBarHeight + 24}, ui::kTopBarDark,
                          (kBarHeight + 24) / 2, {0, 370});
  // The fill slides in from the left inside a clipping frame.
  Node* clip = track->AddChild("clip");
  clip->rect.Place({0.5f, 0.5f}, {kBarWidth, kBarHeight});
  auto* frame = clip->AddBehaviour<ScrollRect>();
  // The ScrollRect is here for its clipping alone. With both directions off the player cannot drag
  // the fill, and its position stays in the hands of Redraw.
  frame->vertical = false;
  frame->horizontal = false;
  // Starts at -kBarWidth, the same place FillPosition gives for time 0, so the first Redraw causes
  // no jump.
  Node* fill = ui::Panel(clip, "loadingImage", {0.5f, 0.5f}, {kBarWidth, kBarHeight}, ui::kTileYellow, kBarHeight / 2,
                         {-kBarWidth, 0});
  // A child of the fill, so it slides along with it and is clipped with it.
  Node* shine = ui::Panel(fill, "shine", {0.5f, 1}, {kBarWidth - 30, 10}, ui::Rgb(255, 255, 255, 0.45f), 5, {0, -9});
  shine->GetBehaviour<Image>()->raycastTarget = false;
  c->loadingImage = fill;
}

// Builds the terms text, the two links and the accept button with empty texts, which
// LocalizeAcceptance fills when the panel is shown. The controller keeps the text objects for that
// purpose.
void BuildAcceptPanel(LoaderController* c, Node* safe) {
  Node* panel = safe->AddChild("accept_");
  panel->rect.Stretch();
  c->accept_ = panel;
  Node* card = ui::Card(panel, "card", {0.5f, 0}, {960, 540}, {0, 140 + 270});
  c->acceptPolicy =
      ui::AddText(card, "acceptPolicy", {0.5f, 1}, {860, 130}, "", Opt(42, ui::kTextDark, true), {0, -110});
  c->acceptPolicy->minSize = 26;
  ui::TextOptions link = Opt(42, ui::kBlue);
  link.minSize = 22;
  // The two links are buttons of their own; the word between them is plain text.
  auto linkButton = [&](const std::string& name, float x) {
    Node* n = card->AddChild(name);
    n->rect.Place({0.5f, 1}, {380, 80}, {x, -235});
    auto* hit = n->AddBehaviour<Image>();
    // Fully transparent: the image draws nothing and only gives the link a tap area of 380 by 80,
    // larger than its text.
    hit->color = {0, 0, 0, 0};
    Text* t = ui::FillText(n, "label", "", link, 4);
    Node* underline = ui::Panel(n, "underline", {0.5f, 0}, {300, 5}, ui::kBlue.WithAlpha(0.6f), 2, {0, 6});
    underline->GetBehaviour<Image>()->raycastTarget = false;
    return std::make_pair(n->AddBehaviour<Button>(), t);
  };
  // These positions are the left-to-right order. LocalizeAcceptance sets both again for the
  // language in use.
  auto [terms, termsText] = linkButton("acceptPolicyTerms", -250);
  auto [privacy, privacyText] = linkButton("acceptPolicyPrivacy", 250);
  c->acceptPolicyTerms = termsText;
  c->acceptPolicyPrivacy = privacyText;
  c->acceptPolicyAnd = ui::AddText(card, "acceptPolicyAnd", {0.5f, 1}, {110, 80}, "", Opt(40, ui::kTextMuted), {0, -235});
  // The listeners hold the controller as a plain pointer. The buttons sit below the controller's
  // own node, so they belong to the same scene tree.
  terms->AddListener([c] { c->OpenTermOfUse(); });
  privacy->AddListener([c] { c->OpenPrivacyPolicy(); });

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  green.fontSize = 64;
  Button* accept = ui::RoundButton(card, "acceptButton", {0.5f, 0}, {640, 160}, "", green, {0, 60});
  c->acceptButton = ui::ButtonLabel(accept);
  accept->AddListener([c] { c->AcceptButton(); });
}

}  // namespace

void LoaderController::BuildScene(Node* root) {
  // Created only when there is none, so that a loading scene built again keeps the save manager
  // already in use.
  if (!SaveManager::Instance()) SaveManager::Create();
  EnsureRunObjects();
  GameHelper::Get();
  GameHelperRun::Get();
  SceneController::Get();
  root->AddBehaviour<CanvasAdjust>();
  root->rect.Stretch();

  Node* screen = root->AddChild("LoaderController");
  screen->rect.Stretch();
  // Built inactive so that Awake finds every scene object in place.
  screen->SetActive(false);
  auto* c = screen->AddBehaviour<LoaderController>();
  BuildBackground(c, screen);
  Node* safe = screen->AddChild("safeArea");
  safe->AddBehaviour<SafeAreaFiltter>();
  BuildWordmark(safe);
  BuildHero(safe);
  BuildLoadingPanel(c, safe);
  BuildAcceptPanel(c, safe);
  // Both panels start hidden, and InitLoaderContoller shows the one that fits the player.
  c->loading->SetActive(false);
  c->accept_->SetActive(false);
  screen->SetActive(true);

  // Added after the screen and beside it, so that its windows lie over the loading picture.
  // CountryLookupEnded reaches the manager through the session and falls back to the world's
  // levels when it has none.
  Node* popUps = root->AddChild("PopUpManager");
  popUps->rect.Stretch();
  popUps->AddBehaviour<PopUpParent>();
  auto* manager = popUps->AddBehaviour<PopUpManager>();
  manager->popUpParent = popUps;
}

// Sets the texts first, because the underlines are then measured from the localized words. Each
// text may be null and is skipped on its own.
void LoaderController::LocalizeAcceptance() {
  if (acceptPolicy) L::Localize(*acceptPolicy, L::accept_policy);
  if (acceptPolicyTerms) L::Localize(*acceptPolicyTerms, L::accept_policy_terms);
  if (acceptPolicyPrivacy) L::Localize(*acceptPolicyPrivacy, L::accept_policy_policy);
  if (acceptPolicyAnd) L::Localize(*acceptPolicyAnd, L::accept_policy_and);
  if (acceptButton) L::Localize(*acceptButton, L::accept_policy_button);
  // A link's underline is as wide as its text is drawn, in every language.
  for (Text* link : {acceptPolicyTerms, acceptPolicyPrivacy}) {
    if (!link) continue;
    Node* button = link->node()->parent();
    Node* underline = button->Find("underline");
    // The label's sizeDelta is relative to the button it fills, so adding it to the button's 380
    // gives the width the line may take.
    const float width = ui::LineWidth(*link, button->rect.sizeDelta.x + link->node()->rect.sizeDelta.x);
    // A measured width of zero leaves the underline at its previous width, 300 as built.
    if (underline && width > 0) underline->rect.sizeDelta.x = width;
  }
  // Right-to-left languages read the line from the right: the terms link comes first there too.
  const int language = CurrentLanguage();
  // The sign decides the order: -1 puts the terms link at -250 and the privacy link at 250, while
  // 1 for Hebrew and Arabic swaps them. The positions are absolute, so calling this again does not
  // swap them back.
  const float side = language == L::kHebrew || language == L::kArabic ? 1.f : -1.f;
  if (acceptPolicyTerms) acceptPolicyTerms->node()->parent()->rect.anchoredPosition.x = 250 * side;
  if (acceptPolicyPrivacy) acceptPolicyPrivacy->node()->parent()->rect.anchoredPosition.x = -250 * side;
}

}  // namespace zintora
