/*
 * Keeps one hash per device in Redis, where the first hash bound stays. Bind and Bound each lease
 * a pooled connection for a single command and accept only a nil or a string reply, throwing
 * StoreError on other types. RedisStore creates the store once, on first use.
 */
#include "server/redis/RedisDeviceKeys.h"

#include <hiredis/hiredis.h>

#include "server/Store.h"
#include "server/redis/RedisStore.h"

namespace server {
namespace {

std::string Key(std::string_view device) { return "zt:device-key:{" + std::string(device) + "}"; }

}  // namespace

std::string RedisDeviceKeys::Bind(std::string_view device, std::string_view hash, int64_t) {
  redis::Pool::Lease c(pool_);
  // Nil: this call bound it; a text: the hash bound before, left as it was.
  redis::Reply r = c->Checked({"SET", Key(device), hash, "NX", "GET"});
  // Nil means there was no earlier value, so the caller's own hash is now the bound one.
  if (r->type == REDIS_REPLY_NIL) return std::string(hash);
  if (r->type != REDIS_REPLY_STRING) throw StoreError("redis: unexpected reply to a device key binding");
  return redis::Text(r.get());
}

std::optional<std::string> RedisDeviceKeys::Bound(std::string_view device) {
  redis::Pool::Lease c(pool_);
  redis::Reply r = c->Checked({"GET", Key(device)});
  if (r->type == REDIS_REPLY_NIL) return std::nullopt;
  if (r->type != REDIS_REPLY_STRING) throw StoreError("redis: unexpected reply to a device key read");
  return redis::Text(r.get());
}

DeviceKeyStore& RedisStore::DeviceKeys() {
  std::call_once(deviceKeysOnce_, [this] { deviceKeys_ = std::make_unique<RedisDeviceKeys>(pool_); });
  return *deviceKeys_;
}

}  // namespace server
