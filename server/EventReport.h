// What an operator reads from the analytics events: `zintora-server stats events [--since DATE]
// [--html FILE]`. The figures are built once from the kept events (EventReport) and then written
// as text or as one self-contained HTML page with inline SVG charts (no script, nothing fetched).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/EventStore.h"

namespace server {

struct EventReport {
  int64_t since = 0;
  int64_t events = 0, installs = 0, solves = 0;
  struct Day {
    int64_t active = 0, fresh = 0;
  };
  std::map<std::string, Day> days;  // "YYYY-MM-DD"
  struct Retention {
    int64_t cohort = 0, returned = 0;  // installs that could have come back, and those that did
  };
  Retention d1, d7;
  std::vector<std::pair<int, int64_t>> funnel;  // questions solved at least N: installs
  struct Question {
    std::string answer;
    int64_t failed = 0, solved = 0;
  };
  std::vector<Question> hardest;                   // most failures first
  std::map<std::string, int64_t> rewardedBySource;  // paid videos by "from"
  int64_t rewardedFailed = 0;
  std::map<std::string, int64_t> adSources;        // mediation adapters
  std::map<std::string, int64_t> languages;        // installs by their last language
  std::map<std::string, int64_t> contentSets;      // installs by their last content set
};

EventReport BuildEventReport(EventStore& store, int64_t since);
std::string EventReportText(const EventReport& report);
std::string EventReportHtml(const EventReport& report);

// "YYYY-MM-DD" as the Unix second its UTC day begins; nullopt when it is not a date.
std::optional<int64_t> ParseDay(const std::string& text);
std::string DayOf(int64_t unixSeconds);

// `stats events ...`; nullopt when `args` is another command.
std::optional<int> RunEventsCommand(const std::vector<std::string>& args);

}  // namespace server
