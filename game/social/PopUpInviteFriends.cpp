/*
 * Drives the invitation window from reading the invitees to paying for them and sharing a link.
 * SetUp fills the texts and calls ReadFriends, whose answer arrives through inviteFriendEvent in
 * LoadFriends or through ReadFailed. LoadFriends sets the stage fields that the bar, the marks and
 * the bubble draw from, and hands unpaid friends to StartAnim. That pays once and then only
 * animates, with StageComplete moving to the next stage and FinishAnim unlocking the window. The
 * invite button takes a separate path: it requests a link, waits for its event and opens the share
 * sheet.
 */
#include "game/social/PopUpInviteFriends.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/data/GameData.h"
#include "game/levels/PopUpLevelUnlocked.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/wheel/LuckyWheelController.h"
#include "game/shell/Accessibility.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"
#include "game/social/FireBaseDynamicLink.h"
#include "game/social/FireStoreInvites.h"
#include "game/social/InviteFriendsButton.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {
void Localize(Text* text, const L::Translation& key) {
  if (text) L::Localize(*text, key);
}
}  // namespace

void PopUpInviteFriends::SetUp() {
  if (topBar) topBar->rect.anchoredPosition.y = PopUpLevelUnlocked::TopBarOffset();
  Localize(titleText, L::invite_friends_title);
  Localize(headlineText, L::invite_friends_first_stage);
  Localize(descriptionText, L::invite_friends_third_stage);
  Localize(joinedText, L::invite_friends_friends_joined);
  Localize(extraText, L::invite_friends_extra);
  Localize(inviteButtonText, L::invite_friends_invite_button);
  if (extraAmountText) extraAmountText->text = "+" + std::to_string(coinsPerInviter);
  if (presentAnimPos)
    if (auto* b = presentAnimPos->GetBehaviour<Button>()) b->AddListener([this] { BubbleActive(); });
  // Before the read maxFriendsIndex is still 0, so the first stage is marked as the current one.
  ShowStageMarks();

  Localize(noInternetTitle, L::no_internet_title);
  Localize(noInternetDescription, L::no_internet_description);
  Localize(noInternetTryAgain, L::no_internet_try_again);
  ReadFriends();
}

// Runs at set-up and again on each retry. The listener is added before the read starts, so an
// early answer is not missed, and only when none is registered: a failed read leaves it in place,
// and a second one would run LoadFriends twice.
void PopUpInviteFriends::ReadFriends() {
  if (noInternetObject) noInternetObject->SetActive(false);
  if (!loadHandle_) loadHandle_ = FireStoreInvites::Run().inviteFriendEvent.Add([this] { LoadFriends(); });
  std::weak_ptr<PopUpInviteFriends*> alive = alive_;
  FireStoreInvites::ReadInviteFriendsData([alive] {
    // The lock fails once the window object is gone; the inner pointer is null from OnDestroy on.
    // Both have to hold before the window is touched.
    if (auto self = alive.lock(); self && *self) (*self)->ReadFailed();
  });
  if (waitingLoder && !spinStep_) {
    waitingLoder->SetActive(true);
    Node* spinner = waitingLoder;
    spinStep_ = Accessibility::Loop(spinner, [spinner](float dt) {
      // 300 degrees a second make a full turn in 1.2 seconds; fmod keeps the angle from growing
      // without end.
      spinner->rect.rotation = std::fmod(spinner->rect.rotation - 300 * dt, 360.f);
      return true;
    });
  }
  if (inviteButton) inviteButton->interactable = false;
}

// Leaves the invite button untappable, as only LoadFriends enables it. Setting spinStep_ to 0 lets
// the next ReadFriends start the spinner again.
void PopUpInviteFriends::ReadFailed() {
  if (spinStep_) World::Get().scheduler().Cancel(spinStep_);
  spinStep_ = 0;
  if (waitingLoder) waitingLoder->SetActive(false);
  if (noInternetObject) noInternetObject->SetActive(true);
}

void PopUpInviteFriends::TryAgain() {
  SoundController::PlaySound(SoundController::kClick);
  ReadFriends();
}

// Both events belong to objects that outlive the window and their listeners capture this, so they
// have to be removed here.
void PopUpInviteFriends::OnDestroy() {
  *alive_ = nullptr;
  if (loadHandle_) FireStoreInvites::Run().inviteFriendEvent.Remove(loadHandle_);
  if (linkHandle_) FireBaseDynamicLink::Run().generateDynamicLink.Remove(linkHandle_);
  loadHandle_ = linkHandle_ = 0;
}

void PopUpInviteFriends::OnClosePopUp() {
  // Coins still in flight go with the window; the top bar shows the whole balance.
  if (MainMenuController* menu = Session().mainMenuController) menu->UpdateCoins();
}

void PopUpInviteFriends::LoadFriends() {
  const auto& list = FireStoreInvites::Run().inviteFriendsListDic;
  const int32_t rewarded = invites::CountRewarded(list, true);
  const int32_t unrewarded = invites::CountRewarded(list, false);
  inviteFriendsCountNotTookLength = unrewarded;
  // Fixes which friends this payment covers; StartAnim passes exactly this set on to be marked as
  // rewarded.
  unpaid_.clear();
  for (const auto& friendEntry : list)
    if (!friendEntry.isRewarded) unpaid_.insert(friendEntry.udid);
  GameData::Instance().invitedFriends = rewarded + unrewarded;
  // One event for each new friend with its running number: with 3 rewarded and 2 unrewarded
  // friends, 4 and 5 are logged.
  for (int32_t i = rewarded + 1; i <= rewarded + unrewarded; ++i) EventsManager::LogEventInvitedFriend(i);

  rewardedBefore_ = rewarded;
  // The stage fields come before the calls below: BubbleActive reads the prize at maxFriendsIndex,
  // and ShowCount divides by maxFriends.
  const invites::StagePosition stage = invites::StageFor(rewarded);
  maxFriends = stage.size;
  maxFriendsIndex = stage.index;
  currentFriends = stage.counted;
  BubbleActive();
  ShowCount(float(currentFriends));
  ShowStageMarks();
  if (inviteFriendsFill) inviteFriendsFill->SetActive(true);
  // One answer is enough. If the listener stayed, a later event would run LoadFriends again and
  // could start a second payment.
  FireStoreInvites::Run().inviteFriendEvent.Remove(loadHandle_);
  loadHandle_ = 0;
  if (spinStep_) World::Get().scheduler().Cancel(spinStep_);
  spinStep_ = 0;
  if (waitingLoder) waitingLoder->SetActive(false);
  if (inviteButton) inviteButton->interactable = true;
  if (unrewarded > 0) {
    Localize(headlineText, L::invite_friends_second_stage);
    if (blockImage) blockImage->SetActive(true);
    StartAnim();
  }
}

void PopUpInviteFriends::BubbleActive() {
  // While the bubble is up, further taps neither play the click nor restart the fade.
  if (!bubble || bubble->activeSelf()) return;
  // The first showing comes from LoadFriends rather than from a tap, so it makes no sound.
  if (!isFirstBubbleActive) SoundController::PlaySound(SoundController::kClick);
  isFirstBubbleActive = false;
  bubble->SetActive(true);
  if (bubbleCoinText)
    bubbleCoinText->text = "+" + std::to_string(inviteFriendsObjs[size_t(maxFriendsIndex)].prizeAmount);
  Localize(bubbleRefillText, L::out_of_hearts_refill_button);
  BubbleFadeOut();
}

void PopUpInviteFriends::BubbleFadeOut() {
  if (!bubble) return;
  if (auto* group = bubble->GetBehaviour<CanvasGroup>()) {
    // An earlier fade may have left the group transparent, so it starts from full alpha again.
    group->alpha = 1;
    Utilities::FadeOut(group, kBubbleFade, kBubbleSeconds, /*hide=*/true, 0, bubble);
  }
}

// Takes fractions so that the bar glides while the number steps. A value of 2.5 with maxFriends 5
// shows "2/5", and the fill stands at x -320, or 320 when the bar fills from the right; 0 is a
// full bar.
void PopUpInviteFriends::ShowCount(float value) {
  const float shown = std::clamp(value, 0.f, float(maxFriends));
  if (friendsText) friendsText->text = std::to_string(int32_t(std::floor(shown))) + "/" + std::to_string(maxFriends);
  friendsFillAmount = maxFriends > 0 ? shown / float(maxFriends) : 0;
  if (fill) fill->rect.anchoredPosition.x = (barFromRight ? kBarWidth : -kBarWidth) * (1 - friendsFillAmount);
}

void PopUpInviteFriends::ShowStageMarks() {
  for (size_t i = 0; i < stageMarks.size(); ++i) {
    Node* mark = stageMarks[i];
    if (!mark) continue;
    // With maxFriendsIndex 2, marks 0 and 1 show a check, mark 2 is gold and the rest stay dark.
    const bool done = int32_t(i) < maxFriendsIndex, current = int32_t(i) == maxFriendsIndex;
    if (auto* image = mark->GetBehaviour<Image>()) image->color = done ? ui::kGreen : current ? ui::kGold : ui::kBackgroundDeep;
    if (Node* number = mark->Find("number")) number->SetActive(!done);
    if (Node* check = mark->Find("check")) check->SetActive(done);
  }
}

namespace {
// Shows the flight only after StartAnim has added the amount to the balance. Without a main menu
// or a starting node, or with nothing to show, the flight is left out.
void FlyCoins(Node* window, Node* from, Node* counter, int64_t amount) {
  MainMenuController* menu = Session().mainMenuController;
  if (!menu || amount <= 0 || !from) return;
  Utilities::Animation(menu->coinAnimPrefab, from, window, counter ? counter : menu->coinAnimTarget, amount);
}
}  // namespace

// Waits kStartDelay, pays everything in a single frame, then runs the count in segments, one for
// each stage it touches. The callback returns true to be called again and false to end.
void PopUpInviteFriends::StartAnim() {
  struct Run {
    float elapsed = 0;
    bool paid = false;
    int32_t segStart = 0, segTarget = 0;  // the count animates from segStart to segTarget
    int32_t toCount = 0;                  // friends still to count when the segment began
  };
  // Shared, so the progress lasts from frame to frame even if the callback is copied.
  auto run = std::make_shared<Run>();
  run->segStart = currentFriends;
  run->segTarget = currentFriends + inviteFriendsCountNotTookLength;
  run->toCount = inviteFriendsCountNotTookLength;
  // Kept apart because the member is counted down during the animation, while the payment needs
  // the full number.
  const int32_t newFriends = inviteFriendsCountNotTookLength;
  animStep_ = World::Get().scheduler().EveryFrame(node(), [this, run, newFriends](float dt) {
    run->elapsed += dt;
    if (!run->paid) {
      if (run->elapsed < kStartDelay) return true;
      run->paid = true;
      run->elapsed = 0;
      // Everything these friends earn is paid now, with the save that keeps them paid: the
      // window may be closed or the game quit while the count still runs, and the count only
      // shows the stage prizes.
      const int64_t amount = int64_t(newFriends) * coinsPerInviter;
      const invites::StagePrizes stages = invites::PrizesFor(rewardedBefore_, newFriends);
      GameData::Instance().coins += amount + stages.coins;
      // A single refill, however many stages these friends fill.
      if (stages.filled > 0) RefillAllHearts();
      FlyCoins(node(), coinAnimPos, coinCounter, amount);
      SoundController::PlaySound(SoundController::kReward);
      FireStoreInvites::SetInviteFriendsTookPrice(unpaid_);
      return true;
    }
    const float a = std::min(1.f, run->elapsed / kCountTime);
    // Smoothstep: slow at both ends. After 0.75 of 3 seconds a is 0.25 and smooth about 0.156.
    const float smooth = 3 * a * a - 2 * a * a * a;
    const float value = float(run->segStart) + float(run->segTarget - run->segStart) * smooth;
    // Capped at the stage's size. From 1 friend in a stage of 3 with 4 new ones, a value of 3.2
    // counts 2, which leaves 2 for the next stage. Has to come before StageComplete, which
    // replaces maxFriends.
    const int32_t counted = std::min(int32_t(std::floor(value)), maxFriends) - run->segStart;
    inviteFriendsCountNotTookLength = run->toCount - counted;
    if (value >= float(maxFriends)) {
      ShowCount(float(maxFriends));
      StageComplete();
      run->toCount = inviteFriendsCountNotTookLength;
      run->segStart = 0;
      // Capped at the new stage, so a remainder that is larger fills it and comes back through
      // this branch with a fresh kCountTime.
      run->segTarget = std::min(run->toCount, maxFriends);
      run->elapsed = 0;
      ShowCount(0);
      // With nothing left, the last friend filled the stage exactly and the window rests at 0 of
      // the next one.
      if (run->toCount > 0) return true;
      FinishAnim();
      return false;
    }
    ShowCount(value);
    if (a < 1) return true;
    currentFriends = run->segTarget;
    FinishAnim();
    return false;
  });
}

void PopUpInviteFriends::StageComplete() {
  // Paid with the friends' coins already; this shows it.
  const int64_t prize = inviteFriendsObjs[size_t(maxFriendsIndex)].prizeAmount;
  FlyCoins(node(), presentAnimPos, coinCounter, prize);
  SoundController::PlaySound(SoundController::kReward);
  // After the last of the seven stages, index 6, the count begins again at 0 and the marks lose
  // their checks.
  maxFriendsIndex = (maxFriendsIndex + 1) % int32_t(inviteFriendsObjs.size());
  maxFriends = inviteFriendsObjs[size_t(maxFriendsIndex)].inviteAmount;
  currentFriends = 0;
  ShowStageMarks();
  BubbleActive();
}

// Called from inside the frame callback, which ends itself by returning false; clearing animStep_
// is what makes animating() report false.
void PopUpInviteFriends::FinishAnim() {
  animStep_ = 0;
  ShowCount(float(currentFriends));
  if (blockImage) blockImage->SetActive(false);
  if (InviteFriendsButton* button = Session().inviteFriendsButton) button->InviteMode(true);
  FireStoreInvites::Run().IsHavePrizeFromInviteFriends = false;
}

void PopUpInviteFriends::inviteFreindsClick() {
  if (isClosing() || !inviteButton || !inviteButton->IsInteractable()) return;
  SoundController::PlaySound(SoundController::kClick);
  Utilities::DisableButtonAfterClick(inviteButton);
  InviteFriendLink();
}

void PopUpInviteFriends::InviteFriendLink() {
  // A second request before the first link arrives replaces the listener, so one link does not
  // open the share sheet twice.
  if (linkHandle_) FireBaseDynamicLink::Run().generateDynamicLink.Remove(linkHandle_);
  linkHandle_ = FireBaseDynamicLink::Run().generateDynamicLink.Add([this] {
    linkHandle_ = 0;
    CreateDynamicLinkInvitation();
  });
  FireBaseDynamicLink::GenerateLinkForAFriend();
}

void PopUpInviteFriends::CreateDynamicLinkInvitation() {
  // No link or no share service means that nothing opens.
  if (FireBaseDynamicLink::Run().link.empty()) return;
  const std::string text(L::Text(L::invite_friends_dynamiclink_invitation));
  if (auto share = Services::Get().share) share->Share(text, FireBaseDynamicLink::Run().link, "", "");
}

}  // namespace zintora
