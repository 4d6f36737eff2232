// Device keys in Redis:
//   zt:device-key:{<device>}   string, the hash of the device's secret; set once and never
//                              changed or expired
// Binding is one SET NX GET: of two server processes on one Redis, the first binds and both read
// back its hash in the same step.
#pragma once
#include "server/DeviceKeyStore.h"
#include "server/redis/RedisConnection.h"

namespace server {

class RedisDeviceKeys final : public DeviceKeyStore {
 public:
  explicit RedisDeviceKeys(redis::Pool& pool) : pool_(pool) {}

  std::string Bind(std::string_view device, std::string_view hash, int64_t nowUnixSeconds) override;
  std::optional<std::string> Bound(std::string_view device) override;

 private:
  redis::Pool& pool_;
};

}  // namespace server
