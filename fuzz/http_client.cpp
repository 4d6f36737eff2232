// Fuzz target of the web client's answer handling (status lines, headers, bodies, chunking,
// redirects) through a loopback server that sends the input as its raw answer. Every request
// must be answered exactly once, a body never passes its limit, and header names are lower case.
//
// Redirects may name any host. So that no request can leave this machine, the target first
// moves itself into a network namespace of its own, which has nothing but a loopback device;
// where that is not allowed it only takes inputs that name no other host.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/Console.h"
#include "engine/Http.h"
#include "engine/MainThread.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

bool IsolateNetwork() {
  if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  ifreq ifr{};
  std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
  ifr.ifr_flags |= IFF_UP;
  up = up && ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
  close(fd);
  return up;
}

// Answers each connection with the current input, then closes it.
class RawServer {
 public:
  RawServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "bind the loopback server");
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    listen(fd_, 16);
    thread_ = std::thread([this] { Serve(); });
  }
  void SetAnswer(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }
  int port = 0;

 private:
  void Serve() {
    for (;;) {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      timeval tv{0, 200000};
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      char request[8192];
      (void)recv(client, request, sizeof request, 0);
      std::string answer;
      {
        std::lock_guard lock(mutex_);
        answer = answer_;
      }
      (void)send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      shutdown(client, SHUT_WR);
      close(client);
    }
  }
  int fd_ = -1;
  std::mutex mutex_;
  std::string answer_;
  std::thread thread_;
};

bool NamesAnotherHost(const std::string& input, int port) {
  const std::string self = "//127.0.0.1:" + std::to_string(port) + "/";
  for (size_t at = input.find("//"); at != std::string::npos; at = input.find("//", at + 2))
    if (input.compare(at, self.size(), self) != 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool isolated = [] {
    engine::Console::SetQuiet(true);
    const bool ok = IsolateNetwork();
    if (!ok) fprintf(stderr, "http_client: no network namespace; inputs naming other hosts are skipped\n");
    return ok;
  }();
  static RawServer* server = new RawServer();
  static std::shared_ptr<engine::IHttp> http = engine::MakeCurlHttp();
  if (size < 1) return 0;
  std::string answer(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!isolated && NamesAnotherHost(answer, server->port)) return 0;
  // The first byte picks the body limit, so both sides of it are reached.
  const size_t limit = data[0] & 1 ? engine::kDefaultMaxBodyBytes : data[0];
  server->SetAnswer(answer);

  engine::HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(server->port) + "/";
  request.timeoutSeconds = 2;
  request.maxBodyBytes = limit;
  int answers = 0;
  std::optional<engine::HttpResponse> got;
  http->Send(request, [&](const engine::HttpResponse& r) {
    ++answers;
    got = r;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!got && std::chrono::steady_clock::now() < deadline) {
    engine::MainThread::Drain();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  Check(got.has_value(), "every request is answered");
  engine::MainThread::Drain();
  Check(answers == 1, "a request is answered once");
  if (got->networkError) {
    Check(got->status == 0 && got->body.empty(), "a network error carries no answer");
    Check(!got->error.empty(), "a network error says why");
  } else {
    Check(got->body.size() <= limit, "a body never passes its limit");
    for (const auto& [name, value] : got->headers)
      for (char c : name) Check(!(c >= 'A' && c <= 'Z'), "header names are lower case");
  }
  return 0;
}
