// Documents in Redis from a network thread's event loop: one connection per loop, commands
// written back to back as they come (pipelined) and the replies matched to them in order, so a
// read or a write costs no worker, no lock and no thread switch. A write is the store's
// compare-and-set script, by its hash (loaded again by every handshake, so a restarted Redis
// has it).
//
// The connection opens on the first command and again after a failure; a failure (connect,
// lost connection, no reply within 5 s, a refused AUTH, SELECT or script load, a script Redis
// has forgotten) answers every command waiting on it with the error.
#pragma once
#include <hiredis/hiredis.h>

// Asio in Boost 1.74 uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <string>

#include "server/Store.h"
#include "server/redis/RedisConnection.h"

namespace server::redis {

class LoopConnection final : public LoopStore {
 public:
  // `putSha` is the hash of RedisStore's write script.
  LoopConnection(boost::asio::io_context& loop, const RedisAddress& address, std::string putSha);
  ~LoopConnection() override;

  void Get(std::string_view collection, std::string_view name, Found done) override;
  void Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
           int64_t writes, Stored done) override;
  void Run(std::function<void()> task) override;

  static constexpr std::chrono::seconds kTimeout{5};

 private:
  using tcp = boost::asio::ip::tcp;
  struct Waiting {
    Found found;             // a read's answer
    Stored stored;           // or a write's
    int64_t writes = 0;      // what the write stands for
    const char* refused = nullptr;  // neither: a reply of the handshake, and what an error means
  };

  void Queue(Waiting waiting);
  void Connect();
  void Connected(unsigned generation, const boost::system::error_code& ec);
  void SendSoon();
  void Send();
  void Receive();
  bool Take(redisReply* reply);
  void Fail(const std::string& error);
  void Watch();
  void Append(std::initializer_list<std::string_view> args);

  boost::asio::io_context& loop_;
  const RedisAddress address_;
  const std::string putSha_;
  tcp::socket socket_;
  tcp::resolver resolver_;
  boost::asio::steady_timer timer_;
  enum class State { Closed, Connecting, Open } state_ = State::Closed;
  unsigned generation_ = 0;  // handlers of an older connection find it changed and do nothing
  std::string out_, sending_;
  bool writing_ = false, sendPosted_ = false, watching_ = false;
  std::deque<Waiting> waiting_;
  std::chrono::steady_clock::time_point progress_;  // the last reply, or when the wait began
  redisReader* parser_ = nullptr;
  std::array<char, 16 << 10> in_;
};

}  // namespace server::redis
