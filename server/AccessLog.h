// The server's access log: one line per request, added by the network threads and written to
// the console by a thread of its own, many lines at a time, so an answer never waits for the
// console's lock or a write to it. A line is written within a few milliseconds; Flush waits
// for the ones added so far. When the console cannot keep up (stderr is a pipe nobody reads),
// at most kMaxPending bytes wait and the rest are dropped and counted, never the answers.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

class AccessLog {
 public:
  static constexpr size_t kMaxPending = 4 << 20;

  AccessLog();
  ~AccessLog();  // writes what is queued
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  // One line, without its line break.
  void Add(std::string_view line);
  void Flush();

 private:
  void Write();

  std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::string pending_;
  uint64_t added_ = 0, done_ = 0;  // lines
  uint64_t dropped_ = 0;
  bool idle_ = false, stop_ = false;
  std::thread thread_;
};

}  // namespace server
