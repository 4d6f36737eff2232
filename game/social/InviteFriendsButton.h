// The levels screen's invite button, floating over the list's lower right corner: "INVITE" while
// no friend waits to be paid for, "COLLECT" with a badge while one does (as the start-up check
// found when the button first ran). Both open the invitation window.
#pragma once
#include "game/data/GameSession.h"
#include "engine/Behaviour.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class InviteFriendsButton : public engine::Behaviour {
 public:

  // Builds the button on the levels screen.
  static InviteFriendsButton* Attach(engine::Node* levelsScreen);

  engine::Button* inviteButton = nullptr;
  engine::Button* claimButton = nullptr;
  engine::Text* inviteText = nullptr;
  engine::Text* claimText = nullptr;

  // `invite`: the invite face; otherwise the claim face.
  void InviteMode(bool invite);

 protected:
  void Awake() override { Session().inviteFriendsButton = this; }
  void Start() override;
  void OnShow() override;
  void OnDestroy() override {
    if (Session().inviteFriendsButton == this) Session().inviteFriendsButton = nullptr;
  }
};

}  // namespace zintora
