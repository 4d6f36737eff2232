// The operator's leaderboard commands:
//   zintora-server leaderboard top --period week|month|all [--country CC]
//   zintora-server leaderboard new-season
//   zintora-server stats
// each with the store options of seed (--data-dir, --store, --redis).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace server {

// The exit status when `args` is one of these commands; nullopt for any other command.
std::optional<int> RunLeaderboardCommand(const std::vector<std::string>& args);

}  // namespace server
