#include "server/Routes.h"

#include <memory>

#include "server/DeviceKeys.h"
#include "server/HttpServer.h"
#include "server/ServerClock.h"

namespace server {

void RegisterRoutes(Router& router, RouteContext& context) {
  // Who the caller is, read once here for every route that uses the store.
  auto devices = std::make_shared<DeviceCheck>(context.store);
  router.SetCallerCheck(
      [devices, clock = MakeServerClock(context.config.testClockFile)](Request& req, Response& res) {
        return devices->Check(clock(), req, res);
      },
      [devices](Request& req, Response& res) { return devices->CheckWithoutWaiting(req, res); });
  AddCoreRoutes(router, context);
  AddDocumentRoutes(router, context);
  AddLegalRoutes(router, context);
  AddLeaderboardRoutes(router, context);
  AddLinkRoutes(router, context);
  AddPushRoutes(router, context);
  AddEventRoutes(router, context);
  AddWebRoutes(router, context);
}

bool HasAdminToken(const ServerConfig& config, const Request& req) {
  const std::string* auth = req.Header("Authorization");
  constexpr std::string_view bearer = "Bearer ";
  if (!auth || config.adminToken.empty()) return false;
  std::string_view a = *auth;
  return a.size() > bearer.size() && a.substr(0, bearer.size()) == bearer &&
         ConstantTimeEquals(a.substr(bearer.size()), config.adminToken);
}

}  // namespace server
