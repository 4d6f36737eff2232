// POST /v1/links makes a short link for a long one under the game's web page address;
// GET /l/<code> answers the page that opens the game with it. The codes stay out of the access
// log: a short link is as good as the invitation it carries. Besides each device's allowance in
// the store, one client address makes at most kLinksPerAddress links an hour (a made-up device id
// costs nothing) and may ask for at most kMissesPerAddress unknown codes in ten minutes (429 past
// it), so codes cannot be found by trying.
#include <memory>

#include "engine/Json.h"
#include "server/AddressLimit.h"
#include "server/Documents.h"
#include "server/LinkStore.h"
#include "server/Links.h"
#include "server/RandomText.h"
#include "server/Routes.h"
#include "server/ServerClock.h"

namespace server {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
// Another draw after a code that is already taken; running out means the random source is broken.
constexpr int kCodeDraws = 8;
constexpr int kLinksPerAddress = 60;
constexpr int kMissesPerAddress = 30;

struct Limits {
  AddressLimit links{kLinksPerAddress, 3600};
  AddressLimit misses{kMissesPerAddress, 600};
};

void TooMany(Response& res, int64_t retryAfter, std::string_view message) {
  res.SetHeader("Retry-After", std::to_string(retryAfter));
  res.Error(429, message);
}

void PageHeaders(Response& res) {
  res.SetHeader("Cache-Control", "no-store");
  res.SetHeader("X-Content-Type-Options", "nosniff");
  res.SetHeader("Referrer-Policy", "no-referrer");
  res.SetHeader("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
}

void Create(RouteContext& context, Limits& limits, const ServerClock& clock, const Request& req, Response& res) {
  res.SetHeader("Cache-Control", "no-store");
  if (req.deviceId.empty()) return res.Error(400, "the device id (X-Device-Id) is missing");
  std::string error;
  auto request = ParseLinkRequest(req.body, error);
  if (!request) return res.Error(400, error);

  const ServerConfig& config = context.config;
  const std::string& webBase = config.webBase.empty() ? config.publicBase : config.webBase;
  if (webBase.empty())
    return res.Error(503, "short links are not set up on this server (it needs --web-base or --public-base)");
  if (!IsLinkUnder(request->longLink, webBase))
    return res.Error(400, "the long link must be an http(s) address under " + webBase);

  const int64_t now = clock();
  int64_t retryAfter = 0;
  if (!limits.links.Take(req.remoteAddress, now, retryAfter))
    return TooMany(res, retryAfter, "too many links were made from this address in the last hour; try again later");
  const size_t length = request->kind == CodeKind::Short ? kShortCodeLength : kUnguessableCodeLength;
  LinkStore& links = context.store.Links();
  for (int draw = 0; draw < kCodeDraws; ++draw) {
    const std::string code = RandomText(length);
    LinkCreation made = links.Create(code, request->longLink, req.deviceId, now, LinkAllowance{});
    if (made.result == LinkCreation::Result::CodeTaken) continue;
    if (made.result == LinkCreation::Result::TooMany) {
      res.SetHeader("Retry-After", std::to_string(made.retryAfterSeconds));
      return res.Error(429, "this device has made too many links in the last hour; try again later");
    }
    engine::json::Writer w;
    w.StartObject().Key("short").String(config.publicBase + "/l/" + code).EndObject();
    return res.Send(201, w.Take(), "application/json");
  }
  res.Error(503, "no free code was found; try again");
}

void Open(RouteContext& context, Limits& limits, const ServerClock& clock, const Request& req, Response& res) {
  PageHeaders(res);
  const int64_t now = clock();
  int64_t retryAfter = 0;
  if (!limits.misses.Open(req.remoteAddress, now, retryAfter))
    return TooMany(res, retryAfter, "too many unknown links were asked for from this address; try again later");
  std::optional<std::string> longLink;
  if (ValidCode(req.rest)) longLink = context.store.Links().Resolve(req.rest);
  if (!longLink) {
    limits.misses.Take(req.remoteAddress, now, retryAfter);
    return res.Send(404, UnknownLinkPage(), kHtml);
  }
  res.Send(200, LinkPage(*longLink, !context.config.webRoot.empty()), kHtml);
}

}  // namespace

void AddLinkRoutes(Router& router, RouteContext& context) {
  auto clock = MakeServerClock(context.config.testClockFile);
  auto limits = std::make_shared<Limits>();
  router.Add("POST", "/v1/links",
             [&context, limits, clock](const Request& req, Response& res) { Create(context, *limits, clock, req, res); });
  router.Add("GET", "/l/*",
             [&context, limits, clock](const Request& req, Response& res) { Open(context, *limits, clock, req, res); });
  router.HideInLog("/l/");
}

}  // namespace server
