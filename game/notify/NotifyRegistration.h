// Wires the reminders and push messages into the run: the bonus window's template and the
// start-up, periodic and foreground hooks of GameHelperRun.
#pragma once

namespace zintora {

void RegisterNotifications();

}  // namespace zintora
