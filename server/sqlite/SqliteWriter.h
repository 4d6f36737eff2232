// The one thread that writes to the SQLite file: documents, and every write of the store's other
// parts (device keys, leaderboards, links, push). Callers queue their writes and wait; the thread
// takes whatever is queued (up to kMaxBatch), runs the writes in arrival order in one
// BEGIN IMMEDIATE ... COMMIT on its own connection, and answers each caller once that transaction
// is committed, so an answer is exactly as durable as a write committed alone. No connection of
// this process ever waits on another's write lock, and a burst costs one commit.
//
// Each write is judged in order inside the transaction, so two writes that expect the same version
// in one batch get one success and one refusal. A write that fails (a constraint, a full disk)
// fails alone: its savepoint is rolled back, or, when the error took the transaction with it, the
// batch is done again without it.
//
// Checkpoints (copying the WAL back into the file, with its two fsyncs) run on a second thread
// with its own connection, so a commit never waits for a disk sync. The WAL starts over only when
// a write begins with all of it copied back, which writes that never pause do not leave; so past
// kCheckpointRestartPages the writer, which holds back nothing but its own queue, waits for that
// thread and the readers once (a RESTART checkpoint), and the WAL stays bounded.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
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

  // Runs `write(connection)` on the writer thread inside its transaction and returns what it
  // returned once that transaction is committed. Throws what the write threw, or StoreError when
  // the commit failed; nothing of the write is kept then. It may run more than once (when a later
  // write's error ends the transaction, the batch is written again without it), so it returns its
  // results afresh on each run and touches nothing outside the database. Never called from a write.
  template <typename Write>
  std::invoke_result_t<Write&, Connection&> Run(Write&& write);

  // Store::Put, through Run.
  WriteOutcome Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                   int64_t writes);
  struct Backlog {
    size_t queued = 0;   // waiting for the next batch
    size_t writing = 0;  // in the batch being written
  };
  Backlog Pending() const;

  static constexpr size_t kMaxBatch = 256;
  // WAL pages after which a checkpoint is asked for (SQLite's own default), and after which the
  // writer makes the WAL start over.
  static constexpr int kCheckpointPages = 1000;
  static constexpr int kCheckpointRestartPages = 16 * kCheckpointPages;

 private:
  struct Job {
    void (*run)(void* write, Connection& db);
    void* write;
    std::exception_ptr error;
    std::binary_semaphore done{0};
  };
  template <typename Run>
  static void Call(void* run, Connection& db) {
    (*static_cast<Run*>(run))(db);
  }
  void Wait(Job& job);
  void Loop();
  void Commit(const std::vector<Job*>& batch);
  void Restart();
  void RunCheckpoints();
  static int OnWalCommit(void* self, sqlite3* db, const char* schema, int pages);

  // The thread's own: used by nobody else.
  Connection db_;
  int walPages_ = 0;  // as the last commit left the WAL
  int restartAt_ = kCheckpointRestartPages;

  mutable std::mutex mutex_;
  std::condition_variable queued_;
  std::vector<Job*> queue_;
  size_t writing_ = 0;
  bool stopping_ = false;
  std::thread thread_;

  Database checkpointDb_;
  std::mutex checkpointing_;  // held through each checkpoint, so the writer waits for one in-process
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWanted_;
  bool checkpointDue_ = false, checkpointStopping_ = false;
  std::thread checkpointer_;
};

template <typename Write>
std::invoke_result_t<Write&, Connection&> Writer::Run(Write&& write) {
  using Result = std::invoke_result_t<Write&, Connection&>;
  if constexpr (std::is_void_v<Result>) {
    auto run = [&](Connection& db) { write(db); };
    Job job{&Call<decltype(run)>, &run, {}};
    Wait(job);
  } else {
    std::optional<Result> result;
    auto run = [&](Connection& db) { result = write(db); };
    Job job{&Call<decltype(run)>, &run, {}};
    Wait(job);
    return std::move(*result);
  }
}

}  // namespace server::sqlite
