/*
 * Adds up a content set's level records and starts the current set over in place. Neither function
 * writes a save, so the caller of a reset has to do that.
 */
#include "game/settings/GameStatistics.h"

#include <cstdio>

#include "game/data/GameData.h"
#include "game/data/Utilities.h"

namespace zintora {

GameStatistics ComputeStatistics(const LevelsDataBase* set, const GameData& data) {
  GameStatistics s;
  if (set)
    for (const LevelProgress& level : set->levelProgresses) {
      s.totalQuestions += int32_t(level.levels.size());
      // Counts from the stored doneCount, not the questions' isDone flags, so the two must change
      // together, as they do in ResetProgress.
      s.solved += level.doneCount;
      if (level.levelState == LevelState::done) ++s.levelsCompleted;
    }
  s.unsolved = s.totalQuestions - s.solved;
  // An empty set would divide by zero and show "NaN".
  s.progressPercent = s.totalQuestions > 0 ? double(s.solved) / double(s.totalQuestions) * 100.0 : 0.0;
  s.hintsUsed = data.totalHintUsed;
  s.fails = data.totalFails;
  return s;
}

std::string FormatProgress(double percent, std::string_view decimalSeparator) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", percent);
  std::string text(buf);
  // With "," 37.5 becomes "37,5"; an empty separator keeps the dot.
  if (size_t dot = text.find('.'); dot != std::string::npos)
    text.replace(dot, 1, decimalSeparator.empty() ? std::string_view(".") : decimalSeparator);
  return text;
}

void ResetProgress(GameData& data) {
  data.levelCompleted = -1;
  // The follow prizes stay collected: the coins they paid stay too, so clearing them would let
  // every reset pay them again.
  LevelsDataBase* set = nullptr;
  for (auto& candidate : data.levelsDataBase)
    if (static_cast<int32_t>(candidate.dataBase) == data.currentDataBase) {
      set = &candidate;
      break;
    }
  // Without a matching set no level is touched, but levelCompleted has already been cleared.
  if (!set) return;
  set->stars = 0;
  set->questionSolved = 0;
  set->allTimeStars = 0;
  set->weekStars = 0;
  set->monthStars = 0;
  auto& levels = set->levelProgresses.EditAll();
  for (LevelProgress& level : levels) {
    level.doneCount = 0;
    level.levelState = level.isVip ? LevelState::progress : LevelState::locked;
    for (QuestionProgress& q : level.levels) {
      q.isDone = false;
      q.word.reset();
      q.wordColorState.reset();
      q.letters.reset();
      q.lettersColorState.reset();
      q.lifeNum = 8;
    }
  }
  // Runs after the loop, which has just locked the first level unless it is a bonus one. The check
  // guards front() on a set without levels.
  if (!levels.empty()) levels.front().levelState = LevelState::progress;
}

}  // namespace zintora
