// Push tokens and inboxes in the SQLite store's file: a token per device, and one table of
// waiting messages numbered in the order they came, indexed by token (an inbox is an index
// range) and by age (the old ones go in one range delete).
#pragma once
#include <string>

#include "server/PushStore.h"

namespace server {
namespace sqlite {
class File;
}

class SqlitePush final : public PushStore {
 public:
  // Creates the tables when missing. `file` must outlive this. Throws StoreError.
  explicit SqlitePush(sqlite::File& file);

  std::string Register(std::string_view device, std::string_view fresh, int64_t nowUnixSeconds) override;
  std::optional<std::string> TokenOf(std::string_view device) override;
  bool Send(std::string_view token, const PushMessage& message, PushLimits limits) override;
  std::optional<std::vector<PushMessage>> Inbox(std::string_view token, int64_t nowUnixSeconds,
                                                PushLimits limits) override;
  std::optional<int> Ack(std::string_view token, const std::vector<std::string>& ids) override;

 private:
  sqlite::File& file_;
};

}  // namespace server
