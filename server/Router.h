// The route table of zintora-server and the plain request and answer it works on. Nothing here
// knows about sockets: the HTTP front fills a Request, asks the table for the route, runs its
// handler (on a worker, or on the network thread for the few that never wait) and writes the
// Response. Tests and fuzzers can call handlers and the table directly.
//
// A route is a method and a path, matched exactly, or as a prefix when it ends in '*' (the
// remainder is Request::rest). The longest matching path wins; a path that matches with
// another method is answered 405 with the methods it has. HEAD uses the GET route.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

class LoopStore;

struct Request {
  std::string method;         // as sent, upper case
  std::string path;           // percent-decoded, without the query
  std::string query;          // raw, after '?'
  std::string rest;           // what a prefix route's '*' matched
  // The client: the peer, or behind a trusted proxy the address it names ("127.0.0.1", "::1").
  std::string remoteAddress;
  std::string peerAddress;    // who opened the connection: the proxy, when there is one
  bool viaTrustedProxy = false;  // the peer is a trusted proxy
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The network thread's way to the store without blocking, when the store has one (Store.h).
  LoopStore* loopStore = nullptr;
  // Who is asking, set by the router's caller check before a store route's handler runs
  // (server/DeviceKeys.h); routes on the network threads never learn it.
  std::string deviceId;       // a valid device id; empty when the request names none
  bool deviceProven = false;  // it came with the device secret bound to it

  // The first header of that name (any case); nullptr when absent.
  const std::string* Header(std::string_view name) const;
  std::string HeaderOr(std::string_view name, std::string fallback = {}) const;
  // The first query parameter of that name, decoded; "" when absent.
  std::string QueryParam(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  void SetHeader(std::string name, std::string value);
  void Send(int code, std::string content, std::string type);
  // {"error": message} as JSON.
  void Error(int code, std::string_view message);
};

using Handler = std::function<void(const Request&, Response&)>;
// Takes the answer of a request that is answered later (on the network thread that took it).
using Answer = std::function<void(Response)>;
// Tried on the network thread before a route's handler: either takes the request, moving
// `answer` away and calling it once, without blocking, and returns true; or returns false and
// leaves the request to the handler on the workers.
using NonBlockingHandler = std::function<bool(const Request&, Answer& answer)>;
// Reads who the caller is into the request; false, with the refusal in the response, stops it.
using CallerCheck = std::function<bool(Request&, Response&)>;
// The same on a network thread, never blocking: nullopt when only the store can tell, and the
// request is then left to the workers.
using CallerCheckFirst = std::function<std::optional<bool>(Request&, Response&)>;

// Where a handler runs. Only handlers that never touch the store or the disk may run on the
// network threads; everything else waits for a worker.
enum class Runs { OnWorkers, OnNetworkThread };

class Router {
 public:
  void Add(std::string method, std::string path, Handler handler, Runs runs = Runs::OnWorkers);
  // A route on the workers whose requests `first` may take on the network thread instead.
  void Add(std::string method, std::string path, Handler handler, NonBlockingHandler first);
  // Paths below `prefix` are logged as prefix + "*": the names there identify players.
  void HideInLog(std::string prefix);
  // Run before the handler of every route on the workers (it may use the store), and `first`
  // before a route's network-thread path; without `first` that path is never taken.
  void SetCallerCheck(CallerCheck check, CallerCheckFirst first = nullptr);

  struct Route {
    std::string method, path;
    bool prefix = false;
    Handler handler;
    Runs runs = Runs::OnWorkers;
    NonBlockingHandler first;  // may be empty
  };

  // The route for a request, with `rest` set; nullptr when none, and then `res` holds the
  // 404 or 405 answer.
  const Route* Find(Request& req, Response& res) const;
  // Runs the caller check (routes on the workers) and the handler; a failure of the store (any
  // exception) becomes a 503 and a console line.
  void Run(const Route& route, Request& req, Response& res) const;
  // Offers the request to the route's `first`, after the caller check that needs no store;
  // false when it did not take it. A failure answers 503, as in Run.
  bool TryFirst(const Route& route, Request& req, Answer& answer) const;
  // What a request that failed in the store is answered (and the console told).
  static Response StoreFailure(std::string_view what);
  // Find and Run in one step, for in-process callers.
  void Handle(Request& req, Response& res) const;

  std::string LogPath(std::string_view path) const;
  // In the order added; stable once every route is in.
  const std::vector<Route>& routes() const { return routes_; }

 private:
  std::vector<Route> routes_;
  std::vector<std::string> hidden_;
  CallerCheck callerCheck_;
  CallerCheckFirst callerCheckFirst_;
};

// Decodes %XX escapes (and '+' as a space when `plusIsSpace`); false on a broken escape.
bool PercentDecode(std::string_view text, std::string& out, bool plusIsSpace);

// Printable ASCII only, at most 200 characters, so a crafted path cannot forge log lines.
std::string ForLog(std::string_view text);

}  // namespace server
