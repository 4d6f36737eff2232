// The question grid (`Screens::celebs`): the questions of the level chosen on the levels screen
// as a scrolling grid of logo cells, three to a row, under the level's title and a done/total
// bar. Solved questions carry a done mark and their full logo when it was there at the solve;
// a tap on any cell opens that question in the question round. One instance (the session's `celebScreen`).
//
// Lifecycle: each show clears the image requests, scrolls to the first unsolved question when
// the level differs from the last one shown, and refreshes the header and the cells; the first
// show creates the cells and, on a first start, places the finger on the first one.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class GridLayoutGroup;
class Image;
class Node;
class ScrollRect;
class Text;
}  // namespace engine

namespace zintora {

struct LevelProgress;
struct QuestionProgress;
class CelebCell;

class CelebScreen : public engine::Behaviour {
 public:

  static engine::Node* Build(engine::Node* screensParent);

  engine::Node* content = nullptr;
  engine::GridLayoutGroup* grid = nullptr;
  engine::ScrollRect* scrollRect = nullptr;
  engine::Text* title = nullptr;
  engine::Text* progressText = nullptr;
  engine::Image* progressFill = nullptr;
  const LevelProgress* levelProgress = nullptr;
  bool isInitCells = false;
  engine::Node* finger = nullptr;
  std::vector<CelebCell*> cells;

  void CreateCells();
  void LoadCells();
  void CelebClick(const QuestionProgress& question);
  // The grid's content position that puts the first unsolved question's row at the top.
  float FirstUnsolvedPosition() const;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnDestroy() override;

 private:
  void PlaceFinger();
  void RemoveFinger();
  const LevelProgress* lastShown_ = nullptr;
};

}  // namespace zintora
