// Device keys in the SQLite store's file: one row per device, written once (insert-if-absent)
// and never updated.
#pragma once
#include <memory>
#include <string>

#include "server/ConnectionPool.h"
#include "server/DeviceKeyStore.h"

namespace server {

class SqliteDeviceKeys final : public DeviceKeyStore {
 public:
  // Opens `path` (creating the table when missing) with a pool of `connections`. Throws StoreError.
  SqliteDeviceKeys(std::string path, int connections);
  ~SqliteDeviceKeys() override;

  std::string Bind(std::string_view device, std::string_view hash, int64_t nowUnixSeconds) override;
  std::optional<std::string> Bound(std::string_view device) override;

 private:
  struct Connection;
  using Pool = ConnectionPool<Connection>;
  std::unique_ptr<Connection> Open();

  std::string path_;
  Pool pool_;
};

}  // namespace server
