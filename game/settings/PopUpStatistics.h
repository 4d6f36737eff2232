// The statistics window ("statistics"), opened from settings: questions in the current content
// set, solved and unsolved, the progress in percent in the device's number format, hints used,
// failed attempts and completed levels. Its back button closes it.
//
// Lifecycle: built by Create; SetUp localises the labels and fills the values when first shown.
#pragma once
#include "game/shell/PopUp.h"

namespace engine {
class Node;
class Text;
}

namespace zintora {

class PopUpStatistics : public PopUp {
 public:
  engine::Text* totalQuestionsAmount = nullptr;
  engine::Text* solveAmount = nullptr;
  engine::Text* UnSolveAmount = nullptr;
  engine::Text* gameProgressAmount = nullptr;
  engine::Text* totalHintUsedAmount = nullptr;
  engine::Text* totalFailsAmount = nullptr;
  engine::Text* levelsCompletedAmount = nullptr;

  engine::Text* settingsTitle = nullptr;
  engine::Text* settings_statistics_total_questions = nullptr;
  engine::Text* settings_statistics_solved = nullptr;
  engine::Text* settings_statistics_unsolved = nullptr;
  engine::Text* settings_statistics_game_progress = nullptr;
  engine::Text* settings_statistics_hints_used = nullptr;
  engine::Text* settings_statistics_fails = nullptr;
  engine::Text* settings_statistics_levels_completed = nullptr;
  engine::Text* settings_statistics_back_button = nullptr;

  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;
};

}  // namespace zintora
