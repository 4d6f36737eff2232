// The event log: every analytics event and parameter name, and the operations that build each
// event's parameter list (its own parameters first, then "language" and "database"). Events go
// to the analytics service only once start-up has marked it ready (SetAnalyticsReady); before
// that they are dropped, not queued. Numbers are sent as decimal text.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `EventFirstInterstital`, `ParameterfirstVersion`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace zintora {

class EventsManager {
 public:
  // Parameter names.
  static constexpr const char* ParameterCount = "count";
  static constexpr const char* ParameterAnswer = "answer";
  static constexpr const char* ParameterFrom = "from";
  static constexpr const char* ParameterVersion = "version";
  static constexpr const char* ParameterfirstVersion = "first_version";
  static constexpr const char* ParameterAdSource = "source";
  static constexpr const char* ParameterLanguage = "language";
  static constexpr const char* ParameterDB = "database";

  // Event names.
  static constexpr const char* EventFinishQuestion = "finish_question";
  static constexpr const char* EventFinishQuestionChampion = "finish_question_champion";
  static constexpr const char* EventGain5Stars = "gain_5_stars";
  static constexpr const char* EventGain10Stars = "gain_10_stars";
  static constexpr const char* EventGain20Stars = "gain_20_stars";
  static constexpr const char* EventGain50Stars = "gain_50_stars";
  static constexpr const char* EventGain100Stars = "gain_100_stars";
  static constexpr const char* EventGain250Stars = "gain_250_stars";
  static constexpr const char* EventGain500Stars = "gain_500_stars";
  static constexpr const char* EventGain1000Stars = "gain_1000_stars";
  static constexpr const char* EventFailedIn5Tries = "failed_in_5_tries";
  static constexpr const char* EventBug = "event_bug";
  static constexpr const char* EventFirstSpin = "first_spin";
  static constexpr const char* EventSpinWheel = "spin_wheel";
  static constexpr const char* EventInvitedFriend = "invited_friend";
  static constexpr const char* EventRateUs = "rate_us";
  static constexpr const char* EventRewardedFinish = "admob_rewarded_finish";
  static constexpr const char* EventRewardedFail = "admob_rewarded_failed";
  static constexpr const char* EventFirstRewarded = "first_rewarded";
  static constexpr const char* EventFirstInterstital = "first_interstitial";
  static constexpr const char* EventUserShowFiveInterstitial = "user_show_five_interstitial";
  static constexpr const char* EventAdSource = "ad_source";
  static constexpr const char* EventLeaderBoardOpen = "leader_board_open";
  static constexpr const char* EventClickFacebook = "click_facebook";
  static constexpr const char* EventClickInstagram = "click_instagram";
  static constexpr const char* EventClickTikTok = "click_tiktok";
  static constexpr const char* EventClickYoutube = "click_youtube";
  static constexpr const char* EventMissingFlag = "missing_flag";
  static constexpr const char* EventAPIClockFailInternetSuccess = "api_clock_fail_internet_success";
  static constexpr const char* EventAPIClockFailInternetFail = "api_clock_fail_internet_fail";
  static constexpr const char* EventFirebaseFailBeforeLogin = "failed_before_login_fire";
  static constexpr const char* EventFirebaseConnectionFailed = "connection_failed_fire";
  static constexpr const char* EventUserStatus = "user_status";
  static constexpr const char* EventErrorWhileSaving = "error_while_saving";
  static constexpr const char* EventErrorLoadFromNewFile = "error_load_from_new_file";
  static constexpr const char* EventErrorLoadFromExtraFile = "error_load_from_extra_file";
  static constexpr const char* EventErrorFilesNotFound = "error_files_not_found";

  using Parameters = std::vector<engine::AnalyticsParam>;

  // Set by start-up once the analytics service has been initialised.
  static void SetAnalyticsReady(bool ready);
  static bool IsAnalyticsReady();

  static void LogEventWithOutParameters(const std::string& eventName);
  static void LogEventWithParameters(const std::string& eventName, const Parameters& parameters);
  static void LogEventWithLanguageParameter(const std::string& eventName);

  static void LogEventQuestionFinish(int32_t count, const std::string& answer);
  static void LogEventQuestionFinishChampion(int32_t count, const std::string& answer);
  static void LogEventFailedIn5Tries(const std::string& answer);
  static void LogEventSpinWheel(int32_t count);
  static void LogEventInvitedFriend(int32_t count);
  static void LogEventRateUs(int32_t count);
  static void LogEventRewardedFinish(const std::string& from);
  static void LogEventRewardedFail(const std::string& from);
  static void LogEventAdSource(const std::string& source);
  static void LogEventMissingFlag(const std::string& from);
  static void LogEventErrorWhileSaving(const std::string& error);
  static void LogEventBug(const std::string& functionName, const std::string& version);
  static void LogEventUserStatus();
  // Sends the save manager's read and write problems here; before SaveManager::Create.
  static void ConnectSaveReports();

  // The two standard parameters, from the current GameData.
  static Parameters StandardParameters();

 private:
  static void LogWithStandard(const std::string& eventName, Parameters own);
};

}  // namespace zintora
