// The server's figures for GET /metrics, in the Prometheus text format (prometheus-cpp's core
// library and its text serializer; the answer goes out through our own front). Families:
//   zintora_http_requests_total{method,route,status}          answered requests
//   zintora_http_request_duration_seconds{method,route}       from the whole request read to its answer
//   zintora_http_requests_in_flight, zintora_http_connections, zintora_store_queued_requests
//   zintora_http_connections_refused_total                    over a connection limit
//   zintora_store_errors_total                                requests failed by the store (503)
//   zintora_store_redirects_total{kind}                       the store sent a request elsewhere
//   zintora_cache_lookups_total{cache,result}                 result "hit" or "miss"
//   zintora_events_total{name}                                analytics events kept, by the table's names
//   zintora_events_refused_total                              events not in the table, never kept
// A route is labelled by its table entry ("/v1/documents/*"), never by the path a client sent, so
// the label values stay few and no player's name appears; "none" is a request no route took.
// The counters on the request path are looked up once, then only incremented.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/Router.h"

namespace prometheus {
class Counter;
class Histogram;
class Registry;
template <typename T>
class Family;
}  // namespace prometheus

namespace server {

class Metrics {
 public:
  // Every route of `router`, which is complete by now.
  explicit Metrics(const Router& router);
  ~Metrics();

  // An answered request; `route` is nullptr when none took it, `seconds` negative when the
  // request was never read whole (nothing to time).
  void Answered(const Router::Route* route, int status, double seconds);
  void Refused();

  // What the front holds at this moment.
  struct Now {
    long inFlight = 0, connections = 0, queued = 0;
  };
  std::string Text(const Now& now);

 private:
  struct PerRoute;
  const Router& router_;
  std::vector<std::unique_ptr<PerRoute>> routes_;  // one per route, then one for "none"
  std::mutex textMutex_;
};

// Counts the lookups of one cache; made once (a static) and used from any thread.
class CacheCounter {
 public:
  explicit CacheCounter(std::string_view cache);
  void Hit();
  void Miss();

 private:
  prometheus::Counter& hits_;
  prometheus::Counter& misses_;
};

// From anywhere in the server, without a Metrics at hand.
void CountStoreError();
// `kind`: what sent the request on ("moved", "ask", "failover"); looked up on every call, so
// for events that are rare by nature.
void CountStoreRedirect(std::string_view kind);
// Analytics events kept; `name` is always one of the event table's (few) names.
void CountEvent(std::string_view name);
void CountRefusedEvents(int count);

}  // namespace server
