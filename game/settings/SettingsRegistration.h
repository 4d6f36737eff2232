// Registers the settings, statistics and reset windows with the pop-up manager (once per run).
#pragma once

namespace zintora {

void RegisterSettingsPopUps();

}  // namespace zintora
