/*
 * Turns one JSON envelope into one JSON array that holds an answer for each request, in the order
 * sent. A broken envelope fails as a whole with 400; past that the status is 200 and each request
 * succeeds or fails alone, with its own errorId. A Batch lives for a single Handle call and fixes
 * the time, the period ids and the owner check for all its requests. Accepted scores wait in the
 * batch until a list is read or the final Flush, so they reach the store together, and a list
 * shows the updates sent before it.
 */
#include "server/LeaderboardService.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/Utf8.h"
#include "game/data/NameRules.h"
#include "server/DeviceKeys.h"
#include "server/LeaderboardPeriods.h"

namespace server {
namespace {

using engine::json::Value;
using engine::json::Writer;

// A missing member and one that is not a string both give nullopt, so an amount sent as the JSON
// number 50 is refused while "50" is taken.
std::optional<std::string> Text(const Value& object, const char* key) {
  const Value* v = engine::json::Member(object, key);
  if (!v || !v->IsString()) return std::nullopt;
  return std::string(v->GetString(), v->GetStringLength());
}

// The digits are the values of PeriodKind, matched as exact text: "04" is no kind.
std::optional<PeriodKind> Kind(const std::optional<std::string>& type) {
  if (!type) return std::nullopt;
  if (*type == "4") return PeriodKind::allTime;
  if (*type == "5") return PeriodKind::week;
  if (*type == "6") return PeriodKind::month;
  return std::nullopt;
}

// Decimal digits only, no sign, no leading zero but "0" itself.
std::optional<int64_t> WholeNumber(const std::optional<std::string>& text, int64_t max) {
  // Eighteen digits at most stay below 10^18, which fits an int64_t, so from_chars below cannot
  // overflow and its result needs no check.
  if (!text || text->empty() || text->size() > 18) return std::nullopt;
  if (text->size() > 1 && (*text)[0] == '0') return std::nullopt;
  for (char c : *text)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t n = 0;
  std::from_chars(text->data(), text->data() + text->size(), n);
  if (n > max) return std::nullopt;
  return n;
}

// Checks the form only: "ZZ" passes, "us" and "USA" do not.
bool ValidCountry(const std::optional<std::string>& c) {
  return c && c->size() == 2 && (*c)[0] >= 'A' && (*c)[0] <= 'Z' && (*c)[1] >= 'A' && (*c)[1] <= 'Z';
}

// Control, format (Unicode category Cf) and separator characters, as closed ranges.
constexpr std::pair<char32_t, char32_t> kRefused[] = {
    {0x00, 0x1F},       {0x7F, 0x9F},       {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},
    {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

// Both ends of a range count: U+200D lies within 0x200B to 0x200F, so emoji sequences joined by it
// are refused too.
bool Refused(char32_t c) {
  for (const auto& [first, last] : kRefused)
    if (c >= first && c <= last) return true;
  return false;
}

// Every key and text in `value` plain, no object with a key twice.
bool PlainValue(const Value& value) {
  // Recurses through arrays and objects; numbers, booleans and null hold no text and pass.
  if (value.IsString()) return PlainText(std::string_view(value.GetString(), value.GetStringLength()));
  if (value.IsArray()) {
    for (const auto& item : value.GetArray())
      if (!PlainValue(item)) return false;
    return true;
  }
  if (!value.IsObject()) return true;
  // Looking up a member yields one value, so a second "user_name" could carry a text that the name
  // check in Update never saw. The views point into the parsed document, which outlives this set.
  std::set<std::string_view> keys;
  for (const auto& member : value.GetObject()) {
    std::string_view key(member.name.GetString(), member.name.GetStringLength());
    if (!keys.insert(key).second || !PlainText(key) || !PlainValue(member.value)) return false;
  }
  return true;
}

struct Failure {
  const char* errorId;
};

// Holds references to the store, the limits and the owner check, so it must not outlive the Handle
// call that made it.
class Batch {
 public:
  Batch(LeaderboardStore& store, const LeaderboardLimits& limits, int64_t now, std::string playerId,
        const LeaderboardService::RowOwner& mayChange)
      : store_(store), limits_(limits), now_(now), playerId_(std::move(playerId)), mayChange_(mayChange) {}

  // Stores the updates answered so far, in one trip to the store.
  void Flush() {
    if (submissions_.empty()) return;
    store_.SubmitAll(submissions_, now_);
    submissions_.clear();
  }

  // Writes exactly one object whatever happens, which keeps answers and requests aligned. The id
  // is echoed even on failure, so a client can match the error to its request.
  void Answer(const Value& request, Writer& w) {
    std::optional<std::string> id = request.IsObject() ? Text(request, "id") : std::nullopt;
    w.StartObject();
    if (id) w.Key("id").String(*id);
    if (!request.IsObject() || !id) {
      w.Key("errorId").String("bad_request").EndObject();
      return;
    }
    // Run writes to a writer of its own, so nothing half-written gets into the answer when it
    // returns an error.
    Writer data;
    if (const char* error = Run(request, data)) {
      w.Key("errorId").String(error);
    } else {
      w.Key("data").Raw(data.Take());
    }
    w.EndObject();
  }

 private:
  // An empty check permits every change. Otherwise it is asked once, at the first update that gets
  // this far, and the answer holds for the whole batch.
  bool MayChange() {
    if (!mayChangeAnswer_) mayChangeAnswer_ = !mayChange_ || mayChange_(playerId_);
    return *mayChangeAnswer_;
  }

  // Worked out on first use and then kept, so a season opened while the batch runs cannot give two
  // of its requests different ids.
  const CurrentPeriods& Periods() {
    if (!periods_) periods_ = PeriodsAt(now_, store_.Season());
    return *periods_;
  }

  // nullptr when answered into `data`; else the error id.
  const char* Run(const Value& r, Writer& data) {
    // A missing or unknown kind is not an error yet: an unknown request type should be reported as
    // such, not as "bad_type".
    const auto type = Text(r, "requestType");
    if (!type) return "bad_request";
    const auto kind = Kind(Text(r, "type"));
    if (*type == "updateLeaderboardQuiz") {
      if (!kind) return "bad_type";
      return Update(r, *kind, data);
    }
    if (*type == "getLeaderboardIdService") {
      if (!kind) return "bad_type";
      const auto sent = Text(r, "leaderboardId");
      if (!sent) return "bad_leaderboard_id";
      // An outdated id is no error: a client that sends "w2026-51" during "w2026-52" is told the
      // id is wrong and given the current one.
      IdAnswer(*sent == Periods().Of(*kind), Periods().Of(*kind), data);
      return nullptr;
    }
    const bool local = *type == "getLocalLeaderboardQuiz";
    if (*type == "getLeaderboardQuiz" || local) {
      if (!kind) return "bad_type";
      const auto userId = Text(r, "userId");
      if (!userId) return "bad_user_id";
      std::optional<std::string> country;
      if (local) {
        country = Text(r, "country");
        if (!ValidCountry(country)) return "bad_country";
      }
      // A list shows the updates before it.
      LeaderboardPage page = store_.SubmitAllThenRead(
          submissions_, now_, Periods().Of(*kind), country ? std::optional<std::string_view>(*country) : std::nullopt,
          *userId, limits_.listRows);
      // The call above has stored these; left in place, they would be submitted again by the next
      // read or Flush.
      submissions_.clear();
      data.StartObject().Key("result").StartArray();
      for (const auto& row : page.rows) {
        data.StartObject();
        // The row of the userId asked for keeps its id, so that a client can find itself in the
        // list; all others appear under their public id.
        data.Key("userId").String(row.playerId == *userId ? row.playerId : PublicPlayerId(row.playerId));
        data.Key("amount").Int64(row.amount);
        data.Key("country").String(row.country);
        data.Key("metadata").String(row.metadata);
        data.EndObject();
      }
      data.EndArray().Key("userResult").Int64(page.place).EndObject();
      return nullptr;
    }
    return "unknown_request_type";
  }

  // The order of the checks decides which error a client sees: ownership comes before content, and
  // the leaderboard id last.
  const char* Update(const Value& r, PeriodKind kind, Writer& data) {
    const auto userId = Text(r, "userId");
    if (!userId || userId->empty()) return "bad_user_id";
    if (*userId != playerId_) return "not_your_row";
    if (!MayChange()) return "bad_device_secret";
    const auto amount = WholeNumber(Text(r, "amount"), limits_.maxAmount);
    if (!amount) return "bad_amount";
    if (!Text(r, "seconderyAmount")) return "bad_secondery_amount";
    const auto country = Text(r, "country");
    if (!ValidCountry(country)) return "bad_country";
    const auto metadata = Text(r, "metadata");
    if (!metadata || metadata->size() > limits_.maxMetadataBytes) return "bad_metadata";
    auto doc = engine::json::Parse(*metadata);
    if (!doc || !doc->IsObject()) return "bad_metadata";
    // The name is optional. It is checked apart from the rest so that a refused one gets its own
    // error id; its limit counts code points, while that of the metadata counts bytes.
    if (const Value* name = engine::json::Member(*doc, "user_name")) {
      if (!name->IsString()) return "bad_user_name";
      std::string_view text(name->GetString(), name->GetStringLength());
      if (engine::utf8::CountCodePoints(text) > limits_.maxNameCharacters || !PlainText(text) ||
          zintora::names::ContainsRefusedWord(text))
        return "bad_user_name";
    }
    if (!AcceptableMetadata(*metadata)) return "bad_metadata";
    const auto sent = Text(r, "leaderboardId");
    if (!sent) return "bad_leaderboard_id";
    const std::string& current = Periods().Of(kind);
    // A score for a period that is over is dropped, not moved to the current one, and the answer
    // carries the id to use next.
    if (*sent == current) submissions_.push_back({current, *userId, *country, *amount, *metadata});
    IdAnswer(*sent == current, current, data);
    return nullptr;
  }

  static void IdAnswer(bool accepted, const std::string& current, Writer& data) {
    data.StartObject()
        .Key("message")
        .String(accepted ? "ok" : "wrong leaderboard id")
        .Key("leaderboardId")
        .String(current)
        .EndObject();
  }

  LeaderboardStore& store_;
  const LeaderboardLimits& limits_;
  // One reading for the whole batch: if Monday 00:00 UTC passes midway, all its scores still count
  // for the same week.
  int64_t now_;
  std::string playerId_;
  const LeaderboardService::RowOwner& mayChange_;
  std::optional<bool> mayChangeAnswer_;
  std::optional<CurrentPeriods> periods_;
  std::vector<LeaderboardStore::Submission> submissions_;  // answered, and stored at the next Flush or list read
};

LeaderboardService::Answer BadRequest(const char* message) {
  Writer w;
  w.StartObject().Key("error").String(message).EndObject();
  return {400, w.Take()};
}

}  // namespace

// The same player always gets the same public id: the first byte, "~" and 30 digits of the digest,
// 32 bytes in all. Changing the prefix or the length would change the id of every row shown.
std::string PublicPlayerId(std::string_view playerId) {
  if (playerId.empty()) return {};
  std::string digest = Sha256Hex("zintora leaderboard row\n" + std::string(playerId));
  return std::string(playerId.substr(0, 1)) + "~" + digest.substr(0, 30);
}

bool PlainText(std::string_view text) {
  if (!engine::utf8::IsValid(text)) return false;
  for (char32_t c : engine::utf8::Decode(text))
    if (Refused(c)) return false;
  return true;
}

bool AcceptableMetadata(std::string_view metadata) {
  if (!engine::utf8::IsValid(metadata)) return false;
  auto doc = engine::json::Parse(metadata);
  return doc && doc->IsObject() && PlainValue(*doc);
}

LeaderboardService::LeaderboardService(LeaderboardStore& store, Clock clock, LeaderboardLimits limits)
    : store_(store), clock_(std::move(clock)), limits_(limits) {
  // A configured maximum can lower the bound on amounts but never raise it above kLargestAmount.
  if (limits_.maxAmount > kLargestAmount) limits_.maxAmount = kLargestAmount;
}

LeaderboardService::Answer LeaderboardService::Handle(const std::string& body, const RowOwner& mayChange) {
  auto doc = engine::json::Parse(body);
  if (!doc || !doc->IsObject()) return BadRequest("the body is not a JSON object");
  // All five must be present as text, though only playerId is used further on.
  for (const char* key : {"packageName", "version", "playerId", "userType", "countryCode"})
    if (!Text(*doc, key)) return BadRequest("the envelope lacks a text field");
  const Value* requests = engine::json::Member(*doc, "requests");
  if (!requests || !requests->IsArray()) return BadRequest("the envelope has no \"requests\" array");
  if (requests->Size() > kMaxBatch) return BadRequest("more than 32 requests in one batch");
  const std::string playerId = *Text(*doc, "playerId");
  if (playerId.empty()) return BadRequest("the envelope names no player");

  Batch batch(store_, limits_, clock_(), playerId, mayChange);
  Writer w;
  w.StartArray();
  for (const auto& request : requests->GetArray()) batch.Answer(request, w);
  // Stores the updates that no list read has sent on; without it they would be lost although
  // already answered "ok".
  batch.Flush();
  w.EndArray();
  return {200, w.Take()};
}

}  // namespace server
