// Registers the rating window with the pop-up manager (once per run).
#pragma once

namespace zintora {

void RegisterRatingPopUps();

}  // namespace zintora
