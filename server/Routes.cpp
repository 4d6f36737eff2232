#include "server/Routes.h"

#include "server/HttpServer.h"

namespace server {

void RegisterRoutes(Router& router, RouteContext& context) {
  AddCoreRoutes(router, context);
  AddDocumentRoutes(router, context);
  AddLegalRoutes(router, context);
  AddLeaderboardRoutes(router, context);
  AddLinkRoutes(router, context);
  AddPushRoutes(router, context);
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
