// Plugs the question round into the main scene: the gamePlay screen, the out-of-hearts window,
// the no-video window, and a window that closes at once for the rating window id. Run once per run,
// before the main scene is built.
//
// Debug: with ZINTORA_OPEN_QUESTION="<level index>,<question index>" in the environment the main
// scene opens that question of the current content set right after it starts (screenshots of
// the round before the levels screen leads there).
#pragma once
#include <string>

namespace zintora {

void RegisterQuestionRound();

// The letters of the answer of the question in the round on screen, or empty: a script's
// `type $answer` types them (questions of the champions quiz are drawn at random).
std::string OpenQuestionAnswer();
// The answer's letters turned by one place (`type $wrong`); empty when none is open.
std::string OpenQuestionWrongAnswer();

}  // namespace zintora
