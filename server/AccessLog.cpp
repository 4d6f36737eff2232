#include "server/AccessLog.h"

#include <chrono>

#include "engine/Console.h"

namespace server {

AccessLog::AccessLog() : thread_([this] { Write(); }) {}

AccessLog::~AccessLog() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    wake_.notify_one();
  }
  thread_.join();
}

void AccessLog::Add(std::string_view line) {
  std::lock_guard lock(mutex_);
  if (pending_.size() + line.size() >= kMaxPending) {
    ++dropped_;
    return;
  }
  pending_.append(line).push_back('\n');
  ++added_;
  // Only a sleeping writer needs waking; a busy one comes back for the rest by itself.
  if (idle_) {
    idle_ = false;
    wake_.notify_one();
  }
}

void AccessLog::Flush() {
  std::unique_lock lock(mutex_);
  uint64_t until = added_;
  if (idle_) {
    idle_ = false;
    wake_.notify_one();
  }
  written_.wait(lock, [&] { return done_ >= until; });
}

void AccessLog::Write() {
  std::string batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (pending_.empty() && dropped_ == 0) {
      if (stop_) return;
      idle_ = true;
      wake_.wait(lock, [this] { return !idle_ || stop_; });
      idle_ = false;
      continue;
    }
    batch.swap(pending_);
    pending_.clear();
    uint64_t lines = added_, dropped = dropped_;
    dropped_ = 0;
    lock.unlock();
    if (!batch.empty()) {
      batch.pop_back();  // the last line break; Lines ends every line itself
      engine::Console::Lines(engine::ConsoleKind::Message, batch);
    }
    if (dropped > 0)
      engine::Console::Warning("the console is not keeping up: " + std::to_string(dropped) +
                               " access-log lines were dropped");
    batch.clear();
    lock.lock();
    done_ = lines;
    written_.notify_all();
    // Gather for a moment before the next batch: under load the network threads then add
    // lines without waking anyone.
    if (!stop_) wake_.wait_for(lock, std::chrono::milliseconds(2), [this] { return stop_; });
  }
}

}  // namespace server
