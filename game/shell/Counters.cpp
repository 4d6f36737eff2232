// The coin and star counters.
#include <algorithm>

#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/shell/CoinController.h"
#include "game/shell/StarController.h"

namespace zintora {
namespace {
// A static inside a function is created on first use, so the list exists before the first counter
// registers in it.
std::vector<CoinController*>& Coins() {
  static std::vector<CoinController*> list;
  return list;
}
std::vector<StarController*>& Stars() {
  static std::vector<StarController*> list;
  return list;
}
// Does nothing when the item is not in the list.
template <class T>
void Forget(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
// A counter is listed from its constructor on, when it may have no node yet; such a counter counts
// as hidden.
template <class T>
bool Shown(T* c) {
  return c->node() && c->node()->ActiveInHierarchy();
}
}  // namespace

CoinController::CoinController() { Coins().push_back(this); }
CoinController::~CoinController() { Forget(Coins(), this); }
const std::vector<CoinController*>& CoinController::All() { return Coins(); }

// Without a text the amount is still kept, and a later call can show it.
void CoinController::Show() {
  if (coinText) coinText->SetText(Utilities::ConvertToShortFormatNum(coinTextAmount));
}
void CoinController::UpdateCoins() {
  coinTextAmount = GameData::Instance().coins;
  Show();
}
// Changes only the number on screen, not the balance. Three coins carrying 10 each take a counter
// from 100 to 130; the next UpdateCoins replaces that with the stored balance.
void CoinController::UpdateTextCoinsAnim(int64_t amount) {
  coinTextAmount += amount;
  Show();
}
void CoinController::UpdateAll() {
  // Walks a copy, because a counter created during an update would add to the list and could
  // invalidate the loop's iterators.
  for (auto* c : std::vector<CoinController*>(Coins()))
    if (Shown(c)) c->UpdateCoins();
}
void CoinController::AddAll(int64_t amount) {
  for (auto* c : std::vector<CoinController*>(Coins()))
    if (Shown(c)) c->UpdateTextCoinsAnim(amount);
}

StarController::StarController() { Stars().push_back(this); }
StarController::~StarController() { Forget(Stars(), this); }
const std::vector<StarController*>& StarController::All() { return Stars(); }

void StarController::Show() {
  if (starText) starText->SetText(Utilities::ConvertToShortFormatNum(starTextAmount));
}
void StarController::UpdateStars() {
  // Stars belong to the current content set, unlike coins, which are read straight from GameData;
  // with no set the counter shows 0.
  auto* set = Utilities::GetCurrentDataBase();
  starTextAmount = set ? set->stars : 0;
  Show();
}
void StarController::UpdateTextStarAnim(int64_t amount) {
  starTextAmount += amount;
  Show();
}
void StarController::UpdateAll() {
  for (auto* c : std::vector<StarController*>(Stars()))
    if (Shown(c)) c->UpdateStars();
}
void StarController::AddAll(int64_t amount) {
  for (auto* c : std::vector<StarController*>(Stars()))
    if (Shown(c)) c->UpdateTextStarAnim(amount);
}

}  // namespace zintora
