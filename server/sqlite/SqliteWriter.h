// The one thread that writes documents to the SQLite file. Callers queue their compare-and-set
// writes and wait; the thread takes whatever is queued (up to kMaxBatch), applies the writes in
// arrival order in one BEGIN IMMEDIATE ... COMMIT on its own connection, and answers each caller
// once that transaction is committed, so an answer is exactly as durable as a write committed
// alone. Writers of the same file never wait on each other's locks, and a burst costs one commit.
//
// Each write is judged in order inside the transaction, so two writes that expect the same version
// in one batch get one success and one refusal. A write that fails (a constraint, a full disk)
// fails alone: SQLite undoes just its statement, or, when the error took the transaction with it,
// the batch is done again without it.
//
// Checkpoints (copying the WAL back into the file, with its two fsyncs) run on a second thread
// with its own connection, so a commit never waits for a disk sync; only when that thread falls
// far behind does the writer checkpoint itself, so the WAL stays bounded.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/Store.h"
#include "server/sqlite/SqliteStatement.h"

namespace server::sqlite {

class Writer {
 public:
  // Opens its own connection to `path` (already created and migrated). Throws StoreError.
  explicit Writer(const std::string& path);
  // Writes what is queued, then stops.
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Store::Put, answered after the commit. Throws StoreError when this write or its commit failed.
  WriteOutcome Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                   int64_t writes);
  struct Backlog {
    size_t queued = 0;   // waiting for the next batch
    size_t writing = 0;  // in the batch being written
  };
  Backlog Pending() const;

  static constexpr size_t kMaxBatch = 256;
  // WAL pages after which a checkpoint is asked for (SQLite's own default), and after which the
  // writer does it itself.
  static constexpr int kCheckpointPages = 1000;
  static constexpr int kCheckpointInlinePages = 16 * kCheckpointPages;

 private:
  struct Job;
  void Run();
  void Commit(const std::vector<Job*>& batch);
  void Apply(Job& job);
  void RunCheckpoints();
  static int OnWalCommit(void* self, sqlite3* db, const char* schema, int pages);

  // The thread's own: used by nobody else.
  Database db_;
  Statement upsert_, insertIfAbsent_, updateIfVersion_;

  mutable std::mutex mutex_;
  std::condition_variable queued_;
  std::vector<Job*> queue_;
  size_t writing_ = 0;
  bool stopping_ = false;
  std::thread thread_;

  Database checkpointDb_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWanted_;
  bool checkpointDue_ = false, checkpointStopping_ = false;
  std::thread checkpointer_;
};

}  // namespace server::sqlite
