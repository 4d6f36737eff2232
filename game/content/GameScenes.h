// The game's three scenes by build index — the pre-load scene (0), the loading scene (1) and the
// main scene (2) — and the hooks that connect the start-up to the subsystems that exist. One
// call sets up a run: register everything, then load the pre-load scene.
#pragma once
#include <string>

namespace engine {
class App;
}

namespace zintora {

inline constexpr const char* kPreloadSceneName = "PreLoad";
inline constexpr const char* kLoadingSceneName = "Loading";

// Registers the scenes, the level browsing screens and pop-ups and the start-up's service hooks,
// and, with `start`, loads the pre-load scene. `serverBase` (empty: keep the built-in one) is the
// base of the game server's addresses.
void RegisterGameScenes(engine::App& app, const std::string& serverBase, bool start = true);

}  // namespace zintora
