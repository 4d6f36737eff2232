/*
 * Turns commands into Redis protocol text in out_ and pairs the replies with them by order alone:
 * each command appended needs one entry in waiting_, in the same place, or later replies go to the
 * wrong callers. Queue opens the connection when it is closed, Send writes what has gathered, and
 * Receive parses replies for Take, which answers the oldest entry. Connection errors end in Fail,
 * which raises generation_ so that handlers still due from the old connection do nothing. There
 * are no locks, so calls must come on the loop's thread; Run takes a task there.
 */
#include "server/redis/RedisLoop.h"

#include <charconv>

#include "server/redis/RedisStore.h"

namespace server::redis {

namespace net = boost::asio;

LoopConnection::LoopConnection(net::io_context& loop, const RedisAddress& address, std::string putSha, Role role)
    : loop_(loop),
      address_(address),
      putSha_(std::move(putSha)),
      role_(role),
      socket_(loop),
      resolver_(loop),
      timer_(loop),
      parser_(redisReaderCreate()) {
  if (!parser_) throw StoreError("redis: out of memory");
}

LoopConnection::~LoopConnection() {
  boost::system::error_code ignored;
  socket_.close(ignored);
  redisReaderFree(parser_);
}

// Lengths go ahead of the bytes, so an argument may hold spaces, line ends or any other byte: GET
// a becomes *2, $3, GET, $1, a, each ended by CR LF. Only the text is written here; the caller
// adds the matching entry.
void LoopConnection::Append(std::initializer_list<std::string_view> args) {
  out_.append("*").append(std::to_string(args.size())).append("\r\n");
  for (std::string_view a : args) out_.append("$").append(std::to_string(a.size())).append("\r\n").append(a).append("\r\n");
}

void LoopConnection::Get(std::string_view collection, std::string_view name, Found done) {
  Append({"HMGET", RedisStore::DocumentKey(collection, name), "json", "version"});
  Waiting w;
  w.found = std::move(done);
  Queue(std::move(w));
}

// The script answers with an integer that OutcomeOf reads together with `writes`, so that number
// goes to the script and is also kept in the entry.
void LoopConnection::Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                         int64_t writes, Stored done) {
  const std::string writesText = std::to_string(writes);
  Append({"EVALSHA", putSha_, "1", RedisStore::DocumentKey(collection, name), RedisStore::ExpectArgument(expect), json,
          writesText});
  Waiting w;
  w.stored = std::move(done);
  w.writes = writes;
  // Counts the write whose text is now in out_; Send adds a WAIT when it finds the count above
  // zero.
  if (address_.waitReplicas > 0) ++unwaited_;
  Queue(std::move(w));
}

void LoopConnection::Raw(std::initializer_list<std::string_view> args, Replied done) {
  Append(args);
  Waiting w;
  w.raw = std::move(done);
  Queue(std::move(w));
}

// Redis answers ASKING too, so it needs an entry of its own. It holds for the next command on the
// connection only, so nothing may be queued between the two.
void LoopConnection::Asking() {
  Append({"ASKING"});
  Waiting w;
  w.kind = Waiting::Kind::Ignored;
  Queue(std::move(w));
}

void LoopConnection::Run(std::function<void()> task) { net::dispatch(loop_, std::move(task)); }

void LoopConnection::Queue(Waiting waiting) {
  // Without this, a connection idle for a minute would look a minute late to Watch as soon as it
  // got a command.
  if (waiting_.empty()) progress_ = std::chrono::steady_clock::now();
  waiting_.push_back(std::move(waiting));
  // While the connection is still opening, the command just stays in out_, and Connected sends it.
  if (state_ == State::Closed) Connect();
  else if (state_ == State::Open) SendSoon();
  Watch();
}

void LoopConnection::Connect() {
  state_ = State::Connecting;
  unsigned generation = ++generation_;
  // The handshake goes before the commands already queued.
  std::string queued = std::move(out_);
  out_.clear();
  std::deque<Waiting> handshake;
  auto step = [&](const char* refused) {
    Waiting w;
    w.kind = Waiting::Kind::Handshake;
    w.refused = refused;
    handshake.push_back(std::move(w));
  };
  if (role_ != Role::Sentinel && !address_.password.empty()) {
    Append({"AUTH", address_.password});
    step("redis: authentication failed");
  }
  if (role_ != Role::Sentinel && address_.database != 0) {
    std::string db = std::to_string(address_.database);
    Append({"SELECT", db});
    step("redis: cannot select the database");
  }
  if (role_ == Role::Master) {
    // Sentinel may name a master that has just become a replica: nothing of ours goes to one.
    Append({"ROLE"});
    Waiting w;
    w.kind = Waiting::Kind::Role;
    handshake.push_back(std::move(w));
  }
  if (role_ != Role::Sentinel) {
    // A Redis that restarted has forgotten the write script.
    Append({"SCRIPT", "LOAD", RedisStore::PutScript().text});
    step("redis: cannot load the write script");
  }
  out_ += queued;
  // Text and entries are both put in front, in the same order. For a data node with a password and
  // one HMGET queued, the replies come as AUTH, SCRIPT LOAD, HMGET, and waiting_ must read the
  // same.
  waiting_.insert(waiting_.begin(), std::make_move_iterator(handshake.begin()), std::make_move_iterator(handshake.end()));
  resolver_.async_resolve(address_.host, std::to_string(address_.port),
                          [this, generation](const boost::system::error_code& ec, tcp::resolver::results_type found) {
                            if (generation != generation_) return;
                            if (ec) return Connected(generation, ec);
                            net::async_connect(socket_, found,
                                               [this, generation](const boost::system::error_code& cec, const tcp::endpoint&) {
                                                 Connected(generation, cec);
                                               });
                          });
}

void LoopConnection::Connected(unsigned generation, const boost::system::error_code& ec) {
  if (generation != generation_) return;
  if (ec) return Fail("redis: cannot connect to " + DescribeRedis(address_) + ": " + ec.message());
  boost::system::error_code ignored;
  socket_.set_option(tcp::no_delay(true), ignored);
  state_ = State::Open;
  Receive();
  Send();
}

// After the handlers already due on this loop: the commands of one wake-up leave in one write.
void LoopConnection::SendSoon() {
  // A write under way calls Send when it ends, and a posted Send picks up whatever is appended
  // until it runs, so neither case needs another post.
  if (sendPosted_ || writing_) return;
  sendPosted_ = true;
  net::post(loop_, [this, generation = generation_] {
    if (generation != generation_) return;
    sendPosted_ = false;
    Send();
  });
}

void LoopConnection::Send() {
  // Only one write may be under way: sending_ is the buffer Asio reads from and must not change
  // until the handler runs, and two writes at once could mix their bytes.
  if (writing_ || out_.empty()) return;
  if (unwaited_ > 0) {
    // One WAIT for every write before it: Redis answers it once replicas hold them all.
    const std::string replicas = std::to_string(address_.waitReplicas), ms = std::to_string(address_.waitMilliseconds);
    Append({"WAIT", replicas, ms});
    Waiting w;
    w.kind = Waiting::Kind::Wait;
    waiting_.push_back(std::move(w));
    // Commands appended from here on leave in the next write, with a WAIT of their own if there
    // are writes among them.
    unwaited_ = 0;
  }
  writing_ = true;
  sending_.swap(out_);
  out_.clear();
  net::async_write(socket_, net::buffer(sending_), [this, generation = generation_](const boost::system::error_code& ec, size_t) {
    if (generation != generation_) return;
    writing_ = false;
    if (ec) return Fail("redis: " + ec.message());
    sending_.clear();
    Send();
  });
}

void LoopConnection::Receive() {
  socket_.async_read_some(net::buffer(in_), [this, generation = generation_](const boost::system::error_code& ec, size_t n) {
    if (generation != generation_) return;
    if (ec) return Fail(ec == net::error::eof ? "redis: the connection was closed" : "redis: " + ec.message());
    if (redisReaderFeed(parser_, in_.data(), n) != REDIS_OK) return Fail("redis: the reply cannot be read");
    // A read can end in the middle of a reply or carry several. The parser keeps the unfinished
    // part and gives null until the rest is fed.
    for (;;) {
      void* raw = nullptr;
      if (redisReaderGetReply(parser_, &raw) != REDIS_OK) return Fail("redis: the reply cannot be read");
      if (!raw) break;
      Reply reply(static_cast<redisReply*>(raw));
      if (!Take(reply.get())) return;
      if (generation != generation_) return;  // a callback's failure reset the connection
    }
    Receive();
  });
}

namespace {

// Three outcomes: a document; nothing and a null error when either field is missing; nothing and a
// message when the reply is wrong. The message may be a temporary, so `done` has to copy it to
// keep it.
void AnswerRead(const LoopStore::Found& done, redisReply* r) {
  if (r->type == REDIS_REPLY_ERROR) return done(std::nullopt, ("redis: " + Text(r)).c_str());
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 2) return done(std::nullopt, "redis: unexpected reply to HMGET");
  redisReply* json = r->element[0];
  redisReply* version = r->element[1];
  if (json->type != REDIS_REPLY_STRING || version->type != REDIS_REPLY_STRING) return done(std::nullopt, nullptr);
  StoredDocument doc;
  doc.json.assign(json->str, json->len);
  auto [end, ec] = std::from_chars(version->str, version->str + version->len, doc.version);
  // from_chars stops at the first character that is not part of the number, so the end is checked
  // too: "12x" would otherwise pass as 12.
  if (ec != std::errc() || end != version->str + version->len) return done(std::nullopt, "redis: bad version field");
  done(std::move(doc), nullptr);
}

}  // namespace

// Hands one reply to its command; false when the connection failed.
bool LoopConnection::Take(redisReply* r) {
  if (waiting_.empty()) {
    Fail("redis: a reply nobody asked for");
    return false;
  }
  // Taken off before its callback runs: the callback may queue more commands, and a Fail from here
  // must not answer this entry a second time.
  Waiting w = std::move(waiting_.front());
  waiting_.pop_front();
  progress_ = std::chrono::steady_clock::now();
  if (w.found) {
    AnswerRead(w.found, r);
    return true;
  }
  if (w.raw) {
    w.raw(r, nullptr);
    return true;
  }
  if (w.stored) {
    if (r->type == REDIS_REPLY_INTEGER) {
      WriteOutcome outcome = RedisStore::OutcomeOf(r->integer, w.writes);
      // An applied write is held until the WAIT sent behind it is answered. One that was not
      // applied has nothing to replicate and is answered now, perhaps ahead of earlier writes
      // still held.
      if (address_.waitReplicas > 0 && outcome.applied) held_.push_back({std::move(w.stored), outcome});
      else w.stored(outcome, nullptr);
      return true;
    }
    std::string error = "redis: " + (r->type == REDIS_REPLY_ERROR ? Text(r) : "unexpected reply to the write script");
    // The script cache was flushed under this connection: nothing ran, and the writes behind
    // this one fail alike; the next connection loads the script again.
    if (error.rfind("redis: NOSCRIPT", 0) == 0) {
      // This entry has already left waiting_, so Fail would not reach it; it gets its answer here
      // first.
      w.stored({}, error.c_str());
      Fail(error);
      return false;
    }
    w.stored({}, error.c_str());
    return true;
  }
  switch (w.kind) {
    case Waiting::Kind::Answer:
    case Waiting::Kind::Ignored:
      return true;
    case Waiting::Kind::Handshake:
      if (r->type != REDIS_REPLY_ERROR) return true;
      Fail(w.refused);
      return false;
    case Waiting::Kind::Role:
      if (r->type == REDIS_REPLY_ARRAY && r->elements > 0 && Text(r->element[0]) == "master") return true;
      Fail("redis: " + address_.host + ":" + std::to_string(address_.port) + " is not a master");
      return false;
    case Waiting::Kind::Wait:
      // Replies come in order, so held_ now has the applied writes sent ahead of this WAIT and
      // none sent after it. With 2 replicas asked and 1 reached, all of them are answered as
      // failed, although the master has applied them.
      if (r->type == REDIS_REPLY_INTEGER && r->integer >= address_.waitReplicas) {
        Release(nullptr);
      } else {
        const std::string error = r->type == REDIS_REPLY_INTEGER
                                      ? "redis: the write reached " + std::to_string(r->integer) + " of " +
                                            std::to_string(address_.waitReplicas) + " replicas in " +
                                            std::to_string(address_.waitMilliseconds) + " ms"
                                      : "redis: WAIT failed: " + Text(r);
        Release(error.c_str());
      }
      return true;
  }
  return true;
}

void LoopConnection::Release(const char* error) {
  std::deque<Held> held;
  held.swap(held_);
  for (auto& h : held) h.stored(error ? WriteOutcome{} : h.outcome, error);
}

void LoopConnection::Fail(const std::string& error) {
  // The connection is reset before any callback runs, because a callback may queue a command, and
  // Queue must then find a closed connection with empty buffers.
  ++generation_;
  state_ = State::Closed;
  writing_ = sendPosted_ = false;
  boost::system::error_code ignored;
  socket_.close(ignored);
  resolver_.cancel();
  out_.clear();
  sending_.clear();
  unwaited_ = 0;
  // The old parser may hold half a reply, which would garble the first one of the next connection.
  redisReaderFree(parser_);
  parser_ = redisReaderCreate();
  std::deque<Waiting> failed;
  // Swapped out so that commands queued by the callbacks wait for the next connection and are not
  // failed by this error.
  failed.swap(waiting_);
  // The answers may ask again, which opens a new connection.
  const bool wasFailing = failing_;
  failing_ = true;
  Release(error.c_str());
  // The held writes were answered first, as they were sent before these. Handshake, role, WAIT and
  // ASKING entries have no callback and are passed over.
  for (auto& w : failed) {
    if (w.found) w.found(std::nullopt, error.c_str());
    else if (w.stored) w.stored({}, error.c_str());
    else if (w.raw) w.raw(nullptr, error.c_str());
  }
  // The earlier value comes back, so a Fail nested in another one's callbacks does not end the
  // outer mark early.
  failing_ = wasFailing;
}

// While commands wait, a check every second that the connection still answers.
void LoopConnection::Watch() {
  // One timer runs at a time and starts itself again until nothing waits. The limit counts from
  // the last reply, not from each command's start, and covers connecting too. With a 1000 ms WAIT
  // it is 6 s, noticed up to about a second later.
  if (watching_ || waiting_.empty()) return;
  watching_ = true;
  timer_.expires_after(std::chrono::seconds(1));
  timer_.async_wait([this](const boost::system::error_code& ec) {
    watching_ = false;
    if (ec) return;
    // A WAIT may keep Redis from answering for as long as it was told to.
    if (!waiting_.empty() &&
        std::chrono::steady_clock::now() - progress_ > kTimeout + std::chrono::milliseconds(address_.waitReplicas > 0 ? address_.waitMilliseconds : 0))
      Fail("redis: no reply in " + std::to_string(kTimeout.count()) + " s from " + DescribeRedis(address_));
    Watch();
  });
}

}  // namespace server::redis
