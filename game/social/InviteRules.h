// The invitation rules as plain functions: the seven stages of the friends bar and where a count
// of rewarded friends stands in them, the "invitees" list of an "inviteUsers" document, and the
// two cloud edits of that list: a friend appending itself to the inviter's document, and the
// inviter marking the friends it has paid for.
//
// Both edits read the document and write it back only while the stored version is the one read
// (If-Match), so two friends joining at once cannot overwrite each other and a friend who joins
// while the inviter pays keeps its unpaid mark. A lost race starts again from the read, at most
// kAttempts times in all, after a short random wait that grows with each attempt.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Services.h"

namespace zintora {

// One stage of the friends bar: friends needed, coins paid when it is filled.
struct InviteFriendsObj {
  int32_t inviteAmount = 0;
  int32_t prizeAmount = 0;
};

namespace invites {

inline constexpr const char* kCollection = "inviteUsers";
inline constexpr std::array<InviteFriendsObj, 7> kStages = {
    {{1, 300}, {3, 1000}, {1, 400}, {5, 1500}, {1, 500}, {3, 1200}, {10, 5000}}};
inline constexpr int kAttempts = 5;

// The stage a count of rewarded friends stands in (the cycle starts again after the last).
struct StagePosition {
  int32_t index = 0;    // maxFriendsIndex
  int32_t size = 1;     // maxFriends
  int32_t counted = 0;  // currentFriends
};
StagePosition StageFor(int32_t rewarded);

// What counting `fresh` new friends after `rewarded` ones earns from the stages they fill.
struct StagePrizes {
  int64_t coins = 0;
  int32_t filled = 0;  // stages filled (each also refills the hearts)
};
StagePrizes PrizesFor(int32_t rewarded, int32_t fresh);

struct Invitee {
  std::string udid;
  bool isRewarded = false;
};
// The "invitees" of a document (entries without a text "udid" are left out); empty when it has none.
std::vector<Invitee> ParseInvitees(const engine::json::Value& document);
int32_t CountRewarded(const std::vector<Invitee>& invitees, bool rewarded);

// How an edit ended.
enum class Outcome {
  Written,    // the document now holds the change
  Unchanged,  // nothing to write (already in the list, nothing to mark)
  Refused,    // the document does not allow it (e.g. the own document already exists)
  Failed,     // a read or write failed; `why` says how
  Lost,       // every attempt lost its race
};
using Done = std::function<void(Outcome outcome, const std::string& why)>;
// Runs `action` after `seconds` (the game's scheduler; tests supply their own).
using Later = std::function<void(double seconds, std::function<void()> action)>;

// The wait before attempt `attempt` (2 to kAttempts): random, 50 to 250 ms, doubled per attempt.
double Backoff(int attempt);

// `self` registers as a new, unrewarded invitee of `inviter`: its own document is created as
// {"referred_by": inviter}, then `self` is appended to the inviter's list. An own document that
// names another inviter or none is Refused; one that names `inviter` is an earlier try of this
// registration, which goes on with the append (Unchanged when the list has `self` already).
void RegisterInvitee(std::shared_ptr<engine::ICloudDocuments> cloud, const std::string& self,
                     const std::string& inviter, Later later, Done done);

// Marks the entries of `paid` in `self`'s list as rewarded, and no other.
void MarkRewarded(std::shared_ptr<engine::ICloudDocuments> cloud, const std::string& self,
                  std::set<std::string> paid, Later later, Done done);

}  // namespace invites
}  // namespace zintora
