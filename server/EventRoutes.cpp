// The game's analytics events. Any install may send them (they are anonymous by design); what
// is kept is checked against the event table, and the install's id never reaches the store.
#include "engine/Json.h"
#include "server/Events.h"
#include "server/Metrics.h"
#include "server/Routes.h"
#include "server/ServerClock.h"

namespace server {
namespace {

void PostEvents(RouteContext& context, const ServerClock& clock, const Request& req, Response& res) {
  if (context.config.eventsKey.empty()) return res.Error(503, "this server keeps no events (no events key is set)");
  std::string error;
  auto parsed = ParseEventBatch(req.body, clock(), error);
  if (!parsed) return res.Error(req.body.size() > kMaxEventBytes ? 413 : 400, error);
  parsed->batch.install = HashInstall(context.config.eventsKey, parsed->batch.install);
  for (auto& e : parsed->batch.events) e.install = parsed->batch.install;
  EventRetention retention;
  retention.seconds = int64_t(context.config.eventsRetentionDays) * 86400;
  const bool fresh = context.store.Events().Append(parsed->batch, retention);
  // A batch sent again is confirmed as before and counted once.
  if (fresh) {
    for (const auto& e : parsed->batch.events) CountEvent(e.name);
    CountRefusedEvents(parsed->refused);
  }
  engine::json::Writer w;
  w.StartObject()
      .Key("accepted").Int(static_cast<int32_t>(parsed->batch.events.size()))
      .Key("refused").Int(parsed->refused)
      .Key("duplicate").Bool(!fresh)
      .EndObject();
  res.SetHeader("Cache-Control", "no-store");
  res.Send(200, w.Take(), "application/json");
}

}  // namespace

void AddEventRoutes(Router& router, RouteContext& context) {
  auto clock = MakeServerClock(context.config.testClockFile);
  router.Add("POST", "/v1/events",
             [&context, clock](const Request& req, Response& res) { PostEvents(context, clock, req, res); });
}

}  // namespace server
