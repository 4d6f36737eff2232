// The look of the levels screen's leaderboard entry: before the first name is chosen it invites
// the player in ("enter", green); afterwards it is the leaderboard's own (blue, the title in
// orange) and, once an upload of this run was accepted, shows the player's week place in their
// country under the title ("#12 FRANCE"). Refreshed each time the entry is shown.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace zintora {

class LeaderBoardButton : public engine::Behaviour {
 public:
  // The place from 0 in the player's country for the week; -1 while unknown in this run.

  // Attaches the look to the entry node built by the levels screen.
  static LeaderBoardButton* Attach(engine::Node* entry);
  // "#12 FRANCE": the place counted from 1 and the country's name in the current language, in
  // logical order (not yet made ready for a widget).
  static std::string PlaceText(int32_t place, const std::string& countryCode);

  engine::Text* placeText = nullptr;
  void Refresh();

 protected:
  void Awake() override { Session().leaderBoardButton = this; }
  void OnShow() override { Refresh(); }
  void OnDestroy() override {
    if (Session().leaderBoardButton == this) Session().leaderBoardButton = nullptr;
  }
};

}  // namespace zintora
