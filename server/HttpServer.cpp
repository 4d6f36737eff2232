#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <sys/resource.h>

// Asio in Boost 1.74 uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Console.h"
#include "engine/Cores.h"
#include "server/AccessLog.h"
#include "server/DocumentService.h"
#include "server/Metrics.h"
#include "server/Routes.h"

namespace server {

// The loop runs to the longer length with no early exit, so its time does not tell where the first
// difference is. Missing bytes count as 0, so the length bit is needed to tell a text from the
// same text with a zero byte added.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  size_t n = std::max(a.size(), b.size());
  unsigned diff = a.size() != b.size() ? 1u : 0u;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

// Text that does not parse as IPv6, such as an IPv4 address, is its own key. An IPv4 address
// mapped into IPv6 gives the plain IPv4 text, so both forms share one count. For other IPv6
// addresses the last 8 of the 16 bytes are cleared, so a whole /64 network shares one limit.
std::string ConnectionLimitKey(std::string_view address) {
  std::string text(address);
  unsigned char bytes[16];
  if (inet_pton(AF_INET6, text.c_str(), bytes) != 1) return text;
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  char out[INET6_ADDRSTRLEN];
  if (std::equal(kMapped, kMapped + 12, bytes)) {
    inet_ntop(AF_INET, bytes + 12, out, sizeof out);
    return out;
  }
  std::fill(bytes + 8, bytes + 16, 0);
  inet_ntop(AF_INET6, bytes, out, sizeof out);
  return std::string(out) + "/64";
}

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr size_t kReadChunk = 4096;
constexpr size_t kBodyReadChunk = 64 << 10;
constexpr int kMaxRefusing = 1024;  // refusals being written at once; past it a socket is just closed
constexpr auto kLingerTime = std::chrono::seconds(2);

// An error category is a single object compared by its address, so any http::error value would do
// here to get at it.
bool IsHttpError(const beast::error_code& ec) {
  return &ec.category() == &http::make_error_code(http::error::bad_target).category();
}

// One warning per `every`, so a flood of refusals cannot flood the log.
class RateLimitedWarning {
 public:
  // Calls that come too early are only counted. With calls at 0, 3 and 12 seconds, the first is
  // logged at once, the second is held back and the third logs its own text with "(2 times)".
  void Warn(const std::string& text, std::chrono::seconds every = std::chrono::seconds(10)) {
    auto now = Clock::now();
    std::lock_guard lock(mutex_);
    ++count_;
    if (now < next_) return;
    next_ = now + every;
    engine::Console::Warning(text + (count_ > 1 ? " (" + std::to_string(count_) + " times)" : ""));
    count_ = 0;
  }

 private:
  std::mutex mutex_;
  Clock::time_point next_{};
  long count_ = 0;
};

// The Date header, made once a second.
const std::string& DateHeader() {
  thread_local time_t made = 0;
  thread_local std::string text;
  time_t now = std::time(nullptr);
  if (now != made) {
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    text = buf;
    made = now;
  }
  return text;
}

int FileLimit() {
  rlimit rl{};
  // An unlimited or unreadable limit counts as 1048576, which is also the cap below, so the value
  // fits an int and the subtraction in the constructor cannot overflow.
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return 1 << 20;
  return static_cast<int>(std::min<rlim_t>(rl.rlim_cur, 1 << 20));
}

class Session;

constexpr const char* kMetricsType = "text/plain; version=0.0.4; charset=utf-8";

// "host:port", "[v6]:port".
bool SplitHostPort(const std::string& text, std::string& host, std::string& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  host = text.substr(0, colon);
  port = text.substr(colon + 1);
  if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return true;
}

}  // namespace

struct HttpServer::Impl {
  Impl(ServerConfig c, Store& s)
      : config(std::move(c)),
        store(s),
        documents(s),
        context{config, store, documents},
        ioThreads(config.ioThreads > 0 ? config.ioThreads : std::min(engine::UsableCores(), kDefaultIoThreads)),
        workerThreads(config.threads > 0 ? config.threads : 8),
        loopConnections(new std::atomic<int>[static_cast<size_t>(ioThreads)]()),
        contexts(MakeContexts(ioThreads)),
        acceptor(net::make_strand(*contexts[0])),
        acceptRetry(acceptor.get_executor()),
        metricsAcceptor(acceptor.get_executor()),
        metricsRetry(acceptor.get_executor()),
        workers(static_cast<size_t>(workerThreads)),
        readWorkers(static_cast<size_t>(workerThreads)) {
    // Some descriptors stay for the store, the log and the images being read.
    maxConnections = std::max(1, std::min(config.maxConnections, FileLimit() - 64));
    if (maxConnections < config.maxConnections)
      engine::Console::Warning("the file limit allows " + std::to_string(maxConnections) + " connections, not " +
                               std::to_string(config.maxConnections));
    RegisterRoutes(router, context);
    AddFrontRoutes();
    metrics = std::make_unique<Metrics>(router);
    for (auto& loop : contexts) loopStores.push_back(store.OnLoop(*loop));
    if (config.accessLog) accessLog = std::make_unique<AccessLog>();
  }

  ServerConfig config;
  Store& store;
  DocumentService documents;
  RouteContext context;
  Router router;
  Router metricsRouter;  // what the --metrics-bind listener answers
  std::unique_ptr<Metrics> metrics;
  std::atomic<long> inFlight{0};
  int ioThreads, workerThreads, maxConnections = 0;

  // Connections, by address, and the live sessions so Stop can reach them.
  std::mutex mutex;
  std::unordered_map<std::string, int> perAddress;
  int connections = 0;
  uint64_t nextId = 0;
  std::unordered_map<uint64_t, std::weak_ptr<Session>> sessions;
  std::condition_variable changed;
  std::atomic<int> refusing{0};
  std::atomic<size_t> queued{0};
  RateLimitedWarning refusedWarning, acceptWarning, busyWarning, proxyWarning;

  // Read by the network threads without the mutex, hence atomic; `stopRequested` is what Run waits
  // for.
  std::atomic<bool> stopping{false};
  bool stopRequested = false;  // under `mutex`

  // Declared last, destroyed first: pending handlers hold sessions, whose destructors use the above.
  // One context per network thread, each run by that thread alone: a connection stays on one
  // thread, so it needs no strand and the threads share no queue.
  static std::vector<std::unique_ptr<net::io_context>> MakeContexts(int n) {
    std::vector<std::unique_ptr<net::io_context>> v;
    for (int i = 0; i < n; ++i) v.push_back(std::make_unique<net::io_context>(1));
    return v;
  }
  // Few connections are packed onto few loops, kPackedPerLoop each, so that a loop finds
  // several requests per wake-up instead of every request waking a thread of its own; past
  // that they spread to the loop with the fewest.
  static constexpr int kPackedPerLoop = 4;
  size_t PickLoop() const {
    size_t best = 0;
    for (size_t i = 0; i < contexts.size(); ++i) {
      int held = loopConnections[i].load(std::memory_order_relaxed);
      if (held < kPackedPerLoop) return i;
      if (held < loopConnections[best].load(std::memory_order_relaxed)) best = i;
    }
    return best;
  }
  std::unique_ptr<std::atomic<int>[]> loopConnections;  // counted connections on each loop
  std::vector<std::unique_ptr<net::io_context>> contexts;
  // One per context, used by its thread alone; null entries when the store has none.
  std::vector<std::unique_ptr<LoopStore>> loopStores;
  std::unique_ptr<AccessLog> accessLog;
  tcp::acceptor acceptor;
  net::steady_timer acceptRetry;
  tcp::acceptor metricsAcceptor;  // open only with --metrics-bind
  net::steady_timer metricsRetry;
  net::thread_pool workers;
  // GET and HEAD: reads on workers of their own, so that they never queue behind writes waiting
  // for the SQLite writer.
  net::thread_pool readWorkers;

  void Accept(bool metricsPort = false);
  void OnAccept(beast::error_code ec, tcp::socket socket, size_t loop, bool metricsPort);
  // A connection's place: in the total, and under `key` (its client) unless the key is empty.
  bool Admit(const std::string& key);
  // The place under a client's key for a connection already in the total (a proxy's, once it named its client).
  bool AdmitClient(const std::string& key);
  void AddFrontRoutes();
  std::string MetricsText();
  void Release(uint64_t id, const std::string& key, size_t loop);
  bool TryQueue() {
    if (queued.fetch_add(1) >= config.maxQueuedRequests) {
      queued.fetch_sub(1);
      return false;
    }
    return true;
  }
};

namespace {

// One connection: waits for a request, reads it, has it answered (on the network thread or a
// worker), writes the answer, and again while the client keeps it alive. Every step runs on the
// connection's strand and has a deadline.
class Session : public std::enable_shared_from_this<Session> {
 public:
  // `metricsPort`: a connection to the --metrics-bind listener, which answers only /metrics.
  Session(tcp::socket socket, HttpServer::Impl& server, std::string address, std::string limitKey, uint64_t id,
          size_t loop, bool trustedPeer = false, bool metricsPort = false)
      : stream_(std::move(socket)),
        server_(server),
        router_(metricsPort ? server.metricsRouter : server.router),
        address_(std::move(address)),
        client_(address_),
        limitKey_(std::move(limitKey)),
        id_(id),
        loop_(loop),
        loopStore_(server.loopStores[loop].get()),
        trustedPeer_(trustedPeer),
        counted_(!metricsPort) {}
  ~Session() {
    if (id_) server_.Release(id_, limitKey_, loop_);
    else server_.refusing.fetch_sub(1);
  }

  void Start() {
    // Taken before the dispatch, so the time spent waiting for the network thread counts too. The
    // dispatch is needed because the accepting code may be running on another thread.
    headerDeadline_ = Clock::now() + std::chrono::seconds(server_.config.headerTimeoutSeconds);
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
  }

  // Over a limit: a 503 and the door.
  void Refuse() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      self->version_ = 11;
      self->RespondAndClose(503, "the server has too many connections; try again later");
    });
  }

  // The server is stopping: a connection waiting for a request closes now, one with a request
  // in hand closes after its answer.
  void Shutdown() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
      // Cancelling makes the pending read fail, and its handler closes the connection. Without a
      // pending read nothing is done here: Respond and WaitForRequest look at `stopping`
      // themselves.
      if (self->waiting_) self->stream_.cancel();
    });
  }

 private:
  const ServerConfig& config() const { return server_.config; }

  void WaitForRequest() {
    if (server_.stopping) return Close();
    waiting_ = true;
    headerSeen_ = false;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(config().maxHeaderBytes));
    parser_->body_limit(config().maxBodyBytes);
    // The first request's header deadline runs from the connection; later ones from their
    // first byte.
    if (buffer_.size() > 0) {
      if (!first_) headerDeadline_ = Clock::now() + std::chrono::seconds(config().headerTimeoutSeconds);
      return Parse();
    }
    if (first_) stream_.expires_at(headerDeadline_);
    else stream_.expires_after(std::chrono::seconds(config().idleTimeoutSeconds));
    ReadSome(true);
  }

  // One read, then as much parsing as it allows: a request that came in one packet costs one
  // read and no further wait.
  void ReadSome(bool first) {
    size_t size = headerSeen_ ? kBodyReadChunk : kReadChunk;
    stream_.async_read_some(buffer_.prepare(size), [self = shared_from_this(), first](beast::error_code ec, size_t n) {
      // Closed, timed out or stopped; a request cut short is not answered.
      if (ec) return self->Close();
      self->buffer_.commit(n);
      if (first && !self->first_)
        self->headerDeadline_ = Clock::now() + std::chrono::seconds(self->config().headerTimeoutSeconds);
      if (!self->proxyChecked_ && !self->TakeProxyHeader()) return;
      self->Parse();
    });
  }

  // Before the connection's first request: a PROXY protocol header, from a trusted proxy only.
  // False when the connection is answered or more bytes are needed (then they are being read).
  bool TakeProxyHeader() {
    auto data = buffer_.data();
    ProxyHeader header = ParseProxyHeader(std::string_view(static_cast<const char*>(data.data()), data.size()));
    switch (header.state) {
      case ProxyHeader::State::NotProxy:
        proxyChecked_ = true;
        return true;
      case ProxyHeader::State::NeedMore:
        stream_.expires_at(headerDeadline_);
        ReadSome(false);
        return false;
      case ProxyHeader::State::Invalid:
        proxyChecked_ = true;
        RespondAndClose(400, "the PROXY protocol header is not valid");
        return false;
      case ProxyHeader::State::Done:
        break;
    }
    proxyChecked_ = true;
    if (!trustedPeer_) {
      server_.proxyWarning.Warn("a PROXY protocol header from " + ForLog(address_) +
                                ", which is not a trusted proxy (--trusted-proxy): refused");
      RespondAndClose(400, "a PROXY protocol header is taken only from a trusted proxy");
      return false;
    }
    buffer_.consume(header.length);
    // LOCAL (the proxy's own health check) and UNKNOWN name no client: the proxy stays the client.
    if (header.source.empty()) return true;
    client_ = header.source;
    // Another proxy in front (its X-Forwarded-For names the clients) keeps the proxy's exemption.
    if (config().trustedProxies.Contains(client_)) return true;
    std::string key = ConnectionLimitKey(client_);
    if (!server_.AdmitClient(key)) {
      server_.refusedWarning.Warn("connection limit reached: refusing connections (the last from " + ForLog(client_) +
                                  " through " + ForLog(address_) + ")");
      server_.metrics->Refused();
      RespondAndClose(503, "the server has too many connections; try again later");
      return false;
    }
    limitKey_ = std::move(key);
    return true;
  }

  void Parse() {
    while (buffer_.size() > 0) {
      beast::error_code ec;
      size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec == http::error::need_more) break;
      if (ReadFailed(ec)) return;
      if (!headerSeen_ && parser_->is_header_done()) {
        headerSeen_ = true;
        if (!OnHeader()) return;
      }
      if (parser_->is_done()) return Dispatch();
      if (used == 0) break;
    }
    if (!headerSeen_) stream_.expires_at(headerDeadline_);
    else stream_.expires_at(bodyDeadline_);
    ReadSome(false);
  }

  // A failure while reading: a closed or timed-out connection just closes; a bad request is told why.
  bool ReadFailed(beast::error_code ec) {
    if (!ec) return false;
    // With the header complete, the method and path can be logged, and a HEAD request is refused
    // without a body.
    if (parser_->is_header_done()) NoteRequest(parser_->get());
    // The end of the stream and a partial message are HTTP errors to the library too, but they
    // mean the client has gone, so they are left out of the 400 case.
    if (ec == http::error::body_limit) RespondAndClose(413, "the body is too large");
    else if (ec == http::error::header_limit) RespondAndClose(431, "the request's headers are too large");
    else if (IsHttpError(ec) && ec != http::error::end_of_stream && ec != http::error::partial_message)
      RespondAndClose(400, "the request is not valid HTTP");
    else Close();
    return true;
  }

  // False when the body is read later (after the 100 Continue is out).
  bool OnHeader() {
    waiting_ = false;
    bodyDeadline_ = Clock::now() + std::chrono::seconds(config().bodyTimeoutSeconds);
    auto& header = parser_->get();
    if (!beast::iequals(header[http::field::expect], "100-continue")) return true;
    static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    stream_.expires_at(bodyDeadline_);
    net::async_write(stream_, net::buffer(kContinue), [self = shared_from_this()](beast::error_code wec, size_t) {
      if (wec) return self->Close();
      self->bodyDeadline_ = Clock::now() + std::chrono::seconds(self->config().bodyTimeoutSeconds);
      if (self->parser_->is_done()) return self->Dispatch();
      self->Parse();
    });
    return false;
  }

  template <class Fields>
  void NoteRequest(const http::request_header<Fields>& header) {
    logMethod_ = std::string(header.method_string());
    std::string_view target(header.target().data(), header.target().size());
    std::string path;
    if (!PercentDecode(target.substr(0, target.find('?')), path, false)) path = target.substr(0, target.find('?'));
    logPath_ = router_.LogPath(path);
    version_ = header.version();
    head_ = header.method() == http::verb::head;
  }

  void Dispatch() {
    http::request<http::string_body> message = parser_->release();
    NoteRequest(message);
    keepAlive_ = message.keep_alive();
    started_ = Clock::now();
    dispatched_ = true;
    server_.inFlight.fetch_add(1, std::memory_order_relaxed);

    auto req = std::make_shared<Request>();
    req->method = logMethod_;
    std::string_view target(message.target().data(), message.target().size());
    size_t q = target.find('?');
    if (q != std::string_view::npos) req->query = std::string(target.substr(q + 1));
    Response res;
    if (target.empty() || target.front() != '/' || !PercentDecode(target.substr(0, q), req->path, false)) {
      res.Error(400, "the address is not acceptable");
      return Respond(std::move(res));
    }
    req->peerAddress = address_;
    req->viaTrustedProxy = trustedPeer_;
    if (trustedPeer_) {
      std::vector<std::string_view> forwarded;
      for (auto [it, end] = message.equal_range("X-Forwarded-For"); it != end; ++it)
        forwarded.emplace_back(it->value().data(), it->value().size());
      req->remoteAddress = ForwardedClient(client_, forwarded, config().trustedProxies);
    } else {
      req->remoteAddress = client_;
    }
    logAddress_ = req->remoteAddress;
    for (const auto& field : message)
      req->headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    req->body = std::move(message.body());
    req->loopStore = loopStore_;

    const Router::Route* route = router_.Find(*req, res);
    route_ = route;
    if (!route) return Respond(std::move(res));
    if (route->runs == Runs::OnNetworkThread) {
      router_.Run(*route, *req, res);
      return Respond(std::move(res));
    }
    // Whether it waits on a worker or on the loop's store connection, a request waiting for the
    // store counts against the queue limit.
    if (!server_.TryQueue()) {
      server_.busyWarning.Warn("the store is saturated: requests are answered 503");
      res.SetHeader("Retry-After", "1");
      res.Error(503, "the server is busy; try again");
      return Respond(std::move(res));
    }
    Answer later = [self = shared_from_this()](Response done) {
      self->server_.queued.fetch_sub(1);
      self->Respond(std::move(done));
    };
    if (router_.TryFirst(*route, *req, later)) return;
    // The guard keeps the network threads running until the answer is back on the strand.
    const bool read = req->method == "GET" || req->method == "HEAD";
    net::post(read ? server_.readWorkers : server_.workers,
              [self = shared_from_this(), route, req, work = net::make_work_guard(stream_.get_executor())] {
      Response answer;
      self->router_.Run(*route, *req, answer);
      self->server_.queued.fetch_sub(1);
      net::post(work.get_executor(), [self, answer = std::move(answer)]() mutable { self->Respond(std::move(answer)); });
    });
  }

  void Respond(Response res) {
    double seconds = -1;
    if (dispatched_) {
      dispatched_ = false;
      server_.inFlight.fetch_sub(1, std::memory_order_relaxed);
      seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    }
    if (counted_) server_.metrics->Answered(route_, res.status, seconds);
    route_ = nullptr;
    if (server_.accessLog) {
      thread_local std::string line;
      line.clear();
      line.append(ForLog(logAddress_.empty() ? client_ : logAddress_)).append(" ").append(ForLog(logMethod_)).append(" ").append(logPath_);
      line.append(" ").append(std::to_string(res.status)).append(" ").append(std::to_string(res.body.size()));
      server_.accessLog->Add(line);
    }
    // The headers go into a buffer the connection keeps; headers and body leave in one write.
    bool keepAlive = keepAlive_ && !server_.stopping;
    bool noBody = res.status == 304 || res.status == 204 || res.status < 200;
    std::string& out = out_;
    out.clear();
    out.append("HTTP/").push_back(static_cast<char>('0' + version_ / 10 % 10));
    out.append(".").push_back(static_cast<char>('0' + version_ % 10));
    out.append(" ").append(std::to_string(res.status)).append(" ");
    auto reason = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(res.status)));
    out.append(reason.data(), reason.size()).append("\r\nServer: zintora-server\r\nDate: ");
    out.append(DateHeader()).append("\r\n");
    if (!res.contentType.empty()) out.append("Content-Type: ").append(res.contentType).append("\r\n");
    for (auto& [name, value] : res.headers) out.append(name).append(": ").append(value).append("\r\n");
    // HTTP/1.1 keeps a connection unless told; HTTP/1.0 closes it unless told.
    if (version_ >= 11 && !keepAlive) out.append("Connection: close\r\n");
    else if (version_ < 11 && keepAlive) out.append("Connection: keep-alive\r\n");
    if (head_ || !noBody) out.append("Content-Length: ").append(std::to_string(res.body.size())).append("\r\n");
    out.append("\r\n");
    body_.clear();
    if (!head_ && !noBody) body_ = std::move(res.body);
    closeAfter_ = !keepAlive;
    stream_.expires_after(std::chrono::seconds(config().bodyTimeoutSeconds));
    std::array<net::const_buffer, 2> parts{net::buffer(out_), net::buffer(body_)};
    net::async_write(stream_, parts, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return self->Close();
      if (self->closeAfter_) return self->LingeringClose();
      self->first_ = false;
      self->WaitForRequest();
    });
  }

  void RespondAndClose(int status, std::string_view message) {
    keepAlive_ = false;
    Response res;
    res.Error(status, message);
    Respond(std::move(res));
  }

  // After the last answer: stop sending, and read what the client still sends for a moment, so
  // an unread body does not turn the close into a reset that loses the answer.
  void LingeringClose() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return Close();
    drainLeft_ = config().maxBodyBytes + (64 << 10);
    // Set once for the whole drain and not renewed in Drain, so a client that keeps sending is cut
    // off after two seconds, or earlier when `drainLeft_` is used up.
    stream_.expires_after(kLingerTime);
    Drain();
  }

  void Drain() {
    // Throws away what was read, so the buffer does not grow while draining.
    buffer_.consume(buffer_.size());
    stream_.async_read_some(buffer_.prepare(kReadChunk), [self = shared_from_this()](beast::error_code ec, size_t n) {
      if (ec || n >= self->drainLeft_) return self->Close();
      self->drainLeft_ -= n;
      self->Drain();
    });
  }

  // Starts no new operation, so once the running handlers let go of their references the session
  // is destroyed and its place is released.
  void Close() {
    waiting_ = false;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  HttpServer::Impl& server_;
  const Router& router_;
  // The peer; the client (the peer, or the one its PROXY header named); the current request's
  // client (X-Forwarded-For may name another one per request); what the limit counts it under.
  std::string address_, client_, logAddress_, limitKey_;
  uint64_t id_;  // 0: a refused connection, not counted
  size_t loop_;            // this connection's network thread
  LoopStore* loopStore_;   // and its way to the store
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string out_, body_;  // the answer being written
  bool closeAfter_ = false;
  Clock::time_point headerDeadline_, bodyDeadline_;
  bool first_ = true, waiting_ = false, keepAlive_ = false, head_ = false, headerSeen_ = false;
  unsigned version_ = 11;
  std::string logMethod_ = "-", logPath_ = "-";
  size_t drainLeft_ = 0;
  bool trustedPeer_ = false, proxyChecked_ = false;
  bool counted_ = true;       // its answers go into the metrics
  bool dispatched_ = false;   // a request read whole is being answered
  Clock::time_point started_;
  const Router::Route* route_ = nullptr;
};

}  // namespace

bool HttpServer::Impl::Admit(const std::string& key) {
  std::lock_guard lock(mutex);
  if (connections >= maxConnections) return false;
  if (!key.empty()) {
    int& mine = perAddress[key];
    if (mine >= config.maxConnectionsPerAddress) {
      if (mine == 0) perAddress.erase(key);
      return false;
    }
    ++mine;
  }
  ++connections;
  return true;
}

bool HttpServer::Impl::AdmitClient(const std::string& key) {
  std::lock_guard lock(mutex);
  int& mine = perAddress[key];
  if (mine >= config.maxConnectionsPerAddress) {
    if (mine == 0) perAddress.erase(key);
    return false;
  }
  ++mine;
  return true;
}

void HttpServer::Impl::AddFrontRoutes() {
  // Readiness, for a load balancer: the store answers and the server is not stopping. /ping
  // stays the liveness check, which never asks the store.
  router.Add("GET", "/ready", [this](const Request&, Response& res) {
    res.SetHeader("Cache-Control", "no-store");
    if (stopping) return res.Error(503, "the server is stopping");
    try {
      store.Ping();
    } catch (const std::exception& e) {
      engine::Console::Warning("not ready: the store does not answer: " + std::string(e.what()));
      return res.Error(503, "the store is not available");
    }
    res.Send(200, "ready", "text/plain; charset=utf-8");
  });
  auto text = [this](const Request&, Response& res) {
    res.SetHeader("Cache-Control", "no-store");
    res.Send(200, MetricsText(), kMetricsType);
  };
  // On the service's own address only with the admin token: the figures tell how busy it is.
  router.Add("GET", "/metrics", [this, text](const Request& req, Response& res) {
    if (!HasAdminToken(config, req)) return res.Error(403, "the metrics need the admin token, or the metrics address");
    text(req, res);
  }, Runs::OnNetworkThread);
  metricsRouter.Add("GET", "/metrics", text, Runs::OnNetworkThread);
}

std::string HttpServer::Impl::MetricsText() {
  Metrics::Now now;
  now.inFlight = inFlight.load(std::memory_order_relaxed);
  now.queued = static_cast<long>(queued.load());
  {
    std::lock_guard lock(mutex);
    now.connections = connections;
  }
  return metrics->Text(now);
}

void HttpServer::Impl::Release(uint64_t id, const std::string& key, size_t loop) {
  loopConnections[loop].fetch_sub(1, std::memory_order_relaxed);
  std::lock_guard lock(mutex);
  sessions.erase(id);
  if (auto it = perAddress.find(key); it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
  --connections;
  changed.notify_all();
}

void HttpServer::Impl::Accept(bool metricsPort) {
  size_t loop = PickLoop();
  auto& from = metricsPort ? metricsAcceptor : acceptor;
  from.async_accept(*contexts[loop], [this, loop, metricsPort](beast::error_code ec, tcp::socket socket) {
    OnAccept(ec, std::move(socket), loop, metricsPort);
  });
}

void HttpServer::Impl::OnAccept(beast::error_code ec, tcp::socket socket, size_t loop, bool metricsPort) {
  auto& from = metricsPort ? metricsAcceptor : acceptor;
  if (ec == net::error::operation_aborted || !from.is_open()) return;
  if (ec) {
    // Out of descriptors, most likely: wait a little instead of spinning on the error.
    acceptWarning.Warn("cannot accept a connection: " + ec.message());
    auto& retry = metricsPort ? metricsRetry : acceptRetry;
    retry.expires_after(std::chrono::milliseconds(50));
    retry.async_wait([this, metricsPort, &from](beast::error_code timerError) {
      if (!timerError && from.is_open()) Accept(metricsPort);
    });
    return;
  }
  beast::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  auto endpoint = socket.remote_endpoint(ec);
  if (!ec) {
    std::string address = endpoint.address().to_string();
    // A trusted proxy carries many clients: it is held to the total only, and a client it names
    // in a PROXY header takes its own place under the per-address limit.
    bool trusted = !metricsPort && config.trustedProxies.Contains(address);
    std::string key = trusted ? std::string() : ConnectionLimitKey(address);
    if (Admit(key)) {
      uint64_t id;
      std::shared_ptr<Session> session;
      {
        std::lock_guard lock(mutex);
        id = ++nextId;
        loopConnections[loop].fetch_add(1, std::memory_order_relaxed);
        session = std::make_shared<Session>(std::move(socket), *this, address, key, id, loop, trusted, metricsPort);
        sessions.emplace(id, session);
      }
      session->Start();
    } else {
      refusedWarning.Warn("connection limit reached: refusing connections (the last from " + ForLog(address) + ")");
      metrics->Refused();
      // A refused session counts itself down when it ends.
      if (refusing.fetch_add(1) < kMaxRefusing) {
        std::make_shared<Session>(std::move(socket), *this, address, key, 0, loop)->Refuse();
      } else {
        refusing.fetch_sub(1);
        socket.close(ignored);
      }
    }
  }
  Accept(metricsPort);
}

HttpServer::HttpServer(ServerConfig config, Store& store) : impl_(std::make_unique<Impl>(std::move(config), store)) {}

HttpServer::~HttpServer() = default;

size_t HttpServer::QueuedRequests() const { return impl_->queued.load(); }

Router& HttpServer::router() { return impl_->router; }

namespace {

// Opens, binds and listens; false with `error` a sentence for the operator.
bool Listen(net::io_context& context, tcp::acceptor& acceptor, const std::string& host, const std::string& port,
            std::string& error) {
  std::string where = host + ":" + port;
  beast::error_code ec;
  tcp::resolver resolver(context);
  auto results = resolver.resolve(host, port, tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || results.empty()) {
    error = "cannot listen on " + where + ": the address " + host + " is not known";
    return false;
  }
  tcp::endpoint endpoint = results.begin()->endpoint();
  acceptor.open(endpoint.protocol(), ec);
  // Lets a restarted server take its port back from connections still closing; on Linux it does
  // not let two servers listen on one port.
  if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    if (ec == net::error::address_in_use)
      error = "cannot listen on " + where + ": the port is already in use (is another zintora-server running?)";
    else if (ec == net::error::access_denied)
      error = "cannot listen on " + where + ": not allowed (ports below 1024 need privileges)";
    else
      error = "cannot listen on " + where + ": " + ec.message();
    beast::error_code ignored;
    acceptor.close(ignored);
    return false;
  }
  return true;
}

}  // namespace

int HttpServer::Bind(std::string& error) {
  auto& c = impl_->config;
  auto& acceptor = impl_->acceptor;
  if (!Listen(*impl_->contexts[0], acceptor, c.bind, std::to_string(c.port), error)) return -1;
  if (!c.metricsBind.empty()) {
    std::string host, port;
    if (!SplitHostPort(c.metricsBind, host, port)) {
      error = "--metrics-bind must be HOST:PORT, for example 127.0.0.1:9100";
    } else if (Listen(*impl_->contexts[0], impl_->metricsAcceptor, host, port, error)) {
      auto local = impl_->metricsAcceptor.local_endpoint();
      engine::Console::Log("metrics on " + local.address().to_string() + ":" + std::to_string(local.port()));
    }
    if (!impl_->metricsAcceptor.is_open()) {
      beast::error_code ignored;
      acceptor.close(ignored);
      return -1;
    }
  }
  auto local = acceptor.local_endpoint();
  // A wildcard address names no server a client could reach; relative addresses then stay so.
  if (c.publicBase.empty() && !local.address().is_unspecified()) {
    std::string host = local.address().to_string();
    if (local.address().is_v6()) host = "[" + host + "]";
    c.publicBase = "http://" + host + ":" + std::to_string(local.port());
  }
  return local.port();
}

bool HttpServer::Run() {
  Impl& s = *impl_;
  if (!s.acceptor.is_open()) return false;
  {
    std::lock_guard lock(s.mutex);
    if (s.stopRequested) return true;
  }
  std::vector<net::executor_work_guard<net::io_context::executor_type>> work;
  for (auto& c : s.contexts) work.push_back(net::make_work_guard(*c));
  net::post(s.acceptor.get_executor(), [&s] {
    s.Accept();
    if (s.metricsAcceptor.is_open()) s.Accept(true);
  });
  std::vector<std::thread> threads;
  for (auto& c : s.contexts) threads.emplace_back([&c] { c->run(); });

  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [&s] { return s.stopRequested; });
  s.stopping = true;
  net::post(s.acceptor.get_executor(), [&s] {
    beast::error_code ignored;
    s.acceptor.close(ignored);
    s.acceptRetry.cancel();
    s.metricsAcceptor.close(ignored);
    s.metricsRetry.cancel();
  });
  std::vector<std::shared_ptr<Session>> live;
  for (auto& [id, weak] : s.sessions)
    if (auto session = weak.lock()) live.push_back(std::move(session));
  // The last reference may go here, and a session's destructor takes the lock.
  lock.unlock();
  for (auto& session : live) session->Shutdown();
  live.clear();
  lock.lock();
  // Answers in progress finish; connections that only wait are closed by Shutdown.
  if (!s.changed.wait_for(lock, std::chrono::seconds(s.config.drainSeconds), [&s] { return s.connections == 0; }))
    engine::Console::Warning(std::to_string(s.connections) + " connections still open after " +
                             std::to_string(s.config.drainSeconds) + " s of draining: closing them");
  lock.unlock();
  work.clear();
  for (auto& c : s.contexts) c->stop();
  for (auto& t : threads) t.join();
  s.workers.stop();
  s.readWorkers.stop();
  s.workers.join();
  s.readWorkers.join();
  if (s.accessLog) s.accessLog->Flush();
  return true;
}

// Only sets the flag and wakes Run, which does the closing, so it returns without waiting for the
// connections. It takes a mutex and so must not be called from a signal handler.
void HttpServer::Stop() {
  std::lock_guard lock(impl_->mutex);
  impl_->stopRequested = true;
  impl_->changed.notify_all();
}

}  // namespace server
