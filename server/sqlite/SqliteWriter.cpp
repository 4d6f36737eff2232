#include "server/sqlite/SqliteWriter.h"

#include <algorithm>
#include <chrono>

namespace server::sqlite {
namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

constexpr const char kUpsert[] =
    "INSERT INTO documents (collection, name, json, version, updated_at) VALUES (?1, ?2, ?3, ?6, ?4) "
    "ON CONFLICT (collection, name) DO UPDATE SET json = excluded.json, version = version + ?6, "
    "updated_at = excluded.updated_at "
    "RETURNING version";
constexpr const char kInsertIfAbsent[] =
    "INSERT INTO documents (collection, name, json, version, updated_at) VALUES (?1, ?2, ?3, ?6, ?4) "
    "ON CONFLICT (collection, name) DO NOTHING RETURNING version";
constexpr const char kUpdateIfVersion[] =
    "UPDATE documents SET json = ?3, version = version + ?6, updated_at = ?4 "
    "WHERE collection = ?1 AND name = ?2 AND version = ?5 RETURNING version";

// How long the RESTART checkpoint waits for readers: a reader that takes longer (another process's
// long read) leaves the WAL to grow a while rather than hold every write back.
constexpr int kRestartWaitMs = 200;
constexpr int kBusyWaitMs = 10000;  // as OpenDatabase sets it

void Step(Statement& stmt) {
  Use use(stmt);
  while (use.stmt.Step()) {}
}

}  // namespace

Writer::Writer(const std::string& path)
    : db_(OpenDatabase(path, "the writer")), checkpointDb_(OpenDatabase(path, "the checkpoints")) {
  // Replaces the automatic checkpoint after a commit.
  sqlite3_wal_hook(db_, &Writer::OnWalCommit, this);
  checkpointer_ = std::thread([this] { RunCheckpoints(); });
  thread_ = std::thread([this] { Loop(); });
}

Writer::~Writer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  thread_.join();
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStopping_ = true;
  }
  checkpointWanted_.notify_one();
  checkpointer_.join();
}

int Writer::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* writer = static_cast<Writer*>(self);
  writer->walPages_ = pages;
  if (pages >= kCheckpointPages) {
    {
      std::lock_guard lock(writer->checkpointMutex_);
      writer->checkpointDue_ = true;
    }
    writer->checkpointWanted_.notify_one();
  }
  return SQLITE_OK;
}

void Writer::RunCheckpoints() {
  std::unique_lock lock(checkpointMutex_);
  while (true) {
    checkpointWanted_.wait(lock, [&] { return checkpointDue_ || checkpointStopping_; });
    if (checkpointStopping_) return;
    checkpointDue_ = false;
    lock.unlock();
    {
      // PASSIVE waits for neither the writer nor the readers. BUSY (another process is
      // checkpointing) is fine: the next commit asks again.
      std::lock_guard running(checkpointing_);
      sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    lock.lock();
  }
}

void Writer::Restart() {
  // Waits for the background pass on its mutex rather than sleeping in the busy handler, then
  // copies what that pass left and waits for the readers of the old WAL, so that the next commit
  // writes it from the start.
  std::lock_guard running(checkpointing_);
  sqlite3_busy_timeout(db_, kRestartWaitMs);
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  sqlite3_busy_timeout(db_, kBusyWaitMs);
  // Kept from starting over (a reader of another process): tried again a little later, not after
  // every batch.
  restartAt_ = rc == SQLITE_OK ? kCheckpointRestartPages : walPages_ + kCheckpointPages;
}

void Writer::Queue(Job* job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  queued_.notify_one();
}

void Writer::Release(Job* job) {
  static_cast<WaitingJob*>(job)->done.release();
}

void Writer::Wait(WaitingJob& job) {
  Queue(&job);
  job.done.acquire();
  if (job.error) std::rethrow_exception(job.error);
}

namespace {
WriteOutcome PutNow(Connection& db, std::string_view collection, std::string_view name, std::string_view json,
                    Expect expect, int64_t writes) {
  const char* sql = kUpsert;
  if (expect.kind == Expect::Kind::Absent) sql = kInsertIfAbsent;
  if (expect.kind == Expect::Kind::Version) sql = kUpdateIfVersion;
  Use use(db.Prepared(sql));
  use.stmt.Text(1, collection).Text(2, name).Text(3, json).Int(4, NowSeconds());
  if (expect.kind == Expect::Kind::Version) use.stmt.Int(5, expect.version);
  use.stmt.Int(6, writes);
  WriteOutcome outcome;
  if (use.stmt.Step()) {
    outcome.applied = true;
    outcome.version = use.stmt.ColumnInt(0);
    outcome.created = outcome.version == writes;  // an existing document was at version 1 or more
    while (use.stmt.Step()) {}
  }
  return outcome;
}
}  // namespace

WriteOutcome Writer::Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                         int64_t writes) {
  return Run([&](Connection& db) { return PutNow(db, collection, name, json, expect, writes); });
}

void Writer::SubmitPut(std::string collection, std::string name, std::string json, Expect expect, int64_t writes,
                       std::function<void(WriteOutcome outcome, std::exception_ptr error)> done) {
  Submit([collection = std::move(collection), name = std::move(name), json = std::move(json), expect,
          writes](Connection& db) { return PutNow(db, collection, name, json, expect, writes); },
         std::move(done));
}

Writer::Backlog Writer::Pending() const {
  std::lock_guard lock(mutex_);
  return {queue_.size(), writing_};
}

void Writer::Loop() {
  std::vector<Job*> batch;
  std::unique_lock lock(mutex_);
  while (true) {
    queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    // Whatever came while the last batch was being committed; no waiting for more, so a write
    // alone is not held back.
    const size_t n = std::min(queue_.size(), kMaxBatch);
    batch.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    writing_ = n;
    lock.unlock();
    Commit(batch);
    // A job lives on its caller's stack, or frees itself: nothing touches it after this.
    for (Job* job : batch) job->finish(job);
    // After the answers: only the writes queued meanwhile wait for it.
    if (walPages_ >= restartAt_) Restart();
    lock.lock();
    writing_ = 0;
  }
}

void Writer::Commit(const std::vector<Job*>& batch) {
  std::vector<Job*> open = batch;  // those whose outcome the transaction decides
  while (!open.empty()) {
    bool again = false;
    try {
      Step(db_.Prepared("BEGIN IMMEDIATE"));
    } catch (...) {
      for (Job* job : open) job->error = std::current_exception();
      return;
    }
    for (Job* job : open) {
      try {
        Step(db_.Prepared("SAVEPOINT job"));
        job->run(job, db_);
        Step(db_.Prepared("RELEASE job"));
      } catch (...) {
        job->error = std::current_exception();
        // The error rolled the whole transaction back: the writes before this one are undone
        // too, so the batch starts again without it.
        if (sqlite3_get_autocommit(db_)) {
          again = true;
          break;
        }
        // Undone, or else nothing of this transaction may be kept.
        if (sqlite3_exec(db_, "ROLLBACK TO job; RELEASE job", nullptr, nullptr, nullptr) != SQLITE_OK) {
          sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
          again = true;
          break;
        }
      }
    }
    std::erase_if(open, [](Job* job) { return job->error != nullptr; });
    if (again) continue;
    try {
      Step(db_.Prepared("COMMIT"));
    } catch (...) {
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      for (Job* job : open) job->error = std::current_exception();
    }
    return;
  }
}

}  // namespace server::sqlite
