// The player's statistics over a content set, and the reset of its progress. Plain functions over
// the records, so the windows stay thin and the rules are tested directly.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zintora {

class GameData;
struct LevelsDataBase;

struct GameStatistics {
  int32_t totalQuestions = 0;
  int32_t solved = 0;
  int32_t unsolved = 0;
  double progressPercent = 0;  // solved / total × 100; 0 for a set without questions
  int32_t hintsUsed = 0;
  int32_t fails = 0;
  int32_t levelsCompleted = 0;
};

// Every level of `set` counts; a missing set gives zeros for the set's figures.
GameStatistics ComputeStatistics(const LevelsDataBase* set, const GameData& data);
// One decimal place with the device's decimal separator: 37.5 → "37,5" with ",".
std::string FormatProgress(double percent, std::string_view decimalSeparator);

// The progress reset of the current content set: stars, solves and the leaderboard stars to 0,
// every level locked again except bonus levels and the first one, every question unsolved with
// its half-played state dropped and 8 hearts; the level-completed mark is cleared. Coins, the
// follow prizes collected, hints, statistics counters, settings, language, country, the champions
// quiz, reminders and refill times stay.
void ResetProgress(GameData& data);

}  // namespace zintora
