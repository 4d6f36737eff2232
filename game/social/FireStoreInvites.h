// The invitation side of the cloud documents (collection "inviteUsers"), the functions the
// start-up's FireStoreInit lends the invitations, kept here beside them: registering as a friend's
// invitee on the first start, the start-up check for friends not yet paid for, the window's read
// of the list and the mark of the friends it paid. The edits themselves are InviteRules'.
//
// Friends are paid before their mark reaches the cloud, so the ones paid but not yet marked are
// kept in the save (GameData::invitedFriendsPaidUnmarked) and count as rewarded in every read
// until a later read has marked them; an offline mark never pays the same friend twice.
//
// A registration as invitee is two writes (the own document, then the inviter's list); the
// inviter is kept in the save (GameData::inviteJoinPending) from the first write until the
// second has landed, and each start goes on with what is missing.
//
// State of the run (not saved), read and written on the main thread only: every cloud answer
// arrives there.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/shell/ActionList.h"
#include "game/social/InviteRules.h"

namespace zintora {

class FireStoreInvites {
 public:
  // The run's invitations: a part of the session.
  struct RunData {
    // The "invitees" last read.
    std::vector<invites::Invitee> inviteFriendsListDic;
    // Some invitee is not yet rewarded (from the start-up check; cleared when the window has paid).
    bool IsHavePrizeFromInviteFriends = false;
    // Raised when the window's read of the invitees has arrived.
    ActionList inviteFriendEvent;
    bool joining = false;
  };
  static RunData& Run();

  // Registers this player as `udidInviter`'s invitee (nothing when its own document names
  // another inviter or none). Until the inviter's list has it, the inviter is kept in the save.
  static void DidAddYourselfToInviteUsers(const std::string& udidInviter);
  // A registration of an earlier start that did not land goes on (at each start).
  static void ResumeJoin();
  // The start-up check: the own document's invitees and whether one is not yet rewarded.
  static void CheckIfNeedsToTakePrize();
  // The window's read: on success the list is stored and inviteFriendEvent raised; a failure
  // is logged and `failed` (when given) runs.
  static void ReadInviteFriendsData(std::function<void()> failed = nullptr);
  // Marks the friends just paid for as rewarded in the cloud, and only those; until the mark
  // is written they are kept in the save (written at once) as paid.
  static void SetInviteFriendsTookPrice(std::set<std::string> paid);
  // Marks in the cloud the friends paid for in an earlier try whose mark did not get through.
  static void MarkPaidUnmarked();

  // Waits of the retries run on the scheduler, owned by the run-long GameHelper node.
  static invites::Later GameLater();

 private:
  // Drops the friends from the save's paid list once the cloud no longer lists them unpaid.
  static void Mark(std::set<std::string> paid);
};

}  // namespace zintora
