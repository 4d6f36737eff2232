// Documents in Redis from a network thread's event loop: one connection per loop, commands
// written back to back as they come (pipelined) and the replies matched to them in order, so a
// read or a write costs no worker, no lock and no thread switch. A write is the store's
// compare-and-set script, by its hash (loaded again by every handshake, so a restarted Redis
// has it).
//
// The connection opens on the first command and again after a failure; a failure (connect,
// lost connection, no reply within 5 s, a refused AUTH, SELECT or script load, a script Redis
// has forgotten, a master that turned out to be a replica) answers every command waiting on it
// with the error. With waitReplicas set, the writes sent together are followed by one WAIT and
// answered only after it: as failed when fewer replicas than asked took them.
//
// One node only: LoopRouter (RedisRouter.h) spreads the commands of a cluster over one of these
// per master, and finds a Sentinel's master through them.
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
  // What the node is to us: a data node (the handshake logs in, selects the database and loads
  // the write script), a master named by Sentinel (the same, and it must say it is a master),
  // or a Sentinel (no handshake).
  enum class Role { Data, Master, Sentinel };
  // `putSha` is the hash of RedisStore's write script.
  LoopConnection(boost::asio::io_context& loop, const RedisAddress& address, std::string putSha,
                 Role role = Role::Data);
  ~LoopConnection() override;

  void Get(std::string_view collection, std::string_view name, Found done) override;
  void Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
           int64_t writes, Stored done) override;
  void Run(std::function<void()> task) override;
  // Any command; `done` has the reply, or null and why there is none.
  using Replied = std::function<void(redisReply* reply, const char* error)>;
  void Raw(std::initializer_list<std::string_view> args, Replied done);
  // ASKING before the next command (a slot on its way to this node).
  void Asking();
  // True while the answers of a failure run: the error is the connection's, not a reply.
  bool Failing() const { return failing_; }

  static constexpr std::chrono::seconds kTimeout{5};

 private:
  using tcp = boost::asio::ip::tcp;
  struct Waiting {
    Found found;             // a read's answer
    Stored stored;           // or a write's
    int64_t writes = 0;      // what the write stands for
    Replied raw;             // or any other's
    enum class Kind { Answer, Handshake, Role, Ignored, Wait } kind = Kind::Answer;
    const char* refused = nullptr;  // a handshake's: what an error means
  };
  struct Held {  // a write done, waiting for its WAIT
    Stored stored;
    WriteOutcome outcome;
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
  void Release(const char* error);

  const RedisAddress address_;
  const std::string putSha_;
  const Role role_;
  tcp::socket socket_;
  tcp::resolver resolver_;
  boost::asio::steady_timer timer_;
  enum class State { Closed, Connecting, Open } state_ = State::Closed;
  unsigned generation_ = 0;  // handlers of an older connection find it changed and do nothing
  std::string out_, sending_;
  bool writing_ = false, sendPosted_ = false, watching_ = false, failing_ = false;
  std::deque<Waiting> waiting_;
  int unwaited_ = 0;         // writes sent since the last WAIT
  std::deque<Held> held_;
  std::chrono::steady_clock::time_point progress_;  // the last reply, or when the wait began
  redisReader* parser_ = nullptr;
  std::array<char, 16 << 10> in_;
};

}  // namespace server::redis
