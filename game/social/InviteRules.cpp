/*
 * Holds the rules for invitation documents and their prizes. StageFor and PrizesFor are plain
 * arithmetic over kStages, while RegisterInvitee and MarkRewarded edit cloud documents through the
 * shared Update loop. That loop reads a document, lets a Change function decide on an edit and
 * writes only if the version is still the one read; otherwise it waits for Backoff and starts
 * again from a new read. Each path reports its end through `done`, and waiting is left to the
 * `later` function passed in.
 */
#include "game/social/InviteRules.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/data/Random.h"

namespace zintora::invites {
namespace {

using engine::DocumentResult;
using engine::json::Value;

// A change's verdict: with `write` set, `json` is sent; without it, the loop ends with `stop` and
// `why`.
struct Edit {
  bool write = false;
  std::string json;  // merged field by field into the stored document
  Outcome stop = Outcome::Unchanged;
  std::string why;
};
using Change = std::function<Edit(const DocumentResult& read)>;

Edit Stop(Outcome outcome, std::string why = "") { return {false, "", outcome, std::move(why)}; }

// Read, change, conditional write; a lost race goes round again.
void Update(std::shared_ptr<engine::ICloudDocuments> cloud, std::string document, Change change, Later later,
            Done done, int attempt) {
  // Captured by copy, since the answers can arrive after this call has returned and its arguments
  // are gone.
  cloud->GetDocument(kCollection, document, [=](const DocumentResult& read) {
    if (read.faulted || read.canceled) return done(Outcome::Failed, read.error.empty() ? "the read was cancelled" : read.error);
    // Zero tells the write below that the document must not exist yet, so an existing one without
    // a positive version could not be guarded and is not edited.
    if (read.exists && read.version <= 0) return done(Outcome::Failed, "the document came without its version");
    Edit edit = change(read);
    if (!edit.write) return done(edit.stop, edit.why);
    // Merging leaves the other fields alone: writing "invitees" keeps a "referred_by" in the same
    // document.
    cloud->SetDocumentIfVersion(
        kCollection, document, edit.json, /*merge=*/true, read.exists ? read.version : 0,
        [=](bool ok, bool conflict, const std::string& error) {
          if (ok) return done(Outcome::Written, "");
          // Only a conflict is worth another round, as somebody else wrote in between; other
          // errors end here.
          if (!conflict) return done(Outcome::Failed, error);
          if (attempt >= kAttempts) return done(Outcome::Lost, error);
          // Goes back to the read, so the change is worked out again on the newer content and the
          // other writer's entries survive.
          later(Backoff(attempt + 1), [=] { Update(cloud, document, change, later, done, attempt + 1); });
        });
  });
}

const Value* InviteesOf(const Value& document) {
  return document.IsObject() ? engine::json::Member(document, "invitees") : nullptr;
}

}  // namespace

// Finds the stage in progress, with the stages repeating endlessly. With stages of 2 and 3
// friends, say, the cycle is 5: 3 rewarded gives the second stage with 1 counted, and 6 leaves a
// rest of 1, so the first stage with 1 counted. The sizes must add up to more than zero, since the
// rest is taken by that sum.
StagePosition StageFor(int32_t rewarded) {
  if (rewarded < 0) rewarded = 0;
  int32_t cycle = 0;
  for (const auto& s : kStages) cycle += s.inviteAmount;
  int32_t rest = rewarded % cycle, before = 0;
  for (size_t i = 0; i < kStages.size(); ++i) {
    if (before + kStages[i].inviteAmount > rest)
      return {static_cast<int32_t>(i), kStages[i].inviteAmount, rest - before};
    before += kStages[i].inviteAmount;
  }
  return {0, kStages[0].inviteAmount, 0};
}

// Pays for stages that the fresh friends complete, starting inside the current one. Say the stages
// are 2 friends for 10 coins and 3 for 20, with 1 rewarded and 5 fresh: 1 friend fills the first
// stage, 3 fill the second, and the last one opens a new round unpaid, giving 30 coins and 2
// filled.
StagePrizes PrizesFor(int32_t rewarded, int32_t fresh) {
  StagePrizes out;
  StagePosition at = StageFor(rewarded);
  for (int32_t left = std::max(fresh, 0); left >= at.size - at.counted;) {
    left -= at.size - at.counted;
    out.coins += kStages[size_t(at.index)].prizeAmount;
    ++out.filled;
    // Past the last stage it wraps to the first, and a newly entered stage has nobody counted.
    at.index = (at.index + 1) % int32_t(kStages.size());
    at.size = kStages[size_t(at.index)].inviteAmount;
    at.counted = 0;
  }
  return out;
}

std::vector<Invitee> ParseInvitees(const Value& document) {
  std::vector<Invitee> out;
  const Value* list = InviteesOf(document);
  if (!list || !list->IsArray()) return out;
  for (const auto& entry : list->GetArray()) {
    auto udid = entry.IsObject() ? engine::json::GetString(entry, "udid") : std::nullopt;
    // Entries that are not objects or have no "udid" string are skipped and so never count towards
    // a prize. A missing "is_rewarded" reads as not rewarded.
    if (!udid) continue;
    out.push_back({*udid, engine::json::GetBool(entry, "is_rewarded").value_or(false)});
  }
  return out;
}

int32_t CountRewarded(const std::vector<Invitee>& invitees, bool rewarded) {
  int32_t n = 0;
  for (const auto& i : invitees) n += i.isRewarded == rewarded;
  return n;
}

// The wait before the given attempt, in seconds: a draw of 100 gives 0.1 at attempt 2, 0.2 at 3
// and 0.4 at 4, and growth stops at 256 times the draw from attempt 10. The random draw keeps
// clients that collided from retrying in step.
double Backoff(int attempt) {
  const double base = Random::Range(50, 251) / 1000.0;
  return base * double(1 << std::max(0, std::min(attempt - 2, 8)));
}

namespace {

// The second step of a registration: `self` appended to the inviter's list (once).
void AppendInvitee(std::shared_ptr<engine::ICloudDocuments> cloud, const std::string& self, const std::string& inviter,
                   Later later, Done done) {
  Change append = [self](const DocumentResult& read) -> Edit {
    engine::json::Document stored;
    if (read.exists) {
      auto parsed = engine::json::Parse(read.json);
      if (!parsed || !parsed->IsObject()) return Stop(Outcome::Refused, "the inviter's document is not an object");
      stored = std::move(*parsed);
    } else {
      // An inviter without a document gets one: the empty object yields a list with just this
      // player, written on condition that the document still does not exist.
      stored.SetObject();
    }
    const Value* list = InviteesOf(stored);
    if (list && !list->IsArray()) return Stop(Outcome::Refused, "the inviter's invitees are not a list");
    // Merging works by field, so the list goes out whole: the old entries are copied as they are,
    // odd ones included, and the new one is added at the end.
    engine::json::Writer w;
    w.StartObject().Key("invitees").StartArray();
    if (list)
      for (const auto& entry : list->GetArray()) {
        // Makes the step repeatable: a registration that had landed before adds no second entry.
        if (entry.IsObject() && engine::json::GetString(entry, "udid") == self) return Stop(Outcome::Unchanged);
        w.Value(entry);
      }
    w.StartObject().Key("udid").String(self).Key("is_rewarded").Bool(false).EndObject();
    w.EndArray().EndObject();
    return {true, w.Take(), Outcome::Written, ""};
  };
  Update(std::move(cloud), inviter, append, std::move(later), std::move(done), 1);
}

// The own document names this inviter: an earlier registration wrote it and may not have
// reached the inviter's list.
bool ReferredBy(const DocumentResult& own, const std::string& inviter) {
  // An unreadable document or one without the field counts as naming nobody, so the registration
  // is refused.
  auto doc = engine::json::Parse(own.json);
  return doc && doc->IsObject() && engine::json::GetString(*doc, "referred_by") == inviter;
}

}  // namespace

void RegisterInvitee(std::shared_ptr<engine::ICloudDocuments> cloud, const std::string& self,
                     const std::string& inviter, Later later, Done done) {
  if (!cloud) return done(Outcome::Failed, "no cloud document service");
  if (!engine::IsPlainId(self) || !engine::IsPlainId(inviter) || self == inviter)
    return done(Outcome::Refused, "the device ids are not fit for an invitation");
  cloud->GetDocument(kCollection, self, [=](const DocumentResult& own) {
    if (own.faulted || own.canceled) return done(Outcome::Failed, own.error.empty() ? "the read was cancelled" : own.error);
    if (own.exists) {
      // The first write is already done, so only the second step is repeated.
      if (ReferredBy(own, inviter)) return AppendInvitee(cloud, self, inviter, later, done);
      engine::Console::Log("try to invite exist user");
      return done(Outcome::Refused, "this player has a document already");
    }
    engine::json::Writer body;
    body.StartObject().Key("referred_by").String(inviter).EndObject();
    // Created only while it still does not exist: a second start racing this one stops here.
    cloud->SetDocumentIfVersion(
        kCollection, self, body.Take(), /*merge=*/false, 0, [=](bool ok, bool conflict, const std::string& error) {
          if (!ok) {
            if (conflict) engine::Console::Log("try to invite exist user");
            return done(conflict ? Outcome::Refused : Outcome::Failed, error);
          }
          // Runs only once the own document stands. If this step fails, a later call comes back
          // through the ReferredBy branch above.
          AppendInvitee(cloud, self, inviter, later, done);
        });
  });
}

void MarkRewarded(std::shared_ptr<engine::ICloudDocuments> cloud, const std::string& self,
                  std::set<std::string> paid, Later later, Done done) {
  if (!cloud) return done(Outcome::Failed, "no cloud document service");
  if (paid.empty()) return done(Outcome::Unchanged, "");
  // Works on the list as just read, so a friend who joined after the payment is kept and stays
  // unpaid.
  Change mark = [paid](const DocumentResult& read) -> Edit {
    if (!read.exists) return Stop(Outcome::Unchanged, "the document does not exist");
    auto doc = engine::json::Parse(read.json);
    if (!doc || !doc->IsObject() || !doc->HasMember("invitees") || !(*doc)["invitees"].IsArray())
      return Stop(Outcome::Unchanged, "the document has no list of invitees");
    Value& list = (*doc)["invitees"];
    bool changed = false;
    for (auto& entry : list.GetArray()) {
      if (!entry.IsObject()) continue;
      auto udid = engine::json::GetString(entry, "udid");
      // Entries already true are passed over, so repeating a mark leads to no write. A missing or
      // false mark is set.
      if (!udid || !paid.count(*udid) || engine::json::GetBool(entry, "is_rewarded") == true) continue;
      if (entry.HasMember("is_rewarded")) entry["is_rewarded"].SetBool(true);
      else entry.AddMember("is_rewarded", true, doc->GetAllocator());
      changed = true;
    }
    if (!changed) return Stop(Outcome::Unchanged);
    engine::json::Writer w;
    // Sends the whole list, with the entries of friends not in `paid` unaltered; if somebody joins
    // between read and write, the version no longer fits and the round is repeated.
    w.StartObject().Key("invitees").Value(list).EndObject();
    return {true, w.Take(), Outcome::Written, ""};
  };
  Update(std::move(cloud), self, mark, std::move(later), std::move(done), 1);
}

}  // namespace zintora::invites
