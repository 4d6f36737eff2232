// Short links in the SQLite store's file: one row per code, never deleted, indexed by device and
// time so a device's links of the last hour are an index range.
#pragma once
#include <memory>
#include <string>

#include "server/ConnectionPool.h"
#include "server/LinkStore.h"

namespace server {

class SqliteLinks final : public LinkStore {
 public:
  // Opens `path` (creating the table when missing) with a pool of `connections`. Throws StoreError.
  SqliteLinks(std::string path, int connections);
  ~SqliteLinks() override;

  LinkCreation Create(std::string_view code, std::string_view longLink, std::string_view device,
                      int64_t nowUnixSeconds, LinkAllowance allowance) override;
  std::optional<std::string> Resolve(std::string_view code) override;

 private:
  struct Connection;
  using Pool = ConnectionPool<Connection>;
  std::unique_ptr<Connection> Open();

  std::string path_;
  Pool pool_;
};

}  // namespace server
