// The main-thread queue: the one way work from other threads (HTTP results, background writes,
// service callbacks) reaches game state. The frame loop drains it first thing each frame.
#pragma once
#include <functional>

namespace engine {

class MainThread {
 public:
  // Thread-safe; the call runs on the main thread at the start of a later frame.
  static void Post(std::function<void()> fn);
  // Runs everything queued so far (called by the frame loop; tests may call it directly).
  // Returns the number of calls run.
  static int Drain();
};

}  // namespace engine
