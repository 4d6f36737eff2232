// The documents of the SQLite store as one network loop reaches them (Store::OnLoop): a read runs
// on the loop's own reader thread and connection, a write is queued to the writer thread, and
// each answer is posted back to the loop. So neither ever holds a worker, and a read never waits
// behind a write. One reader per loop keeps the threads that want a core near the number of
// loops, so the one writer is not starved of its core by readers.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "server/Store.h"

namespace boost::asio {
class thread_pool;
}

namespace server::sqlite {

class File;
class Connection;

class Loop final : public LoopStore {
 public:
  // Opens the reader's connection to `path`. Throws StoreError.
  Loop(boost::asio::io_context& loop, File& file, const std::string& path);
  // Waits until every answer asked for has been handed to the loop.
  ~Loop() override;

  void Get(std::string_view collection, std::string_view name, Found done) override;
  void Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
           int64_t writes, Stored done) override;
  void Run(std::function<void()> task) override;

 private:
  // Hands `task` to the loop's thread, from a reader or the writer.
  void Deliver(std::function<void()> task);

  boost::asio::io_context& loop_;
  File& file_;
  std::unique_ptr<Connection> connection_;  // the reader's alone
  std::unique_ptr<boost::asio::thread_pool> reader_;
  std::mutex mutex_;
  std::condition_variable delivered_;
  int pending_ = 0;  // asked for and not yet handed to the loop
};

}  // namespace server::sqlite
