// Push messages: a device registers for its token (proven by its device secret), the operator sends to a token with the admin
// token, and the device reads its inbox and acknowledges what it has paid. Tokens travel only in
// headers and bodies, which the access log never shows; no path names one.
#include "engine/Json.h"
#include "server/Documents.h"
#include "server/Push.h"
#include "server/PushStore.h"
#include "server/RandomText.h"
#include "server/Routes.h"
#include "server/ServerClock.h"

namespace server {
namespace {

constexpr const char* kJson = "application/json";

void Register(RouteContext& context, const ServerClock& clock, const Request& req, Response& res) {
  if (req.deviceId.empty()) return res.Error(400, "the device id (X-Device-Id) is missing");
  // The token reads and acknowledges the device's inbox: only the install that holds the
  // device's secret gets it, never someone who learnt the id from an invitation link.
  if (!req.deviceProven) return res.Error(400, "registering needs the device secret (X-Device-Secret)");
  std::string token = context.store.Push().Register(req.deviceId, RandomText(kPushTokenLength), clock());
  engine::json::Writer w;
  w.StartObject().Key("token").String(token).EndObject();
  res.Send(200, w.Take(), kJson);
}

void Send(RouteContext& context, const ServerClock& clock, const Request& req, Response& res) {
  if (!HasAdminToken(context.config, req)) return res.Error(403, "sending needs the admin token");
  std::string error;
  auto send = ParsePushSend(req.body, error);
  if (!send) return res.Error(400, error);
  std::optional<std::string> id;
  if (ValidPushToken(send->token))
    id = SendPush(context.store.Push(), send->token, context.config.pushSender, send->data, clock());
  if (!id) return res.Error(404, "no device holds this push token");
  engine::json::Writer w;
  w.StartObject().Key("id").String(*id).EndObject();
  res.Send(202, w.Take(), kJson);
}

// The caller's token when it is one a device holds; otherwise the 403 is set.
const std::string* PushToken(const Request& req, Response& res) {
  const std::string* token = req.Header("X-Push-Token");
  if (!token || !ValidPushToken(*token)) {
    res.Error(403, "the push token (X-Push-Token) is missing or not known");
    return nullptr;
  }
  return token;
}

void Inbox(RouteContext& context, const ServerClock& clock, const Request& req, Response& res) {
  const std::string* token = PushToken(req, res);
  if (!token) return;
  auto messages = context.store.Push().Inbox(*token, clock(), PushLimits{});
  if (!messages) return res.Error(403, "the push token (X-Push-Token) is missing or not known");
  res.Send(200, InboxJson(*messages), kJson);
}

void Ack(RouteContext& context, const Request& req, Response& res) {
  const std::string* token = PushToken(req, res);
  if (!token) return;
  std::string error;
  auto ids = ParsePushAck(req.body, error);
  if (!ids) return res.Error(400, error);
  auto removed = context.store.Push().Ack(*token, *ids);
  if (!removed) return res.Error(403, "the push token (X-Push-Token) is missing or not known");
  engine::json::Writer w;
  w.StartObject().Key("removed").Int(*removed).EndObject();
  res.Send(200, w.Take(), kJson);
}

}  // namespace

void AddPushRoutes(Router& router, RouteContext& context) {
  auto clock = MakeServerClock(context.config.testClockFile);
  auto noStore = [](auto handler) {
    return [handler](const Request& req, Response& res) {
      res.SetHeader("Cache-Control", "no-store");
      handler(req, res);
    };
  };
  router.Add("POST", "/v1/push/register",
             noStore([&context, clock](const Request& req, Response& res) { Register(context, clock, req, res); }));
  router.Add("POST", "/v1/push/send",
             noStore([&context, clock](const Request& req, Response& res) { Send(context, clock, req, res); }));
  router.Add("GET", "/v1/push/inbox",
             noStore([&context, clock](const Request& req, Response& res) { Inbox(context, clock, req, res); }));
  router.Add("POST", "/v1/push/ack", noStore([&context](const Request& req, Response& res) { Ack(context, req, res); }));
}

}  // namespace server
