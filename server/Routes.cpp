#include "server/Routes.h"

namespace server {

void RegisterRoutes(Router& router, RouteContext& context) {
  AddCoreRoutes(router, context);
  AddDocumentRoutes(router, context);
  AddLegalRoutes(router, context);
  AddLeaderboardRoutes(router, context);
  AddLinkRoutes(router, context);
}

}  // namespace server
