// The operator's push command, writing straight into the store as seed does:
//   zintora-server push --token T --type coins --data 50 [--push-sender S] [store options]
// The sender is the server's (--push-sender or ZINTORA_PUSH_SENDER, as for serve), so the game
// takes the message as one of its own.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace server {

// The exit status when `args` is the push command; nullopt for any other command.
std::optional<int> RunPushCommand(const std::vector<std::string>& args);

}  // namespace server
