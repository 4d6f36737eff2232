/*
 * Puts an invite button on the levels screen as two faces in one place, of which InviteMode shows
 * one. Attach builds both and makes room under the list, Start picks the face from the prize flag
 * in FireStoreInvites' run data, and OnShow fills in the translated labels. Pressing either face
 * opens the same window through the session's PopUpManager.
 */
#include "game/social/InviteFriendsButton.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/social/FireStoreInvites.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {

// Both faces, the holder and the space kept free under the list are measured from this size.
constexpr Vec2 kSize{420, 150};
constexpr float kMargin = 30;

Button* Face(Node* holder, const std::string& name, Color face, ui::IconKind icon, Color iconColor) {
  ui::ButtonStyle s;
  s.face = face;
  // Half the height, here 75, rounds the short sides into half circles.
  s.cornerRadius = kSize.y / 2;
  s.edgeDepth = 10;
  s.fontSize = 50;
  Button* b = ui::RoundButton(holder, name, {0.5f, 0.5f}, kSize, "", s);
  ui::Icon(b->node(), "icon", icon, {0, 0.5f}, {92, 92}, iconColor, {78, 6});
  if (Text* label = ui::ButtonLabel(b)) label->node()->rect.Stretch(136, 16, 30, 6);
  b->AddListener([] {
    // The manager is looked up at the press and not at building time, so a press without one does
    // nothing.
    if (PopUpManager* manager = Session().popUpManager) manager->OpenInviteFriendsPopup();
  });
  return b;
}

}  // namespace

InviteFriendsButton* InviteFriendsButton::Attach(Node* levelsScreen) {
  if (!levelsScreen) return nullptr;
  Node* holder = levelsScreen->AddChild("inviteFriendsButton");
  // The offset runs from the screen's lower right corner to the button's middle: -420 / 2 - 30 =
  // -240 across and 150 / 2 + 30 = 105 up, which leaves 30 free at both edges.
  holder->rect.Place({1, 0}, kSize, {-kSize.x / 2 - 30, kSize.y / 2 + kMargin});
  // Docked below the list: no row's price or button ever lies under it.
  if (Node* listNode = levelsScreen->Find("LevelsScrollRect"))
    if (auto* list = listNode->GetBehaviour<LevelsScrollRect>()) list->SetBottomSpace(kSize.y + 2 * kMargin);
  // Under the screen's input blocker and the finger tutorial's dimming, like the list.
  if (Node* block = levelsScreen->Find("imageBlock")) holder->SetSiblingIndex(block->SiblingIndex());
  auto* b = holder->AddBehaviour<InviteFriendsButton>();
  b->inviteButton = Face(holder, "inviteButton", ui::kGreen, ui::IconKind::Friends, ui::kTextLight);
  b->inviteText = ui::ButtonLabel(b->inviteButton);
  b->claimButton = Face(holder, "claimButton", ui::kOrange, ui::IconKind::Gift, ui::kTextLight);
  b->claimText = ui::ButtonLabel(b->claimButton);
  // The badge that says something waits, as on the wheel's entry.
  Node* badge = ui::Panel(b->claimButton->node(), "badge", {1, 1}, {70, 70}, ui::kRed, 35, {-14, -10});
  // The badge covers a corner of the claim button; as it takes no touches, a press there still
  // reaches the button.
  badge->GetBehaviour<Image>()->raycastTarget = false;
  ui::TextOptions o;
  o.fontSize = 50;
  o.color = ui::kTextLight;
  o.wrap = false;
  ui::AddText(badge, "mark", {0.5f, 0.5f}, {60, 64}, "!", o);
  // Both faces start out active on top of each other, so one is hidden at once; Start makes the
  // real choice.
  b->InviteMode(true);
  // At the list's lower left corner when rows read from the right.
  if (ui::RightToLeftLayout()) ui::MirrorTree(holder);
  return b;
}

// The flag is read once. If it changes later, the face follows only when InviteMode is called
// again.
void InviteFriendsButton::Start() { InviteMode(!FireStoreInvites::Run().IsHavePrizeFromInviteFriends); }

void InviteFriendsButton::OnShow() {
  // The labels are built with empty text and get their words here.
  if (inviteText) L::Localize(*inviteText, L::invite_friends_invite_button);
  if (claimText) L::Localize(*claimText, L::level_completed_claim_button);
}

void InviteFriendsButton::InviteMode(bool invite) {
  if (inviteButton) inviteButton->node()->SetActive(invite);
  if (claimButton) claimButton->node()->SetActive(!invite);
}

}  // namespace zintora
