// Push tokens and inboxes in the SQLite store's file: a token per device, and one table of
// waiting messages numbered in the order they came, indexed by token (an inbox is an index
// range) and by age (the old ones go in one range delete).
#pragma once
#include <memory>
#include <string>

#include "server/ConnectionPool.h"
#include "server/PushStore.h"

namespace server {

class SqlitePush final : public PushStore {
 public:
  // Opens `path` (creating the tables when missing) with a pool of `connections`. Throws StoreError.
  SqlitePush(std::string path, int connections);
  ~SqlitePush() override;

  std::string Register(std::string_view device, std::string_view fresh, int64_t nowUnixSeconds) override;
  bool Send(std::string_view token, const PushMessage& message, PushLimits limits) override;
  std::optional<std::vector<PushMessage>> Inbox(std::string_view token, int64_t nowUnixSeconds,
                                                PushLimits limits) override;
  std::optional<int> Ack(std::string_view token, const std::vector<std::string>& ids) override;

 private:
  struct Connection;
  using Pool = ConnectionPool<Connection>;
  std::unique_ptr<Connection> Open();

  std::string path_;
  Pool pool_;
};

}  // namespace server
