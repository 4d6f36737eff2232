// The game's run-long state that lives outside any scene: the instance pointers of the objects
// that survive scene loads, the flags of one app run, the hooks and registrations the subsystems
// install, the caches of the run and the save-backed records with their save manager.
//
// ResetRunStatics() puts all of it back to the state of a process that has just started. The app
// calls it before it registers the game; scene tests call it around each test. Call it only when
// no world is running: the objects the pointers named are gone with their world. A new singleton
// or run flag is reset here, in one place.
#pragma once

namespace zintora {

void ResetRunStatics();

}  // namespace zintora
