// /v1/documents/{collection}/{document}: the caller, the precondition and the body go to
// DocumentService; the version comes back in X-Version and ETag.
#include "server/Documents.h"
#include "server/HttpServer.h"
#include "server/Routes.h"

namespace server {
namespace {

// Any name here is private to the routes, and both write methods share one handler, so a change to
// how a path is split affects reads and writes alike.
constexpr const char* kJson = "application/json";
constexpr std::string_view kPrefix = "/v1/documents/";

// False (and the answer set) when the caller presented a token that is not the admin token.
bool ReadCaller(const ServerConfig& config, const Request& req, Response& res, Caller& caller) {
  // Any Authorization header must hold the admin token: a wrong one gets 403 instead of being
  // treated as a request without one.
  if (req.Header("Authorization")) {
    if (!HasAdminToken(config, req)) {
      res.Error(403, "the admin token is not valid");
      return false;
    }
    caller.admin = true;
  }
  if (const std::string* device = req.Header("X-Device-Id")) {
    caller.deviceId = *device;
    // ValidName also refuses an empty header value, so past this check a given device id has 1 to
    // 128 characters.
    if (!ValidName(caller.deviceId)) {
      res.Error(400, "the device id is not acceptable");
      return false;
    }
  }
  return true;
}

void Document(RouteContext& context, const Request& req, Response& res) {
  std::string_view rest = req.rest;
  size_t slash = rest.find('/');
  // The rest must be two non-empty parts around a single slash: "General/generalData" splits at 7,
  // while "General", "General/" and "General/a/b" get 404.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == rest.size() ||
      rest.find('/', slash + 1) != std::string_view::npos)
    return res.Error(404, "not found");
  std::string_view collection = rest.substr(0, slash), name = rest.substr(slash + 1);

  res.SetHeader("Cache-Control", "no-store");
  Caller caller;
  if (!ReadCaller(context.config, req, res, caller)) return;

  DocumentReply reply;
  if (req.method == "GET" || req.method == "HEAD") {
    reply = context.documents.Read(caller, collection, name);
    // The base goes into this reply only; the stored text and its version stay as they are.
    if (reply.status == 200 && collection == kGeneral && name == kSettingsDocument)
      reply.body = WithServerBase(reply.body, context.config.publicBase);
  } else {
    Precondition precondition;
    std::string error;
    if (!ReadPrecondition(req.Header("If-Match"), req.Header("If-None-Match"), precondition, error))
      return res.Error(400, error);
    reply = context.documents.Write(caller, collection, name, req.body, req.method == "PATCH", precondition);
  }
  if (reply.status == 200 || reply.status == 201) {
    res.SetHeader("X-Version", std::to_string(reply.version));
    // Version 7 goes out as 7 in quotes, a form ReadPrecondition accepts, so a client can send it
    // back unchanged in If-Match.
    res.SetHeader("ETag", "\"" + std::to_string(reply.version) + "\"");
  }
  res.Send(reply.status, std::move(reply.body), kJson);
}

}  // namespace

// The handler keeps a reference to the context, so the context must live as long as the router can
// run it.
void AddDocumentRoutes(Router& router, RouteContext& context) {
  const std::string path = std::string(kPrefix) + "*";
  auto handler = [&context](const Request& req, Response& res) { Document(context, req, res); };
  for (const char* method : {"GET", "PUT", "PATCH"}) router.Add(method, path, handler);
  router.HideInLog(std::string(kPrefix) + std::string(kInviteUsers) + "/");
}

}  // namespace server
