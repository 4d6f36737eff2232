// The HTTP front under connections that hold on: idle and trickling clients while others are
// answered, many requests at once, the per-address and total limits, the deadlines, and a store
// so slow that every worker waits. Clients connect from several loopback addresses
// (127.0.x.y all reach 127.0.0.1), as players behind different addresses would.
//
// The CI versions are sized by the number of cores; ZINTORA_LONG_SERVER_TESTS=1 runs the full
// sizes for longer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include "Processes.h"
#include "engine/Cores.h"
#include "server/HttpServer.h"

using namespace testing_server;
using Clock = std::chrono::steady_clock;

namespace {

bool LongRun() {
  const char* v = std::getenv("ZINTORA_LONG_SERVER_TESTS");
  return v && *v && std::string(v) != "0";
}

int Cores() { return engine::UsableCores(); }

// Raises this process's descriptor limit and returns it.
int FileLimit() {
  rlimit rl{};
  getrlimit(RLIMIT_NOFILE, &rl);
  rl.rlim_cur = rl.rlim_max;
  setrlimit(RLIMIT_NOFILE, &rl);
  getrlimit(RLIMIT_NOFILE, &rl);
  return static_cast<int>(std::min<rlim_t>(rl.rlim_cur, 1 << 20));
}

// The n-th client address: 127.<group>.<n / 200>.<1 + n % 200>, so no address holds more than
// 200 connections (under the default limit of one address).
std::string ClientAddress(int group, int n) {
  return "127." + std::to_string(group) + "." + std::to_string(n / 200) + "." + std::to_string(1 + n % 200);
}

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Socket& operator=(Socket&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

  bool Send(const std::string& bytes) const {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Reads until `until` is in what came, the peer closes, or the time is up.
  std::string ReadUntil(const std::string& until, std::chrono::milliseconds timeout) const {
    std::string got;
    auto deadline = Clock::now() + timeout;
    while (got.find(until) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[4096];
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  // True when the server closed the connection within the time (reading and dropping data).
  bool ClosedWithin(std::chrono::milliseconds timeout) const {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0) continue;
      char buf[4096];
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return true;
    }
    return false;
  }
  // Still open: nothing to read and no end of stream.
  bool Open() const {
    pollfd p{fd_, POLLIN | POLLRDHUP, 0};
    return poll(&p, 1, 0) == 0;
  }

 private:
  int fd_ = -1;
};

Socket ConnectFrom(const std::string& source, int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Socket();
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return Socket();
  }
  return Socket(fd);
}

int StatusOf(const std::string& answer) {
  if (answer.size() < 12 || answer.rfind("HTTP/1.1 ", 0) != 0) return 0;
  return std::atoi(answer.c_str() + 9);
}

const std::string kPing = "GET /ping HTTP/1.1\r\nHost: t\r\n\r\n";

// One ping on a fresh connection from 127.0.0.1; its status, 0 when none came in 5 s.
int FreshPing(int port) {
  Socket s = ConnectFrom("127.0.0.1", port);
  if (!s.ok() || !s.Send(kPing)) return 0;
  return StatusOf(s.ReadUntil("\r\n\r\nok", std::chrono::seconds(5)));
}

TEST(ServerConnections, IdleAndTricklingClientsDoNotStopAnswers) {
  const bool longRun = LongRun();
  int idleCount = longRun ? 1000 : std::min(1000, 250 * Cores());
  int trickleCount = longRun ? 200 : std::min(200, 50 * Cores());
  // The server shares this machine's descriptor limit; stay under it.
  if (int budget = FileLimit() - 200; idleCount + trickleCount > budget) {
    trickleCount = std::max(1, budget / 6);
    idleCount = std::max(1, budget - trickleCount);
  }
  const auto duration = longRun ? std::chrono::seconds(60) : std::chrono::seconds(3);

  TempDir data;
  // Deadlines past the run, so every connection is still held at the end.
  ServerProcess server({"--data-dir", data.path(), "--header-timeout", "120", "--idle-timeout", "120", "--no-access-log"});
  std::vector<Socket> idle, trickle;
  for (int i = 0; i < idleCount; ++i) idle.push_back(ConnectFrom(ClientAddress(1, i), server.port()));
  for (int i = 0; i < trickleCount; ++i) {
    trickle.push_back(ConnectFrom(ClientAddress(2, i), server.port()));
    trickle.back().Send("GET /ping HTTP/1.1\r\nHost: t\r\nX-Slow: ");
  }
  for (const auto& s : idle) ASSERT_TRUE(s.ok());
  for (const auto& s : trickle) ASSERT_TRUE(s.ok());

  Socket kept = ConnectFrom("127.0.0.1", server.port());
  int pings = 0, answered = 0, keptAnswered = 0;
  auto end = Clock::now() + duration;
  while (Clock::now() < end) {
    for (auto& s : trickle) s.Send("x");
    ++pings;
    if (FreshPing(server.port()) == 200) ++answered;
    if (kept.Send(kPing) && StatusOf(kept.ReadUntil("\r\n\r\nok", std::chrono::seconds(5))) == 200) ++keptAnswered;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int idleHeld = static_cast<int>(std::count_if(idle.begin(), idle.end(), [](const Socket& s) { return s.Open(); }));
  int trickleHeld = static_cast<int>(std::count_if(trickle.begin(), trickle.end(), [](const Socket& s) { return s.Open(); }));
  std::cout << "[figures] idle " << idleHeld << "/" << idleCount << " held, trickling " << trickleHeld << "/"
            << trickleCount << " held, pings answered " << answered << "/" << pings << " fresh and " << keptAnswered
            << "/" << pings << " kept-alive\n";
  EXPECT_EQ(answered, pings);
  EXPECT_EQ(keptAnswered, pings);
  EXPECT_EQ(idleHeld, idleCount) << "idle connections are held, not refused";
  EXPECT_EQ(trickleHeld, trickleCount);
}

TEST(ServerConnections, ManyRequestsAtOnceAreAllAnswered) {
  const int wanted = LongRun() ? 5000 : std::min(5000, 1000 * Cores());
  const int count = std::min(wanted, FileLimit() - 200);
  ASSERT_GE(count, 500);
  TempDir data;
  ServerProcess server({"--data-dir", data.path(), "--no-access-log"});

  // Every connection open first, then every request sent, then every answer read.
  std::vector<Socket> clients;
  for (int i = 0; i < count; ++i) clients.push_back(ConnectFrom(ClientAddress(3, i), server.port()));
  for (const auto& c : clients) ASSERT_TRUE(c.ok());
  for (int i = 0; i < count; ++i) {
    // Half go through the store workers, half are answered on the network threads.
    std::string path = i % 2 ? "/v1/documents/General/none" : "/ping";
    ASSERT_TRUE(clients[i].Send("GET " + path + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n"));
  }
  std::vector<std::string> answers(count);
  std::vector<pollfd> fds(count);
  for (int i = 0; i < count; ++i) fds[i] = {clients[i].fd(), POLLIN, 0};
  int open = count;
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while (open > 0 && Clock::now() < deadline) {
    if (poll(fds.data(), fds.size(), 1000) <= 0) continue;
    for (int i = 0; i < count; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = recv(fds[i].fd, buf, sizeof buf, 0);
      if (n > 0) {
        answers[i].append(buf, static_cast<size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int ok = 0;
  for (int i = 0; i < count; ++i) ok += StatusOf(answers[i]) == (i % 2 ? 404 : 200);
  std::cout << "[figures] " << ok << "/" << count << " concurrent requests answered\n";
  EXPECT_EQ(ok, count);
}

TEST(ServerConnections, LimitsRefuseWithA503AndFreeUp) {
  TempDir data;
  ServerProcess server({"--data-dir", data.path(), "--max-connections-per-address", "3", "--max-connections", "5"});
  auto refused = [&](const std::string& from) {
    Socket s = ConnectFrom(from, server.port());
    std::string answer = s.ReadUntil("\r\n\r\n", std::chrono::seconds(5));
    return StatusOf(answer) == 503 && answer.find("Connection: close") != std::string::npos &&
           s.ClosedWithin(std::chrono::seconds(5));
  };
  std::vector<Socket> held;
  for (int i = 0; i < 3; ++i) held.push_back(ConnectFrom("127.5.0.1", server.port()));
  // The server counts a connection once it has taken it; a ping through each makes sure.
  for (auto& s : held) ASSERT_EQ(StatusOf((s.Send(kPing), s.ReadUntil("\r\n\r\nok", std::chrono::seconds(5)))), 200);
  EXPECT_TRUE(refused("127.5.0.1")) << "a fourth from one address";
  for (int i = 0; i < 2; ++i) held.push_back(ConnectFrom("127.5.0.2", server.port()));
  for (size_t i = 3; i < held.size(); ++i)
    ASSERT_EQ(StatusOf((held[i].Send(kPing), held[i].ReadUntil("\r\n\r\nok", std::chrono::seconds(5)))), 200);
  EXPECT_TRUE(refused("127.5.0.3")) << "a sixth in total";

  held.erase(held.begin());
  // The freed place is taken again once the server has seen the close.
  int status = 0;
  for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
    Socket s = ConnectFrom("127.5.0.1", server.port());
    s.Send(kPing);
    status = StatusOf(s.ReadUntil("\r\n\r\n", std::chrono::seconds(5)));
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(status, 200);
}

TEST(ServerConnections, DeadlinesCloseSilentSlowAndIdleConnections) {
  TempDir data;
  ServerProcess server({"--data-dir", data.path(), "--header-timeout", "1", "--idle-timeout", "1"});
  Socket silent = ConnectFrom("127.0.0.1", server.port());
  Socket slow = ConnectFrom("127.0.0.1", server.port());
  Socket kept = ConnectFrom("127.0.0.1", server.port());
  ASSERT_TRUE(kept.Send(kPing));
  ASSERT_EQ(StatusOf(kept.ReadUntil("\r\n\r\nok", std::chrono::seconds(5))), 200);
  slow.Send("GET /ping HTTP/1.1\r\n");
  bool slowClosed = false;
  for (int i = 0; i < 50 && !slowClosed; ++i) {
    // A header line that never ends, one byte at a time.
    if (!slow.Send("x")) slowClosed = true;
    else slowClosed = slow.ClosedWithin(std::chrono::milliseconds(200));
  }
  EXPECT_TRUE(slowClosed) << "a trickle does not outlive the header deadline";
  EXPECT_TRUE(silent.ClosedWithin(std::chrono::seconds(5)));
  EXPECT_TRUE(kept.ClosedWithin(std::chrono::seconds(5)));
  EXPECT_EQ(FreshPing(server.port()), 200);
}

TEST(ServerConnections, PipelinedContinuedAndHeadRequests) {
  TempDir data;
  ServerProcess server({"--data-dir", data.path()});
  struct Case {
    const char* what;
    std::string send;
    std::vector<std::string> expect;  // in this order
  } cases[] = {
      {"two requests in one packet", kPing + kPing, {"HTTP/1.1 200", "ok", "HTTP/1.1 200", "ok"}},
      {"a body announced with Expect: 100-continue",
       "PUT /v1/documents/inviteUsers/devE HTTP/1.1\r\nHost: t\r\nX-Device-Id: devE\r\nExpect: 100-continue\r\n"
       "Content-Length: 8\r\n\r\n",
       {"HTTP/1.1 100 Continue"}},
      {"HEAD has the length and no body", "HEAD /ping HTTP/1.1\r\nHost: t\r\n\r\n", {"HTTP/1.1 200", "Content-Length: 2\r\n"}},
      {"not HTTP", "HELLO\r\n\r\n", {"HTTP/1.1 400"}},
      {"a header past the limit", "GET /ping HTTP/1.1\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n", {"HTTP/1.1 431"}},
  };
  for (const auto& c : cases) {
    Socket s = ConnectFrom("127.0.0.1", server.port());
    ASSERT_TRUE(s.Send(c.send)) << c.what;
    // The parts, in order; the answers may come in several reads.
    auto missing = [&](const std::string& got) -> const std::string* {
      size_t at = 0;
      for (const auto& part : c.expect) {
        at = got.find(part, at);
        if (at == std::string::npos) return &part;
        at += part.size();
      }
      return nullptr;
    };
    std::string got;
    for (auto deadline = Clock::now() + std::chrono::seconds(5); missing(got) && Clock::now() < deadline;)
      got += s.ReadUntil(c.expect.back(), std::chrono::milliseconds(200));
    const std::string* part = missing(got);
    ASSERT_EQ(part, nullptr) << c.what << ": no \"" << *part << "\" in " << got;
    if (std::string(c.what).rfind("a body", 0) == 0) {
      s.Send(R"({"a":1})" " ");
      EXPECT_EQ(StatusOf(s.ReadUntil("\r\n\r\n", std::chrono::seconds(5))), 201) << c.what;
    }
    if (std::string(c.what).rfind("HEAD", 0) == 0) {
      EXPECT_EQ(got.find("\r\n\r\nok"), std::string::npos) << got;
    }
  }
}

// A store that holds every call until released: all workers busy, as with a stalled database.
class StalledStore : public server::Store {
 public:
  std::optional<server::StoredDocument> Get(std::string_view, std::string_view) override {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    return std::nullopt;
  }
  server::WriteOutcome Put(std::string_view, std::string_view, std::string_view, server::Expect,
                           int64_t) override {
    return {};
  }
  std::string Describe() const override { return "stalled"; }
  bool WaitFor(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_ >= n; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool released_ = false;
};

TEST(ServerConnections, AStalledStoreStallsNeitherPingsNorTheQueueLimit) {
  StalledStore store;
  server::ServerConfig config;
  config.port = 0;
  config.threads = 2;
  config.maxQueuedRequests = 4;  // the two running count too
  config.accessLog = false;
  server::HttpServer http(config, store);
  std::string error;
  int port = http.Bind(error);
  ASSERT_GT(port, 0) << error;
  std::thread runner([&] { http.Run(); });

  const std::string read = "GET /v1/documents/General/x HTTP/1.1\r\nHost: t\r\n\r\n";
  std::vector<Socket> waiting;
  for (int i = 0; i < 4; ++i) {
    waiting.push_back(ConnectFrom("127.0.0.1", port));
    waiting.back().Send(read);
  }
  EXPECT_TRUE(store.WaitFor(2)) << "both workers took a request";
  // The four are read by the network threads in their own time; the fifth must come after them.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (http.QueuedRequests() < 4 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(http.QueuedRequests(), 4u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FreshPing(port), 200) << "pings do not wait for the store";
  Socket over = ConnectFrom("127.0.0.1", port);
  over.Send(read);
  std::string busy = over.ReadUntil("}", std::chrono::seconds(5));
  EXPECT_EQ(StatusOf(busy), 503) << busy;
  EXPECT_NE(busy.find("Retry-After: 1"), std::string::npos) << busy;

  store.Release();
  for (auto& s : waiting) EXPECT_EQ(StatusOf(s.ReadUntil("\r\n\r\n", std::chrono::seconds(10))), 404);
  http.Stop();
  runner.join();
}

}  // namespace
