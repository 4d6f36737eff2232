/*
 * Feeds the leaderboard rows to a recycling scroll view and keeps the player's pinned row and the
 * two jump buttons in step with the scrolling. InitData stores the data, reloads the list and
 * fills the pinned row, then ShowCells reveals the parts in steps and ends in OnScroll. The scroll
 * view calls back into SetCell, which has the pooled cell rewrite itself. Update polls the scroll
 * view and turns changes of drag and offset into OnBeingDrag, OnEndDrag and OnScroll. HideCells
 * sets isHidding, which makes OnScroll return at once until ShowCells clears it.
 */
#include "game/social/LeaderBoardScroll.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Utf8.h"
#include "engine/World.h"
#include "game/content/GameHelper.h"
#include "game/shell/Accessibility.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/UiEffects.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
constexpr float kShinePassSeconds = 2.5f;
constexpr Color kGoldName = ui::kGoldDark;
// Indexed directly by the row's zero-based index, so the order is first, second, third place.
constexpr Color kMedalColors[] = {ui::kGold, ui::Rgb(176, 186, 200), ui::Rgb(205, 127, 50)};
// Heights of the bottom jump button: high while the pinned row shows, low once OnScroll hides that
// row.
constexpr float kJumpHigh = 288, kJumpLow = 64;

Scheduler& Steps() { return World::Get().scheduler(); }
}  // namespace

// Grows by 25 per character, up to 450 for 11 characters, and stays at 475 from 12 on.
float LeaderBoardCell::ShineDistance(size_t characters) {
  return characters < 12 ? 25.f * static_cast<float>(characters) + 175.f : 475.f;
}

void LeaderBoardCell::MoveShine(float x, float y) {
  if (shine) shine->rect.anchoredPosition = {rightToLeft ? -x : x, y};
}

// A cell is reused for other rows, so both outcomes of a condition are written here; a part left
// alone would keep the look of the row shown before.
void LeaderBoardCell::ConfigureCell(const LeaderBoardPlayerStats& stats, int32_t index) {
  const bool spacer = stats.isHelpCell;
  if (userStrip) userStrip->SetActive(!spacer);
  if (Bg) Bg->SetActive(!spacer);
  userIndex = index;
  // Index 19998 still shows as 19999; -1 and anything from 19999 on show dashes.
  if (placeText) placeText->text = index == -1 || index > 19998 ? "---" : std::to_string(index + 1);
  if (medal) {
    const bool hasMedal = !spacer && index >= 0 && index <= 2;
    medal->node()->SetActive(hasMedal);
    if (hasMedal) medal->color = kMedalColors[index];
  }
  if (userName) {
    userName->text = spacer ? "" : stats.userName;
    userName->rightToLeft = false;
  }
  // The loop started for the previous row would go on moving the shine, so it ends before a new
  // one can start.
  if (shineStep_) Steps().Cancel(shineStep_);
  shineStep_ = 0;
  if (userName && shine) {
    if (stats.isGoldName && !spacer) {
      userName->color = kGoldName;
      shine->SetActive(true);
      MoveShine(0, 0);
      // Counted in code points, not bytes, so a letter that takes two bytes in UTF-8 adds to the
      // distance once.
      const float distance = ShineDistance(utf8::CountCodePoints(stats.userName));
      auto elapsed = std::make_shared<float>(0);
      shineStep_ = Accessibility::Loop(
          node(),
          [this, elapsed, distance](float dt) {
            *elapsed += dt;
            // Subtracting keeps the overshoot: 2.6 seconds become 0.1, which puts the shine at 4%
            // of its distance instead of back at zero.
            if (*elapsed >= kShinePassSeconds) *elapsed -= kShinePassSeconds;
            MoveShine(distance * (*elapsed / kShinePassSeconds), 0);
            return true;
          },
          [this] { shine->SetActive(false); });
    } else {
      userName->color = ui::kTextDark;
      shine->SetActive(false);
    }
  }
  if (starsText) starsText->text = spacer ? "" : std::to_string(stats.stars);
  if (country) {
    std::shared_ptr<Texture> flag;
    if (!spacer && !stats.countryCode.empty()) flag = GameHelper::Get().GetCountryFlag(stats.countryCode);
    country->sprite = flag;
    // A spacer, an empty country code and a flag that was not found all leave flag null, which
    // hides the image.
    country->node()->SetActive(flag != nullptr);
  }
  const bool mine = stats.isUser && !spacer;
  if (userStrip) userStrip->SetActive(mine);
  if (editorIcon) editorIcon->SetActive(mine);
  if (userName) userName->node()->rect.sizeDelta = mine ? Vec2{375, 90} : Vec2{445, 90};
  if (bgButton) {
    bgButton->interactable = mine;
    bgButton->enabled = mine;
  }
}

void LeaderBoardScroll::Start() {
  if (scrollRect) {
    // The callbacks read _contactList at the time they are called, so new data needs a ReloadData
    // but no new source.
    RecyclingListSource source;
    source.count = [this] { return GetItemCount(); };
    source.cellSize = [](int) { return LeaderBoardCell::kHeight; };
    source.createCell = [](Node* cell) { LeaderBoardCell::Build(cell); };
    source.configureCell = [this](Node* cell, int index) { SetCell(cell, index); };
    scrollRect->SetSource(std::move(source));
  }
  SetJumpAlpha(0);
  if (userPrefabBg) userPrefabBg->SetActive(false);
}

CanvasGroup* LeaderBoardScroll::Group(Node* n) const { return n ? n->GetBehaviour<CanvasGroup>() : nullptr; }

void LeaderBoardScroll::SetJumpAlpha(float alpha) {
  for (Node* n : {topScroll, bottomScroll})
    if (CanvasGroup* g = Group(n)) g->alpha = alpha;
}

void LeaderBoardScroll::SetCell(Node* cell, int index) {
  auto* c = cell->GetBehaviour<LeaderBoardCell>();
  if (c && index >= 0 && index < GetItemCount()) c->ConfigureCell(_contactList[static_cast<size_t>(index)], index);
}

void LeaderBoardScroll::InitData(const LeaderBoardObject& leaderBoardUsers) {
  userPlace = leaderBoardUsers.userPlace;
  userIndex = leaderBoardUsers.userIndex;
  // Has to be in place before ReloadData, because the source's callbacks take the count and the
  // rows from it.
  _contactList = leaderBoardUsers.LeaderBoard;
  if (scrollRect) {
    scrollRect->ReloadData();
    scrollRect->SetOffset(0);
  }
  // The pinned row takes its number from userPlace; userIndex serves OnScroll to find the player's
  // row inside the list.
  if (currentUserPrefab) currentUserPrefab->ConfigureCell(leaderBoardUsers.playerStats, userPlace);
  if (bottomScroll) bottomScroll->rect.anchoredPosition.y = kJumpHigh;
  SetJumpAlpha(0);
  Utilities::WaitFrameFunction(node(), [this] { ShowCells(); });
}

void LeaderBoardScroll::ShowCells() {
  isHidding = false;
  if (scrollRect && scrollRect->content) scrollRect->content->SetActive(true);
  if (topScroll) topScroll->SetActive(true);
  if (bottomScroll) bottomScroll->SetActive(true);
  if (currentUserPrefab) currentUserPrefab->node()->SetActive(true);
  Utilities::WaitFrameFunction(node(), [this] {
    if (userPrefabBg) userPrefabBg->SetActive(true);
    Utilities::WaitFrameFunction(node(), [this] { OnScroll(); });
  });
}

void LeaderBoardScroll::HideCells() {
  isHidding = true;
  if (scrollRect && scrollRect->content) scrollRect->content->SetActive(false);
  if (topScroll) topScroll->SetActive(false);
  if (bottomScroll) bottomScroll->SetActive(false);
  if (userPrefabBg) userPrefabBg->SetActive(false);
  if (currentUserPrefab) currentUserPrefab->node()->SetActive(false);
}

// Looks for the player's own row among the pooled cells and hides the pinned copy once that row
// has risen above it. With the pinned row at y 100 and the list row at y 300 the copy goes and the
// bottom button drops to 64. When the row is not in the pool, the last state stays.
void LeaderBoardScroll::OnScroll() {
  if (isHidding || !scrollRect || !currentUserPrefab) return;
  const float pinnedY = currentUserPrefab->node()->WorldCenter().y;
  for (Node* cell : scrollRect->PooledCells()) {
    auto* c = cell->GetBehaviour<LeaderBoardCell>();
    if (!c || !cell->ActiveInHierarchy() || scrollRect->IndexOfCell(cell) < 0 || c->userIndex != userIndex) continue;
    // Screen y grows upwards: the pinned row is lower when its y is smaller.
    const bool covered = pinnedY < cell->WorldCenter().y || scrollRect->VerticalNormalizedPosition() < 0;
    if (userPrefabBg) userPrefabBg->SetActive(!covered);
    if (bottomScroll) bottomScroll->rect.anchoredPosition.y = covered ? kJumpLow : kJumpHigh;
  }
}

void LeaderBoardScroll::OnBeingDrag() {
  // A fade left from the last drag would pull the alpha down again while the finger is on the
  // list.
  if (topFade_) Steps().Cancel(topFade_);
  if (bottomFade_) Steps().Cancel(bottomFade_);
  topFade_ = bottomFade_ = 0;
  SetJumpAlpha(1);
}

void LeaderBoardScroll::OnEndDrag() {
  if (CanvasGroup* g = Group(topScroll)) topFade_ = Utilities::FadeOut(g, 1, 3);
  if (CanvasGroup* g = Group(bottomScroll)) bottomFade_ = Utilities::FadeOut(g, 1, 3);
}

void LeaderBoardScroll::Top() {
  if (!scrollRect) return;
  // Stopped first, so that movement left from a flick does not carry the list away from the
  // position set next.
  scrollRect->StopMovement();
  scrollRect->SetVerticalNormalizedPosition(0.9999999f);
}

void LeaderBoardScroll::Bottom() {
  if (!scrollRect) return;
  scrollRect->StopMovement();
  scrollRect->SetVerticalNormalizedPosition(0.00000001f);
}

void LeaderBoardScroll::Update(float) {
  if (!scrollRect) return;
  const bool dragging = scrollRect->dragging();
  // Only the change counts: the buttons light up once when a drag begins and start fading once
  // when it ends.
  if (dragging && !wasDragging_) OnBeingDrag();
  if (!dragging && wasDragging_) OnEndDrag();
  wasDragging_ = dragging;
  // Catches movement without a drag too, such as a jump by Top or Bottom. As lastOffset_ starts at
  // -1, an offset of 0 already counts as a change the first time.
  if (scrollRect->Offset() != lastOffset_) {
    lastOffset_ = scrollRect->Offset();
    OnScroll();
  }
}

}  // namespace zintora
