// The inline rating prompt (`FlowingRateUs`), a card inside the levels list or the question round.
// A rating below the remote minimum opens the rating window at once (its exit buttons shown) and
// closes the card; one at or above it sets GameData::isRateUs, logs "rate_us" and runs the review
// steps behind the game's shared waiting overlay. Closing the card clears the run's flag of its
// place (MainMenuController::canOpenRateUsGamePlay or canOpenRateUsMenu), so it stays away until
// the main scene is loaded again.
//
// Lifecycle: built by Build under the hosting screen; Start (first shown) mirrors the stars for
// the device; the host calls TextsLocalize each time it shows the card.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class RateUsStars;

class FlowingRateUs : public engine::Behaviour {
 public:
  RateUsStars* starAnimator = nullptr;
  bool isGameplay = false;
  engine::Text* rate_us_title = nullptr;
  engine::Button* closeButton = nullptr;
  // The levels list's spacing back to normal when the card goes (set by the levels screen).
  std::function<void()> restoreListSpacing;


  // A node `name` under `parent` holding the card "card" with its title, stars and close button.
  static FlowingRateUs* Build(engine::Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                              engine::Vec2 offset, bool isGameplay);

  void TextsLocalize();
  void StarClick(int32_t starAmount);
  void CloseClick();
  void FadeOutSpaceInMenu();

 protected:
  void Start() override;
  void OnShow() override;

 private:
  // The card goes from its place: faded out in the round, list spacing restored in the levels.
  void Hide();
  bool rated_ = false;
};

}  // namespace zintora
