// The language window ("change_language"): twelve buttons, one per interface language, with the
// current language selected and on top. Picking another language stores it, marks that the
// window must reopen, and reloads the main scene, so every screen localises again and the
// player finds this window in the new language.
#pragma once
#include <array>

#include "game/locale/Languagecontroller.h"
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Node;
class Text;
}

namespace zintora {

class PopUpChangeLanguage : public PopUp {
 public:
  // Buttons by language index (the order of Languagecontroller::language_code).
  std::array<engine::Button*, Languagecontroller::kLanguageCount> imagesLang{};
  engine::Color onButton;   // the selected button's face
  engine::Color offButton;  // the others'
  engine::Text* choose_language_title = nullptr;
  engine::Node* list = nullptr;

  void LanguageClick(int lang);

  // Each language's own name.
  static std::string_view LanguageName(int lang);
  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;
};

}  // namespace zintora
