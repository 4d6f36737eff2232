// Short links in the SQLite store's file: one row per code, never deleted, indexed by device and
// time so a device's links of the last hour are an index range.
#pragma once
#include <string>

#include "server/LinkStore.h"

namespace server {
namespace sqlite {
class File;
}

class SqliteLinks final : public LinkStore {
 public:
  // Creates the table when missing. `file` must outlive this. Throws StoreError.
  explicit SqliteLinks(sqlite::File& file);

  LinkCreation Create(std::string_view code, std::string_view longLink, std::string_view device,
                      int64_t nowUnixSeconds, LinkAllowance allowance) override;
  std::optional<std::string> Resolve(std::string_view code) override;

 private:
  sqlite::File& file_;
};

}  // namespace server
