/*
 * Turns the stored events into usage figures and prints them for the "stats events" command, as
 * text and, on request, as an HTML page. Control starts in RunEventsCommand, which reads the
 * options, opens the store and has BuildEventReport fold the events into a per-install and a
 * per-question table. The totals are worked out only after the last event is read, because
 * retention depends on the newest day seen. Both renderers take the finished report and never
 * touch the store. Days are whole UTC days counted from 1970-01-01, and DaysFromCivil and DayOf
 * must stay exact inverses, since ParseDay checks one against the other.
 */
#include "server/EventReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>

#include "engine/Utf8.h"
#include "server/Options.h"
#include "server/Store.h"

namespace server {
namespace {

constexpr int64_t kDay = 86400;
constexpr int kFunnelSteps[] = {1, 5, 10, 25, 50, 100, 250, 500, 1000};
constexpr size_t kHardest = 20;

// Days from 1970-01-01 for a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, so a leap day falls at its end and shifts no later month.
  // January and February therefore belong to the year before: 1970-01-01 is computed in year 1969,
  // era 4, year 369 of the era.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: with March as month 0, (153 * month + 2) / 5 gives 0, 31, 61 and so on,
  // the days before each month. January is month 10, which gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days, and 719468 moves day 0 to 1970-01-01. For that date, 4 *
  // 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The first parameter of that name wins. The pointer refers into the event, so it must not be kept
// past the callback that received the event.
const std::string* Param(const StoredEvent& e, const char* name) {
  for (const auto& [n, v] : e.params)
    if (n == name) return &v;
  return nullptr;
}

// The device's moment, unless its clock was plainly wrong (ahead of the server's).
int64_t When(const StoredEvent& e) {
  // An hour of drift is allowed: for an event received at 10000, a device time of 13600 stands,
  // while 13601 is replaced by 10000. A device time far in the past also stands, and zero or less
  // counts as not given.
  return e.deviceTime > 0 && e.deviceTime <= e.receivedAt + 3600 ? e.deviceTime : e.receivedAt;
}

std::string Percent(const EventReport::Retention& r) {
  // An empty cohort has no rate, and dividing by it would print a non-number.
  if (r.cohort == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", 100.0 * double(r.returned) / double(r.cohort));
  return text;
}

// Escapes text for the page. Quotes are covered too, so the result also fits inside an attribute.
// Printable runs first and so never sees the entities added here.
std::string Html(std::string_view text) {
  std::string out;
  for (char c : engine::utf8::Printable(text, 80)) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// A horizontal bar chart of (label, value) rows, as inline SVG.
std::string Bars(const std::vector<std::pair<std::string, int64_t>>& rows) {
  if (rows.empty()) return "<p class=\"none\">none yet</p>\n";
  // Starting at 1 keeps the division below valid when every value is zero.
  int64_t top = 1;
  for (const auto& r : rows) top = std::max(top, r.second);
  const int rowHeight = 22, labelWidth = 220, barWidth = 420;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(labelWidth + barWidth + 80) +
                    "\" height=\"" + std::to_string(int(rows.size()) * rowHeight + 4) + "\" role=\"img\">\n";
  int y = 2;
  for (const auto& [label, value] : rows) {
    // The largest value fills the whole 420 pixels and the others scale to it: with values 10 and
    // 5 the bars are 420 and 210 wide. A width that rounds to zero is still drawn one pixel wide.
    const int64_t w = value * barWidth / top;
    svg += "<text x=\"" + std::to_string(labelWidth - 8) + "\" y=\"" + std::to_string(y + 15) +
           "\" text-anchor=\"end\">" + Html(label) + "</text><rect x=\"" + std::to_string(labelWidth) + "\" y=\"" +
           std::to_string(y + 3) + "\" width=\"" + std::to_string(std::max<int64_t>(w, 1)) +
           "\" height=\"16\" rx=\"3\" fill=\"#3562cc\"/><text x=\"" + std::to_string(labelWidth + w + 6) + "\" y=\"" +
           std::to_string(y + 15) + "\">" + std::to_string(value) + "</text>\n";
    y += rowHeight;
  }
  return svg + "</svg>\n";
}

std::vector<std::pair<std::string, int64_t>> Rows(const std::map<std::string, int64_t>& m) {
  std::vector<std::pair<std::string, int64_t>> rows(m.begin(), m.end());
  // The map hands the rows over in name order, and the stable sort keeps that order among equal
  // counts, so the output is the same on each run.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return rows;
}

// What is gathered about one install while the events are read. The days are day numbers in a set,
// so many events on one day count once; -1 marks a day or moment not seen yet.
struct Install {
  int64_t firstDay = -1;
  std::set<int64_t> days;
  int64_t solved = 0;
  std::string language, contentSet;
  int64_t lastAt = -1;
};

}  // namespace

// Gives the midnight UTC that starts the day, or nothing unless the text is exactly a YYYY-MM-DD
// date from 1970 on. The extra %c would raise the count to 4 if anything followed the day.
std::optional<int64_t> ParseDay(const std::string& text) {
  unsigned y = 0, m = 0, d = 0;
  char tail = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4u-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const int64_t days = DaysFromCivil(y, m, d);
  // Writing the day back and comparing also catches what sscanf lets through, such as a space or a
  // sign in place of a leading zero.
  if (DayOf(days * kDay) != text) return std::nullopt;  // 2027-02-30 and the like
  return days * kDay;
}

std::string DayOf(int64_t unixSeconds) {
  // Division truncates toward zero, so negative times are shifted first to round down: -1 gives
  // day -1, which is 1969-12-31, not day 0.
  int64_t z = (unixSeconds >= 0 ? unixSeconds : unixSeconds - (kDay - 1)) / kDay + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era. Day
  // 135080 becomes 135080 - 92 + 3 - 0 = 134991, which is year 369.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
  return text;
}

EventReport BuildEventReport(EventStore& store, int64_t since) {
  EventReport report;
  report.since = since;
  std::map<std::string, Install> installs;
  std::map<std::string, EventReport::Question> questions;
  int64_t lastDay = -1;
  store.Read(since, [&](const StoredEvent& e) {
    ++report.events;
    Install& in = installs[e.install];
    const int64_t at = When(e), day = at / kDay;
    // Taking the minimum means the events need not arrive in order of device time.
    if (in.firstDay < 0 || day < in.firstDay) in.firstDay = day;
    in.days.insert(day);
    lastDay = std::max(lastDay, day);
    // The newest event that carries a value should decide it, whatever the reading order; on equal
    // times the one read later wins. An event without the parameter leaves the earlier value in
    // place.
    if (at >= in.lastAt) {
      if (const auto* l = Param(e, "language")) in.language = *l;
      if (const auto* c = Param(e, "database")) in.contentSet = *c;
      in.lastAt = at;
    }
    if (e.name == "finish_question") {
      ++report.solves;
      // The count is treated as a running total, so the highest one seen is kept rather than a
      // sum: 12 followed by a late 9 stays 12.
      if (const auto* count = Param(e, "count")) in.solved = std::max<int64_t>(in.solved, std::atoll(count->c_str()));
      if (const auto* a = Param(e, "answer")) ++questions[*a].solved;
    } else if (e.name == "failed_in_5_tries") {
      if (const auto* a = Param(e, "answer")) ++questions[*a].failed;
    } else if (e.name == "admob_rewarded_finish") {
      const auto* from = Param(e, "from");
      ++report.rewardedBySource[from ? *from : "?"];
    } else if (e.name == "admob_rewarded_failed") {
      ++report.rewardedFailed;
    } else if (e.name == "ad_source") {
      const auto* source = Param(e, "source");
      ++report.adSources[source ? *source : "?"];
    }
  });
  report.installs = static_cast<int64_t>(installs.size());
  for (const auto& [id, in] : installs) {
    for (int64_t d : in.days) ++report.days[DayOf(d * kDay)].active;
    ++report.days[DayOf(in.firstDay * kDay)].fresh;
    // Returned means active on exactly that day, not on it or later. With a first day of 100 and a
    // newest day of 106, an install joins the D1 cohort but not D7, which would need day 107.
    for (auto [offset, r] : {std::pair<int64_t, EventReport::Retention*>{1, &report.d1}, {7, &report.d7}}) {
      if (in.firstDay + offset > lastDay) continue;  // too new to tell
      ++r->cohort;
      if (in.days.count(in.firstDay + offset)) ++r->returned;
    }
    if (!in.language.empty()) ++report.languages[in.language];
    if (!in.contentSet.empty()) ++report.contentSets[in.contentSet];
  }
  // The steps are cumulative: an install with 30 solved counts under 1, 5, 10 and 25, but not
  // under 50.
  for (int step : kFunnelSteps) {
    int64_t n = 0;
    for (const auto& [id, in] : installs) n += in.solved >= step;
    report.funnel.emplace_back(step, n);
  }
  for (auto& [answer, q] : questions) {
    if (q.failed == 0) continue;
    q.answer = answer;
    report.hardest.push_back(q);
  }
  // On equal failures the question solved less often comes first: 9 failed and 4 solved goes
  // before 9 failed and 7 solved. The cut to kHardest must follow the sort, or it would drop
  // entries by name.
  std::stable_sort(report.hardest.begin(), report.hardest.end(), [](const auto& a, const auto& b) {
    return a.failed != b.failed ? a.failed > b.failed : a.solved < b.solved;
  });
  if (report.hardest.size() > kHardest) report.hardest.resize(kHardest);
  return report;
}

// Names and values taken from events go through Printable before they reach the terminal; numbers
// and dates made here do not need it.
std::string EventReportText(const EventReport& r) {
  std::string out = "events " + (r.since > 0 ? "since " + DayOf(r.since) : std::string("kept")) + ": " +
                    std::to_string(r.events) + " events from " + std::to_string(r.installs) + " installs, " +
                    std::to_string(r.solves) + " questions solved\n";
  out += "daily active installs\n";
  for (const auto& [day, d] : r.days)
    out += "  " + day + "  " + std::to_string(d.active) + " active, " + std::to_string(d.fresh) + " new\n";
  out += "retention\n";
  out += "  D1  " + std::to_string(r.d1.returned) + " of " + std::to_string(r.d1.cohort) + " (" + Percent(r.d1) + ")\n";
  out += "  D7  " + std::to_string(r.d7.returned) + " of " + std::to_string(r.d7.cohort) + " (" + Percent(r.d7) + ")\n";
  out += "level funnel (installs by questions solved)\n";
  for (const auto& [step, n] : r.funnel) out += "  " + std::to_string(step) + "+  " + std::to_string(n) + "\n";
  out += "hardest questions (failed in 5 tries, by answer)\n";
  for (const auto& q : r.hardest)
    out += "  " + engine::utf8::Printable(q.answer, 40) + "  " + std::to_string(q.failed) + " failed, " +
           std::to_string(q.solved) + " solved\n";
  out += "rewarded videos by source\n";
  for (const auto& [from, n] : Rows(r.rewardedBySource)) out += "  " + engine::utf8::Printable(from, 40) + "  " + std::to_string(n) + " paid\n";
  out += "  failed to load  " + std::to_string(r.rewardedFailed) + "\n";
  for (const auto& [source, n] : Rows(r.adSources)) out += "  adapter " + engine::utf8::Printable(source, 60) + "  " + std::to_string(n) + "\n";
  out += "languages (installs)\n";
  for (const auto& [l, n] : Rows(r.languages)) out += "  " + engine::utf8::Printable(l, 16) + "  " + std::to_string(n) + "\n";
  out += "content sets (installs)\n";
  for (const auto& [c, n] : Rows(r.contentSets)) out += "  " + engine::utf8::Printable(c, 40) + "  " + std::to_string(n) + "\n";
  return out;
}

// The page stands alone: its policy blocks scripts and outside resources and allows only inline
// styles, which is why the charts are inline SVG. Adding a script or an image would need a change
// to that policy.
std::string EventReportHtml(const EventReport& r) {
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<title>Zintora events</title>\n<style>body{font-family:sans-serif;margin:2em;color:#222}"
      "h1{color:#3562cc}h2{margin-top:1.6em}td,th{padding:2px 10px;text-align:left}svg text{font-size:13px}"
      ".none{color:#888}</style></head><body>\n";
  h += "<h1>Zintora events</h1>\n<p>" + Html(r.since > 0 ? "since " + DayOf(r.since) : std::string("all kept events")) +
       ": " + std::to_string(r.events) + " events from " + std::to_string(r.installs) + " installs, " +
       std::to_string(r.solves) + " questions solved</p>\n";
  std::vector<std::pair<std::string, int64_t>> active, fresh;
  for (const auto& [day, d] : r.days) {
    active.emplace_back(day, d.active);
    fresh.emplace_back(day, d.fresh);
  }
  h += "<h2>Daily active installs</h2>\n" + Bars(active) + "<h2>New installs</h2>\n" + Bars(fresh);
  h += "<h2>Retention</h2>\n<table><tr><th></th><th>came back</th><th>of</th><th></th></tr>\n";
  for (auto [name, ret] : {std::pair{"D1", &r.d1}, std::pair{"D7", &r.d7}})
    h += std::string("<tr><td>") + name + "</td><td>" + std::to_string(ret->returned) + "</td><td>" +
         std::to_string(ret->cohort) + "</td><td>" + Percent(*ret) + "</td></tr>\n";
  h += "</table>\n";
  std::vector<std::pair<std::string, int64_t>> funnel, failed;
  for (const auto& [step, n] : r.funnel) funnel.emplace_back(std::to_string(step) + "+ solved", n);
  // The labels stay raw here because Bars escapes them; escaping twice would show the entities as
  // text.
  for (const auto& q : r.hardest) failed.emplace_back(q.answer + " (" + std::to_string(q.solved) + " solved)", q.failed);
  h += "<h2>Level funnel</h2>\n" + Bars(funnel) + "<h2>Hardest questions (failed in 5 tries)</h2>\n" + Bars(failed);
  auto rewarded = Rows(r.rewardedBySource);
  // Added after the sort, so this row stays last whatever its count.
  rewarded.emplace_back("failed to load", r.rewardedFailed);
  h += "<h2>Rewarded videos by source</h2>\n" + Bars(rewarded);
  if (!r.adSources.empty()) h += "<h2>Mediation adapters</h2>\n" + Bars(Rows(r.adSources));
  h += "<h2>Languages (installs)</h2>\n" + Bars(Rows(r.languages));
  h += "<h2>Content sets (installs)</h2>\n" + Bars(Rows(r.contentSets));
  return h + "</body></html>\n";
}

// Returns nothing when the arguments name another command; otherwise an exit code: 0 for success,
// 1 when the store or the file fails, 2 for wrong usage.
std::optional<int> RunEventsCommand(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[0] != "stats" || args[1] != "events") return std::nullopt;
  auto usage = [](const std::string& error) {
    std::cerr << "zintora-server: " << error << "\n"
              << "usage: zintora-server stats events [--since YYYY-MM-DD] [--html FILE] [store options]\n"
                 "store options: --data-dir DIR --store sqlite|redis --redis URL\n";
    return 2;
  };
  StoreConfig store;
  std::string since, html;
  // Each option points at the local string that receives its value, so these strings must outlive
  // the call to ReadOptions.
  std::map<std::string, std::string*> options = {{"--data-dir", &store.dataDir}, {"--store", &store.kind},
                                                 {"--redis", &store.redisUrl}, {"--since", &since},
                                                 {"--html", &html}};
  if (std::string error; !ReadOptions(args, 2, options, error)) return usage(error);
  int64_t from = 0;
  if (!since.empty()) {
    auto day = ParseDay(since);
    if (!day) return usage("--since must be a date, for example 2027-01-31");
    from = *day;
  }
  try {
    auto opened = OpenStore(store);
    const EventReport report = BuildEventReport(opened->Events(), from);
    if (!html.empty()) {
      std::ofstream file(html, std::ios::binary | std::ios::trunc);
      file << EventReportHtml(report);
      // Closing flushes the buffer, so a write that fails only then still shows in the check
      // below, as does a file that could not be opened.
      file.close();
      if (!file) {
        std::cerr << "zintora-server: could not write " << html << "\n";
        return 1;
      }
    }
    std::cout << EventReportText(report) << std::flush;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "zintora-server: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace server
