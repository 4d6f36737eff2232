// The invitation window ("invite_friends"): the seven-stage friends bar with its counter, the
// bubble with the current stage's prize, the per-friend extra, and the invite button that shares
// this player's short link.
//
// Set-up (first show) asks the cloud for the invitees under a turning spinner, the invite button
// untappable; a failed read shows the no-internet panel, whose try again reads anew. When the list arrives the
// bar shows where the rewarded friends stand (LoadFriends); friends not yet paid for are then paid
// (StartAnim): their coins and the prizes of every stage they fill (its coins and a full refill of
// hearts) at once, with a flight, and saved; then the counter runs up friend by friend with a
// smoothstep, showing each stage it fills with a second flight and going on in the next stage.
// Only the friends of that read are marked rewarded in the cloud.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/Scheduler.h"
#include "game/shell/ActionList.h"
#include "game/shell/PopUp.h"
#include "game/social/InviteRules.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpInviteFriends : public PopUp {
 public:
  static constexpr float kStartDelay = 0.5f;
  static constexpr float kCountTime = 3.0f;
  static constexpr float kBubbleSeconds = 2.0f;
  static constexpr float kBubbleFade = 0.3f;
  static constexpr float kBarWidth = 640;

  static PopUp* Create(engine::Node* popUpParent);

  std::array<InviteFriendsObj, 7> inviteFriendsObjs = invites::kStages;
  int32_t coinsPerInviter = 100;
  engine::Text* friendsText = nullptr;
  float friendsFillAmount = 0;
  engine::Node* inviteFriendsFill = nullptr;  // the bar (its fill slides in from the left)
  engine::Node* fill = nullptr;
  bool barFromRight = false;  // right to left
  engine::Node* waitingLoder = nullptr;
  engine::Node* blockImage = nullptr;
  engine::Button* inviteButton = nullptr;
  engine::Node* coinAnimPos = nullptr;
  engine::Node* presentAnimPos = nullptr;
  engine::Node* bubble = nullptr;
  engine::Text* bubbleCoinText = nullptr;
  engine::Text* bubbleRefillText = nullptr;
  std::array<engine::Node*, 7> stageMarks{};
  engine::Node* topBar = nullptr;       // the coin counter above the dimming
  engine::Node* coinCounter = nullptr;  // where the coins land
  engine::Text* titleText = nullptr;
  engine::Text* headlineText = nullptr;      // invite_friends_first_stage, or _second_stage while paying
  engine::Text* descriptionText = nullptr;   // invite_friends_third_stage
  engine::Text* joinedText = nullptr;        // invite_friends_friends_joined
  engine::Text* extraText = nullptr;         // invite_friends_extra
  engine::Text* extraAmountText = nullptr;
  engine::Text* inviteButtonText = nullptr;  // invite_friends_invite_button
  // Shown when the friends cannot be read; try again reads them anew.
  engine::Node* noInternetObject = nullptr;
  engine::Text* noInternetTitle = nullptr;
  engine::Text* noInternetDescription = nullptr;
  engine::Text* noInternetTryAgain = nullptr;

  int32_t maxFriends = 1;
  int32_t maxFriendsIndex = 0;
  int32_t currentFriends = 0;
  int32_t inviteFriendsCountNotTookLength = 0;
  bool isFirstBubbleActive = true;

  void LoadFriends();
  void BubbleActive();
  void BubbleFadeOut();
  void StartAnim();
  void inviteFreindsClick();
  void InviteFriendLink();
  void CreateDynamicLinkInvitation();
  void TryAgain();
  // The counter and the bar for a (possibly fractional) count in the current stage.
  void ShowCount(float value);
  bool animating() const { return animStep_ != 0; }

 protected:
  void SetUp() override;
  void OnDestroy() override;
  void OnClosePopUp() override;

 private:
  void StageComplete();
  void FinishAnim();
  void ShowStageMarks();
  // Reads the friends under the spinner; a failure shows the no-internet panel.
  void ReadFriends();
  void ReadFailed();
  ActionList::Handle loadHandle_ = 0;
  ActionList::Handle linkHandle_ = 0;
  engine::StepId animStep_ = 0;
  engine::StepId spinStep_ = 0;
  std::set<std::string> unpaid_;
  int32_t rewardedBefore_ = 0;  // friends rewarded before this window's read
  // The read's answer may come after the window is gone.
  std::shared_ptr<PopUpInviteFriends*> alive_ = std::make_shared<PopUpInviteFriends*>(this);
};

}  // namespace zintora
