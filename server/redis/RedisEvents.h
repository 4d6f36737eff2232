// Analytics events in Redis:
//   zt:events:{events}            stream, one entry per event: i install, n name, p parameters
//                                 (JSON), v version, t device second, r received second; trimmed
//                                 by age (MINID) and by length (MAXLEN ~) at every append
//   zt:events:{events}:b:<install>:<batch>   the batch was kept; expires with the retention
// Both keys share one hash tag, so the check and the append are one script on one slot.
#pragma once
#include "server/EventStore.h"
#include "server/redis/RedisConnection.h"

namespace server {

class RedisEvents final : public EventStore {
 public:
  explicit RedisEvents(redis::Pool& pool) : pool_(pool) {}
  bool Append(const EventBatch& batch, EventRetention retention) override;
  void Read(int64_t since, const std::function<void(const StoredEvent&)>& each) override;

 private:
  redis::Pool& pool_;
};

}  // namespace server
