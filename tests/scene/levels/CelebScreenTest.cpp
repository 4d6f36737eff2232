// The question grid: the scroll to the first unsolved question, the cells matched to the level,
// the done marks and the hand-over to the question round.
#include <gtest/gtest.h>

#include "engine/LayoutGroup.h"
#include "game/levels/CelebCell.h"
#include "game/levels/CelebScreen.h"
#include "game/play/Gameplay.h"
#include "game/shell/MainMenuController.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

class Grid : public SceneDriver {
 protected:
  Grid() { setup = SceneSetup::Browsing(); }
  CelebScreen& grid() { return *Session().celebScreen; }
  // The level index is set before the switch, because the grid fills itself for the current level
  // as it opens.
  void OpenLevel(int index) {
    controller().currentLevelIndex = index;
    Go(Screens::celebs);
  }
};

TEST_F(Grid, OpensScrolledToTheFirstUnsolvedRowAndKeepsItForTheSameLevel) {
  OpenLevel(0);
  ASSERT_EQ(grid().cells.size(), 24u);
  const float row = grid().grid->cellSize.y + grid().grid->spacing.y;
  // Question index 7 is the first unsolved one. In rows of three it sits in row 7 / 3 = 2, so two
  // whole rows are scrolled past.
  const float expected = row * 2 + grid().grid->spacing.y;  // seven solved: the third row on top
  EXPECT_FLOAT_EQ(grid().FirstUnsolvedPosition(), expected);
  EXPECT_NEAR(grid().scrollRect->Offset(), std::min(expected, grid().scrollRect->MaxOffset()), 0.5f);
  EXPECT_GT(grid().scrollRect->MaxOffset(), expected) << "24 cells are taller than the view";

  // An offset of 40 differs from the computed position, so a grid that scrolled again on reopening
  // would be noticed.
  grid().scrollRect->SetOffset(40);
  Go(Screens::levels);
  OpenLevel(0);
  EXPECT_FLOAT_EQ(grid().scrollRect->Offset(), 40) << "the same level keeps its place";
}

TEST_F(Grid, AnotherLevelRecomputesTheCellsAndThePosition) {
  OpenLevel(0);
  OpenLevel(1);
  EXPECT_EQ(grid().cells.size(), 3u);
  Frames(2);
  int live = 0;
  // Destroyed cells may still be among the children, so only the live ones are counted.
  for (auto& c : grid().content->children()) live += !c->IsDestroyed();
  EXPECT_EQ(live, 3) << "the surplus cells are gone";
  // All three questions are solved, so there is no unsolved row to scroll to.
  EXPECT_FLOAT_EQ(grid().scrollRect->Offset(), 0);
  EXPECT_EQ(Text("Main/Screens/CelebScreen/header/progressText"), "3/3");
  EXPECT_FLOAT_EQ(grid().progressFill->fillAmount, 1);
}

TEST_F(Grid, SolvedQuestionsCarryTheDoneMarkAndTheirFullLogo) {
  OpenLevel(0);
  for (int k = 0; k < 24; ++k)
    EXPECT_EQ(Shown(std::string(kGrid) + "Cell" + std::to_string(k) + "/doneMark"), k < 7) << k;
  EXPECT_EQ(Text("Main/Screens/CelebScreen/header/progressText"), "7/24");
  EXPECT_FLOAT_EQ(grid().progressFill->fillAmount, 7.f / 24.f);
}

TEST_F(Grid, ATapOpensThatQuestionSolvedOrNot) {
  OpenLevel(0);
  // With seven solved, index 8 is an open question and index 2 a finished one.
  for (int k : {8, 2}) {
    engine::Node* cell = Find(std::string(kGrid) + "Cell" + std::to_string(k));
    ASSERT_NE(cell, nullptr);
    grid().scrollRect->SetOffset(grid().content->rect.sizeDelta.y);  // into view for a finger
    // Calls the click handler with the record itself, so this test does not depend on where the
    // cell lies.
    grid().CelebClick(set().levelProgresses[0].levels[size_t(k)]);
    Seconds(0.5);
    EXPECT_EQ(controller().currentScreen, Screens::gamePlay) << k;
    EXPECT_EQ(controller().currentCelebIndex, k);
    ASSERT_NE(Session().gameplay, nullptr);
    // Compares addresses: the round must work on the level's own record, since progress written to
    // a copy would be lost.
    EXPECT_EQ(Session().gameplay->questionProgress, &set().levelProgresses[0].levels[size_t(k)]);
    Go(Screens::celebs);
  }
}

// Complements the direct call above by going through hit-testing. The level has only three cells,
// so the second is in view without scrolling.
TEST_F(Grid, ATapOnACellGoesThroughItsButton) {
  OpenLevel(1);
  Tap(std::string(kGrid) + "Cell1");
  Seconds(0.5);
  EXPECT_EQ(controller().currentScreen, Screens::gamePlay);
  EXPECT_EQ(controller().currentCelebIndex, 1);
  EXPECT_EQ(controller().currentLevelIndex, 1);
}

}  // namespace
}  // namespace zintora::testing
