// The one place where the localisation layer reads the player's language.
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"

namespace zintora {

int CurrentLanguage() { return GameData::Instance().currentLanguage; }

}  // namespace zintora
