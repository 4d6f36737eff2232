// Short links in Redis:
//   zt:link:{<code>}          string, the long link; set once (SET NX) and never deleted
//   zt:link-rate:{<device>}   sorted set, the codes the device made, scored by their second;
//                             expires an hour after the device's last link
// A creation takes the device's allowance first (one script on the device's key), then the code;
// when the code turns out taken it gives the allowance back. Each step touches one hash slot.
#pragma once
#include "server/LinkStore.h"
#include "server/redis/RedisConnection.h"

namespace server {

class RedisLinks final : public LinkStore {
 public:
  explicit RedisLinks(redis::Pool& pool) : pool_(pool) {}

  LinkCreation Create(std::string_view code, std::string_view longLink, std::string_view device,
                      int64_t nowUnixSeconds, LinkAllowance allowance) override;
  std::optional<std::string> Resolve(std::string_view code) override;

 private:
  redis::Pool& pool_;
};

}  // namespace server
