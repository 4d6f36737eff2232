// Document reads from Redis on a network thread's event loop: one connection per loop, commands
// written back to back as they come (pipelined) and the replies matched to them in order, so a
// read costs no worker, no lock and no thread switch. Used only for reads: writes keep their
// compare-and-set on the blocking pool, behind the per-document queues.
//
// The connection opens on the first read and again after a failure; a failure (connect, lost
// connection, no reply within 5 s, a refused AUTH or SELECT) answers every read waiting on it
// with the error.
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

class Reader final : public DocumentReader {
 public:
  Reader(boost::asio::io_context& loop, const RedisAddress& address);
  ~Reader() override;

  void Get(std::string_view collection, std::string_view name, Done done) override;

  static constexpr std::chrono::seconds kTimeout{5};

 private:
  using tcp = boost::asio::ip::tcp;
  struct Waiting {
    Done done;           // empty: a reply of the handshake (AUTH, SELECT)
    const char* refused;  // for the handshake: what an error reply means
  };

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
  std::string error_;  // the text handed to the failed reads
};

}  // namespace server::redis
