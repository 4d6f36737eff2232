/*
 * Builds the analytics events and passes them through one gate, LogEventWithParameters, which
 * drops an event unless start-up has marked analytics ready, the player's sharing choice allows it
 * and a service is present. Most named operations turn their arguments into text and go through
 * LogWithStandard, which adds the language and database. ConnectSaveReports ties the save
 * manager's problems into the same path.
 */
#include "game/analytics/EventsManager.h"

#include "game/data/DataEnums.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"
#include "game/data/LanguageCodes.h"
#include "game/data/SaveManager.h"

namespace zintora {
namespace {
// Start-up marks it once per run.
struct Readiness {
  // Starts false, so whatever is logged before start-up's mark is dropped.
  bool ready = false;
};
// The flag is a part of the session, not a static, and is returned by reference so that the setter
// can write through it.
bool& AnalyticsReady() { return Session().Part<Readiness>().ready; }
}  // namespace

// Passing false only lowers the flag; the service is not touched. The service is told the sharing
// choice just at this moment, while the gate below reads it afresh for each event.
void EventsManager::SetAnalyticsReady(bool ready) {
  AnalyticsReady() = ready;
  // The service learns the player's choice before the first event (and may send what it kept).
  // Start-up has restored the game data by then; this never creates it.
  if (auto& analytics = engine::Services::Get().analytics; ready && analytics && GameData::HasInstance())
    analytics->SetSharing(GameData::Instance().isShareUsageOn);
}
bool EventsManager::IsAnalyticsReady() { return AnalyticsReady(); }

// Missing game data does not count as a refusal: the event then goes on to the service. Only
// existing game data with sharing switched off stops it here.
void EventsManager::LogEventWithParameters(const std::string& eventName, const Parameters& parameters) {
  if (!AnalyticsReady()) return;
  // The save file's own reports come while the game data loads: only an existing choice counts.
  if (GameData::HasInstance() && !GameData::Instance().isShareUsageOn) return;
  auto& analytics = engine::Services::Get().analytics;
  if (!analytics) return;
  analytics->LogEvent(eventName, parameters);
}

// Sends a truly empty list, without even the language and database.
void EventsManager::LogEventWithOutParameters(const std::string& eventName) { LogEventWithParameters(eventName, {}); }

// Reads the game data without checking that it exists, so callers test readiness first.
EventsManager::Parameters EventsManager::StandardParameters() {
  const auto& gd = GameData::Instance();
  return {{ParameterLanguage, std::string(LanguageCode(gd.currentLanguage))},
          {ParameterDB, DataBaseName(gd.currentDataBase)}};
}

// The event's own parameters stay in front, in the order the event table lists them: a third spin
// gives count "3", then language, then database. The table has four places per event, which leaves
// room for two own parameters.
void EventsManager::LogWithStandard(const std::string& eventName, Parameters own) {
  if (!AnalyticsReady()) return;  // before building: the standard parameters read the game data
  for (auto& p : StandardParameters()) own.push_back(std::move(p));
  LogEventWithParameters(eventName, own);
}

void EventsManager::LogEventWithLanguageParameter(const std::string& eventName) { LogWithStandard(eventName, {}); }

void EventsManager::LogEventQuestionFinish(int32_t count, const std::string& answer) {
  LogWithStandard(EventFinishQuestion, {{ParameterCount, std::to_string(count)}, {ParameterAnswer, answer}});
}
void EventsManager::LogEventQuestionFinishChampion(int32_t count, const std::string& answer) {
  LogWithStandard(EventFinishQuestionChampion, {{ParameterCount, std::to_string(count)}, {ParameterAnswer, answer}});
}
void EventsManager::LogEventFailedIn5Tries(const std::string& answer) {
  LogWithStandard(EventFailedIn5Tries, {{ParameterAnswer, answer}});
}
void EventsManager::LogEventSpinWheel(int32_t count) {
  LogWithStandard(EventSpinWheel, {{ParameterCount, std::to_string(count)}});
}
void EventsManager::LogEventInvitedFriend(int32_t count) {
  LogWithStandard(EventInvitedFriend, {{ParameterCount, std::to_string(count)}});
}
void EventsManager::LogEventRateUs(int32_t count) {
  LogWithStandard(EventRateUs, {{ParameterCount, std::to_string(count)}});
}
void EventsManager::LogEventRewardedFinish(const std::string& from) {
  LogWithStandard(EventRewardedFinish, {{ParameterFrom, from}});
}
void EventsManager::LogEventRewardedFail(const std::string& from) {
  LogWithStandard(EventRewardedFail, {{ParameterFrom, from}});
}
void EventsManager::LogEventAdSource(const std::string& source) {
  LogWithStandard(EventAdSource, {{ParameterAdSource, source}});
}
void EventsManager::LogEventMissingFlag(const std::string& from) {
  LogWithStandard(EventMissingFlag, {{ParameterFrom, from}});
}
void EventsManager::LogEventErrorWhileSaving(const std::string& error) {
  LogWithStandard(EventErrorWhileSaving, {{ParameterFrom, error}});
}
// The fallback reports use the form without parameters because they can come while the game data
// is still loading, when language and database cannot be read. The event table lists no parameters
// for these three events either.
void EventsManager::ConnectSaveReports() {
  SaveManager::reports().readFallback = [](SaveManager::LoadSource source) {
    switch (source) {
      case SaveManager::LoadSource::Temporary: LogEventWithOutParameters(EventErrorLoadFromNewFile); break;
      case SaveManager::LoadSource::Internal: LogEventWithOutParameters(EventErrorLoadFromExtraFile); break;
      case SaveManager::LoadSource::None: LogEventWithOutParameters(EventErrorFilesNotFound); break;
      // A read from the main file is the ordinary case and reports nothing.
      case SaveManager::LoadSource::Main: break;
    }
  };
  SaveManager::reports().writeFailed = LogEventErrorWhileSaving;
}
// The function name travels as "answer", since the event table allows this event only "answer" and
// "version" besides the standard pair.
void EventsManager::LogEventBug(const std::string& functionName, const std::string& version) {
  LogWithStandard(EventBug, {{ParameterAnswer, functionName}, {ParameterVersion, version}});
}
void EventsManager::LogEventUserStatus() {
  // LogWithStandard checks this too, but the two versions are read from the game data before that
  // call, so the check is needed here as well.
  if (!AnalyticsReady()) return;
  const auto& gd = GameData::Instance();
  LogWithStandard(EventUserStatus,
                  {{ParameterfirstVersion, gd.gameFirstVersion}, {ParameterVersion, gd.gameVersion}});
}

}  // namespace zintora
