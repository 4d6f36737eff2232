// The libcurl client against a real loopback server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/Http.h"
#include "engine/MainThread.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;

// Runs main-thread calls until `done` holds or the deadline passes.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  // The steady clock keeps the limit right even if the wall time is changed during the test.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Answers are delivered from here, on the test's own thread, which is why the callbacks in
    // these tests can write plain local variables without a lock. Draining comes before the check,
    // so an answer that has just arrived counts in the same round.
    engine::MainThread::Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Runs an httplib server on its own thread and a fresh curl client for each test. Answers come
// back through MainThread, so a test has to pump before it can see one; Fetch() does both steps.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      // Sent in mixed case so that a test can tell whether the client lowers header names.
      res.set_header("X-Reply-Kind", "greeting");
      res.set_content("hi", "text/plain");
    });
    // Reports what reached the server in headers of the answer, so a test can check the request
    // from the client's side.
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Method", req.method);
      res.set_header("X-Token", req.get_header_value("X-Token"));
      res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/json");
    });
    server_.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Method", req.method);
      res.set_content(req.body, "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("{\"error\":\"no such thing\"}", "application/json");
    });
    server_.Get("/kilo", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1000, 'k'), "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Answers only when the test releases it (or after a bound), so time-outs need no long sleep.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(slowMutex_);
      // The predicate covers a release that came before the wait began as well as spurious
      // wake-ups.
      slowReleased_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // Binding comes before the thread starts, so the port is known here and Url() can use it
    // without waiting for the server thread.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The server starts on another thread; without this wait a first request could come before it
    // is ready.
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server_.is_running());
    http_ = engine::MakeCurlHttp();
  }

  void TearDown() override {
    // The order matters. The client goes first, so no request is still under way. The slow handler
    // is then released, since otherwise stopping the server could wait for its five-second bound.
    // The last drain clears calls that are still queued, so they do not run in the next test.
    http_.reset();
    {
      // Setting the flag under the mutex keeps the handler from missing it between testing the
      // predicate and going to sleep.
      std::lock_guard lock(slowMutex_);
      release_ = true;
    }
    slowReleased_.notify_all();
    server_.stop();
    // The thread does not exist if SetUp() failed before starting it.
    if (thread_.joinable()) thread_.join();
    engine::MainThread::Drain();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Sends and waits for the answer.
  std::optional<HttpResponse> Fetch(HttpRequest request) {
    // Stays empty when no answer comes in time, so callers assert on the result before they read
    // it.
    std::optional<HttpResponse> got;
    http_->Send(std::move(request), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(PumpUntil([&] { return got.has_value(); })) << "no answer in time";
    return got;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::shared_ptr<engine::IHttp> http_;
  std::mutex slowMutex_;
  std::condition_variable slowReleased_;
  bool release_ = false;
};

TEST_F(HttpTest, GetReturnsBodyStatusAndLowerCaseHeaders) {
  // The fields are method, address, body, headers and the time-out in seconds.
  auto r = Fetch({"GET", Url("/hello"), "", {}, 5});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->Ok());
  EXPECT_FALSE(r->networkError);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "hi");
  EXPECT_EQ(r->headers["x-reply-kind"], "greeting");
  EXPECT_EQ(r->headers["content-type"], "text/plain");
}

TEST_F(HttpTest, PostSendsBodyAndHeaders) {
  const std::string body = "{\"score\":12,\"name\":\"A\\u00e9\"}";
  auto r = Fetch({"POST", Url("/echo"), body, {{"X-Token", "abc 123"}, {"Content-Type", "application/json"}}, 5});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, body);
  EXPECT_EQ(r->headers["x-method"], "POST");
  EXPECT_EQ(r->headers["x-token"], "abc 123");
  EXPECT_EQ(r->headers["x-content-type"], "application/json");
}

TEST_F(HttpTest, OtherMethodsAndRedirects) {
  auto put = Fetch({"PUT", Url("/echo"), "payload", {}, 5});
  ASSERT_TRUE(put);
  EXPECT_EQ(put->headers["x-method"], "PUT");
  EXPECT_EQ(put->body, "payload");

  // The client follows the redirect by itself: the test sees the 200 and the body of /hello, not
  // the redirect in between.
  auto moved = Fetch({"GET", Url("/moved"), "", {}, 5});
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->status, 200);
  EXPECT_EQ(moved->body, "hi");
  EXPECT_EQ(moved->headers.count("location"), 0u) << "headers are the final answer's";
}

// A 404 came from a server, so networkError stays false and the body is kept for the caller, while
// Ok() is false because of the status.
TEST_F(HttpTest, ErrorStatusIsAnAnswerNotANetworkError) {
  auto r = Fetch({"GET", Url("/missing"), "", {}, 5});
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->networkError);
  EXPECT_FALSE(r->Ok());
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->body, "{\"error\":\"no such thing\"}");
}

TEST_F(HttpTest, TimeOutIsANetworkError) {
  // 0.2 seconds is far below the five seconds the handler may wait, so the client's limit is what
  // ends the request.
  auto r = Fetch({"GET", Url("/slow"), "", {}, 0.2});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->networkError);
  EXPECT_TRUE(r->timedOut);
  EXPECT_EQ(r->status, 0);
  EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

TEST_F(HttpTest, RefusedConnectionIsANetworkError) {
  // A port that was free a moment ago: bound, read back and closed without listening.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  // The port is left at zero, so the system picks a free one and getsockname reads it back.
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  ::close(fd);

  auto r = Fetch({"GET", "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", "", {}, 5});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->networkError);
  // A refusal comes at once and must not be mistaken for a server that is too slow.
  EXPECT_FALSE(r->timedOut);
  EXPECT_FALSE(r->error.empty());
}

TEST_F(HttpTest, RequestsThatCannotBeSentFailWithoutReachingTheServer) {
  struct Case {
    const char* what;
    HttpRequest request;
  };
  // The first value would add a header line of its own, the second name contains a space, the
  // third method carries a whole request line, and the last address is a local file. In each case
  // the callback still has to run, because Fetch() waits for it.
  const Case cases[] = {
      {"line break in a header value", {"GET", Url("/hello"), "", {{"X-Token", "a\r\nX-Admin: 1"}}, 5}},
      {"bad header name", {"GET", Url("/hello"), "", {{"X Token", "a"}}, 5}},
      {"bad method", {"GET /x HTTP/1.1\r\n", Url("/hello"), "", {}, 5}},
      {"not a web address", {"GET", "file:///etc/passwd", "", {}, 5}},
  };
  for (const auto& c : cases) {
    auto r = Fetch(c.request);
    ASSERT_TRUE(r) << c.what;
    EXPECT_TRUE(r->networkError) << c.what;
    // /hello would have answered "hi", so an empty body speaks against an answer from there.
    EXPECT_TRUE(r->body.empty()) << c.what;
  }
}

TEST_F(HttpTest, ManyRequestsAllAnswerOnce) {
  int answers = 0;
  // Odd numbers ask for /hello and even ones for /missing, so successes and error statuses are
  // mixed among the requests under way.
  for (int i = 0; i < 20; ++i)
    http_->Send({"GET", Url(i % 2 ? "/hello" : "/missing"), "", {}, 5}, [&](const HttpResponse&) { ++answers; });
  EXPECT_TRUE(PumpUntil([&] { return answers == 20; }));
  // Pumping stops as soon as the count is 20; one more drain lets a queued duplicate push it to
  // 21.
  engine::MainThread::Drain();
  EXPECT_EQ(answers, 20);
}

TEST_F(HttpTest, DestroyingTheClientDropsInFlightRequests) {
  bool called = false;
  // The handler for /slow is still waiting when the client is destroyed, so this request is
  // unfinished at that moment.
  http_->Send({"GET", Url("/slow"), "", {}, 5}, [&](const HttpResponse&) { called = true; });
  http_.reset();  // returns promptly although the server has not answered
  // A callback that had been queued anyway would run here and set the flag.
  engine::MainThread::Drain();
  EXPECT_FALSE(called);
}

// A loopback server that answers each connection with `head` and then repeats `tail` until the
// client hangs up (or a bound of time and bytes, so a broken client cannot hang the test).
class StreamingServer {
 public:
  // The socket already listens when the constructor returns, so a client can connect before the
  // thread reaches accept. Port zero again lets the system choose.
  StreamingServer(std::string head, std::string tail) : head_(std::move(head)), tail_(std::move(tail)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 4);
    thread_ = std::thread([this] { Serve(); });
  }
  // The flag ends a running send loop, and shutting the socket down wakes a thread still waiting
  // in accept. The join comes last, since Serve() uses the members until it returns.
  ~StreamingServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  size_t sent() const { return sent_; }

 private:
  void Serve() {
    // One connection is served per object, so a test creates a new server for each request.
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) return;
    char request[4096];
    (void)::recv(client, request, sizeof request, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With MSG_NOSIGNAL, writing to a connection the client has closed returns an error. Without
    // it SIGPIPE would end the test program, and a client hanging up is the expected outcome here.
    bool ok = ::send(client, head_.data(), head_.size(), MSG_NOSIGNAL) > 0;
    // Stops at 4 GiB or 20 seconds, whichever comes first, if the client keeps reading.
    while (ok && !stop_ && sent_ < (size_t{4} << 30) && std::chrono::steady_clock::now() < deadline) {
      const ssize_t n = ::send(client, tail_.data(), tail_.size(), MSG_NOSIGNAL);
      ok = n > 0;
      // send may take less than it was given, so the bytes actually accepted are counted.
      if (ok) sent_ += static_cast<size_t>(n);
    }
    ::close(client);
  }

  std::string head_, tail_;
  int fd_ = -1;
  int port_ = 0;
  // Atomic because the test thread sets the flag and reads the count while Serve() is running.
  std::atomic<bool> stop_{false};
  std::atomic<size_t> sent_{0};
  std::thread thread_;
};

// Builds one piece of a chunked body: the size in hexadecimal, a line break, the data and a line
// break. 64 KiB starts with "10000". A size of zero would mark the end of the body, so it must not
// be used for an endless one.
std::string Chunk(size_t size) {
  char length[32];
  std::snprintf(length, sizeof length, "%zx\r\n", size);
  return length + std::string(size, 'x') + "\r\n";
}

TEST(HttpLimits, EndlessAnswersEndAsNetworkErrors) {
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  struct Case {
    const char* what;
    std::string head, tail;
    size_t limit;
    bool headerLimit;
  };
  // These are the ways an answer can grow without end: with chunks, without a length, with a huge
  // declared length, under an error status, and in the headers. The last is cut off by a limit
  // other than maxBodyBytes, so it is expected to fail with tooLarge false.
  const Case cases[] = {
      {"endless chunked body", chunked, Chunk(64 * 1024), engine::kDefaultMaxBodyBytes, false},
      {"endless body without a length",
       "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", std::string(64 * 1024, 'y'), 4 * engine::kMiB, false},
      {"declared length past the limit",
       "HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n", std::string(64 * 1024, 'z'), 4 * engine::kMiB, false},
      {"error status with an endless body",
       "HTTP/1.1 500 Oops\r\nTransfer-Encoding: chunked\r\n\r\n", Chunk(1024), 64 * 1024, false},
      {"endless headers", "HTTP/1.1 200 OK\r\n", "X-Pad: " + std::string(1000, 'h') + "\r\n",
       engine::kDefaultMaxBodyBytes, true},
  };
  // One client serves all the cases, so a transfer it has broken off must leave it able to send
  // the next request.
  auto http = engine::MakeCurlHttp();
  for (const auto& c : cases) {
    StreamingServer server(c.head, c.tail);
    HttpRequest request;
    request.url = server.Url();
    request.timeoutSeconds = 15;
    request.maxBodyBytes = c.limit;
    std::optional<HttpResponse> got;
    http->Send(request, [&](const HttpResponse& r) { got = r; });
    // Waits longer than the request's own 15 seconds, so a request that hits the clock shows up as
    // timedOut and not as a missing answer.
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }, std::chrono::seconds(20))) << c.what;
    EXPECT_TRUE(got->networkError) << c.what;
    EXPECT_FALSE(got->timedOut) << c.what << ": stopped by the limit, not the clock";
    EXPECT_FALSE(got->Ok()) << c.what;
    EXPECT_EQ(got->tooLarge, !c.headerLimit) << c.what;
    EXPECT_TRUE(got->body.empty()) << c.what;
    EXPECT_NE(got->error.find("larger than the limit"), std::string::npos) << c.what << ": " << got->error;
    // The client hung up soon after the limit, not after gigabytes.
    EXPECT_LT(server.sent(), c.limit + 16 * engine::kMiB) << c.what;
  }
}

TEST_F(HttpTest, BodyLimitIsInclusive) {
  // /kilo sends 1000 bytes. A limit of 1000 lets them through; 999 fails the request and leaves
  // the body empty instead of cutting it to 999 bytes.
  for (const auto& [limit, ok] : {std::pair<size_t, bool>{1000, true}, {999, false}}) {
    HttpRequest request;
    request.url = Url("/kilo");
    request.maxBodyBytes = limit;
    auto r = Fetch(request);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Ok(), ok) << limit;
    EXPECT_EQ(r->tooLarge, !ok) << limit;
    EXPECT_EQ(r->body.size(), ok ? 1000u : 0u) << limit;
  }
}

TEST(HttpClient, SetInstallsAndNullRestoresTheCurlClient) {
  // Counts the requests and never calls back, so nothing goes out to the network and the null
  // callback below is not touched.
  struct Recorder : engine::IHttp {
    int sent = 0;
    void Send(HttpRequest, engine::HttpCallback) override { ++sent; }
  };
  auto recorder = std::make_shared<Recorder>();
  engine::Http::Set(recorder);
  engine::Http::Get("http://127.0.0.1:1/", {}, 1, nullptr);
  EXPECT_EQ(recorder->sent, 1);
  EXPECT_EQ(&engine::Http::Client(), recorder.get());
  engine::Http::Set(nullptr);
  // `recorder` is still alive, so a different address proves that another client is installed.
  EXPECT_NE(&engine::Http::Client(), recorder.get());
}

// A redirect may send the request to another host: the headers that name and prove the device
// (or carry any other credential) go to the origin they were given for only. Two loopback
// servers: 127.0.0.1 redirects, 127.0.0.2 (another host) and a second port of 127.0.0.1 (another
// origin) report what reached them.
class HttpRedirectTest : public ::testing::Test {
 protected:
  struct Seen {
    std::string method, body, headers;  // headers: "name=value;" of those the test sends, sorted
  };
  // Writes the request back into the answer. The names are tried in alphabetical order and absent
  // ones are left out, so a test can compare the whole result with one string.
  static void Record(const httplib::Request& req, httplib::Response& res) {
    std::string headers;
    for (const char* name : {"Authorization", "Content-Type", "Cookie", "X-Device-Id", "X-Device-Secret", "X-Push-Token"})
      if (req.has_header(name)) headers += std::string(name) + "=" + req.get_header_value(name) + ";";
    res.set_header("X-Seen-Method", req.method);
    res.set_header("X-Seen-Headers", headers);
    res.set_content(req.body, "text/plain");
  }
  void SetUp() override {
    // The other host can redirect too, which the case that goes there and back needs.
    target_.Get("/to", Redirect);
    for (auto* s : {&target_, &sameHost_}) {
      s->Get("/seen", Record);
      s->Post("/seen", Record);
    }
    targetPort_ = target_.bind_to_any_port("127.0.0.2");
    ASSERT_GT(targetPort_, 0) << "127.0.0.2 is a loopback address on Linux";
    samePort_ = sameHost_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(samePort_, 0);
    // /to?status=S&url=U answers S with Location U; /seen is the same origin's own report.
    source_.Get("/to", Redirect);
    source_.Post("/to", Redirect);
    source_.Get("/seen", Record);
    source_.Post("/seen", Record);
    sourcePort_ = source_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(sourcePort_, 0);
    // The threads start after every route is registered and every port is bound.
    for (auto* s : {&source_, &target_, &sameHost_}) threads_.emplace_back([s] { s->listen_after_bind(); });
    for (auto* s : {&source_, &target_, &sameHost_}) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!s->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_TRUE(s->is_running());
    }
    http_ = engine::MakeCurlHttp();
  }
  void TearDown() override {
    http_.reset();
    // All servers are told to stop before the first join. If SetUp() failed early, the list of
    // threads is empty and nothing is joined.
    for (auto* s : {&source_, &target_, &sameHost_}) s->stop();
    for (auto& t : threads_) t.join();
    engine::MainThread::Drain();
  }
  // The test chooses the status and the target through the query, so one route serves every kind
  // of redirect.
  static void Redirect(const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.get_param_value("status"));
    res.set_header("Location", req.get_param_value("url"));
  }
  std::string Source(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(sourcePort_) + path; }
  std::string Via(int status, const std::string& to) const {
    // The target is escaped because it may have a query of its own. In a nested redirect the inner
    // "&url=" would otherwise be read as a parameter of the outer address.
    return Source("/to?status=" + std::to_string(status) + "&url=" + httplib::detail::encode_query_param(to));
  }
  std::string TargetVia(int status, const std::string& to) const {
    return "http://127.0.0.2:" + std::to_string(targetPort_) + "/to?status=" + std::to_string(status) +
           "&url=" + httplib::detail::encode_query_param(to);
  }
  std::string Target() const { return "http://127.0.0.2:" + std::to_string(targetPort_) + "/seen"; }
  std::string SameHostOtherPort() const { return "http://127.0.0.1:" + std::to_string(samePort_) + "/seen"; }

  std::optional<HttpResponse> Fetch(HttpRequest request) {
    std::optional<HttpResponse> got;
    http_->Send(std::move(request), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(PumpUntil([&] { return got.has_value(); })) << "no answer in time";
    return got;
  }

  httplib::Server source_, target_, sameHost_;
  int sourcePort_ = 0, targetPort_ = 0, samePort_ = 0;
  std::vector<std::thread> threads_;
  std::shared_ptr<engine::IHttp> http_;
};

TEST_F(HttpRedirectTest, CredentialsGoToTheirOwnOriginOnly) {
  // Content-Type describes the body and not the sender, so it is the one header here that should
  // survive a change of origin.
  const engine::HttpHeaders sent = {{"X-Device-Id", "dev-1"},
                                    {"X-Device-Secret", std::string(64, 'a')},
                                    {"X-Push-Token", "tok-1"},
                                    {"Authorization", "Bearer admin"},
                                    {"Cookie", "session=1"},
                                    {"Content-Type", "application/json"}};
  // Must list the names in the order Record() tries them.
  const std::string all = "Authorization=Bearer admin;Content-Type=application/json;Cookie=session=1;"
                          "X-Device-Id=dev-1;X-Device-Secret=" + std::string(64, 'a') + ";X-Push-Token=tok-1;";
  const std::string stripped = "Content-Type=application/json;";
  struct Case {
    const char* what;
    std::string method, url;
    std::string seenMethod, seenBody, seenHeaders;
  };
  // After 301, 302 and 303 the request arrives as a GET without a body; 307 and 308 keep the POST
  // and its body. Another port counts as another origin even on the same host. In the case that
  // goes there and back, the last hop reaches the first origin again, but headers once dropped are
  // not restored.
  const Case cases[] = {
      {"302 to another host", "GET", Via(302, Target()), "GET", "", stripped},
      {"301 to another host", "GET", Via(301, Target()), "GET", "", stripped},
      {"303 from a POST to another host", "POST", Via(303, Target()), "GET", "", stripped},
      {"307 keeps the POST and its body, not the credentials", "POST", Via(307, Target()), "POST", "{\"a\":1}", stripped},
      {"308 to another host", "POST", Via(308, Target()), "POST", "{\"a\":1}", stripped},
      {"302 to another port of the same host", "GET", Via(302, SameHostOtherPort()), "GET", "", stripped},
      {"to another host and back: still stripped", "GET", Via(302, TargetVia(302, Source("/seen"))), "GET", "", stripped},
      {"302 within the origin, relative", "GET", Via(302, "/seen"), "GET", "", all},
      {"302 within the origin, absolute", "POST", Via(302, Source("/seen")), "GET", "", all},
      {"307 within the origin", "POST", Via(307, "/seen"), "POST", "{\"a\":1}", all},
      {"no redirect", "POST", Source("/seen"), "POST", "{\"a\":1}", all},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.method = c.method;
    request.url = c.url;
    request.headers = sent;
    // GET cases go out without a body, so their expected body is empty.
    if (c.method == "POST") request.body = "{\"a\":1}";
    request.timeoutSeconds = 5;
    auto r = Fetch(request);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, 200) << c.what << ": " << r->error;
    EXPECT_EQ(r->headers["x-seen-method"], c.seenMethod) << c.what;
    EXPECT_EQ(r->body, c.seenBody) << c.what;
    EXPECT_EQ(r->headers["x-seen-headers"], c.seenHeaders) << c.what;
  }
}

TEST_F(HttpRedirectTest, EndlessRedirectsEndAsANetworkError) {
  std::string url = Source("/seen");
  // Every round wraps the address so far in one more redirect, and each hop unescapes one layer.
  // Eleven rounds make eleven redirects before /seen, one more than the client follows.
  for (int i = 0; i < 11; ++i) url = Via(302, url);
  auto r = Fetch({"GET", url, "", {}, 5});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->networkError);
  EXPECT_FALSE(r->error.empty());

  url = Source("/seen");
  // Together with the eleven above this fixes the limit exactly: ten redirects still reach /seen.
  for (int i = 0; i < 10; ++i) url = Via(302, url);
  r = Fetch({"GET", url, "", {}, 5});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << "ten hops are still followed: " << r->error;
  // The first address is a valid web address, so the scheme has to be checked again for the
  // redirect's target.
  r = Fetch({"GET", Via(302, "file:///etc/passwd"), "", {}, 5});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->networkError) << "only web addresses, after a redirect too";
}

}  // namespace
