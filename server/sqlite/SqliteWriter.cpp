#include "server/sqlite/SqliteWriter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <semaphore>

namespace server::sqlite {
namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct Writer::Job {
  std::string_view collection, name, json;
  Expect expect;
  int64_t writes = 1;
  WriteOutcome outcome;
  std::exception_ptr error;
  std::binary_semaphore done{0};
};

Writer::Writer(const std::string& path)
    : db_(OpenDatabase(path, "the document writer")), checkpointDb_(OpenDatabase(path, "the checkpoints")) {
  // Replaces the automatic checkpoint after a commit.
  sqlite3_wal_hook(db_, &Writer::OnWalCommit, this);
  upsert_ = Statement(db_,
      "INSERT INTO documents (collection, name, json, version, updated_at) VALUES (?1, ?2, ?3, ?6, ?4) "
      "ON CONFLICT (collection, name) DO UPDATE SET json = excluded.json, version = version + ?6, "
      "updated_at = excluded.updated_at "
      "RETURNING version");
  insertIfAbsent_ = Statement(db_,
      "INSERT INTO documents (collection, name, json, version, updated_at) VALUES (?1, ?2, ?3, ?6, ?4) "
      "ON CONFLICT (collection, name) DO NOTHING RETURNING version");
  updateIfVersion_ = Statement(db_,
      "UPDATE documents SET json = ?3, version = version + ?6, updated_at = ?4 "
      "WHERE collection = ?1 AND name = ?2 AND version = ?5 RETURNING version");
  checkpointer_ = std::thread([this] { RunCheckpoints(); });
  thread_ = std::thread([this] { Run(); });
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

int Writer::OnWalCommit(void* self, sqlite3* db, const char* schema, int pages) {
  auto* writer = static_cast<Writer*>(self);
  if (pages >= kCheckpointInlinePages) {
    // PASSIVE, as SQLite's own: readers and the other thread's checkpoint are not waited for.
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else if (pages >= kCheckpointPages) {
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
    // BUSY (another connection is checkpointing) is fine: the next commit asks again.
    sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
}

WriteOutcome Writer::Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                         int64_t writes) {
  Job job{collection, name, json, expect, writes, {}, {}};
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&job);
  }
  queued_.notify_one();
  job.done.acquire();
  if (job.error) std::rethrow_exception(job.error);
  return job.outcome;
}

Writer::Backlog Writer::Pending() const {
  std::lock_guard lock(mutex_);
  return {queue_.size(), writing_};
}

void Writer::Run() {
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
    // A job lives on its caller's stack: nothing touches it after its release.
    for (Job* job : batch) job->done.release();
    lock.lock();
    writing_ = 0;
  }
}

void Writer::Commit(const std::vector<Job*>& batch) {
  std::vector<Job*> open = batch;  // those whose outcome the transaction decides
  while (!open.empty()) {
    bool again = false;
    try {
      Exec(db_, "BEGIN IMMEDIATE");
    } catch (...) {
      for (Job* job : open) job->error = std::current_exception();
      return;
    }
    for (Job* job : open) {
      try {
        Apply(*job);
      } catch (...) {
        job->error = std::current_exception();
        // The error rolled the whole transaction back: the writes before this one are undone
        // too, so the batch starts again without it.
        if (sqlite3_get_autocommit(db_)) {
          again = true;
          break;
        }
      }
    }
    std::erase_if(open, [](Job* job) { return job->error != nullptr; });
    if (again) {
      for (Job* job : open) job->outcome = {};
      continue;
    }
    try {
      Exec(db_, "COMMIT");
    } catch (...) {
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      for (Job* job : open) {
        job->outcome = {};
        job->error = std::current_exception();
      }
    }
    return;
  }
}

void Writer::Apply(Job& job) {
  Statement* stmt = &upsert_;
  if (job.expect.kind == Expect::Kind::Absent) stmt = &insertIfAbsent_;
  if (job.expect.kind == Expect::Kind::Version) stmt = &updateIfVersion_;
  Use use(*stmt);
  use.stmt.Text(1, job.collection).Text(2, job.name).Text(3, job.json).Int(4, NowSeconds());
  if (job.expect.kind == Expect::Kind::Version) use.stmt.Int(5, job.expect.version);
  use.stmt.Int(6, job.writes);
  WriteOutcome outcome;
  if (use.stmt.Step()) {
    outcome.applied = true;
    outcome.version = use.stmt.ColumnInt(0);
    outcome.created = outcome.version == job.writes;  // an existing document was at version 1 or more
    while (use.stmt.Step()) {}
  }
  job.outcome = outcome;
}

}  // namespace server::sqlite
