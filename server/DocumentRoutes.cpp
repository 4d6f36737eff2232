// /v1/documents/{collection}/{document}: the caller, the precondition and the body go to
// DocumentService; the version comes back in X-Version and ETag.
#include "server/Documents.h"
#include "server/DocumentService.h"
#include "server/HttpServer.h"
#include "server/Routes.h"

namespace server {
namespace {

constexpr const char* kJson = "application/json";
constexpr std::string_view kPrefix = "/v1/documents/";

// False (and the answer set) when the caller presented a token that is not the admin token.
bool ReadCaller(const ServerConfig& config, const Request& req, Response& res, Caller& caller) {
  // A wrong token is refused outright, not treated as an ordinary caller; without the header the
  // caller simply isn't made admin.
  if (req.Header("Authorization")) {
    if (!HasAdminToken(config, req)) {
      res.Error(403, "the admin token is not valid");
      return false;
    }
    caller.admin = true;
  }
  caller.deviceId = req.deviceId;  // checked, with its secret, before any route runs
  caller.proven = req.deviceProven;
  return true;
}

// The collection, the name and the caller; false when `res` already holds the answer.
bool Begin(const RouteContext& context, const Request& req, Response& res, Caller& caller,
           std::string_view& collection, std::string_view& name) {
  std::string_view rest = req.rest;
  size_t slash = rest.find('/');
  // Exactly two non-empty parts: "a/b" passes, while "a", "/b", "a/" and "a/b/c" get 404.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == rest.size() ||
      rest.find('/', slash + 1) != std::string_view::npos) {
    res.Error(404, "not found");
    return false;
  }
  // Both views point into req.rest, so they are good only while the request lives; callbacks that
  // may run later take copies.
  collection = rest.substr(0, slash);
  name = rest.substr(slash + 1);
  // Set before the caller is read, so a refusal for a bad token isn't cached either.
  res.SetHeader("Cache-Control", "no-store");
  return ReadCaller(context.config, req, res, caller);
}

// Shared end of the blocking and the non-blocking paths, so both give the same headers and body
// for the same reply.
void Finish(const RouteContext& context, std::string_view collection, std::string_view name, bool read,
            DocumentReply reply, Response& res) {
  // Only the answer to a read is changed; the stored text and its version stay as they are, so the
  // ETag still names the stored document.
  if (read && reply.status == 200 && collection == kGeneral && name == kSettingsDocument)
    reply.body = WithServerBase(reply.body, context.config.publicBase);
  // Refusals carry version 0, which is no document's version, so they get no version headers.
  // Version 7 gives X-Version 7 and ETag "7", a form ReadPrecondition takes back in If-Match.
  if (reply.status == 200 || reply.status == 201) {
    res.SetHeader("X-Version", std::to_string(reply.version));
    res.SetHeader("ETag", "\"" + std::to_string(reply.version) + "\"");
  }
  res.Send(reply.status, std::move(reply.body), kJson);
}

bool IsRead(const Request& req) { return req.method == "GET" || req.method == "HEAD"; }

// The blocking way: the service calls wait for the store, so this handler holds its thread until
// the reply is there.
void Document(RouteContext& context, const Request& req, Response& res) {
  Caller caller;
  std::string_view collection, name;
  if (!Begin(context, req, res, caller, collection, name)) return;
  DocumentReply reply;
  if (IsRead(req)) {
    reply = context.documents.Read(caller, collection, name);
  } else {
    Precondition precondition;
    std::string error;
    // A malformed precondition ends the request here; going on without it would turn a conditional
    // write into an unconditional one.
    if (!ReadPrecondition(req.Header("If-Match"), req.Header("If-None-Match"), precondition, error))
      return res.Error(400, error);
    reply = context.documents.Write(caller, collection, name, req.body, req.method == "PATCH", precondition);
  }
  Finish(context, collection, name, IsRead(req), std::move(reply), res);
}

// A read through the network thread's own way to the store: no worker waits for it.
bool ReadWithoutWaiting(const RouteContext& context, const Request& req, Answer& answer) {
  // False must come before `answer` is moved from: it means nothing was done and the request is
  // still to be handled. After this line every path returns true, with the answer given or on its
  // way.
  if (!req.loopStore || !IsRead(req)) return false;
  Response res;
  Caller caller;
  std::string_view collection, name;
  if (!Begin(context, req, res, caller, collection, name)) {
    answer(std::move(res));
    return true;
  }
  // Rights and name are judged before the store is asked, with the same check the blocking Read
  // uses.
  if (auto refused = DocumentService::RefuseRead(caller, collection, name)) {
    Finish(context, collection, name, true, std::move(*refused), res);
    answer(std::move(res));
    return true;
  }
  // The store may answer after this function has returned, so the response, the answer and copies
  // of both names move into the callback. `context` is held by reference and must outlive it.
  req.loopStore->Get(collection, name,
                  [&context, res = std::move(res), answer = std::move(answer), collection = std::string(collection),
                   name = std::string(name)](std::optional<StoredDocument> stored, const char* error) mutable {
                    // On a store failure the prepared `res` is dropped and the router's failure
                    // response goes out instead.
                    if (error) return answer(Router::StoreFailure(error));
                    Finish(context, collection, name, true, DocumentService::ReadReply(std::move(stored)), res);
                    answer(std::move(res));
                  });
  return true;
}

// A write the same way; the service still orders it among the others to its document.
bool WriteWithoutWaiting(RouteContext& context, const Request& req, Answer& answer) {
  // The mirror of the check in ReadWithoutWaiting: reads are turned down here, and again before
  // anything is moved.
  if (!req.loopStore || IsRead(req)) return false;
  Response res;
  Caller caller;
  std::string_view collection, name;
  Precondition precondition;
  std::string error;
  if (!Begin(context, req, res, caller, collection, name)) {
    answer(std::move(res));
    return true;
  }
  if (!ReadPrecondition(req.Header("If-Match"), req.Header("If-None-Match"), precondition, error)) {
    res.Error(400, error);
    answer(std::move(res));
    return true;
  }
  // The service calls back once, either with a reply, which may itself be a refusal such as 412,
  // or with a failure text. Only the failure bypasses Finish.
  context.documents.Write(
      *req.loopStore, std::move(caller), collection, name, req.body, req.method == "PATCH", precondition,
      [&context, res = std::move(res), answer = std::move(answer), collection = std::string(collection),
       name = std::string(name)](DocumentReply reply, const char* failure) mutable {
        if (failure) return answer(Router::StoreFailure(failure));
        Finish(context, collection, name, false, std::move(reply), res);
        answer(std::move(res));
      });
  return true;
}

}  // namespace

// Each method gets two ways in: the blocking handler and a non-blocking attempt that declines when
// the request has no loop store. The lambdas refer to `context`, which must outlive the router.
void AddDocumentRoutes(Router& router, RouteContext& context) {
  const std::string path = std::string(kPrefix) + "*";
  auto handler = [&context](const Request& req, Response& res) { Document(context, req, res); };
  router.Add("GET", path, handler,
             [&context](const Request& req, Answer& answer) { return ReadWithoutWaiting(context, req, answer); });
  for (const char* method : {"PUT", "PATCH"})
    router.Add(method, path, handler,
               [&context](const Request& req, Answer& answer) { return WriteWithoutWaiting(context, req, answer); });
  // Documents in this collection are named by device id, so their paths would put the ids in the
  // log.
  router.HideInLog(std::string(kPrefix) + std::string(kInviteUsers) + "/");
}

}  // namespace server
