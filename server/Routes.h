// Every route of zintora-server, registered in one place. A group of routes lives in its own
// file with one Add...Routes function; RegisterRoutes (Routes.cpp) calls each in turn, so a new
// group is one declaration here and one line there, and the HTTP front never changes.
#pragma once
#include "server/DocumentService.h"
#include "server/Router.h"
#include "server/ServerConfig.h"
#include "server/Store.h"

namespace server {

// What handlers may use. It outlives the router and every request.
struct RouteContext {
  const ServerConfig& config;
  Store& store;
  DocumentService& documents;
};

void RegisterRoutes(Router& router, RouteContext& context);

// GET /get_time, /ping, /country/, /images/NAME
void AddCoreRoutes(Router& router, RouteContext& context);
// GET|PUT|PATCH /v1/documents/{collection}/{document}
void AddDocumentRoutes(Router& router, RouteContext& context);
// GET /legal/terms-of-use, /legal/privacy-policy
void AddLegalRoutes(Router& router, RouteContext& context);
// POST /leaderboard
void AddLeaderboardRoutes(Router& router, RouteContext& context);
// POST /v1/links, GET /l/<code>
void AddLinkRoutes(Router& router, RouteContext& context);
// POST /v1/push/register, /v1/push/send, /v1/push/ack; GET /v1/push/inbox
void AddPushRoutes(Router& router, RouteContext& context);
// POST /v1/events
void AddEventRoutes(Router& router, RouteContext& context);

// GET /play, /play/<file>: the game for the browser (with --web-root)
void AddWebRoutes(Router& router, RouteContext& context);

// True when the request carries "Authorization: Bearer <the admin token>"; never when the
// server has no admin token.
bool HasAdminToken(const ServerConfig& config, const Request& req);

}  // namespace server
