// What of a run still lives in classes rather than on its GameSession: the hooks and
// registrations the subsystems install and the caches of the run. The objects that outlive a scene
// load, the run's flags and the records live on the session (game/data/GameSession.h); new run
// state goes there.
//
// ResetRunStatics() puts the rest back to the state of a process that has just started. The app
// calls it before it registers the game; scene tests call it with each fresh session. Call it only
// when no world is running.
#pragma once

namespace zintora {

void ResetRunStatics();

}  // namespace zintora
