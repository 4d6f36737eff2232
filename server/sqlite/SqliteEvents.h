// Analytics events in the SQLite store's file: one row per event, indexed by the moment it came
// (a report reads a range, the retention deletes one), and the batch ids seen per install.
#pragma once
#include "server/EventStore.h"

namespace server {
namespace sqlite {
class File;
}

class SqliteEvents final : public EventStore {
 public:
  // Creates the tables when missing. `file` must outlive this. Throws StoreError.
  explicit SqliteEvents(sqlite::File& file);
  bool Append(const EventBatch& batch, EventRetention retention) override;
  void Read(int64_t since, const std::function<void(const StoredEvent&)>& each) override;

 private:
  sqlite::File& file_;
};

}  // namespace server
