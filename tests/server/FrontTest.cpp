// The server behind a load balancer: who the client is (PROXY protocol v1 and v2,
// X-Forwarded-For) and who may say so, the country claim, the per-address limit per real
// client, readiness while the store comes and goes, the drain on SIGTERM, and /metrics. The
// proxy is 127.0.0.2 and a stranger 127.0.0.3 (every 127.x address reaches the server).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "ServerFixture.h"
#include "server/ClientAddress.h"

using namespace testing_server;
using server::ParseProxyHeader;
using server::ProxyHeader;
using Clock = std::chrono::steady_clock;

namespace {

// Start() appends "/32" to kProxy and passes it as a trusted proxy. kStranger is never put in that
// list, so the same headers sent from it show what an untrusted peer may not do.
const std::string kProxy = "127.0.0.2", kStranger = "127.0.0.3";
// The same text goes to the server in its environment and into the query of each /country/
// request, so the two must stay equal for the lookups to be answered.
const std::string kKey = "country-key-for-the-front-tests";
const std::string kToken = "admin-token-for-the-front-tests";

// A PROXY v2 header: `command` 0 LOCAL or 1 PROXY, `family` 1 IPv4 or 2 IPv6, the source address.
std::string ProxyV2(int command, int family, const std::string& source) {
  // The signature holds a NUL as its fifth byte, so the length 12 is given explicitly. Built from
  // the bare literal, the string would end after the first four bytes.
  std::string h("\r\n\r\n\0\r\nQUIT\n", 12);
  // The high four bits are the protocol version, 2, and the low four the command: PROXY gives 0x21
  // and LOCAL 0x20.
  h.push_back(static_cast<char>(0x20 | command));
  // The high four bits are the family and the low four the transport, 1 for a stream: IPv4 gives
  // 0x11, IPv6 0x21. Family 0 matches neither branch below and leaves the address block empty.
  h.push_back(static_cast<char>(family << 4 | 1));
  std::string addresses;
  if (family == 1) {
    in_addr a{};
    inet_pton(AF_INET, source.c_str(), &a);
    addresses.append(reinterpret_cast<const char*>(&a), 4).append("\x7f\0\0\x01", 4).append("\x15\xb3\x00\x50", 4);
  } else if (family == 2) {
    in6_addr a{};
    inet_pton(AF_INET6, source.c_str(), &a);
    // Source and destination take 16 bytes each, the destination being ::1. With the four port
    // bytes below, the block is 36 bytes long.
    addresses.append(reinterpret_cast<const char*>(&a), 16).append(std::string(15, '\0') + "\x01");
    addresses.append("\x15\xb3\x00\x50", 4);
  }
  // The length is big-endian and counts only what follows the 16 fixed bytes: 12 is sent as 00 0c,
  // 36 as 00 24, and an empty LOCAL block as 00 00.
  h.push_back(static_cast<char>(addresses.size() >> 8));
  h.push_back(static_cast<char>(addresses.size() & 0xff));
  return h + addresses;
}

// A raw TCP client that can choose its source address and send a request in pieces. The destructor
// closes the descriptor, so each object must stay its only owner: the tests keep sockets as locals
// or behind unique_ptr and do not copy them.
class Socket {
 public:
  Socket(const std::string& from, int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in src{}, dst{};
    src.sin_family = dst.sin_family = AF_INET;
    // Binding to this address decides which peer the server sees. The source port stays 0, so the
    // kernel picks a free one and many sockets can share one address.
    inet_pton(AF_INET, from.c_str(), &src.sin_addr);
    dst.sin_port = htons(static_cast<uint16_t>(port));
    dst.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failure of either call leaves fd_ at -1 and ok() false. The SIGTERM test relies on this to
    // notice that connections are being refused.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&dst), sizeof dst) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  bool Send(const std::string& bytes) const {
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the whole test program. Here it returns false, as does a partly accepted write.
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // One whole answer (headers and Content-Length body), or what came before 10 s or the close.
  std::string Answer() const {
    std::string got;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      // The text is looked at again on each pass, because headers and body may arrive in any
      // number of pieces.
      if (size_t end = got.find("\r\n\r\n"); end != std::string::npos) {
        std::smatch m;
        // The match results point into this string, so it needs a name and must live until m[1]
        // has been read.
        std::string head = got.substr(0, end);
        // An answer without Content-Length counts as having an empty body and is complete at the
        // blank line.
        size_t length = std::regex_search(head, m, std::regex("Content-Length: (\\d+)")) ? std::stoul(m[1]) : 0;
        // The 4 is the blank line's own "\r\n\r\n". With headers ending at 50 and a length of 2,
        // 56 bytes are needed. Bytes beyond that are not kept for a later call, so on a kept
        // connection the next request is sent only after this answer was read.
        if (got.size() >= end + 4 + length) return got;
      }
      pollfd p{fd_, POLLIN, 0};
      // The short wait brings the loop back to its deadline check about every 200 ms while the
      // server is silent.
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[4096];
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      // Zero means the server closed and a negative value an error. Either way the caller gets the
      // part already read, possibly an empty string.
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }

 private:
  int fd_ = -1;
};

// The prefix is nine characters long, so atoi starts at the code: "HTTP/1.1 503 ..." gives 503. An
// empty or foreign answer gives 0, which matches no status the tests expect.
int StatusOf(const std::string& answer) { return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0; }
std::string BodyOf(const std::string& answer) {
  size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

// `bytes` on a fresh connection from `from`; the answer.
std::string Exchange(const std::string& from, int port, const std::string& bytes) {
  Socket s(from, port);
  // A failed connection or send becomes an empty answer and so status 0, which lets callers check
  // the status alone. The socket closes on return and does not count against later connections.
  if (!s.ok() || !s.Send(bytes)) return "";
  return s.Answer();
}

// Each line in `headers` must bring its own "\r\n"; the last "\r\n" added here is the blank line
// that ends the request.
std::string Get(const std::string& path, const std::string& headers = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: t\r\n" + headers + "\r\n";
}

// A server whose country table knows 203.0.113.0/24 (FR) and 198.51.100.0/24 (DE), with 127.0.0.2 as its proxy.
class FrontTest : public ::testing::Test {
 protected:
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) {
    // The temporary stream is closed at the end of this statement, so the table is complete on
    // disk before the process is created.
    std::ofstream(data.path() + "/country_ranges.txt") << "203.0.113.0/24 FR\n198.51.100.0/24 DE\n";
    std::vector<std::string> args{"--data-dir", data.path(), "--trusted-proxy", kProxy + "/32,::1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<ServerProcess>(args, std::map<std::string, std::string>{{"ZINTORA_COUNTRY_KEY", kKey},
                                                                                   {"ZINTORA_ADMIN_TOKEN", kToken}});
  }
  // One directory serves all servers that a test starts, so a later one finds what an earlier one
  // stored. Each test gets its own.
  TempDir data;
};

TEST(ProxyHeaders, VersionsOneAndTwo) {
  struct Case {
    const char* what;
    // A std::string rather than a C string, since the v2 headers contain NUL bytes.
    std::string bytes;
    ProxyHeader::State state;
    std::string source;
  } cases[] = {
      {"v1 TCP4", "PROXY TCP4 203.0.113.9 10.0.0.1 5555 80\r\nGET /", ProxyHeader::State::Done, "203.0.113.9"},
      {"v1 TCP6", "PROXY TCP6 2001:db8::5 2001:db8::1 5555 80\r\n", ProxyHeader::State::Done, "2001:db8::5"},
      {"v1 UNKNOWN", "PROXY UNKNOWN\r\n", ProxyHeader::State::Done, ""},
      {"v1 cut short", "PROXY TCP4 203.0.1", ProxyHeader::State::NeedMore, ""},
      {"v1 signature cut short", "PRO", ProxyHeader::State::NeedMore, ""},
      {"v1 family and address disagree", "PROXY TCP4 2001:db8::5 10.0.0.1 1 2\r\n", ProxyHeader::State::Invalid, ""},
      {"v1 not an address", "PROXY TCP4 999.0.0.1 10.0.0.1 1 2\r\n", ProxyHeader::State::Invalid, ""},
      {"v1 bad port", "PROXY TCP4 1.2.3.4 10.0.0.1 1 65536\r\n", ProxyHeader::State::Invalid, ""},
      {"v1 line past 107 bytes", "PROXY TCP4 " + std::string(120, '1'), ProxyHeader::State::Invalid, ""},
      {"v2 IPv4", ProxyV2(1, 1, "198.51.100.4") + "GET", ProxyHeader::State::Done, "198.51.100.4"},
      {"v2 IPv6", ProxyV2(1, 2, "2001:db8::7"), ProxyHeader::State::Done, "2001:db8::7"},
      {"v2 LOCAL", ProxyV2(0, 0, ""), ProxyHeader::State::Done, ""},
      {"v2 cut short", ProxyV2(1, 1, "198.51.100.4").substr(0, 20), ProxyHeader::State::NeedMore, ""},
      {"v2 bad version", "\r\n\r\n" + std::string(1, '\0') + "\r\nQUIT\n\x11\x11" + std::string(2, '\0'),
       ProxyHeader::State::Invalid, ""},
      {"HTTP", "GET / HTTP/1.1\r\n", ProxyHeader::State::NotProxy, ""},
      {"a blank line first", "\r\nGET / HTTP/1.1\r\n", ProxyHeader::State::NotProxy, ""},
  };
  // Some rows sit close to a boundary. The cut v2 header has 20 of its 28 bytes, so more input
  // could still complete it. The overlong v1 line has no line end after 131 bytes and is invalid
  // rather than unfinished. The blank line shares its first bytes with the v2 signature and then
  // departs from it, so it is no proxy header.
  for (const auto& c : cases) {
    ProxyHeader h = ParseProxyHeader(c.bytes);
    EXPECT_EQ(h.state, c.state) << c.what;
    EXPECT_EQ(h.source, c.source) << c.what;
    // Only the v2 IPv4 row ends in "GET". It checks that `length` covers exactly the header: 16
    // fixed bytes and 12 of addresses, so the request starts at offset 28.
    if (h.state == ProxyHeader::State::Done && c.bytes.size() > 3 && c.bytes.substr(c.bytes.size() - 3) == "GET") {
      EXPECT_EQ(c.bytes.substr(h.length), "GET") << c.what;
    }
  }
}

TEST(ProxyHeaders, ForwardedForChainsAndRanges) {
  server::AddressRanges trusted;
  // Spaces after a comma are accepted, and an address without a prefix length stands for itself
  // alone.
  ASSERT_TRUE(trusted.Parse("10.0.0.0/8, 127.0.0.2,2001:db8:ff::/48"));
  // A list is refused as a whole: a prefix longer than the address, a missing octet, an empty
  // list, an empty entry after a good one, or a host name. Each attempt uses a fresh object, so
  // `trusted` is untouched.
  for (const char* bad : {"10.0.0.0/33", "10.0.0/8", "", "10.0.0.0/8,,", "::/129", "host"})
    EXPECT_FALSE(server::AddressRanges().Parse(bad)) << bad;
  EXPECT_TRUE(trusted.Contains("::ffff:10.1.2.3")) << "IPv4-mapped";
  EXPECT_FALSE(trusted.Contains("11.0.0.1"));

  struct Case {
    const char* what;
    std::string peer;
    // One element for each header line; a single line may itself hold a comma-separated chain.
    std::vector<std::string_view> headers;
    std::string client;
  } cases[] = {
      {"an untrusted peer's header is ignored", "198.51.100.1", {"203.0.113.9"}, "198.51.100.1"},
      {"one hop", "10.0.0.1", {"203.0.113.9"}, "203.0.113.9"},
      {"trusted hops are passed over", "10.0.0.1", {"203.0.113.9, 10.2.0.1 ,127.0.0.2"}, "203.0.113.9"},
      {"a client's own entries left of the first untrusted one are not believed", "10.0.0.1",
       {"1.1.1.1, 203.0.113.9, 10.2.0.1"}, "203.0.113.9"},
      {"several headers read as one list", "10.0.0.1", {"203.0.113.9", "10.2.0.1"}, "203.0.113.9"},
      {"all trusted: the leftmost", "10.0.0.1", {"10.9.9.9, 10.2.0.1"}, "10.9.9.9"},
      {"not an address: the last trusted hop", "10.0.0.1", {"203.0.113.9, unknown, 10.2.0.1"}, "10.2.0.1"},
      {"ports and brackets", "10.0.0.1", {"[2001:db8::5]:443"}, "2001:db8::5"},
      {"IPv4 with a port", "10.0.0.1", {"203.0.113.9:5555"}, "203.0.113.9"},
      {"IPv4-mapped becomes IPv4", "10.0.0.1", {"::ffff:203.0.113.9"}, "203.0.113.9"},
      {"no header", "10.0.0.1", {}, "10.0.0.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(server::ForwardedClient(c.peer, c.headers, trusted), c.client) << c.what;
}

TEST_F(FrontTest, ProxyProtocolIsTakenFromTheTrustedProxyOnly) {
  auto server = Start();
  // /country/ makes the address the server believes in visible: FR or DE from the table, 404 for
  // an address outside it.
  const std::string country = Get("/country/?key=" + kKey);
  struct Case {
    const char* what;
    std::string from, header;
    int status;
    std::string body;
  } cases[] = {
      {"v1 from the proxy", kProxy, "PROXY TCP4 203.0.113.9 127.0.0.1 5555 80\r\n", 200, "FR"},
      {"v2 from the proxy", kProxy, ProxyV2(1, 1, "198.51.100.4"), 200, "DE"},
      {"v2 IPv6 from the proxy: not in the table", kProxy, ProxyV2(1, 2, "2001:db8::7"), 404, ""},
      {"v1 from a stranger", kStranger, "PROXY TCP4 203.0.113.9 127.0.0.1 5555 80\r\n", 400, ""},
      {"v2 from a stranger", kStranger, ProxyV2(1, 1, "203.0.113.9"), 400, ""},
      {"a broken header from the proxy", kProxy, "PROXY TCP4 203.0.113.9\r\n", 400, ""},
      {"the header cut over two packets", kProxy, "PROXY TCP4 203.0.", 200, "FR"},
  };
  for (const auto& c : cases) {
    Socket s(c.from, server->port());
    ASSERT_TRUE(s.Send(c.header)) << c.what;
    // The case is picked by its label, so renaming it would drop the second half of its header.
    if (std::string(c.what).find("two packets") != std::string::npos) {
      // The pause lets the server read "PROXY TCP4 203.0." by itself, before the rest turns it
      // into 203.0.113.9.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      s.Send("113.9 127.0.0.1 5555 80\r\n");
    }
    // The result is not checked, because a refused header may already have closed the connection.
    // The answer below decides.
    s.Send(country);
    std::string answer = s.Answer();
    EXPECT_EQ(StatusOf(answer), c.status) << c.what << ": " << answer;
    if (c.status == 200) {
      EXPECT_EQ(BodyOf(answer), c.body) << c.what;
    }
  }
  // LOCAL is the proxy's own health check: it answers, as the proxy.
  EXPECT_EQ(StatusOf(Exchange(kProxy, server->port(), ProxyV2(0, 0, "") + Get("/ping"))), 200);
  std::string log = server->LogOnceItHas("2001:db8::7 GET");
  EXPECT_NE(log.find("203.0.113.9 GET /country/ 200"), std::string::npos) << "the access log names the client\n" << log;
  EXPECT_NE(log.find("2001:db8::7 GET /country/ 404"), std::string::npos) << log;
}

TEST_F(FrontTest, ForwardedForAndXCountryOnlyThroughTheProxy) {
  auto server = Start();
  const std::string country = "/country/?key=" + kKey;
  struct Case {
    const char* what;
    std::string from, headers;
    int status;
    std::string body;
  } cases[] = {
      {"one hop", kProxy, "X-Forwarded-For: 198.51.100.4\r\n", 200, "DE"},
      {"a chain through another trusted hop", kProxy, "X-Forwarded-For: 203.0.113.9, 127.0.0.2\r\n", 200, "FR"},
      {"a client's forged entry left of the real one", kProxy, "X-Forwarded-For: 198.51.100.4, 203.0.113.9\r\n", 200,
       "FR"},
      {"from a stranger it is not believed", kStranger, "X-Forwarded-For: 203.0.113.9\r\n", 404, ""},
      {"the proxy's X-Country for a client not in the table", kProxy,
       "X-Forwarded-For: 192.0.2.1\r\nX-Country: IL\r\n", 200, "IL"},
      {"the table still comes first", kProxy, "X-Forwarded-For: 203.0.113.9\r\nX-Country: IL\r\n", 200, "FR"},
      {"a stranger's X-Country", kStranger, "X-Country: IL\r\n", 404, ""},
      {"loopback alone is no proxy", "127.0.0.1", "X-Country: IL\r\n", 404, ""},
  };
  for (const auto& c : cases) {
    std::string answer = Exchange(c.from, server->port(), Get(country, c.headers));
    EXPECT_EQ(StatusOf(answer), c.status) << c.what << ": " << answer;
    if (c.status == 200) {
      EXPECT_EQ(BodyOf(answer), c.body) << c.what;
    }
  }
  // Each request on one kept-alive proxy connection is its own client.
  Socket kept(kProxy, server->port());
  // A client remembered from the first request would answer FR again for the second; the differing
  // codes rule that out.
  for (auto [client, code] : {std::pair{"203.0.113.9", "FR"}, {"198.51.100.4", "DE"}}) {
    kept.Send(Get(country, std::string("X-Forwarded-For: ") + client + "\r\n"));
    EXPECT_EQ(BodyOf(kept.Answer()), code) << client;
  }
  std::string log = server->LogOnceItHas("192.0.2.1 GET /country/ 200");
  EXPECT_NE(log.find("192.0.2.1 GET /country/ 200"), std::string::npos) << "the access log names the client\n" << log;

  // The old server object goes before the new one is built. Plain assignment would run Start()
  // first, with two servers on one data directory for a moment.
  server.reset();
  server = Start({"--test-trust-x-country"});
  EXPECT_EQ(BodyOf(Exchange(kStranger, server->port(), Get(country, "X-Country: IL\r\n"))), "IL") << "the test flag";
}

TEST_F(FrontTest, TheConnectionLimitCountsRealClientsNotTheProxy) {
  auto server = Start({"--max-connections-per-address", "2"});
  const std::string ping = Get("/ping");
  // Opens a connection, sends the optional proxy header and a ping, and returns the status. The
  // socket stays in `held`, so it remains open and keeps counting towards the limit.
  auto through = [&](std::vector<std::unique_ptr<Socket>>& held, const std::string& from, const std::string& header) {
    // Held by pointer, so that a growing vector moves pointers and never copies a socket, which
    // would close its descriptor.
    held.push_back(std::make_unique<Socket>(from, server->port()));
    held.back()->Send(header + ping);
    return StatusOf(held.back()->Answer());
  };
  std::vector<std::unique_ptr<Socket>> held;
  // The proxy's own connections (X-Forwarded-For style) are many, past the limit of one address.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(through(held, kProxy, ""), 200) << "proxy connection " << i;
  const std::string a = "PROXY TCP4 203.0.113.9 127.0.0.1 5555 80\r\n", b = ProxyV2(1, 1, "198.51.100.4");
  EXPECT_EQ(through(held, kProxy, a), 200);
  EXPECT_EQ(through(held, kProxy, a), 200);
  EXPECT_EQ(through(held, kProxy, a), 503) << "a third from one client";
  EXPECT_EQ(through(held, kProxy, b), 200) << "another client is not held back";
  // Without a proxy header the stranger's own peer address is the one counted.
  EXPECT_EQ(through(held, kStranger, ""), 200);
  EXPECT_EQ(through(held, kStranger, ""), 200);
  EXPECT_EQ(through(held, kStranger, ""), 503) << "a direct client as before";
}

class FrontStoreTest : public ServerFixture {};
INSTANTIATE_TEST_SUITE_P(, FrontStoreTest, ::testing::Values("sqlite", "redis"), ServerFixture::StoreName);

// The figure of one sample line ("name{labels} value") in the metrics text; -1 when absent.
double Sample(const std::string& text, const std::string& series) {
  std::istringstream in(text);
  // The space after the series name makes the match exact, so a longer name with the same
  // beginning, or the same name with labels, is passed over. Labels must be written in the order
  // the server prints them.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(series + " ", 0) == 0) return std::stod(line.substr(series.size() + 1));
  return -1;
}

TEST_P(FrontStoreTest, ReadyFollowsTheStoreAndPingDoesNot) {
  auto server = Start({"--admin-token", kToken});
  auto c = Client(*server);
  // A generous limit, since /ready may have to wait on a store that does not respond before it can
  // answer.
  c.set_read_timeout(30);
  ASSERT_ANSWER(c.Get("/ready"), 200);
  sqlite3* holder = nullptr;
  if (redis) {
    redis->Kill();
  } else {
    // Another process holding the file's write lock: the writer can take no write.
    ASSERT_EQ(sqlite3_open((data.path() + "/zintora.sqlite3").c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write
    // and block nobody.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ASSERT_ANSWER(c.Get("/ready"), 503);
  ASSERT_ANSWER(c.Get("/ping"), 200);
  // Asked only of Redis, which is gone altogether. The SQLite holder has taken no more than the
  // write lock.
  if (redis) ASSERT_ANSWER(c.Get("/v1/documents/General/generalData"), 503);
  if (redis) {
    redis->Restart();
  } else {
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  }
  int status = 0;
  // Recovery may take a moment, so /ready is asked until it gives 200 or ten seconds pass. A
  // request without an answer counts as status 0 and is tried again.
  for (auto until = Clock::now() + std::chrono::seconds(10); status != 200 && Clock::now() < until;) {
    auto r = c.Get("/ready");
    status = r ? r->status : 0;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, 200) << "ready again once the store answers";
  auto metrics = c.Get("/metrics", {{"Authorization", "Bearer " + kToken}});
  ASSERT_TRUE(metrics);
  if (redis) {
    EXPECT_GE(Sample(metrics->body, "zintora_store_errors_total"), 1) << metrics->body;
  }
  // A lower bound, because the retries above may have met further 503 answers.
  EXPECT_GE(Sample(metrics->body, R"(zintora_http_requests_total{method="GET",route="/ready",status="503"})"), 1);
}

TEST_F(FrontTest, SigtermFinishesTheRequestInFlightThenExits) {
  auto server = Start({"--drain-timeout", "10"});
  const std::string body = R"({"a":1})";
  Socket inFlight("127.0.0.1", server->port());
  // Content-Length announces all 7 bytes of the body, but only `{"a` is sent, so the request is
  // begun and cannot finish yet.
  ASSERT_TRUE(inFlight.Send("PUT /v1/documents/inviteUsers/devD HTTP/1.1\r\nHost: t\r\nX-Device-Id: devD\r\n"
                            "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + body.substr(0, 3)));
  // Gives the server time to read the partial request; otherwise the signal could arrive before
  // anything is in flight.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  server->Signal(SIGTERM);
  // It stops accepting while the request is still coming in.
  bool refused = false;
  for (auto until = Clock::now() + std::chrono::seconds(5); !refused && Clock::now() < until;) {
    // The probe is a temporary and closes at once if it does get in, so it leaves no connection
    // for the drain to wait on.
    refused = !Socket("127.0.0.1", server->port()).ok();
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(refused) << "no new connection once draining";
  // The remaining `":1}` completes the body, which must still be stored and answered although the
  // server is already draining.
  ASSERT_TRUE(inFlight.Send(body.substr(3)));
  std::string answer = inFlight.Answer();
  EXPECT_EQ(StatusOf(answer), 201) << answer;
  EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
  EXPECT_EQ(server->Wait(std::chrono::seconds(10)), 0);

  // A request that never completes holds the exit back only for the drain time.
  server = Start({"--drain-timeout", "1"});
  Socket stuck("127.0.0.1", server->port());
  // One byte of the announced 100 is sent and the rest never follows, so only the drain timeout
  // can end the wait.
  ASSERT_TRUE(stuck.Send("PUT /v1/documents/inviteUsers/devE HTTP/1.1\r\nHost: t\r\nContent-Length: 100\r\n\r\n{"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  server->Signal(SIGTERM);
  // Eight seconds leave room around the one-second drain, and the exit code must still be 0.
  EXPECT_EQ(server->Wait(std::chrono::seconds(8)), 0);
  // A third server on the same directory shows that the write answered during the first drain
  // reached the store.
  auto again = Start();
  auto doc = httplib::Client("127.0.0.1", again->port()).Get("/v1/documents/inviteUsers/devD", {{"X-Device-Id", "devD"}});
  ASSERT_ANSWER(doc, 200);
  EXPECT_EQ(doc->body, body) << "the drained write is kept";
}

TEST_F(FrontTest, MetricsTextParsesAndCounts) {
  const int metricsPort = FreePort();
  auto server = Start({"--metrics-bind", "127.0.0.1:" + std::to_string(metricsPort)});
  auto c = httplib::Client("127.0.0.1", server->port());
  // The requests from here to the scrape fix the exact counts checked at the end: three pings, one
  // unknown path, one write and one refused /metrics. Adding a request here changes those figures.
  for (int i = 0; i < 3; ++i) ASSERT_ANSWER(c.Get("/ping"), 200);
  ASSERT_ANSWER(c.Get("/no/such/path"), 404);
  ASSERT_ANSWER(c.Put("/v1/documents/inviteUsers/devM", {{"X-Device-Id", "devM"}}, R"({"a":1})", "application/json"),
                201);
  ASSERT_ANSWER(c.Get("/metrics"), 403);
  auto withToken = c.Get("/metrics", {{"Authorization", "Bearer " + kToken}});
  ASSERT_ANSWER(withToken, 200);
  // The separate address gives the metrics without a token, while the main port has just refused
  // that with 403.
  auto m = httplib::Client("127.0.0.1", metricsPort).Get("/metrics");
  ASSERT_ANSWER(m, 200);
  EXPECT_EQ(m->get_header_value("Content-Type").rfind("text/plain; version=0.0.4", 0), 0u);
  EXPECT_EQ(httplib::Client("127.0.0.1", metricsPort).Get("/ping")->status, 404) << "the metrics address serves only them";

  // Every line is a comment (HELP, TYPE) or a sample; every sample's family has its TYPE.
  const std::regex sample(R"(^([a-zA-Z_:][a-zA-Z0-9_:]*)(\{[a-zA-Z_][a-zA-Z0-9_]*="[^"]*"(,[a-zA-Z_][a-zA-Z0-9_]*="[^"]*")*\})? (-?[0-9.eE+-]+|\+Inf|NaN)$)");
  std::map<std::string, std::string> types;
  std::istringstream in(m->body);
  int samples = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# HELP ", 0) == 0) continue;
    if (line.rfind("# TYPE ", 0) == 0) {
      std::istringstream t(line.substr(7));
      std::string name, type;
      t >> name >> type;
      types[name] = type;
      continue;
    }
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, sample)) << line;
    // A histogram declares its type once under the base name, while its samples carry a suffix:
    // "..._seconds_bucket" is looked up as "..._seconds".
    std::string family = std::regex_replace(match[1].str(), std::regex("_(bucket|sum|count)$"), "");
    EXPECT_TRUE(types.count(match[1]) || types[family] == "histogram") << line;
    ++samples;
  }
  // Guards against an empty text, for which the loop above would check nothing and pass.
  EXPECT_GT(samples, 10);
  for (auto [name, type] : {std::pair{"zintora_http_requests_total", "counter"},
                            {"zintora_http_request_duration_seconds", "histogram"},
                            {"zintora_http_requests_in_flight", "gauge"}, {"zintora_http_connections", "gauge"},
                            {"zintora_store_errors_total", "counter"}})
    EXPECT_EQ(types[name], type) << name;

  const std::string& text = m->body;
  EXPECT_EQ(Sample(text, R"(zintora_http_requests_total{method="GET",route="/ping",status="200"})"), 3);
  // A path without a route is counted under fixed labels, so /no/such/path does not appear and
  // arbitrary requests cannot add new series.
  EXPECT_EQ(Sample(text, R"(zintora_http_requests_total{method="-",route="none",status="404"})"), 1);
  EXPECT_EQ(Sample(text, R"(zintora_http_requests_total{method="PUT",route="/v1/documents/*",status="201"})"), 1);
  EXPECT_EQ(Sample(text, R"(zintora_http_requests_total{method="GET",route="/metrics",status="403"})"), 1);
  EXPECT_EQ(Sample(text, R"(zintora_http_request_duration_seconds_count{method="GET",route="/ping"})"), 3);
  // Buckets are cumulative, so the +Inf bucket must equal the histogram's count.
  EXPECT_EQ(Sample(text, R"(zintora_http_request_duration_seconds_bucket{method="GET",route="/ping",le="+Inf"})"), 3);
  EXPECT_GE(Sample(text, "zintora_http_connections"), 1);
  EXPECT_EQ(text.find("devM"), std::string::npos) << "no player's name in a label";
}

}  // namespace
