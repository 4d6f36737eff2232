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
#include <functional>
#include <memory>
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

  // Run without waiting: `done(result, error)` runs on the writer thread once the transaction is
  // committed (error null), or with what the write threw or why the commit failed. `done` must be
  // quick (it holds back the next batch) and must not call Run. The write is run as Run runs it.
  template <typename Write, typename Done>
  void Submit(Write write, Done done);

  // Store::Put, through Run; and through Submit.
  WriteOutcome Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                   int64_t writes);
  void SubmitPut(std::string collection, std::string name, std::string json, Expect expect, int64_t writes,
                 std::function<void(WriteOutcome outcome, std::exception_ptr error)> done);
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
    void (*run)(Job* job, Connection& db);
    // After the commit: wakes the caller, or answers it and frees the job. Nothing touches the
    // job after it.
    void (*finish)(Job* job);
    std::exception_ptr error;
  };
  // A caller's, on its stack while it waits.
  struct WaitingJob : Job {
    void* write = nullptr;
    std::binary_semaphore done{0};
  };
  template <typename Run>
  static void CallWaiting(Job* job, Connection& db) {
    (*static_cast<Run*>(static_cast<WaitingJob*>(job)->write))(db);
  }
  static void Release(Job* job);
  template <typename Write, typename Done>
  struct SubmittedJob : Job {
    Write write;
    Done done;
    std::optional<std::invoke_result_t<Write&, Connection&>> result;
    SubmittedJob(Write w, Done d) : write(std::move(w)), done(std::move(d)) {}
  };
  void Queue(Job* job);
  void Wait(WaitingJob& job);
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
    WaitingJob job;
    job.run = &CallWaiting<decltype(run)>;
    job.finish = &Release;
    job.write = &run;
    Wait(job);
  } else {
    std::optional<Result> result;
    auto run = [&](Connection& db) { result = write(db); };
    WaitingJob job;
    job.run = &CallWaiting<decltype(run)>;
    job.finish = &Release;
    job.write = &run;
    Wait(job);
    return std::move(*result);
  }
}

template <typename Write, typename Done>
void Writer::Submit(Write write, Done done) {
  using Submitted = SubmittedJob<Write, Done>;
  static_assert(!std::is_void_v<std::invoke_result_t<Write&, Connection&>>, "a submitted write returns its result");
  auto* job = new Submitted(std::move(write), std::move(done));
  job->run = [](Job* j, Connection& db) {
    auto* self = static_cast<Submitted*>(j);
    self->result = self->write(db);
  };
  job->finish = [](Job* j) {
    std::unique_ptr<Submitted> self(static_cast<Submitted*>(j));
    if (self->error) return self->done(typename decltype(self->result)::value_type{}, self->error);
    self->done(std::move(*self->result), nullptr);
  };
  Queue(job);
}

}  // namespace server::sqlite
