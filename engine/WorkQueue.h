// One worker thread that runs the jobs handed to it, in order. Stopping (the destructor or
// Finish) runs what is queued first: the jobs are writes and messages the player is owed. The
// thread starts with the first job, so a queue that is never used costs no thread.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

template <typename Job>
class WorkQueue {
 public:
  // `run` is called on the worker thread, one job at a time.
  explicit WorkQueue(std::function<void(Job&)> run) : run_(std::move(run)) {}
  ~WorkQueue() { Finish(); }
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void Add(Job job) {
#ifdef __EMSCRIPTEN__
    // The browser build has one thread: the job runs as it is handed over.
    run_(job);
    return;
#endif
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      StartLocked();
    }
    wake_.notify_all();
  }
  // Hands `job` over in place of a waiting one that `same` matches (its run has not begun), else
  // queues it; returns whether one was replaced.
  template <typename Same>
  bool Replace(Job job, Same same) {
#ifdef __EMSCRIPTEN__
    (void)same;  // nothing ever waits
    run_(job);
    return false;
#endif
    {
      std::lock_guard lock(mutex_);
      for (Job& waiting : jobs_)
        if (same(waiting)) {
          waiting = std::move(job);
          return true;
        }
      jobs_.push_back(std::move(job));
      StartLocked();
    }
    wake_.notify_all();
    return false;
  }
  // Blocks until every job handed over so far has run.
  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }
  // Runs what is queued, then stops the thread.
  void Finish() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void StartLocked() {
    if (!thread_.joinable() && !stopping_) thread_ = std::thread([this] { Run(); });
  }
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      run_(job);
      lock.lock();
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::function<void(Job&)> run_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
