// The six full-screen views of the main scene, stored and passed as their number. Exactly one is
// shown at a time; MainMenuController switches between them.
#pragma once
#include <cstdint>
#include <string_view>

namespace zintora {

enum class Screens : int32_t {
  levels = 0,        // home: the list of levels
  celebs = 1,        // the question grid of the open level
  gamePlay = 2,      // the question round
  luckyWheel = 3,
  leaderBoard = 4,
  championQuiz = 5,  // the champions quiz entry screen
};

inline constexpr int kScreenCount = 6;

// The node name of a screen slot when no screen has been built into it yet.
constexpr std::string_view ScreenSlotName(Screens s) {
  constexpr std::string_view names[kScreenCount] = {"LevelsScreen",    "CelebsScreen",      "GameplayScreen",
                                                    "LuckyWheelScreen", "LeaderBoardScreen", "ChampionQuizScreen"};
  int i = static_cast<int>(s);
  return i >= 0 && i < kScreenCount ? names[i] : std::string_view("Screen");
}

}  // namespace zintora
