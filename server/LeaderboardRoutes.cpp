// POST /leaderboard: the batch protocol of server/LeaderboardService.h on the configured store.
#include <memory>
#include <mutex>

#include "server/DeviceKeyStore.h"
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
    // The envelope names the player by device id, which others can learn (the lists show it, and
    // invitation links carry it): once the device has bound its secret, only that install sends
    // its scores. Devices that never did stay open to older clients.
    auto mayChange = [&store, &req](const std::string& player) {
      if (req.deviceProven && req.deviceId == player) return true;
      return !store.DeviceKeys().Bound(player).has_value();
    };
    LeaderboardService::Answer answer = (*service)->Handle(req.body, mayChange);
    res.Send(answer.status, std::move(answer.body), "application/json");
  });
}

}  // namespace server
