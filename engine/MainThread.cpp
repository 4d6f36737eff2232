#include "engine/MainThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "engine/Console.h"

namespace engine {
namespace {
struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> calls;
};
Queue& TheQueue() {
  // Never destroyed: worker threads may post while the process shuts down.
  static Queue* queue = new Queue;
  return *queue;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  if (!fn) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.calls.push_back(std::move(fn));
}

int MainThread::Drain() {
  // Take the batch first: calls posted while it runs wait for the next frame, so a call that
  // re-posts itself cannot stall the frame.
  std::deque<std::function<void()>> batch;
  {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    batch.swap(q.calls);
  }
  int count = 0;
  for (auto& fn : batch) {
    ++count;
    // One failing call must not drop the rest of the batch (they may be HTTP results others wait on).
    try {
      fn();
    } catch (const std::exception& e) {
      Console::Exception(std::string("A main-thread call failed: ") + e.what());
    } catch (...) {
      Console::Exception("A main-thread call failed with an unknown exception.");
    }
  }
  return count;
}

}  // namespace engine
