// Device keys in the SQLite store's file: one row per device, written once (insert-if-absent)
// and never updated.
#pragma once
#include <string>

#include "server/DeviceKeyStore.h"

namespace server {
namespace sqlite {
class File;
}

class SqliteDeviceKeys final : public DeviceKeyStore {
 public:
  // Creates the table when missing. `file` must outlive this. Throws StoreError.
  explicit SqliteDeviceKeys(sqlite::File& file);

  std::string Bind(std::string_view device, std::string_view hash, int64_t nowUnixSeconds) override;
  std::optional<std::string> Bound(std::string_view device) override;

 private:
  sqlite::File& file_;
};

}  // namespace server
