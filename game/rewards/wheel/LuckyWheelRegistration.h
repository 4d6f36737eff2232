// Plugs the lucky wheel into the game: its screen into the luckyWheel slot, and the reminders it
// keeps pushed ahead into the run's periodic rescheduling. Run once per run, before the main scene
// is built.
#pragma once

namespace zintora {

void RegisterLuckyWheel();

}  // namespace zintora
