// The number of cores this process may run on. std::thread::hardware_concurrency() counts the
// machine's; a container's CPU set or taskset leaves fewer, and threads or test sizes chosen
// per core should follow those.
#pragma once
#include <sched.h>

#include <algorithm>
#include <thread>

namespace engine {

inline int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace engine
