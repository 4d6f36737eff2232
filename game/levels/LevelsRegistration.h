// Plugs level browsing into the main scene: the levels screen and the question grid into their
// slots, and the three level windows under their ids. Run once per run, before the main scene is
// built.
#pragma once

namespace zintora {

void RegisterLevelBrowsing();

}  // namespace zintora
