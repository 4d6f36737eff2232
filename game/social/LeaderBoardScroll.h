// The list of the leaderboard screen on the recycling scroll list, with the pinned row of the
// player at the bottom and two fading jump buttons (to the top, to the bottom). LeaderBoardCell
// is one row: place (a medal for 1 to 3), flag, name (gold with a moving shine for gold names),
// score, and on the player's row the highlight strip and the pencil that opens the name window.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scheduler.h"
#include "game/social/LeaderBoardScreen.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Node;
class ScrollRect;
class Text;
}  // namespace engine

namespace zintora {

class LeaderBoardCell : public engine::Behaviour {
 public:
  static constexpr float kHeight = 150;
  static LeaderBoardCell* Build(engine::Node* cell);

  engine::Node* Bg = nullptr;
  engine::Image* medal = nullptr;
  engine::Text* placeText = nullptr;
  engine::Text* userName = nullptr;
  engine::Image* country = nullptr;
  engine::Text* starsText = nullptr;
  engine::Node* userStrip = nullptr;
  engine::Node* shine = nullptr;
  engine::Node* editorIcon = nullptr;
  engine::Button* bgButton = nullptr;  // on Bg; clicks on the player's row only
  int32_t userIndex = -1;
  bool rightToLeft = false;  // laid out from the right (Hebrew, Arabic): the shine runs leftwards

  void ConfigureCell(const LeaderBoardPlayerStats& stats, int32_t index);
  void MoveShine(float x, float y);
  // How far the shine travels in one pass over a name of `characters`.
  static float ShineDistance(size_t characters);

 private:
  engine::StepId shineStep_ = 0;
};

class LeaderBoardScroll : public engine::Behaviour {
 public:
  engine::ScrollRect* scrollRect = nullptr;
  std::vector<LeaderBoardPlayerStats> _contactList;
  LeaderBoardCell* currentUserPrefab = nullptr;
  engine::Node* userPrefabBg = nullptr;
  int32_t userPlace = -1;
  int32_t userIndex = -1;
  engine::Node* topScroll = nullptr;
  engine::Node* bottomScroll = nullptr;
  bool isHidding = false;

  void InitData(const LeaderBoardObject& leaderBoardUsers);
  void ShowCells();
  void HideCells();
  int GetItemCount() const { return static_cast<int>(_contactList.size()); }
  void SetCell(engine::Node* cell, int index);
  void OnScroll();
  void OnBeingDrag();
  void OnEndDrag();
  void Top();
  void Bottom();

 protected:
  void Start() override;
  void Update(float dt) override;

 private:
  engine::CanvasGroup* Group(engine::Node* node) const;
  void SetJumpAlpha(float alpha);
  engine::StepId topFade_ = 0, bottomFade_ = 0;
  bool wasDragging_ = false;
  float lastOffset_ = -1;
};

}  // namespace zintora
