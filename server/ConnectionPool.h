// A fixed set of store connections shared by the worker threads. A request leases one for the
// length of a call and waits while all are out, so the store never sees more clients than the
// pool holds. Slots may start empty and are opened on their first lease; a connection that says
// it is Broken() when it comes back (a transport failure) is dropped and its slot reopened on a
// later lease, so one lost connection never poisons the pool.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace server {

template <typename Connection>
class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<Connection>()>;

  // `size` slots, the first `eager` opened now (so a bad address or file fails at start-up).
  ConnectionPool(int size, int eager, Opener open) : open_(std::move(open)) {
    for (int i = 0; i < std::max(1, size); ++i) idle_.push_back(i < std::max(1, eager) ? open_() : nullptr);
  }

  class Lease {
   public:
    explicit Lease(ConnectionPool& pool) : pool_(pool) {
      {
        std::unique_lock lock(pool_.mutex_);
        pool_.available_.wait(lock, [&] { return !pool_.idle_.empty(); });
        connection_ = std::move(pool_.idle_.back());
        pool_.idle_.pop_back();
      }
      if (!connection_) {
        try {
          connection_ = pool_.open_();
        } catch (...) {
          Return();
          throw;
        }
      }
    }
    ~Lease() { Return(); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection* operator->() const { return connection_.get(); }
    Connection& operator*() const { return *connection_; }

   private:
    void Return() {
      if constexpr (requires(const Connection& c) { c.Broken(); }) {
        if (connection_ && connection_->Broken()) connection_.reset();
      }
      std::lock_guard lock(pool_.mutex_);
      pool_.idle_.push_back(std::move(connection_));
      pool_.available_.notify_one();
    }
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

 private:
  Opener open_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;  // null entries: to be opened on their lease
};

}  // namespace server
