/*
 * Appends batches of analytics events to one Redis stream and reads them back in stream order.
 * Append flattens a batch into script arguments, and the script marks the batch, adds its entries
 * and trims old ones in one atomic run. Read pages through the stream and rebuilds each event from
 * its short field names, so the two must agree on those names.
 */
#include "server/redis/RedisEvents.h"

#include <hiredis/hiredis.h>

#include <charconv>

#include "server/Store.h"
#include "server/redis/RedisStore.h"

namespace server {
namespace {

constexpr const char* kStream = "zt:events:{events}";

// KEYS[1] the stream, KEYS[2] the batch's mark; ARGV: seconds kept, (unused), most entries, then
// six fields per event. Returns 0 when the batch was kept before. Entry ids are Redis's own
// clock, so the age trim reads that clock too.
const redis::Script kAppend{
    "if not redis.call('SET', KEYS[2], '1', 'NX', 'EX', ARGV[1]) then return 0 end\n"
    "for i = 4, #ARGV, 6 do\n"
    "  redis.call('XADD', KEYS[1], 'MAXLEN', '~', ARGV[3], '*', 'i', ARGV[i], 'n', ARGV[i + 1], 'p', ARGV[i + 2],\n"
    "             'v', ARGV[i + 3], 't', ARGV[i + 4], 'r', ARGV[i + 5])\n"
    "end\n"
    "local now = redis.call('TIME')\n"
    "redis.call('XTRIM', KEYS[1], 'MINID', '~', (tonumber(now[1]) - tonumber(ARGV[1])) * 1000)\n"
    "return 1\n"};

// Text that does not start with a number gives 0.
int64_t Number(std::string_view text) {
  int64_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

}  // namespace

bool RedisEvents::Append(const EventBatch& batch, EventRetention retention) {
  // The two keys come first, then ARGV[1] to ARGV[3]. Retention is raised to at least 1 second
  // because SET refuses an EX of 0.
  std::vector<std::string> args = {kStream, std::string(kStream) + ":b:" + batch.install + ":" + batch.id,
                                   std::to_string(retention.seconds > 0 ? retention.seconds : 1),
                                   "0",
                                   std::to_string(retention.maxEvents)};
  // The push order must match the script's i, n, p, v, t, r: its loop starts at ARGV[4] and steps
  // by six.
  for (const auto& e : batch.events) {
    args.push_back(e.install);
    args.push_back(e.name);
    args.push_back(EventParamsText(e));
    args.push_back(e.version);
    args.push_back(std::to_string(e.deviceTime));
    args.push_back(std::to_string(e.receivedAt));
  }
  // The views point into args, which must stay alive and unchanged until Eval returns.
  std::vector<std::string_view> views(args.begin(), args.end());
  redis::Pool::Lease c(pool_);
  redis::Reply r = c->Eval(kAppend, 2, views);
  if (r->type != REDIS_REPLY_INTEGER) throw StoreError("redis: unexpected reply to an events append");
  return r->integer == 1;
}

void RedisEvents::Read(int64_t since, const std::function<void(const StoredEvent&)>& each) {
  // Stream ids begin with milliseconds, so a since of 100 starts the range at 100000.
  std::string from = std::to_string(since > 0 ? since * 1000 : 0);
  // This lease is held for the whole read, including while each runs.
  redis::Pool::Lease c(pool_);
  while (true) {
    redis::Reply r = c->Checked({"XRANGE", kStream, from, "+", "COUNT", "1000"});
    if (r->type != REDIS_REPLY_ARRAY) throw StoreError("redis: unexpected reply to an events read");
    if (r->elements == 0) return;
    std::string last;
    for (size_t i = 0; i < r->elements; ++i) {
      const redisReply* entry = r->element[i];
      if (entry->type != REDIS_REPLY_ARRAY || entry->elements != 2) continue;
      last = redis::Text(entry->element[0]);
      const redisReply* fields = entry->element[1];
      StoredEvent e;
      for (size_t f = 0; f + 1 < fields->elements; f += 2) {
        const std::string key = redis::Text(fields->element[f]), value = redis::Text(fields->element[f + 1]);
        if (key == "i") e.install = value;
        else if (key == "n") e.name = value;
        else if (key == "v") e.version = value;
        else if (key == "t") e.deviceTime = Number(value);
        else if (key == "r") e.receivedAt = Number(value);
        else if (key == "p") ReadEventParams(value, e);
      }
      // The range went by Redis's clock at the append, so the event's own received second is
      // checked too.
      if (e.receivedAt >= since) each(e);
    }
    if (r->elements < 1000) return;
    // The parenthesis makes the start exclusive: after 100000-4 the next page begins behind that
    // entry, not on it.
    from = "(" + last;
  }
}

EventStore& RedisStore::Events() {
  std::call_once(eventsOnce_, [this] { events_ = std::make_unique<RedisEvents>(pool_); });
  return *events_;
}

}  // namespace server
