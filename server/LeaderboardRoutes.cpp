// POST /leaderboard: the batch protocol of server/LeaderboardService.h on the configured store.
#include <memory>
#include <mutex>

#include "server/LeaderboardService.h"
#include "server/Routes.h"

namespace server {

void AddLeaderboardRoutes(Router& router, RouteContext& context) {
  LeaderboardLimits limits;
  limits.maxAmount = context.config.leaderboardMaxAmount;
  // The store opens its leaderboard side on the first request, so a server that never serves one
  // never touches those tables.
  auto service = std::make_shared<std::unique_ptr<LeaderboardService>>();
  auto once = std::make_shared<std::once_flag>();
  Store& store = context.store;
  auto clock = MakeServerClock(context.config.testClockFile);
  router.Add("POST", "/leaderboard", [service, once, &store, clock, limits](const Request& req, Response& res) {
    std::call_once(*once, [&] { *service = std::make_unique<LeaderboardService>(store.Leaderboards(), clock, limits); });
    res.SetHeader("Cache-Control", "no-store");
    // The envelope names the player by device id, which others may have learnt (older lists
    // showed it, invitation links carry it): only the install that bound the device's secret
    // sends its scores.
    auto mayChange = [&req](const std::string& player) { return req.deviceProven && req.deviceId == player; };
    LeaderboardService::Answer answer = (*service)->Handle(req.body, mayChange);
    res.Send(answer.status, std::move(answer.body), "application/json");
  });
}

}  // namespace server
