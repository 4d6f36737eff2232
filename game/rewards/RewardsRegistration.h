// Registers the reward screens of the main scene: the coin panel (built with every main scene)
// and the watch-video window. Safe to call more than once.
#pragma once

namespace zintora {

void RegisterRewards();

}  // namespace zintora
