// The HTTP front of zintora-server: event-driven HTTP/1.1 on Boost.Beast over Asio.
//   - a network thread per core, at most kDefaultIoThreads (ServerConfig::ioThreads); a
//     connection holds a socket and a buffer, never a thread, however long it waits or trickles;
//   - per connection: a deadline for the headers, one for a body or an answer, an idle one
//     between kept-alive requests;
//   - at most maxConnections in total and maxConnectionsPerAddress from one client address
//     (an IPv6 client by its /64);
//     past either, the connection is answered 503 and closed;
//   - a trusted proxy (ServerConfig::trustedProxies) names the client: a PROXY protocol header
//     opens its connection (the client then takes the per-address place; the proxy is held to
//     the total only), or X-Forwarded-For names it per request (server/ClientAddress.h);
//   - GET /ready (the store answers, the server is not stopping) and GET /metrics (with the
//     admin token, or on the --metrics-bind listener; server/Metrics.h) are the front's own;
//   - handlers that wait (store, disk) run on bounded pools of workers, one for reads (GET, HEAD)
//     and one for the rest, so a read never queues behind writes; or, for a store that offers a
//     loop's way to it (Store::OnLoop), from that thread without blocking;
//     past maxQueuedRequests waiting for either, a request is answered 503 at once;
//   - each answer goes out in one write, headers and body together.
// The routes are in the Router (server/Routes.cpp registers them). One access-log line per
// request goes to the console (written off the request path, server/AccessLog.h): address,
// method, path, status, body size; never the query string, a header or a player's document name.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "server/Router.h"
#include "server/ServerConfig.h"
#include "server/Store.h"

namespace server {

class HttpServer {
 public:
  // Registers every route of server/Routes.cpp.
  HttpServer(ServerConfig config, Store& store);
  ~HttpServer();

  // Binds the listening socket; returns the port (the chosen one for port 0), or -1 with
  // `error` a sentence for the operator (a port already in use says so).
  int Bind(std::string& error);
  // Serves until Stop(); then accepts nothing more and lets answers in progress finish and be
  // written for up to drainSeconds.
  bool Run();
  // Safe from any thread, also from a signal-waiting one.
  void Stop();

  Router& router();
  // Requests taken for the store and not yet answered (on the workers or the network threads).
  size_t QueuedRequests() const;

  struct Impl;  // opaque; public so the connections in HttpServer.cpp can reach it

 private:
  std::unique_ptr<Impl> impl_;
};

// What the per-address limit counts a client by: an IPv4 address (also when IPv4-mapped), or
// the /64 network of an IPv6 one, since one IPv6 client usually holds a whole /64.
std::string ConnectionLimitKey(std::string_view address);

// Equal strings, in time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace server
