/*
 * Builds one row of the levels list and fills it from a level record. Build creates the nodes for
 * all states at once, with the progress strip and the lock and price pills sharing the same band
 * of the card. ConfigureCell keeps a pointer to the record, and LoadCell reads it afresh, hides
 * the state groups and shows those the level's state calls for. Because cells are pooled, LoadCell
 * must set again whatever an earlier level may have changed. A tap is passed on to the owning
 * list.
 */
#include "game/levels/LevelCell.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/content/ImagesData.h"
#include "game/data/ContentRecords.h"
#include "game/data/Utilities.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/locale/Languagecontroller.h"
#include "game/play/Gameplay.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
ui::TextOptions Opt(float size, Color color, HAlign align = HAlign::Center) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.wrap = false;
  o.hAlign = align;
  return o;
}

// A small rounded pill holding an icon and a number (the lock and price groups).
Node* Pill(Node* parent, const std::string& name, Vec2 offset, float width, Color face) {
  // The radius of 38 is half the height of 76, which makes the ends full half circles at any width
  // from 76 up.
  return ui::Panel(parent, name, {0, 1}, {width, 76}, face, 38, offset);
}
}  // namespace

// Offsets written as a sum give the left edge plus half the width, as in 270 + 350 for a 700 wide
// title starting at 270. The layout is written left to right and mirrored as the last step, so
// nodes added under the card after that step would not be turned round.
LevelCell* LevelCell::Build(Node* cell, LevelsScrollRect* list) {
  auto* c = cell->AddBehaviour<LevelCell>();
  c->list = list;
  Node* shadow = ui::Panel(cell, "backgroundShadow", {0.5f, 0.5f}, {1008, 262}, ui::kCardShadow, 44, {0, -10});
  shadow->GetBehaviour<Image>()->raycastTarget = false;
  Node* card = ui::Panel(cell, "background", {0.5f, 0.5f}, {1008, 262}, ui::kCard, 42);
  c->background = card->GetBehaviour<Image>();

  // ---- The logo ----
  Node* frame = ui::Panel(card, "logoFrame", {0, 0.5f}, {222, 222}, ui::kBackground, 32, {20 + 111, 0});
  frame->GetBehaviour<Image>()->raycastTarget = false;
  Node* logo = frame->AddChild("levelImage");
  logo->rect.Stretch(14, 14, 14, 14);
  c->levelImage = logo->AddBehaviour<Image>();
  c->levelImage->preserveAspect = true;
  c->levelImage->cornerRadius = 20;
  c->levelImage->raycastTarget = false;
  c->loader = ui::AddText(frame, "loader", {0.5f, 0.5f}, {200, 80}, "• • •", Opt(56, ui::kTextMuted))->node();

  // ---- Title ----
  ui::TextOptions titleOpt = Opt(62, ui::kTextDark, HAlign::Left);
  titleOpt.minSize = kOpenTitleMinSize;
  c->title = ui::AddText(card, "title", {0, 1}, {700, 96}, "", titleOpt, {270 + 350, -78});

  // ---- Progress strip ----
  Node* strip = card->AddChild("progressStrip");
  strip->rect.Place({0, 1}, {640, 80}, {280 + 320, -184});
  c->progressStrip = strip;
  // The track runs from 50 to 640 in the strip and the icon disc from 0 to 84, so the disc covers
  // the first 34 of the track. It is added later to lie on top.
  Node* track = ui::Panel(strip, "track", {0, 0.5f}, {590, 56}, ui::kBackgroundDeep, 28, {50 + 295, 0});
  Node* fill = track->AddChild("fill");
  fill->rect.Stretch();
  c->progressFill = fill->AddBehaviour<Image>();
  c->progressFill->filled = true;
  c->progressFill->cornerRadius = 28;
  c->progressFill->raycastTarget = false;
  c->progressText = ui::AddText(track, "progressText", {0.5f, 0.5f}, {560, 52}, "", Opt(40, ui::kTextLight));
  Node* iconDisc = ui::Panel(strip, "iconDisc", {0, 0.5f}, {84, 84}, ui::kCard, 42, {42, 0});
  iconDisc->GetBehaviour<Image>()->raycastTarget = false;
  Node* ring = ui::Panel(iconDisc, "ring", {0.5f, 0.5f}, {72, 72}, ui::kBlue, 36);
  ring->GetBehaviour<Image>()->raycastTarget = false;
  c->progressIcon = ui::Icon(ring, "progressIcon", ui::IconKind::Star, {0.5f, 0.5f}, {48, 48}, ui::kStar);

  // ---- Locked: stars needed and the coin price ----
  Node* lock = Pill(card, "lockGroup", {280 + 110, -184}, 220, ui::kBackground);
  c->lockGroup = lock;
  Node* starHolder = lock->AddChild("starHolder");
  starHolder->rect.Place({0, 0.5f}, {80, 80}, {48, 0});
  c->starIcon = ui::Icon(starHolder, "starIcon", ui::IconKind::Star, {0.5f, 0.5f}, {70, 70}, ui::kStar)->node();
  c->starCount = ui::AddText(lock, "starCount", {1, 0.5f}, {130, 64}, "0", Opt(48, ui::kTextDark), {-75, 0});
  // The lock pill covers 280 to 500 and this one 520 to 760, leaving a gap of 20.
  Node* coin = Pill(card, "coinGroup", {280 + 240 + 120, -184}, 240, ui::kTopBarDark);
  c->coinGroup = coin;
  ui::Icon(coin, "coinIcon", ui::IconKind::Coin, {0, 0.5f}, {70, 70}, ui::kCoin, {46, 0});
  c->coinAmount = ui::AddText(coin, "coinAmount", {1, 0.5f}, {150, 64}, "0", Opt(48, ui::kTextLight), {-85, 0});

  // ---- Bonus badge ----
  Node* badge = ui::Panel(card, "badge", {1, 1}, {104, 104}, ui::kGold, 52, {-56, -56});
  badge->GetBehaviour<Image>()->raycastTarget = false;
  ui::Panel(badge, "inner", {0.5f, 0.5f}, {84, 84}, ui::kGoldLight, 42)->GetBehaviour<Image>()->raycastTarget = false;
  ui::Icon(badge, "icon", ui::IconKind::Star, {0.5f, 0.5f}, {62, 62}, ui::kGoldDark);
  c->badge = badge;

  c->button = cell->AddBehaviour<Button>();
  c->button->pressedScale = 0.98f;
  // Right-to-left rows: the logo at the right, the bars filling from the right, the badge at the left.
  if (ui::RightToLeftLayout()) ui::MirrorTree(card);
  return c;
}

// Keeps the record's address, not a copy, so the level must outlive its use by this cell. Calling
// LoadCell alone later picks up changes made to the same record.
void LevelCell::ConfigureCell(const LevelProgress& level) {
  levelProgress = &level;
  LoadCell();
}

void LevelCell::LoadCell() {
  if (!levelProgress) return;
  const LevelProgress& level = *levelProgress;
  if (loader) loader->SetActive(true);
  if (levelImage) {
    // A pooled cell still holds the logo of the level it showed before, which would stay visible
    // until the new picture is there.
    levelImage->sprite = nullptr;
    if (Utilities::CheckIfFinishLevelByImageNameHasFullLogo(level.imageName, level))
      ImagesData::GetImage("full_" + level.imageName, levelImage, loader, true);
    else
      ImagesData::GetImage(level.imageName, levelImage, loader, false);
  }
  if (title) Gameplay::ApplyLevelTitle(*title, level);

  // All three groups go off first and the switch turns on what the state needs; otherwise a cell
  // that last showed a locked level would keep its pills beside the progress strip.
  if (progressStrip) progressStrip->SetActive(false);
  if (lockGroup) lockGroup->SetActive(false);
  if (coinGroup) coinGroup->SetActive(false);
  if (badge) badge->SetActive(level.isVip);

  const int32_t total = static_cast<int32_t>(level.levels.size());
  // The ring is reached as the direct parent of the icon, as Build nests them. A node put between
  // the two would leave the ring untinted.
  Image* ring = progressIcon ? progressIcon->node()->parent()->GetBehaviour<Image>() : nullptr;
  // Dims only the card and its shadow. The shadow's alpha is worked out from the constant rather
  // than from its current colour, so repeated loads do not fade it further. The shadow is looked
  // up by the name given in Build, and a different name there would leave it undimmed without any
  // error.
  auto setAlpha = [this](float a) {
    if (background) background->color = background->color.WithAlpha(a);
    if (Node* shadow = node()->Find("backgroundShadow"))
      if (auto* img = shadow->GetBehaviour<Image>()) img->color = ui::kCardShadow.WithAlpha(ui::kCardShadow.a * a);
  };
  switch (level.levelState) {
    case LevelState::progress:
      setAlpha(1);
      progressStrip->SetActive(true);
      progressFill->color = list ? list->inProgressBar : ui::kBlue;
      if (ring) ring->color = progressFill->color;
      progressIcon->sprite = ui::IconTexture(ui::IconKind::Star, list ? list->inProgressIcon : ui::kStar);
      // The bar uses the record's doneCount, so 3 of 12 fills 0.25 and reads 3/12. A level without
      // questions gives 0 instead of dividing by zero.
      progressFill->fillAmount = total > 0 ? float(level.doneCount) / float(total) : 0;
      // Numbers only: a pooled cell may still carry the right-to-left flag of a localised text.
      progressText->text = std::to_string(level.doneCount) + "/" + std::to_string(total);
      progressText->rightToLeft = false;
      progressText->color = ui::kTextDark;
      if (title) title->minSize = kOpenTitleMinSize;
      break;
    case LevelState::done:
      setAlpha(kDimmedAlpha);
      progressStrip->SetActive(true);
      progressFill->color = list ? list->doneBar : ui::kGreen;
      if (ring) ring->color = progressFill->color;
      progressIcon->sprite = ui::IconTexture(ui::IconKind::Check, list ? list->doneIcon : ui::kTextLight);
      // Full by state alone; the counts are not consulted here.
      progressFill->fillAmount = 1;
      Languagecontroller::Localize(*progressText, Languagecontroller::level_progress_done);
      progressText->color = ui::kTextLight;
      if (title) title->minSize = kOpenTitleMinSize;
      break;
    case LevelState::locked:
    // A state other than the ones listed is shown as locked.
    default:
      setAlpha(kDimmedAlpha);
      lockGroup->SetActive(true);
      starCount->text = std::to_string(level.starAmount);
      // Up to 99 the number is shorter, so the star moves 16.9 towards it; from 100 on it returns
      // to 0. The value is written after Build has mirrored the row, so the sign has to be chosen
      // here for right-to-left layouts.
      starIcon->rect.anchoredPosition.x = level.starAmount < 100 ? (ui::RightToLeftLayout() ? -16.9f : 16.9f) : 0.f;
      coinGroup->SetActive(true);
      coinAmount->text = std::to_string(level.coinAmount);
      if (title) title->minSize = kLockedTitleMinSize;
      break;
  }
  if (button) {
    button->RemoveAllListeners();
    const LevelProgress* target = levelProgress;
    LevelsScrollRect* owner = list;
    // Captures the list and the record rather than the cell. Every state gets the same listener,
    // so a tap on a locked row also reaches LevelClick, and telling the states apart is left to
    // it. Without a list the tap does nothing.
    button->AddListener([owner, target] {
      if (owner && target) owner->LevelClick(*target);
    });
  }
}

}  // namespace zintora
