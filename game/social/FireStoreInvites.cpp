/*
 * Runs the cloud side of invitations on top of the edits in InviteRules, with the save as a safety
 * net. Joining notes the inviter in the save, calls RegisterInvitee and drops the note once the
 * outcome is final; ResumeJoin repeats this from the note. Paying notes the friends in the save
 * and then marks them in the cloud; ReadOwn lays that note over what the cloud returns, and a
 * successful read tries the open marks again. The last list read and the prize flag are shared
 * through the session's RunData.
 */
#include "game/social/FireStoreInvites.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"
#include "game/data/SaveManager.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using engine::Console;
using invites::Outcome;

namespace {

// The invitation documents live in the platform's database.
bool CloudUsable() { return !Session().gameHelperRun || Session().gameHelperRun->isCloudPlatformAvailable; }

// The id the game helper holds for this run comes first, then the device service's. With neither
// the result is empty, which CheckIfNeedsToTakePrize tests for before it reads.
std::string OwnId() {
  if (Session().gameHelperRun && !Session().gameHelperRun->deviceUdid.empty()) return Session().gameHelperRun->deviceUdid;
  auto device = engine::Services::Get().device;
  return device ? device->DeviceId() : std::string();
}

// The own document's invitees, or none (with the reason) when the read did not work.
bool ReadOwn(const engine::DocumentResult& r, std::vector<invites::Invitee>& out, std::string& why) {
  if (r.faulted || r.canceled) {
    why = r.error.empty() ? "the read was cancelled" : r.error;
    return false;
  }
  out.clear();
  // A player without a document has no invitees yet: a successful read with an empty list, not a
  // failure.
  if (!r.exists) return true;
  auto doc = engine::json::Parse(r.json);
  if (!doc || !doc->IsObject()) {
    why = "the document is not a JSON object";
    return false;
  }
  out = invites::ParseInvitees(*doc);
  // Paid for already, only the mark is missing.
  const auto& paid = GameData::Instance().invitedFriendsPaidUnmarked;
  // Changes only the copy in memory. With A and B unmarked in the cloud and B in the paid list, A
  // alone still counts as unpaid.
  for (auto& entry : out)
    if (std::find(paid.begin(), paid.end(), entry.udid) != paid.end()) entry.isRewarded = true;
  return true;
}

// Removes just the ids of the finished mark, so friends paid for while it was under way stay
// noted. Nothing is saved here: if an older save brings an id back, the next mark finds it already
// rewarded and ends as Unchanged.
void ForgetPaid(const std::set<std::string>& marked) {
  auto& paid = GameData::Instance().invitedFriendsPaidUnmarked;
  std::erase_if(paid, [&](const std::string& udid) { return marked.count(udid) > 0; });
}

}  // namespace

invites::Later FireStoreInvites::GameLater() {
  return [](double seconds, std::function<void()> action) {
    // Without a world there is no node to carry the wait, so the action is dropped and the retry
    // ends without an outcome. The notes in the save remain for a later start.
    if (!engine::World::Exists()) return;
    Utilities::WaitFunction(GameHelper::Get().node(), float(seconds), std::move(action));
  };
}

FireStoreInvites::RunData& FireStoreInvites::Run() { return Session().Part<RunData>(); }

void FireStoreInvites::DidAddYourselfToInviteUsers(const std::string& udidInviter) {
  if (!CloudUsable()) {
    Console::Warning("No invitation is registered: the cloud platform is not available.");
    return;
  }
  // One registration at a time: a call made while another is running is dropped, even if it names
  // a different inviter.
  if (Run().joining) return;
  // Has to be set before RegisterInvitee, which can report its outcome during the call itself, for
  // instance without a cloud service. Set afterwards, the flag would stay up and block later
  // joins.
  Run().joining = true;
  GameData& data = GameData::Instance();
  // A different inviter replaces the one still pending. A resumed join names the same one and
  // needs no further save.
  if (data.inviteJoinPending != udidInviter) {
    data.inviteJoinPending = udidInviter;
    // On the disk before the first write, so a game that ends between the two goes on next time.
    if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
  }
  invites::RegisterInvitee(engine::Services::Get().cloud, OwnId(), udidInviter, GameLater(),
                           [udidInviter](Outcome outcome, const std::string& why) {
                             Run().joining = false;
                             // Refused counts as final along with the two successes, so it is not
                             // tried at the next start. Failed and Lost keep the pending inviter.
                             const bool landed = outcome == Outcome::Written || outcome == Outcome::Unchanged ||
                                                 outcome == Outcome::Refused;
                             // Cleared in memory only. If the save still names the inviter at the
                             // next start, the registration runs again, finds this player in the
                             // list and changes nothing.
                             if (landed && GameData::Instance().inviteJoinPending == udidInviter)
                               GameData::Instance().inviteJoinPending.clear();
                             switch (outcome) {
                               case Outcome::Written:
                                 Console::Log("This player joined as a friend's invitee.");
                                 break;
                               case Outcome::Unchanged:
                               case Outcome::Refused:
                                 Console::Log("No invitation was registered: " + (why.empty() ? "nothing to do" : why) + ".");
                                 break;
                               case Outcome::Failed:
                               case Outcome::Lost:
                                 Console::Warning("Joining as a friend's invitee failed: " + why +
                                                  " (it is tried again at the next start).");
                                 break;
                             }
                           });
}

void FireStoreInvites::ResumeJoin() {
  // A copy, because the registration clears inviteJoinPending when it ends, while the argument may
  // still be in use.
  const std::string inviter = GameData::Instance().inviteJoinPending;
  if (!inviter.empty()) DidAddYourselfToInviteUsers(inviter);
}

void FireStoreInvites::CheckIfNeedsToTakePrize() {
  auto cloud = engine::Services::Get().cloud;
  const std::string self = OwnId();
  if (!cloud || self.empty() || !CloudUsable()) {
    Console::Warning("The invitation reward check is skipped: the cloud is not available.");
    return;
  }
  cloud->GetDocument(invites::kCollection, self, [](const engine::DocumentResult& r) {
    std::vector<invites::Invitee> list;
    std::string why;
    if (!ReadOwn(r, list, why)) {
      Console::Warning("The invitation reward check failed: " + why);
      return;
    }
    Run().inviteFriendsListDic = std::move(list);
    // Counts the entries not rewarded, after ReadOwn has applied the paid note; friends who only
    // lack their cloud mark therefore do not bring the prize up again.
    Run().IsHavePrizeFromInviteFriends = invites::CountRewarded(Run().inviteFriendsListDic, false) > 0;
    MarkPaidUnmarked();
  });
}

// Unlike the start-up check, this leaves the prize flag alone and tells the caller about failure.
// Without a cloud service `failed` runs before this method returns, so the caller must be ready
// for it by then.
void FireStoreInvites::ReadInviteFriendsData(std::function<void()> failed) {
  auto cloud = engine::Services::Get().cloud;
  if (!cloud) {
    Console::Error("Reading the invited friends failed: no cloud document service");
    if (failed) failed();
    return;
  }
  cloud->GetDocument(invites::kCollection, OwnId(), [failed](const engine::DocumentResult& r) {
    std::vector<invites::Invitee> list;
    std::string why;
    if (!ReadOwn(r, list, why)) {
      Console::Error("Reading the invited friends failed: " + why);
      if (failed) failed();
      return;
    }
    Run().inviteFriendsListDic = std::move(list);
    // Starts the open marks without holding up the event: the stored list already shows those
    // friends as rewarded.
    MarkPaidUnmarked();
    Run().inviteFriendEvent.Invoke();
  });
}

// The caller must have added the coins before calling, since the save made here is meant to hold
// both. An empty set does nothing, and an id already noted is not added twice. The list and the
// prize flag in RunData are not touched.
void FireStoreInvites::SetInviteFriendsTookPrice(std::set<std::string> paid) {
  if (paid.empty()) return;
  auto& kept = GameData::Instance().invitedFriendsPaidUnmarked;
  for (const std::string& udid : paid)
    if (std::find(kept.begin(), kept.end(), udid) == kept.end()) kept.push_back(udid);
  // The coins and the friends they paid for reach the disk together, before the mark is tried.
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
  Mark(std::move(paid));
}

void FireStoreInvites::MarkPaidUnmarked() {
  const auto& kept = GameData::Instance().invitedFriendsPaidUnmarked;
  if (kept.empty() || !CloudUsable()) return;
  // Passed on as a set of its own, because ForgetPaid erases from the kept list when the mark is
  // done.
  Mark(std::set<std::string>(kept.begin(), kept.end()));
}

void FireStoreInvites::Mark(std::set<std::string> paid) {
  // Holds its own copy of the ids, as the outcome can arrive long after this call. An Unchanged
  // outcome also clears the note: the document is gone, has no list, or has none of these friends
  // left to mark.
  auto done = [paid](Outcome outcome, const std::string& why) {
    if (outcome == Outcome::Failed || outcome == Outcome::Lost) {
      Console::Warning("The friends just paid for could not be marked as rewarded: " + why +
                       " (they stay paid; the mark is tried again at the next read).");
      return;
    }
    // Written, or nothing left to mark: the cloud no longer lists them unpaid.
    ForgetPaid(paid);
  };
  invites::MarkRewarded(engine::Services::Get().cloud, OwnId(), paid, GameLater(), done);
}

}  // namespace zintora
