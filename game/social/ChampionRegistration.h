// Plugs the champions quiz into the game: its screen into the championQuiz slot, the quit window
// under "quit_champion", the entry behaviour on the levels screen's champions entry, and the
// quiz clean-up on the back rule and at the start of the run's services. Run once per run, before
// the main scene is built.
#pragma once

namespace zintora {

void RegisterChampionsQuiz();

}  // namespace zintora
