// Connectivity and server time behind GameHelper: the time request to the game server (one at a
// time), the reachability check that tells a failed time service apart from no connection, and
// `takeInternetTime` raised once per settled check, so that the timers that do not trust the
// device clock can recompute. Also the player's country from the lookup service at start-up, and
// the countries' flag pictures.
//
// A time answer that is not a signed 32-bit decimal number (blanks around it allowed) counts as a
// failed request. A country answer is taken only when it is two capital letters: the code names
// content documents and flag resources.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace zintora {

class GameHelper;
class GameData;

// Waits between failed tries of a request: 2 s after the first failure, twice as long after each
// further one, up to 60 s. A good answer or a return to the foreground starts again from none.
class RetryBackoff {
 public:
  static constexpr double kFirstSeconds = 2, kLongestSeconds = 60;
  void Failed(int64_t nowMillis);
  void Reset() { wait_ = 0; }
  // Seconds before the next try may go out (0: now).
  double Remaining(int64_t nowMillis) const;
  double Wait() const { return wait_; }

 private:
  double wait_ = 0;
  int64_t failedAt_ = 0;
};

class Connectivity {
 public:
  static constexpr double kTimeRequestSeconds = 5;
  static constexpr double kCountryLookupSeconds = 5;

  // The run's requests and settings: a part of the session.
  struct RunData {
    // The address asked only for whether it answers (configuration); empty: the game server's "/ping".
    std::string reachabilityUrl;
    RetryBackoff timeBackoff, countryBackoff;
    bool timeRetryPending = false;
    std::map<std::string, std::shared_ptr<engine::Texture>> flags;
  };
  static RunData& Run();
  static std::string ReachabilityUrl();

  // Starts a time request unless one is under way; `onServerTime` (the day-change check) runs
  // after a good answer is taken and before the listeners are told. After a failure the request
  // waits out the back-off: asks meanwhile become one try at its end.
  static void GetInternetTime(GameHelper& helper, std::function<void()> onServerTime = nullptr);
  static std::optional<int32_t> ParseServerTime(std::string_view body);

  // The stored code for a lookup answer ("UK" → "GB"; "RE", "GP", "YT" → "FR"; "AX" → "FI");
  // none when the answer is not two capital letters.
  static std::optional<std::string> MapCountryAnswer(std::string_view body);
  // Takes a lookup answer into the player's record; false (nothing changed) when it is not a code.
  static bool ApplyCountryAnswer(std::string_view body, GameData& data);
  // Asks the lookup service (`ipLink`) and takes its answer; `done` runs in every case. After a
  // failure, an ask within the back-off is not sent and ends as a failed one.
  static void HandleCountryFlag(std::function<void()> done);

  // The packaged flag "flags/<code>", or null; a missing flag is reported once per run.
  static std::shared_ptr<engine::Texture> GetCountryFlag(GameHelper& helper, const std::string& countryCode);
  // Forgets the flags loaded so far (tests, a new world).
  static void ClearFlags() { Run().flags.clear(); }

  // Both requests may go out at once again (the app came back to the foreground).
  static void ResetBackoff() {
    Run().timeBackoff.Reset();
    Run().countryBackoff.Reset();
  }
  // A new helper: nothing waits any more.
  static void NewRun() {
    ResetBackoff();
    Run().timeRetryPending = false;
  }

 private:
  static void CheckReachability();
};

}  // namespace zintora
