/*
 * Dresses the levels screen's leaderboard entry and adds a line with the player's week place to
 * it. Attach builds that line once; Refresh then sets the whole look again from GameData and the
 * session, so it can be called at any time. leaderboard::SetWeekCountryPlace calls it when a place
 * arrives while the entry is visible.
 */
#include "game/social/LeaderBoardButton.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/GameData.h"
#include "game/locale/LanguageChoice.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

LeaderBoardButton* LeaderBoardButton::Attach(Node* entry) {
  if (!entry) return nullptr;
  auto* b = entry->AddBehaviour<LeaderBoardButton>();
  ui::TextOptions o;
  o.fontSize = 34;
  o.color = ui::kTextLight;
  o.wrap = false;
  b->placeText = ui::AddText(entry, "placeText", {0.5f, 0}, {290, 46}, "", o, {95, 36});
  // The entry itself is already turned for right-to-left languages; its new part follows it.
  if (ui::RightToLeftLayout()) ui::MirrorX(b->placeText->node());
  return b;
}

// Place 11 gives "#12". A country code that Countries() lacks, or lists without a label, is shown
// as the bare code.
std::string LeaderBoardButton::PlaceText(int32_t place, const std::string& countryCode) {
  std::string country = countryCode;
  for (const auto& entry : LanguageChoice::Countries())
    if (entry.code == countryCode && entry.label) country = std::string(L::Text(*entry.label));
  return "#" + std::to_string(place + 1) + " " + country;
}

void LeaderBoardButton::Refresh() {
  auto* button = node()->GetBehaviour<Button>();
  Text* label = ui::ButtonLabel(button);
  const GameData& gd = GameData::Instance();
  if (gd.isEnterLeaderBoard) {
    ui::SetButtonFace(button, ui::kBlue, ui::kGoldLight);
    if (label) L::Localize(*label, L::leaderboard_title);
  } else {
    ui::SetButtonFace(button, ui::kGreen, ui::kTextLight);
    if (label) L::Localize(*label, L::champions_quiz_unlock_enter);
  }
  // With a place of -1, or before the leaderboard was entered, the line is hidden and the title
  // sits at its normal height; a known place lifts the title by 14 to make room.
  const bool known = gd.isEnterLeaderBoard && Session().weekCountryPlace >= 0;
  if (label) label->node()->rect.anchoredPosition.y = known ? 14 : 0;
  if (placeText) {
    placeText->node()->SetActive(known);
    if (known) {
      // Made ready as a whole, like a localised text: Arabic shaped and ordered by the widget.
      L::Apply(*placeText, L::Prepare(PlaceText(Session().weekCountryPlace, gd.countryCode), CurrentLanguage()));
    }
  }
}

}  // namespace zintora
