// The levels list: a recycling vertical list of the current content set's levels (only the
// visible rows exist; each is a LevelCell), the inline rating prompt above it, the first-start
// finger tutorial that lifts the first row above a dimmed screen, and the animated scroll to a
// newly opened level. One instance (the session's `levelsScrollRect`), on the list's node of the levels screen.
//
// Lifecycle: OnShow builds the list the first time (it becomes the data source and takes the
// level list) and reloads every row on later shows; Update watches the scroll position for the
// rating prompt's size. Timed steps are bound to the list's node.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"
#include "engine/Scheduler.h"

namespace engine {
class Node;
class ScrollRect;
}  // namespace engine

namespace zintora {

struct LevelProgress;
class LevelCell;

class LevelsScrollRect : public engine::Behaviour {
 public:
  static constexpr float kCellHeight = 290;
  static constexpr float kCellSpacing = 24;
  static constexpr float kRateUsScrollLimit = 80;

  engine::ScrollRect* scrollRect = nullptr;
  // The levels shown; the records live in GameData's current set.
  std::vector<const LevelProgress*> contactList;
  engine::Node* imageBlock = nullptr;
  float paddingTopSpace = -713;
  float regularTopSpace = -484;
  engine::Node* rateUs = nullptr;
  engine::Node* fingerHolder = nullptr;  // above the dimming (always shown); the first row moves in here
  engine::Node* fingerDim = nullptr;
  engine::Node* finger = nullptr;
  // The progress strip's pictures (colours of the bar and the icon).
  engine::Color inProgressBar, inProgressIcon, doneBar, doneIcon;
  bool isTutorialActive = false;
  bool isScrollInit = false;
  bool isRegularScale = true;
  float contentOriginalHeight = 0;
  float paddingBottom = 0;
  // Room kept free under the list for what docks below it (the invitation button).
  float bottomSpace = 0;

  int32_t GetItemCount() const { return static_cast<int32_t>(contactList.size()); }
  void SetCell(engine::Node* cell, int32_t index);
  void ReloadLevels();
  void LevelClick(const LevelProgress& level);
  void ScrollToLevel(int32_t index);
  void FingerTutorial();
  void FingerTutorialBack();
  void InitContentHeight();
  void SetPaddingBottom(float padding);
  void ScrollRectPaddingFix();
  void ScrollRectRateUs();
  // The list's top edge, below the screen's entries (and the rating prompt when shown).
  void SetTopSpace(float space);
  void SetBottomSpace(float space);
  bool scrolling() const { return scrollStep_ != 0; }

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void BuildList();
  void ShowRateUsIfDue();
  LevelCell* CellAt(int32_t index) const;
  engine::StepId scrollStep_ = 0;
  engine::Node* liftedCell_ = nullptr;
  float lastOffset_ = 0;
  float topSpace_ = 0;
};

}  // namespace zintora
