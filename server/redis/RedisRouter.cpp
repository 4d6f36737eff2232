/*
 * Sends document reads and writes to the Redis node that serves their slot, and recovers when that
 * node has changed. Get and Put wrap the request in a shared Op; Dispatch picks its connection
 * from the map, or parks it while there is no map yet. Answered then delivers the result, follows
 * a redirect, or parks the Op for another try while Refresh fetches a new map. Refreshed ends the
 * fetch and releases the parked Ops. No lock guards the map, the connections or the parked list,
 * so calls belong on the loop's thread, where Run brings a task.
 */
#include "server/redis/RedisRouter.h"

#include <charconv>

#include "server/Metrics.h"
#include "server/redis/RedisStore.h"

namespace server::redis {

namespace net = boost::asio;

// One request. It owns copies of its arguments because it may be parked or sent again after the
// caller's views are gone. Either found or stored is set, and that is what tells a read from a
// write.
struct LoopRouter::Op {
  std::string collection, name, json;
  Expect expect;
  int64_t writes = 0;
  Found found;    // a read
  Stored stored;  // or a write
  int slot = 0;
  int redirects = 0;
  bool retried = false;
  // Set by an ASK answer and cleared by the next Dispatch, so the detour covers a single send.
  std::optional<RedisNode> ask;
};

namespace {

bool Starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

LoopRouter::LoopRouter(net::io_context& loop, const RedisAddress& address, std::string putSha)
    : loop_(loop), address_(address), putSha_(std::move(putSha)) {}

LoopRouter::~LoopRouter() = default;

void LoopRouter::Get(std::string_view collection, std::string_view name, Found done) {
  auto op = std::make_shared<Op>();
  op->collection = collection;
  op->name = name;
  op->found = std::move(done);
  op->slot = KeySlot(RedisStore::DocumentKey(collection, name));
  Dispatch(op);
}

void LoopRouter::Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                     int64_t writes, Stored done) {
  auto op = std::make_shared<Op>();
  op->collection = collection;
  op->name = name;
  op->json = json;
  op->expect = expect;
  op->writes = writes;
  op->stored = std::move(done);
  op->slot = KeySlot(RedisStore::DocumentKey(collection, name));
  Dispatch(op);
}

void LoopRouter::Run(std::function<void()> task) { net::dispatch(loop_, std::move(task)); }

LoopConnection& LoopRouter::To(const RedisNode& node) {
  // Connections are made on first use and not erased here, and the unique_ptr keeps them at a
  // fixed address, so the callbacks in Dispatch can hold a reference.
  auto& c = nodes_[node.Name()];
  if (!c) {
    c = std::make_unique<LoopConnection>(
        loop_, address_.At(node), putSha_,
        address_.kind == RedisAddress::Kind::Sentinel ? LoopConnection::Role::Master : LoopConnection::Role::Data);
  }
  return *c;
}

void LoopRouter::Dispatch(const std::shared_ptr<Op>& op) {
  if (!map_) return Park(op);
  // A copy, since Owner returns a reference into the map, which Assign or a new map may change
  // before the answer comes.
  const RedisNode node = op->ask ? *op->ask : map_->Owner(op->slot);
  LoopConnection& c = To(node);
  if (op->ask) {
    // ASKING covers only the next command on its connection, so nothing may be written between it
    // and the Get or Put below.
    c.Asking();
    op->ask.reset();
  }
  if (op->stored) {
    c.Put(op->collection, op->name, op->json, op->expect, op->writes,
          [this, op, node, &c](WriteOutcome outcome, const char* error) {
            Answered(op, node, error && c.Failing(), error, outcome, std::nullopt);
          });
  } else {
    c.Get(op->collection, op->name, [this, op, node, &c](std::optional<StoredDocument> document, const char* error) {
      Answered(op, node, error && c.Failing(), error, {}, std::move(document));
    });
  }
}

void LoopRouter::Deliver(const Op& op, const char* error, WriteOutcome outcome, std::optional<StoredDocument> document) {
  if (op.stored) op.stored(outcome, error);
  else op.found(std::move(document), error);
}

void LoopRouter::Answered(const std::shared_ptr<Op>& op, const RedisNode& node, bool failing, const char* error,
                          WriteOutcome outcome, std::optional<StoredDocument> document) {
  if (!error) return Deliver(*op, nullptr, outcome, std::move(document));
  std::string_view text(error);
  if (Starts(text, "redis: ")) text.remove_prefix(7);
  if (!failing) {
    if (auto redirect = ParseRedirect(text, node)) {
      // Five redirects are followed; the sixth hands its error to the caller, so two nodes that
      // point at each other cannot keep a command going round.
      if (++op->redirects > 5) return Deliver(*op, error, {}, std::nullopt);
      CountStoreRedirect(redirect->ask ? "ask" : "moved");
      if (redirect->ask) {
        op->ask = redirect->node;
      } else {
        // This command goes at once; the rest of the map follows.
        map_->Assign(redirect->slot, redirect->node);
        Refresh();
      }
      return Dispatch(op);
    }
  }
  // Refused before anything ran: unreachable, a replica, a cluster between masters, a forgotten script.
  const bool notRun = failing ? Starts(text, "cannot connect") || text.find("is not a master") != std::string_view::npos
                              : Starts(text, "READONLY") || Starts(text, "TRYAGAIN") || Starts(text, "CLUSTERDOWN") ||
                                    Starts(text, "MASTERDOWN") || Starts(text, "LOADING") || Starts(text, "NOSCRIPT");
  if (notRun || failing) Refresh();
  // retried allows one resend in the Op's whole life. A write whose connection broke after it was
  // sent has notRun false and falls through to the error.
  if (!op->retried && (notRun || (failing && op->found))) {
    op->retried = true;
    CountStoreRedirect("failover");
    return Park(op);
  }
  Deliver(*op, error, {}, std::nullopt);
}

void LoopRouter::Park(const std::shared_ptr<Op>& op) {
  // Queued before Refresh, because with no node to ask the fetch ends at once and must find the Op
  // in the list.
  parked_.push_back(op);
  Refresh();
}

void LoopRouter::Refresh() {
  // One fetch serves everybody who asks while it runs. A map already in hand stays in use
  // meanwhile.
  if (refreshing_) return;
  refreshing_ = true;
  ++refreshes_;
  if (address_.kind == RedisAddress::Kind::Sentinel) return AskSentinel(0);
  // Known masters are asked before the seeds: with three masters and two seeds, up to five nodes
  // are tried before the fetch fails.
  std::vector<RedisNode> candidates = map_ ? map_->Masters() : std::vector<RedisNode>{};
  candidates.insert(candidates.end(), address_.seeds.begin(), address_.seeds.end());
  AskForSlots(std::move(candidates), 0);
}

void LoopRouter::AskForSlots(std::vector<RedisNode> candidates, size_t next) {
  if (next >= candidates.size())
    return Refreshed(std::nullopt, "redis: no node of the cluster gives its slot map");
  const RedisNode node = candidates[next];
  To(node).Raw({"CLUSTER", "SLOTS"}, [this, candidates = std::move(candidates), next, node](redisReply* r, const char*) mutable {
    if (auto map = r ? SlotMap::FromClusterSlots(r, node) : std::nullopt) return Refreshed(std::move(map), {});
    AskForSlots(std::move(candidates), next + 1);
  });
}

void LoopRouter::AskSentinel(size_t next) {
  if (next >= address_.seeds.size())
    return Refreshed(std::nullopt, "redis: no sentinel names the master " + address_.masterName);
  const RedisNode sentinel = address_.seeds[next];
  auto& c = sentinels_[sentinel.Name()];
  if (!c) c = std::make_unique<LoopConnection>(loop_, address_.At(sentinel), "", LoopConnection::Role::Sentinel);
  c->Raw({"SENTINEL", "get-master-addr-by-name", address_.masterName}, [this, next](redisReply* r, const char*) {
    int port = 0;
    if (r && r->type == REDIS_REPLY_ARRAY && r->elements == 2 && r->element[0]->type == REDIS_REPLY_STRING &&
        r->element[1]->type == REDIS_REPLY_STRING) {
      const std::string portText = Text(r->element[1]);
      auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
      if (ec == std::errc() && port > 0 && port <= 65535)
        return Refreshed(SlotMap::Single({Text(r->element[0]), port}), {});
    }
    AskSentinel(next + 1);
  });
}

void LoopRouter::Refreshed(std::optional<SlotMap> map, const std::string& error) {
  // Cleared first, so that an Op dispatched below can start another fetch.
  refreshing_ = false;
  const bool fresh = map.has_value();
  if (fresh) map_ = std::move(map);
  std::vector<std::shared_ptr<Op>> parked;
  // Swapped out, so an Op that parks again during the loop waits for the next fetch and does not
  // disturb the iteration.
  parked.swap(parked_);
  for (auto& op : parked) {
    if (fresh) Dispatch(op);
    else Deliver(*op, error.c_str(), {}, std::nullopt);
  }
}

}  // namespace server::redis
