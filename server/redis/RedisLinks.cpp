/*
 * Creates short links under a limit per device and looks them up again. Create first books the
 * code in the device's rate set, then tries to claim the link key, and takes the booking back if
 * another link holds the code. The limit is checked and booked in one script, so simultaneous
 * requests from a device cannot both take its last free place. Resolve is a plain read and touches
 * no allowance.
 */
#include "server/redis/RedisLinks.h"

#include <hiredis/hiredis.h>

#include <algorithm>

#include "server/Store.h"
#include "server/redis/RedisStore.h"

namespace server {
namespace {

// KEYS[1] the device's rate set; ARGV: now, window seconds, allowance, code.
// Returns {1, 0} when counted, {0, second of the oldest link of the window} when refused.
const redis::Script kTakeAllowance{
    "local now = tonumber(ARGV[1])\n"
    "local window = tonumber(ARGV[2])\n"
    "redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', now - window)\n"
    "if redis.call('ZCARD', KEYS[1]) >= tonumber(ARGV[3]) then\n"
    "  local oldest = redis.call('ZRANGE', KEYS[1], 0, 0, 'WITHSCORES')\n"
    "  return {0, tonumber(oldest[2])}\n"
    "end\n"
    "redis.call('ZADD', KEYS[1], now, ARGV[4])\n"
    "redis.call('EXPIRE', KEYS[1], window)\n"
    "return {1, 0}\n"};

// The link and rate keys carry different hash tags and may lie on different cluster slots, which
// is why Create cannot do both steps in one script.
std::string LinkKey(std::string_view code) { return "zt:link:{" + std::string(code) + "}"; }
std::string RateKey(std::string_view device) { return "zt:link-rate:{" + std::string(device) + "}"; }

}  // namespace

LinkCreation RedisLinks::Create(std::string_view code, std::string_view longLink, std::string_view device,
                                int64_t now, LinkAllowance allowance) {
  const std::string rateKey = RateKey(device), nowText = std::to_string(now),
                    window = std::to_string(allowance.windowSeconds), links = std::to_string(allowance.links);
  // One connection serves all the steps, so a creation never waits for a second one while holding
  // the first.
  redis::Pool::Lease c(pool_);
  redis::Reply taken = c->Eval(kTakeAllowance, 1, {rateKey, nowText, window, links, code});
  if (taken->type != REDIS_REPLY_ARRAY || taken->elements != 2 || taken->element[0]->type != REDIS_REPLY_INTEGER ||
      taken->element[1]->type != REDIS_REPLY_INTEGER)
    throw StoreError("redis: unexpected reply to the link allowance");
  LinkCreation outcome;
  if (taken->element[0]->integer == 0) {
    outcome.result = LinkCreation::Result::TooMany;
    // The oldest link leaves the window when it is windowSeconds old. Made at 1000 with a window
    // of 3600 and asked at 1600, the wait is 3000 seconds; at 4600 the script drops it and a place
    // is free.
    outcome.retryAfterSeconds = std::max<int64_t>(1, taken->element[1]->integer + allowance.windowSeconds - now);
    return outcome;
  }
  redis::Reply set = c->Checked({"SET", LinkKey(code), longLink, "NX"});
  // With NX, a nil reply means the key existed and was left as it was, so an issued link is never
  // redirected.
  if (set->type == REDIS_REPLY_NIL) {
    c->Checked({"ZREM", rateKey, code});
    outcome.result = LinkCreation::Result::CodeTaken;
  }
  // Both refusals set a result above; a created link leaves the outcome at its defaults.
  return outcome;
}

std::optional<std::string> RedisLinks::Resolve(std::string_view code) {
  redis::Pool::Lease c(pool_);
  redis::Reply r = c->Checked({"GET", LinkKey(code)});
  // An unknown code is an ordinary result, not an error.
  if (r->type != REDIS_REPLY_STRING) return std::nullopt;
  return redis::Text(r.get());
}

LinkStore& RedisStore::Links() {
  // Same lazy, once-only construction as the other parts of the store.
  std::call_once(linksOnce_, [this] { links_ = std::make_unique<RedisLinks>(pool_); });
  return *links_;
}

}  // namespace server
