/*
 * Runs document reads and writes away from the network loop and posts their answers back to it.
 * Get works on the one reader thread, Put on the writer, and both end in Deliver. The count
 * pending_, guarded by mutex_, spans each request from the call until its answer is posted.
 */
#include "server/sqlite/SqliteLoop.h"

#include <utility>  // before Asio, for Debian's Boost 1.74 with gcc 12

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/sqlite/SqliteFile.h"

namespace server::sqlite {

namespace net = boost::asio;

Loop::Loop(net::io_context& loop, File& file, const std::string& path)
    : loop_(loop),
      file_(file),
      connection_(std::make_unique<Connection>(OpenDatabase(path, "a loop's reader"))),
      reader_(std::make_unique<net::thread_pool>(1)) {}

// Joining the reader covers only reads; the count also covers writes, whose callbacks use this
// object from the writer. Answers already posted may run later, since they hold nothing of it.
Loop::~Loop() {
  {
    std::unique_lock lock(mutex_);
    delivered_.wait(lock, [&] { return pending_ == 0; });
  }
  reader_->join();
}

void Loop::Deliver(std::function<void()> task) {
  // Posted before the count drops, so a count of 0 means that no answer is still to be handed
  // over.
  net::post(loop_, std::move(task));
  std::lock_guard lock(mutex_);
  if (--pending_ == 0) delivered_.notify_all();
}

void Loop::Get(std::string_view collection, std::string_view name, Found done) {
  {
    std::lock_guard lock(mutex_);
    ++pending_;
  }
  net::post(*reader_, [this, collection = std::string(collection), name = std::string(name),
                       done = std::move(done)]() mutable {
    std::optional<StoredDocument> found;
    std::string error;
    try {
      found = ReadDocument(*connection_, collection, name);
    } catch (const std::exception& e) {
      error = e.what();
      // A null error tells `done` that the read succeeded, so a failure needs some text.
      if (error.empty()) error = "sqlite: the read failed";
    }
    Deliver([done = std::move(done), found = std::move(found), error = std::move(error)]() mutable {
      done(std::move(found), error.empty() ? nullptr : error.c_str());
    });
  });
}

void Loop::Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
               int64_t writes, Stored done) {
  {
    std::lock_guard lock(mutex_);
    ++pending_;
  }
  file_.writer().SubmitPut(
      std::string(collection), std::string(name), std::string(json), expect, writes,
      [this, done = std::move(done)](WriteOutcome outcome, std::exception_ptr failure) mutable {
        std::string error;
        if (failure) {
          try {
            std::rethrow_exception(failure);
          } catch (const std::exception& e) {
            error = e.what();
          } catch (...) {
          }
          // Also covers exceptions that are not std::exception, which leave no message.
          if (error.empty()) error = "sqlite: the write failed";
        }
        Deliver([done = std::move(done), outcome, error = std::move(error)]() mutable {
          done(outcome, error.empty() ? nullptr : error.c_str());
        });
      });
}

void Loop::Run(std::function<void()> task) {
  // On the loop's own thread the task runs before Run returns; from elsewhere it is queued, and
  // the destructor does not wait for it.
  if (loop_.get_executor().running_in_this_thread()) return task();
  net::post(loop_, std::move(task));
}

}  // namespace server::sqlite
