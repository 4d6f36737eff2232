/*
 * Keeps the server time, the connection state, the player's country and the flag textures up to
 * date. A time request that fails passes control to CheckReachability, which settles the
 * connection state and raises takeInternetTime; a good one stores the time and raises it directly.
 * Back-offs, the pending-retry mark and the flag cache live in the session's RunData, so code
 * reaches them through Run() each time. The time and reachability callbacks compare the helper
 * they were started for with the session's current one before touching it, because it may have
 * gone while the request was out.
 */
#include "game/content/Connectivity.h"

#include <algorithm>
#include <charconv>

#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/Console.h"
#include "engine/Http.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"

namespace zintora {
using engine::Console;

Connectivity::RunData& Connectivity::Run() { return Session().Part<RunData>(); }

std::string Connectivity::ReachabilityUrl() {
  return Run().reachabilityUrl.empty() ? FireStoreData::ServerBase() + "/ping" : Run().reachabilityUrl;
}

// Trims blanks, then demands that the number fill the rest: " 1700000000\n" gives 1700000000,
// while "12 34", "17x" and "+5" are refused. A value beyond 32 bits makes from_chars report an
// error and is refused too, not cut down.
std::optional<int32_t> Connectivity::ParseServerTime(std::string_view body) {
  const size_t b = body.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return std::nullopt;
  const size_t e = body.find_last_not_of(" \t\r\n");
  const char* first = body.data() + b;
  const char* last = body.data() + e + 1;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

// A wait of 0 means no failure so far. Repeated failures give 2, 4, 8, 16, 32 and then 60, since
// 64 is capped.
void RetryBackoff::Failed(int64_t nowMillis) {
  wait_ = wait_ <= 0 ? kFirstSeconds : std::min(kLongestSeconds, wait_ * 2);
  failedAt_ = nowMillis;
}

// With a wait of 8 s and a failure at 10000 ms, an ask at 13000 ms gets 5; from 18000 ms on the
// result is 0.
double RetryBackoff::Remaining(int64_t nowMillis) const {
  if (wait_ <= 0) return 0;
  return std::max(0.0, wait_ - double(nowMillis - failedAt_) / 1000.0);
}

void Connectivity::GetInternetTime(GameHelper& helper, std::function<void()> onServerTime) {
  // The helper's flag is what keeps requests to one at a time. A call turned away here is dropped
  // together with its onServerTime.
  if (helper.isInInternetProcces) return;
  if (const double wait = Run().timeBackoff.Remaining(engine::Clock::Get().UnixMillis()); wait > 0) {
    // The first ask during the wait schedules the retry and its callback is the one that runs;
    // later asks return here. Without a world there is no scheduler to wait on.
    if (Run().timeRetryPending || !engine::World::Exists()) return;
    Run().timeRetryPending = true;
    GameHelper* asked = &helper;
    engine::World::Get().scheduler().After(helper.node(), float(wait), [asked, onServerTime] {
      // Cleared before the new call: should that call still find some of the wait left, it must be
      // able to schedule once more.
      Run().timeRetryPending = false;
      if (Session().gameHelper == asked) GetInternetTime(*asked, onServerTime);
    });
    return;
  }
  helper.isInInternetProcces = true;
  // The state stays at noInternet while the request is out; only a parsed answer or the
  // reachability check changes it.
  helper.internetState = InternetState::noInternet;
  GameHelper* asked = &helper;
  engine::Http::Get(FireStoreData::Instance().timerURL, {}, kTimeRequestSeconds,
                    [asked, onServerTime = std::move(onServerTime)](const engine::HttpResponse& response) {
                      // A helper of an ended run is not told.
                      if (Session().gameHelper != asked) return;
                      GameHelper& h = *asked;
                      std::optional<int32_t> seconds;
                      if (response.Ok()) {
                        seconds = ParseServerTime(response.body);
                        if (!seconds) Console::Warning("The server time answer is not a number; the device clock is used");
                      }
                      // A failed response and an unreadable body both end here. The back-off is
                      // counted before the in-progress flag is cleared, so an ask during the
                      // reachability check waits instead of sending. Listeners are told by
                      // CheckReachability, not here.
                      if (!seconds) {
                        Run().timeBackoff.Failed(engine::Clock::Get().UnixMillis());
                        h.isInInternetProcces = false;
                        CheckReachability();
                        return;
                      }
                      Run().timeBackoff.Reset();
                      // State and time are stored before the callback and the listeners run, so
                      // both can already read the new server time.
                      h.internetState = InternetState::yesApi;
                      h.SetServerTime(*seconds);
                      if (onServerTime) onServerTime();
                      // The callback or a listener may end the run, so the helper is checked again
                      // before each use. The in-progress flag falls last: a listener that asks for
                      // the time during the raise returns at once and starts no second request.
                      if (Session().gameHelper == asked) h.takeInternetTime.Raise();
                      if (Session().gameHelper == asked) h.isInInternetProcces = false;
                    });
}

void Connectivity::CheckReachability() {
  GameHelper* asked = Session().gameHelper;
  engine::Http::Get(ReachabilityUrl(), {}, 0, [asked](const engine::HttpResponse& response) {
    // With no helper at either moment the two null pointers would compare equal, hence the
    // separate null test.
    if (!asked || Session().gameHelper != asked) return;
    if (response.Ok()) {
      asked->internetState = InternetState::noApiYeaInternet;
      EventsManager::LogEventWithLanguageParameter(EventsManager::EventAPIClockFailInternetSuccess);
    } else {
      asked->internetState = InternetState::noInternet;
      EventsManager::LogEventWithLanguageParameter(EventsManager::EventAPIClockFailInternetFail);
    }
    asked->takeInternetTime.Raise();
  });
}

// Nothing is trimmed or upper-cased here: "fr" and "FR\n" are both refused.
std::optional<std::string> Connectivity::MapCountryAnswer(std::string_view body) {
  if (body.size() != 2) return std::nullopt;
  for (char ch : body)
    if (ch < 'A' || ch > 'Z') return std::nullopt;
  if (body == "RE" || body == "GP" || body == "YT") return "FR";
  if (body == "UK") return "GB";
  if (body == "AX") return "FI";
  return std::string(body);
}

bool Connectivity::ApplyCountryAnswer(std::string_view body, GameData& data) {
  auto code = MapCountryAnswer(body);
  if (!code) return false;
  data.countryCode = *code;
  // "IL" sets the extra country to "WW" whatever was there. For other codes the extra country is
  // filled only while it is "NONE", so an earlier choice survives: "UK" stores "GB" as the country
  // and leaves an extra country of "FR" alone.
  if (*code == "IL") data.extraCountryCode = "WW";
  if (data.extraCountryCode == "NONE") data.extraCountryCode = *code;
  return true;
}

void Connectivity::HandleCountryFlag(std::function<void()> done) {
  if (Run().countryBackoff.Remaining(engine::Clock::Get().UnixMillis()) > 0) {
    // Like a failed answer, on the main thread in a later turn.
    engine::MainThread::Post([done = std::move(done)] {
      if (done) done();
    });
    return;
  }
  engine::Http::Get(FireStoreData::Instance().ipLink, {}, kCountryLookupSeconds,
                    [done = std::move(done)](const engine::HttpResponse& response) {
                      bool taken = false;
                      if (!response.Ok())
                        Console::Warning("The country lookup failed; the country stays as it was");
                      else if (!(taken = ApplyCountryAnswer(response.body, GameData::Instance())))
                        Console::Warning("The country lookup answer is not a country code; the country stays as it was");
                      // A failed request and an unusable answer count alike and lengthen the wait.
                      // `done` comes after this, so it sees the record and the back-off already
                      // settled.
                      if (taken)
                        Run().countryBackoff.Reset();
                      else
                        Run().countryBackoff.Failed(engine::Clock::Get().UnixMillis());
                      if (done) done();
                    });
}

std::shared_ptr<engine::Texture> Connectivity::GetCountryFlag(GameHelper& helper, const std::string& countryCode) {
  // Leaderboard cells ask for the same few flags over and over: decode each once.
  auto known = Run().flags.find(countryCode);
  std::shared_ptr<engine::Texture> flag;
  if (known != Run().flags.end()) {
    flag = known->second;
  } else if (engine::World::Exists() && engine::World::Get().backend()) {
    if (auto bytes = engine::Resources::Load("flags/" + countryCode))
      flag = engine::World::Get().backend()->LoadTexture(*bytes);
    // A null is stored as well, so a flag that is missing or does not decode is not loaded again
    // until ClearFlags. Without a backend nothing is stored and a later call tries again.
    Run().flags[countryCode] = flag;
  }
  if (flag) return flag;
  // One mark covers all countries: after the first missing flag, a different missing code is not
  // logged either.
  if (!helper.isAlreadySentFlagEvent) {
    EventsManager::LogEventMissingFlag(countryCode);
    helper.isAlreadySentFlagEvent = true;
  }
  return nullptr;
}

}  // namespace zintora
