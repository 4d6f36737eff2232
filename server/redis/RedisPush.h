// Push tokens and inboxes in Redis:
//   zt:push-device:{<device>}   string, the device's token (SET NX: the first one stays)
//   zt:push:{<token>}:device    string, the device holding the token
//   zt:push:{<token>}:inbox     list, "<sent second> <id> <json>" oldest first; expires a week
//                               after the last message sent to it
// The token's two keys share its hash tag, so sending, reading and acknowledging are one script
// each on one slot: the check that the token is known and the change happen in one step.
#pragma once
#include "server/PushStore.h"
#include "server/redis/RedisConnection.h"

namespace server {

class RedisPush final : public PushStore {
 public:
  explicit RedisPush(redis::Pool& pool) : pool_(pool) {}

  std::string Register(std::string_view device, std::string_view fresh, int64_t nowUnixSeconds) override;
  std::optional<std::string> TokenOf(std::string_view device) override;
  bool Send(std::string_view token, const PushMessage& message, PushLimits limits) override;
  std::optional<std::vector<PushMessage>> Inbox(std::string_view token, int64_t nowUnixSeconds,
                                                PushLimits limits) override;
  std::optional<int> Ack(std::string_view token, const std::vector<std::string>& ids) override;

 private:
  redis::Pool& pool_;
};

}  // namespace server
