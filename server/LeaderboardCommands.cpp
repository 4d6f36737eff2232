/*
 * Runs the operator's commands directly on the configured store and turns the outcome into an exit
 * status: 0 when done, 1 when an exception ends the work, 2 for wrong usage. Arguments are checked
 * before the store is opened, so a refused command line changes no data. The boards shown are
 * found through the same PeriodsAt as for client requests, from a clock reading and the store's
 * season.
 */
#include "server/LeaderboardCommands.h"

#include <cctype>
#include <iomanip>
#include <iostream>
#include <map>

#include "engine/Json.h"
#include "engine/Utf8.h"
#include "server/LeaderboardPeriods.h"
#include "server/LeaderboardService.h"
#include "server/LeaderboardStore.h"
#include "server/Options.h"
#include "server/Store.h"

namespace server {
namespace {

int Usage(const std::string& error) {
  std::cerr << "zintora-server: " << error << "\n"
            << "usage:\n"
               "  zintora-server leaderboard top --period week|month|all [--country CC] [store options]\n"
               "  zintora-server leaderboard new-season [store options]\n"
               "  zintora-server stats [store options]\n"
               "store options: --data-dir DIR --store sqlite|redis --redis URL\n";
  return 2;
}

// Metadata is stored as the client sent it and need not be JSON, so text that doesn't parse, isn't
// an object or has no user_name is shown as "user".
std::string NameOf(const std::string& metadata) {
  auto doc = engine::json::Parse(metadata);
  if (doc && doc->IsObject())
    if (auto name = engine::json::GetString(*doc, "user_name")) return engine::utf8::Printable(*name, 40);
  return "user";
}

}  // namespace

std::optional<int> RunLeaderboardCommand(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  std::string action;
  // Index of the first option: 1 after "stats", 2 after "leaderboard top".
  size_t first = 1;
  if (args[0] == "stats") {
    action = "stats";
  } else if (args[0] == "leaderboard") {
    if (args.size() < 2) return Usage("leaderboard needs top or new-season");
    action = args[1];
    first = 2;
    if (action != "top" && action != "new-season") return Usage("unknown leaderboard command \"" + action + "\"");
  } else {
    return std::nullopt;
  }

  StoreConfig store;
  std::string period, country, clockFile;
  // Maps each option to the variable that ReadOptions fills. --period and --country join the map
  // for top alone; for the other actions both strings stay empty.
  std::map<std::string, std::string*> options = {{"--data-dir", &store.dataDir},
                                                 {"--store", &store.kind},
                                                 {"--redis", &store.redisUrl},
                                                 {"--test-clock-file", &clockFile}};
  if (action == "top") {
    options["--period"] = &period;
    options["--country"] = &country;
  }
  if (std::string error; !ReadOptions(args, first, options, error)) return Usage(error);
  if (action == "top" && period != "week" && period != "month" && period != "all")
    return Usage("--period must be week, month or all");
  // Empty means no country filter. "fr" and "FRA" are both refused here rather than giving an
  // empty list.
  if (!country.empty() && (country.size() != 2 || !std::isupper(static_cast<unsigned char>(country[0])) ||
                           !std::isupper(static_cast<unsigned char>(country[1]))))
    return Usage("--country must be two capital letters, for example FR");

  try {
    auto opened = OpenStore(store);
    LeaderboardStore& boards = opened->Leaderboards();
    // Handled before the periods are computed, since opening a season needs no clock.
    if (action == "new-season") {
      std::cout << "opened season " << SeasonId(boards.OpenNewSeason()) << std::endl;
      return 0;
    }
    // One clock reading serves all three ids, so they describe the same moment even if a week ends
    // meanwhile.
    const CurrentPeriods periods = PeriodsAt(MakeServerClock(clockFile)(), boards.Season());
    if (action == "stats") {
      std::cout << "week " << periods.week << ": " << boards.Players(periods.week) << " players\n"
                << "month " << periods.month << ": " << boards.Players(periods.month) << " players\n"
                << "all time " << periods.allTime << ": " << boards.Players(periods.allTime) << " players"
                << std::endl;
      return 0;
    }
    // Refers to a string inside periods, which must outlive it.
    const std::string& id = period == "week" ? periods.week : period == "month" ? periods.month : periods.allTime;
    // The empty player id stands for no particular player, as the page's place goes unused here;
    // 100 is the row limit.
    LeaderboardPage page = boards.Read(id, country.empty() ? std::nullopt : std::optional<std::string_view>(country),
                                       "", 100);
    std::cout << id << (country.empty() ? "" : " " + country) << ": " << page.rows.size() << " rows\n";
    // Places count the rows in the order the store returned them, so equal amounts still get
    // successive numbers.
    int place = 1;
    for (const auto& row : page.rows)
      std::cout << std::setw(4) << place++ << "  " << std::setw(8) << row.amount << "  " << row.country << "  "
                << NameOf(row.metadata) << "  " << engine::utf8::Printable(row.playerId, 64) << "\n";
    std::cout << std::flush;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "zintora-server: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace server
