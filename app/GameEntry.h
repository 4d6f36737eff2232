// Where the app hands over to the game: registers the game's scenes and services for a run.
#pragma once
#include "app/CommandLine.h"

namespace engine {
class App;
}

namespace app {

// Registers the scenes by build index and starts the first one.
void StartGame(engine::App& app, const Options& options);
// The engine's test scene: text in five scripts and emoji, buttons, a scrolling list, a tween.
void StartDemo(engine::App& app, const Options& options);

}  // namespace app
