// The event table as data: each event name with the parameter names it may carry, in order. The
// game's analytics service sends nothing else, and zintora-server stores nothing else, so both
// read this one list. Plain constants, no dependencies: the server includes it too.
#pragma once
#include <array>
#include <string_view>

namespace zintora::events {

struct EventKind {
  std::string_view name;
  std::array<std::string_view, 4> params;  // in order; empty names are unused places
};

inline constexpr std::string_view kStd1 = "language", kStd2 = "database";

inline constexpr EventKind kEventTable[] = {
    {"finish_question", {"count", "answer", kStd1, kStd2}},
    {"finish_question_champion", {"count", "answer", kStd1, kStd2}},
    {"gain_5_stars", {kStd1, kStd2}},
    {"gain_10_stars", {kStd1, kStd2}},
    {"gain_20_stars", {kStd1, kStd2}},
    {"gain_50_stars", {kStd1, kStd2}},
    {"gain_100_stars", {kStd1, kStd2}},
    {"gain_250_stars", {kStd1, kStd2}},
    {"gain_500_stars", {kStd1, kStd2}},
    {"gain_1000_stars", {kStd1, kStd2}},
    {"failed_in_5_tries", {"answer", kStd1, kStd2}},
    {"event_bug", {"answer", "version", kStd1, kStd2}},
    {"first_spin", {kStd1, kStd2}},
    {"spin_wheel", {"count", kStd1, kStd2}},
    {"invited_friend", {"count", kStd1, kStd2}},
    {"rate_us", {"count", kStd1, kStd2}},
    {"admob_rewarded_finish", {"from", kStd1, kStd2}},
    {"admob_rewarded_failed", {"from", kStd1, kStd2}},
    {"first_rewarded", {kStd1, kStd2}},
    {"first_interstitial", {kStd1, kStd2}},
    {"user_show_five_interstitial", {kStd1, kStd2}},
    {"ad_source", {"source", kStd1, kStd2}},
    {"leader_board_open", {kStd1, kStd2}},
    {"click_facebook", {kStd1, kStd2}},
    {"click_instagram", {kStd1, kStd2}},
    {"click_tiktok", {kStd1, kStd2}},
    {"click_youtube", {kStd1, kStd2}},
    {"missing_flag", {"from", kStd1, kStd2}},
    {"api_clock_fail_internet_success", {kStd1, kStd2}},
    {"api_clock_fail_internet_fail", {kStd1, kStd2}},
    {"failed_before_login_fire", {kStd1, kStd2}},
    {"connection_failed_fire", {kStd1, kStd2}},
    {"user_status", {"first_version", "version", kStd1, kStd2}},
    {"error_while_saving", {"from", kStd1, kStd2}},
    {"error_load_from_new_file", {}},
    {"error_load_from_extra_file", {}},
    {"error_files_not_found", {}},
};

// The table's entry for `name`; nullptr for a name the game never sends.
inline const EventKind* FindEvent(std::string_view name) {
  for (const auto& e : kEventTable)
    if (e.name == name) return &e;
  return nullptr;
}

// Whether `param` is one of the event's parameters.
inline bool HasParam(const EventKind& kind, std::string_view param) {
  if (param.empty()) return false;
  for (auto p : kind.params)
    if (p == param) return true;
  return false;
}

inline constexpr std::string_view kErrorWhileSaving = "error_while_saving";

// A save failure's message names files and folders (and through them the user): only its kind
// leaves the device.
inline std::string_view SaveErrorKind(std::string_view message) {
  if (message == "write" || message.rfind("Could not write", 0) == 0) return "write";
  if (message == "replace" || message.rfind("Could not replace", 0) == 0) return "replace";
  if (message == "flush" || message.rfind("Could not flush", 0) == 0) return "flush";
  return "other";
}

}  // namespace zintora::events
