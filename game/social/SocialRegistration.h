// Registers the leaderboards with the shell: the leaderboard screen, the name window, the score
// upload of the main scene's start, and the look of the levels screen's leaderboard entry.
#pragma once

namespace zintora {

void RegisterLeaderboards();

}  // namespace zintora
