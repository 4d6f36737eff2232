// Hints: one correct letter placed for a free hint or for coins, never taking a correctly placed
// letter out of its tile when another key with the same letter can serve.
#include <algorithm>

#include "engine/Node.h"
#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Random.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayHints.h"
#include "game/play/GameplayRound.h"
#include "game/play/Letter.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SoundController.h"

namespace zintora {

// Finds the Gameplay behaviour on the same node, which must be there because the result is
// dereferenced unchecked.
Gameplay& GameplayHints::game() const { return *node()->GetBehaviour<Gameplay>(); }

// Shows either the free badge with the number left or the coin badge with the price. Hint calls it
// after changing the free count.
void GameplayHints::HintHandle() {
  const GameData& data = GameData::Instance();
  const bool free = data.freeHintsAmount > 0;
  if (view.freeBadge) view.freeBadge->SetActive(free);
  if (view.coinBadge) view.coinBadge->SetActive(!free);
  if (free && view.freeBadgeText) view.freeBadgeText->text = std::to_string(data.freeHintsAmount);
  if (!free && view.coinBadgeText) view.coinBadgeText->text = std::to_string(FireStoreData::Instance().hintCost);
}

void GameplayHints::Hint() {
  QuestionProgress* question = game().questionProgress;
  if (!question || !question->word) return;
  GameplayRound& round = game().round();
  const auto& colors = *question->wordColorState;
  const int32_t tiles = int32_t(round.tilesObjects.size());
  // Checked before anything is paid. It also protects the random draw below, which repeats until
  // it hits a tile that is not green and would never end if all were.
  if (tiles == 0 || std::all_of(colors.begin(), colors.end(), [](auto c) { return c == ColorLetterState::green; }))
    return;

  GameData& data = GameData::Instance();
  auto* mm = Session().mainMenuController;
  const int32_t cost = FireStoreData::Instance().hintCost;
  // Free hints go first, and coins are touched only when none remain. Having exactly the price is
  // enough: 50 coins at a cost of 50 leaves 0.
  if (data.freeHintsAmount > 0) {
    data.freeHintsAmount -= 1;
    HintHandle();
  } else if (data.coins < cost) {
    // Refused: only the coin panel opens, without a sound.
    if (mm) mm->OpenStore();
    return;
  } else {
    data.coins -= cost;
    data.totalCoinsSpend += cost;
    if (mm) mm->UpdateCoins();
  }
  SoundController::PlaySound(SoundController::kClick);
  data.totalHintUsed += 1;
  round.RemoveFinger();

  int32_t t = 0;
  do t = Random::Range(0, tiles);
  while (colors[size_t(t)] == ColorLetterState::green);

  // Looks up the answer's letter for the drawn tile and gathers the keys that carry it. Green keys
  // are left out, so the hint does not move a letter already marked correct.
  const char16_t wanted = round.attempt().GetLetterInIndex(t);
  std::vector<Letter*> candidates;
  for (Letter* k : round.keyboardObjects)
    if (k->GetLetter() == wanted && k->GetColorState() != ColorLetterState::green) candidates.push_back(k);
  Letter* chosen = candidates.size() == 1 ? candidates[0] : HintFewLetterLogic(candidates, t);
  if (!chosen) {
    HintHandle();
    return;
  }

  round.PlaceHintLetter(chosen, t);
  HintHandle();
  round.ActiveStepButtons();
}

// Chooses among keys with the same letter by least disturbance: one already on the wanted tile,
// then one still on the keyboard, then one placed on a wrong tile.
Letter* GameplayHints::HintFewLetterLogic(const std::vector<Letter*>& candidates, int32_t tileIndex) {
  for (Letter* c : candidates)
    if (!c->IsKeyBoard() && c->GetTileIndex() == tileIndex) return c;
  for (Letter* c : candidates)
    if (c->IsKeyBoard()) return c;
  // Every candidate sits in another tile: take one that does not belong where it is.
  std::vector<Letter*> left = candidates;
  // Goes through the placed copies from the lowest tile up. If tile 4 needs an A and copies sit on
  // tiles 1 and 3, where the answer has A and E, the copy on tile 1 is dropped from the list and
  // the one on tile 3 is returned.
  while (!left.empty()) {
    auto it = std::min_element(left.begin(), left.end(),
                               [](Letter* a, Letter* b) { return a->GetTileIndex() < b->GetTileIndex(); });
    Letter* c = *it;
    if (c->GetLetter() != game().round().attempt().GetLetterInIndex(c->GetTileIndex())) return c;
    left.erase(it);
  }
  // Reached when there are no candidates or each one sits where it belongs. The event is logged,
  // and the first candidate is used, or null if the list is empty.
  EventsManager::LogEventBug("HintFewLetterLogic", "1.0.6");
  return candidates.empty() ? nullptr : candidates.front();
}

}  // namespace zintora
