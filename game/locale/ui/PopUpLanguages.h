// The country window ("languages"): seventeen entries (the whole world first, then sixteen
// countries) with a flag, a label and a mark, and a confirm button. The selected entry is shown
// first. Opened at start-up while no country is chosen (no exit: the player must confirm) and from
// the settings (with an exit, the stored country preselected). Confirming a new country from the
// settings rebuilds the content through the loading scene; at start-up it lets the start-up go on.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `countiresText`.
#pragma once
#include <array>
#include <cstdint>

#include "game/locale/LanguageChoice.h"
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}

namespace zintora {

class PopUpLanguages : public PopUp {
 public:
  static constexpr float kMarkOnHeight = -5.8f;
  static constexpr float kMarkOffHeight = 12.2f;

  // Entries by country number (the order of LanguageChoice::Countries()).
  std::array<engine::Button*, LanguageChoice::kCountryCount> countryImages{};
  std::array<engine::Text*, LanguageChoice::kCountryCount> countiresText{};
  engine::Button* exitButton = nullptr;
  engine::Button* okButton = nullptr;
  engine::Color onButton, offButton;  // entry background
  engine::Color onMode, offMode;      // entry mark
  bool isFromSettings = false;
  int32_t currentDataClick = 0;
  engine::Text* choose_country_title = nullptr;
  engine::Text* choose_country_button = nullptr;
  engine::Node* list = nullptr;

  void LangButton(int32_t dataNum);
  void OkButton();

  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;

 private:
  void Select(int32_t dataNum, bool selected);
};

// The templates of the two language windows (this one and PopUpChangeLanguage).
void RegisterLanguagePopUps();

}  // namespace zintora
