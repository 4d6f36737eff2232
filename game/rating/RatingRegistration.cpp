/*
 * Ties the key `kRateUs` to PopUpRateUs::Create in the pop-up manager's templates.
 */
#include "game/rating/RatingRegistration.h"

#include <string>

#include "game/rating/PopUpRateUs.h"
#include "game/shell/PopUpManager.h"

namespace zintora {

void RegisterRatingPopUps() {
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kRateUs), PopUpRateUs::Create);
}

}  // namespace zintora
