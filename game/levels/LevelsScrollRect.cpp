/*
 * Fills the list's rows on demand from pointers to the current set's records, and answers a row's
 * click with the locked-level window or a change of screen. The first configured row queues the
 * finger tutorial, which takes row 0 out of the list; while it is out, liftedCell_ makes padding
 * changes wait. The rating prompt and the list share the space at the top, so showing or hiding
 * the prompt also moves the list's upper edge.
 */
#include "game/levels/LevelsScrollRect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/content/GameHelperRun.h"
#include "game/content/ImagesData.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/levels/LevelCell.h"
#include "game/levels/PopUpLevelUnlocked.h"
#include "game/levels/TutorialFinger.h"
#include "game/shell/Accessibility.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
float SmoothStep(float t) {
  // The clamp holds the result at 1 past the end, which lets ScrollToLevel finish. The curve is
  // slow at both ends: 0.25 gives 0.0625 * 2.5, about 0.16, while 0.5 gives 0.5.
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

bool TutorialConditions() {
  const LevelsDataBase* set = Utilities::GetCurrentDataBase();
  return !GameData::Instance().isFinishTutorial && set && set->questionSolved == 0;
}
}  // namespace

void LevelsScrollRect::Awake() {
  Session().levelsScrollRect = this;
  inProgressBar = ui::kBlue;
  inProgressIcon = ui::kStar;
  doneBar = ui::kGreen;
  doneIcon = ui::kTextLight;
}

void LevelsScrollRect::OnDestroy() {
  if (Session().levelsScrollRect == this) Session().levelsScrollRect = nullptr;
}

void LevelsScrollRect::OnHide() {
  // Hiding cancels the scroll's steps; the input must not stay blocked.
  scrollStep_ = 0;
  if (imageBlock) imageBlock->SetActive(false);
}

void LevelsScrollRect::OnShow() {
  if (!isScrollInit) {
    BuildList();
  } else {
    // Requests queued by the grid or a round are stale here; the cells ask again.
    ImagesData::ClearImagesList();
    ReloadLevels();
    // The question pictures are released on the screen controller, which outlives this screen's
    // hiding; the level pictures are kept.
    MainMenuController* menu = Session().mainMenuController;
    ImagesData::DeleteSprites(menu ? menu->node() : nullptr);
  }
  ShowRateUsIfDue();
}

void LevelsScrollRect::BuildList() {
  contactList.clear();
  if (LevelsDataBase* set = Utilities::GetCurrentDataBase())
    for (const LevelProgress& level : set->levelProgresses) contactList.push_back(&level);
  isScrollInit = true;
  if (!scrollRect) return;
  scrollRect->spacing = kCellSpacing;
  RecyclingListSource source;
  source.count = [this] { return GetItemCount(); };
  source.cellSize = [this](int index) {
    // Only the last row carries paddingBottom: with a padding of 30 it is 320 high instead of 290.
    // A changed padding takes effect when the list is reloaded.
    return kCellHeight + (index == GetItemCount() - 1 ? paddingBottom : 0.f);
  };
  source.createCell = [this](Node* cell) { LevelCell::Build(cell, this); };
  source.configureCell = [this](Node* cell, int index) { SetCell(cell, index); };
  scrollRect->SetSource(std::move(source));
}

void LevelsScrollRect::SetCell(Node* cell, int32_t index) {
  if (index < 0 || index >= GetItemCount()) return;
  GameHelperRun& run = GameHelperRun::Get();
  // The flag lets only the first configured row queue the tutorial. The step is scheduled, not
  // called, because it looks up row 0 and may reload the list, which should not happen while a row
  // is being filled.
  if (!run.isFingerTutorial) {
    run.isFingerTutorial = true;
    World::Get().scheduler().After(node(), 0, [this] {
      // The row is lifted first. If that succeeds, InitContentHeight only stores the padding, and
      // FingerTutorialBack does the reload later.
      FingerTutorial();
      InitContentHeight();
    });
  }
  if (auto* levelCell = cell->GetBehaviour<LevelCell>()) levelCell->ConfigureCell(*contactList[size_t(index)]);
}

void LevelsScrollRect::ReloadLevels() {
  if (!scrollRect) return;
  // The lifted row is left out here and loaded below, so it is refreshed once whether or not the
  // pool still lists it.
  for (Node* cell : scrollRect->PooledCells())
    if (cell->activeSelf() && cell != liftedCell_)
      if (auto* c = cell->GetBehaviour<LevelCell>(); c && c->levelProgress) c->LoadCell();
  if (liftedCell_)
    if (auto* c = liftedCell_->GetBehaviour<LevelCell>(); c && c->levelProgress) c->LoadCell();
}

LevelCell* LevelsScrollRect::CellAt(int32_t index) const {
  if (!scrollRect) return nullptr;
  Node* cell = scrollRect->CellForIndex(index);
  return cell ? cell->GetBehaviour<LevelCell>() : nullptr;
}

void LevelsScrollRect::LevelClick(const LevelProgress& level) {
  SoundController::PlaySound(SoundController::kClick);
  if (level.levelState == LevelState::locked) {
    PopUpLevelUnlocked::Open(level);
  } else if (LevelsDataBase* set = Utilities::GetCurrentDataBase()) {
    auto& levels = set->levelProgresses;
    // Levels are matched by address, so `level` has to be the record in the current set itself; an
    // equal copy would match nothing and the screen would not change.
    for (size_t i = 0; i < levels.size(); ++i)
      if (&levels[i] == &level) {
        if (MainMenuController* menu = Session().mainMenuController) {
          menu->currentLevelIndex = static_cast<int32_t>(i);
          menu->GoToScreen(Screens::celebs);
        }
        break;
      }
  }
  FingerTutorialBack();
}

void LevelsScrollRect::FingerTutorial() {
  if (isTutorialActive || !TutorialConditions() || !scrollRect || !fingerHolder) return;
  Node* cell = scrollRect->CellForIndex(0);
  if (!cell) return;
  isTutorialActive = true;
  if (fingerDim) fingerDim->SetActive(true);
  // The row keeps its place on the screen while it moves above the dimming.
  const Vec2 center = cell->WorldCenter();
  const Rect local = cell->LocalRect();
  cell->SetParent(fingerHolder);
  cell->rect.Place({0.5f, 0.5f}, {local.width, local.height});
  Layout::Place(cell, fingerHolder->LocalRect(), fingerHolder->WorldMatrix());
  cell->rect.anchoredPosition = cell->ScreenToAnchoredPosition(center);
  liftedCell_ = cell;

  // Under the row's picture, clear of the next row's title.
  finger = AddTutorialFinger(cell, {ui::RightToLeftLayout() ? 372.f : -372.f, -350});
}

void LevelsScrollRect::FingerTutorialBack() {
  if (!isTutorialActive || !TutorialConditions()) return;
  isTutorialActive = false;
  if (finger) {
    finger->Destroy();
    finger = nullptr;
  }
  if (liftedCell_ && scrollRect && scrollRect->content) {
    liftedCell_->SetParent(scrollRect->content);
    liftedCell_->SetAsFirstSibling();
    // Replaces the centred placement used under fingerHolder with that of a list row: stretched
    // across the content's width, hung from its top edge at CellStart(0), and kCellHeight high.
    liftedCell_->rect = RectTransform{{0, 1}, {1, 1}, {0.5f, 1}, {0, -scrollRect->CellStart(0)},
                                      {0, kCellHeight}, {1, 1}, 0};
  }
  // Has to be cleared before the SetPaddingBottom call below, which skips the reload while a row
  // is lifted.
  liftedCell_ = nullptr;
  if (fingerDim) fingerDim->SetActive(false);
  // The taller content waited for the row to be back in the list.
  SetPaddingBottom(paddingBottom);
}

void LevelsScrollRect::InitContentHeight() {
  if (!scrollRect) return;
  contentOriginalHeight = scrollRect->content ? scrollRect->content->rect.sizeDelta.y : 0;
  SetPaddingBottom(30);
}

void LevelsScrollRect::SetPaddingBottom(float padding) {
  paddingBottom = padding;
  if (!scrollRect || liftedCell_) return;
  const float offset = scrollRect->Offset();
  scrollRect->ReloadData();
  scrollRect->SetOffset(offset);
}

void LevelsScrollRect::SetTopSpace(float space) {
  // The list reaches from `space` below the screen's top edge to `bottomSpace` above its bottom.
  topSpace_ = space;
  // The space is a negative offset from the top: regularTopSpace of -484 becomes an inset of 484,
  // and paddingTopSpace of -713 frees 229 more for the rating prompt.
  node()->rect.Stretch(0, bottomSpace, 0, -space);
}

void LevelsScrollRect::SetBottomSpace(float space) {
  bottomSpace = space;
  SetTopSpace(topSpace_);
}

void LevelsScrollRect::ShowRateUsIfDue() {
  const GameData& data = GameData::Instance();
  const LevelsDataBase* set = Utilities::GetCurrentDataBase();
  const MainMenuController* menu = Session().mainMenuController;
  const bool show = data.isFinishTutorial && set && set->questionSolved >= FireStoreData::Instance().ratingDialogQuestions &&
                    !data.isRateUs && menu && menu->canOpenRateUsMenu;
  if (rateUs) {
    rateUs->SetActive(show);
    rateUs->rect.scale = {1, 1};
  }
  // Has to agree with the scale just reset, because ScrollRectRateUs starts a tween only when this
  // flag and the offset disagree.
  isRegularScale = true;
  SetTopSpace(show ? paddingTopSpace : regularTopSpace);
}

void LevelsScrollRect::ScrollRectPaddingFix() {
  if (rateUs) rateUs->SetActive(false);
  SetTopSpace(regularTopSpace);
}

void LevelsScrollRect::ScrollRectRateUs() {
  if (!rateUs || !rateUs->activeSelf() || !scrollRect) return;
  const float position = scrollRect->Offset();
  // The flag gives one tween per crossing of the limit: going from 80 to 81 shrinks the prompt to
  // 0.7, scrolling further changes nothing, and coming back to 80 restores it.
  if (position <= kRateUsScrollLimit && !isRegularScale) {
    isRegularScale = true;
    World::Get().tweens().ScaleTo(rateUs, {1, 1}, Accessibility::TweenTime(0.3f), Ease::OutQuad);
  } else if (position > kRateUsScrollLimit && isRegularScale) {
    isRegularScale = false;
    World::Get().tweens().ScaleTo(rateUs, {0.7f, 0.7f}, Accessibility::TweenTime(0.5f), Ease::OutQuad);
  }
}

void LevelsScrollRect::Update(float) {
  if (!scrollRect) return;
  const float offset = scrollRect->Offset();
  if (offset != lastOffset_) {
    lastOffset_ = offset;
    ScrollRectRateUs();
  }
}

void LevelsScrollRect::ScrollToLevel(int32_t index) {
  if (!scrollRect) return;
  Scheduler& scheduler = World::Get().scheduler();
  if (scrollStep_) scheduler.Cancel(scrollStep_);
  if (imageBlock) imageBlock->SetActive(true);
  scrollRect->StopMovement();
  scrollRect->ReloadData();
  // The height of the first cell (only the last one carries the bottom padding), not the row pitch.
  const float h = kCellHeight;
  const float n = static_cast<float>(GetItemCount());
  // Two rows less than the index, capped at five rows less than the count. With 50 levels, index
  // 10 gives min(2320, 13050) = 2320 and index 48 gives min(13340, 13050) = 13050. An index up to
  // 2, or a list of up to five levels, gives no scroll at all.
  const float distance = std::min(h * float(index - 2), h * (n - 5));
  // Between 1 and 3, growing with the level's place in the list: index 10 of 50 gives 1 + 2 * 0.2
  // = 1.4.
  const float duration = 1 + 2 * std::clamp(n > 0 ? float(index) / n : 0.f, 0.f, 1.f);
  if (distance <= 0) {
    if (imageBlock) imageBlock->SetActive(false);
    return;
  }
  // The scheduler may copy the step, so its progress lives outside it.
  struct Progress {
    float elapsed = 0, covered = 0;
  };
  auto progress = std::make_shared<Progress>();
  scrollStep_ = scheduler.EveryFrame(node(), [this, distance, duration, progress](float dt) {
    progress->elapsed += dt;
    const float target = distance * SmoothStep(progress->elapsed / duration);
    // Adds only this frame's share to the current offset, so the distance counts from where the
    // list stood when the scroll began.
    scrollRect->SetOffset(scrollRect->Offset() + (target - progress->covered));
    progress->covered = target;
    if (progress->covered >= distance || progress->elapsed > duration + 0.1f) {
      if (imageBlock) imageBlock->SetActive(false);
      scrollStep_ = 0;
      return false;
    }
    return true;
  });
}

}  // namespace zintora
