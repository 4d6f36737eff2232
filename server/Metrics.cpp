/*
 * Counts requests, cache lookups, store trouble and analytics events into one Prometheus registry
 * and writes it out as text. The constructor makes one PerRoute for each route of the router, in
 * the same order, and a last one for requests that matched none. Answered finds its entry by
 * position, so the route table must be complete and stay in place once a Metrics exists. Route
 * series are made on the first answer and then reached through atomic pointers. The free functions
 * and CacheCounter need no Metrics object, and Text collects what they counted too.
 */
#include "server/Metrics.h"

#include <prometheus/counter.h>
#include <prometheus/family.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <array>

namespace server {
namespace {

using prometheus::Counter;
using prometheus::Family;
using prometheus::Gauge;
using prometheus::Histogram;

// One registry for the process: the store and the caches count into it without a way to the front.
prometheus::Registry& Registry() {
  // Never deleted, so the references handed out below stay valid even for code that still counts
  // while the process is shutting down.
  static auto* registry = new prometheus::Registry();
  return *registry;
}

Family<Counter>& Requests() {
  static auto& f = prometheus::BuildCounter()
                       .Name("zintora_http_requests_total")
                       .Help("Answered HTTP requests, by method, route and status.")
                       .Register(Registry());
  return f;
}

Family<Histogram>& Durations() {
  static auto& f = prometheus::BuildHistogram()
                       .Name("zintora_http_request_duration_seconds")
                       .Help("Time from a request read whole to its answer, by method and route.")
                       .Register(Registry());
  return f;
}

// Holds no static of its own, because the name differs from call to call; Text keeps the gauges it
// returns.
Gauge& FrontGauge(const char* name, const char* help) {
  return prometheus::BuildGauge().Name(name).Help(help).Register(Registry()).Add({});
}

Family<Counter>& CacheLookups() {
  static auto& f = prometheus::BuildCounter()
                       .Name("zintora_cache_lookups_total")
                       .Help("Lookups of the server's in-memory caches, by cache and result (hit, miss).")
                       .Register(Registry());
  return f;
}

Family<Counter>& Redirects() {
  static auto& f = prometheus::BuildCounter()
                       .Name("zintora_store_redirects_total")
                       .Help("Store commands sent on to another node, by kind.")
                       .Register(Registry());
  return f;
}

Counter& StoreErrors() {
  static auto& c = prometheus::BuildCounter()
                       .Name("zintora_store_errors_total")
                       .Help("Requests the store failed (answered 503).")
                       .Register(Registry())
                       .Add({});
  return c;
}

Counter& RefusedConnections() {
  static auto& c = prometheus::BuildCounter()
                       .Name("zintora_http_connections_refused_total")
                       .Help("Connections refused over a connection limit.")
                       .Register(Registry())
                       .Add({});
  return c;
}

// From half a millisecond to ten seconds.
const Histogram::BucketBoundaries& Buckets() {
  // Upper bounds in seconds, each inclusive: 0.003 first counts under 0.005, and anything over 10
  // only in the +Inf bucket the library adds.
  static const Histogram::BucketBoundaries b{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                             0.1,    0.25,  0.5,    1,     2.5,  5,     10};
  return b;
}

constexpr int kStatuses = 600;

}  // namespace

struct Metrics::PerRoute {
  std::string method, route;
  // Made on the first answer (of a status); until then null, so unused routes add no lines.
  std::atomic<Histogram*> duration{nullptr};
  // Indexed by the status itself, so slot 404 holds the counter for 404; the braces start each
  // slot at null.
  std::array<std::atomic<Counter*>, kStatuses> byStatus{};

  Histogram& Duration() {
    Histogram* h = duration.load(std::memory_order_acquire);
    if (h) return *h;
    h = &Durations().Add({{"method", method}, {"route", route}}, Buckets());
    // The release pairs with the acquire above, so a thread that sees the pointer also sees the
    // finished histogram. Threads racing here get the same histogram from Add and store the same
    // pointer, so no lock is needed.
    duration.store(h, std::memory_order_release);
    return *h;
  }

  Counter& Status(int status) {
    // Slot 0 takes what does not fit the array: 600 or -1 is counted under status 0.
    if (status < 0 || status >= kStatuses) status = 0;
    Counter* c = byStatus[static_cast<size_t>(status)].load(std::memory_order_acquire);
    if (c) return *c;
    // Family::Add returns the one counter of a label set however many threads ask at once.
    c = &Requests().Add({{"method", method}, {"route", route}, {"status", std::to_string(status)}});
    byStatus[static_cast<size_t>(status)].store(c, std::memory_order_release);
    return *c;
  }
};

Metrics::Metrics(const Router& router) : router_(router) {
  auto add = [&](std::string method, std::string route) {
    auto r = std::make_unique<PerRoute>();
    r->method = std::move(method);
    r->route = std::move(route);
    routes_.push_back(std::move(r));
  };
  // The label is the route's pattern rather than the path asked for, so a short link's code
  // neither shows up in the metrics nor makes a series of its own.
  for (const auto& route : router.routes()) add(route.method, route.path + (route.prefix ? "*" : ""));
  // Must stay last: its index equals the size of the route table, which Answered uses for a null
  // route.
  add("-", "none");
  // Called for their side effect of registering. The two without labels thereby show 0 before
  // anything has been counted.
  Durations();
  StoreErrors();
  RefusedConnections();
  CacheLookups();
  Redirects();
}

Metrics::~Metrics() = default;

void Metrics::Answered(const Router::Route* route, int status, double seconds) {
  const auto& table = router_.routes();
  // With five routes, the third gives 2 and null gives 5, the catch-all entry.
  size_t index = route ? static_cast<size_t>(route - table.data()) : table.size();
  if (index > table.size()) index = table.size();
  PerRoute& r = *routes_[index];
  r.Status(status).Increment();
  // A negative time leaves the duration out, while the answer still counts by status.
  if (seconds >= 0) r.Duration().Observe(seconds);
}

void Metrics::Refused() { RefusedConnections().Increment(); }

std::string Metrics::Text(const Now& now) {
  // Held from setting the gauges to collecting them, so two scrapes at once cannot mix their
  // numbers.
  std::lock_guard lock(textMutex_);
  static Gauge& inFlight = FrontGauge("zintora_http_requests_in_flight", "Requests read and not yet answered.");
  static Gauge& connections = FrontGauge("zintora_http_connections", "Open client connections.");
  static Gauge& queued =
      FrontGauge("zintora_store_queued_requests", "Requests waiting for the store (on the workers or the loops).");
  inFlight.Set(static_cast<double>(now.inFlight));
  connections.Set(static_cast<double>(now.connections));
  queued.Set(static_cast<double>(now.queued));
  return prometheus::TextSerializer().Serialize(Registry().Collect());
}

// Both series are looked up once here, so Hit and Miss only increment, and both are listed before
// the first lookup. Two counters given the same cache name share their series.
CacheCounter::CacheCounter(std::string_view cache)
    : hits_(CacheLookups().Add({{"cache", std::string(cache)}, {"result", "hit"}})),
      misses_(CacheLookups().Add({{"cache", std::string(cache)}, {"result", "miss"}})) {}

void CacheCounter::Hit() { hits_.Increment(); }
void CacheCounter::Miss() { misses_.Increment(); }

void CountStoreError() { StoreErrors().Increment(); }

void CountStoreRedirect(std::string_view kind) { Redirects().Add({{"kind", std::string(kind)}}).Increment(); }

void CountEvent(std::string_view name) {
  static auto& f = prometheus::BuildCounter()
                       .Name("zintora_events_total")
                       .Help("Analytics events kept, by event name.")
                       .Register(Registry());
  // Each new name adds a series that lasts as long as the process, so callers need to pass names
  // from a bounded set.
  f.Add({{"name", std::string(name)}}).Increment();
}

void CountRefusedEvents(int count) {
  static auto& c = prometheus::BuildCounter()
                       .Name("zintora_events_refused_total")
                       .Help("Analytics events refused: a name or parameter the event table does not have.")
                       .Register(Registry())
                       .Add({});
  // A counter may only grow, so zero and negative counts add nothing; the first call still
  // registers the series at 0.
  if (count > 0) c.Increment(static_cast<double>(count));
}

}  // namespace server
