// The game as a whole: the one place that knows every subsystem. Each subsystem folder includes
// only the folders below it (see README's layout table); what must reach across them — the
// scenes, screens and windows of every subsystem, and the reports a lower layer sends up — is
// wired here.
//
// The three scenes by build index: the pre-load scene (0), the loading scene (1) and the main
// scene (2).
#pragma once
#include <string>

namespace engine {
class App;
}

namespace zintora {

inline constexpr const char* kPreloadSceneName = "PreLoad";
inline constexpr const char* kLoadingSceneName = "Loading";

// The reports a lower layer sends to a higher one (save problems to the event log). Before
// SaveManager::Create, which reads the records.
void ConnectSubsystems();

// Registers the scenes, every screen and window and the start-up's service hooks, and, with
// `start`, loads the pre-load scene. `serverBase` (empty: keep the built-in one) is the base of
// the game server's addresses.
void RegisterGame(engine::App& app, const std::string& serverBase, bool start = true);

// What keeps the game from resting (a scene fade, a window on its way in or out), or empty: a
// script's `idle` step waits for it.
std::string GameBusyReason();

}  // namespace zintora
