// Short links on the real zintora-server, once over SQLite and once over Redis: both code kinds,
// the page a short link opens, foreign long links and bad requests refused, the hourly allowance
// on the server's clock, links across a restart, codes kept out of the access log; and the
// page's escaping and the long-link rule as tables.
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>

#include "ServerFixture.h"
#include "engine/Json.h"
#include "server/Links.h"

using namespace testing_server;

namespace {

// Calls the rule directly, with no server. After the base a link must end or go on with '/', '?'
// or '#': "/gamesite" shares the base as a prefix but goes on with 's', so it fails. The rows with
// a backslash, a space or non-ASCII bytes do lie below the base and are refused for those
// characters alone.
TEST(Links, OnlyAddressesAtOrBelowTheWebBasePass) {
  const std::string base = "https://play.example.org/game";
  struct Case {
    const char* link;
    bool passes;
  };
  const Case cases[] = {
      {"https://play.example.org/game", true},
      {"https://play.example.org/game/?udid=abc-1", true},
      {"https://play.example.org/game?udid=abc", true},
      {"https://play.example.org/game#top", true},
      {"https://play.example.org/gamesite/?udid=a", false},    // a neighbour of the path
      {"https://play.example.org.evil.example/game", false},   // a longer host
      {"https://play.example.org/game@evil.example/", false},  // the base must end where it ends
      {"http://play.example.org/game/?udid=a", false},         // another scheme
      {"https://play.example.org", false},                     // above the base
      {"https://evil.example/?https://play.example.org/game", false},
      {"https://play.example.org/game/\\@evil.example", false},
      {"https://play.example.org/game/ x", false},
      {"https://play.example.org/game/\xd7\xa9", false},
      {"javascript:alert(1)//https://play.example.org/game", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(server::IsLinkUnder(c.link, base), c.passes) << c.link;
  // The base with its slash is 30 characters, so this link has 3030. Each of them is allowed by
  // itself; only the length can refuse it.
  EXPECT_FALSE(server::IsLinkUnder("https://play.example.org/game/" + std::string(3000, 'a'), base));
  EXPECT_TRUE(server::IsLinkUnder("https://play.example.org:8443/?u=1", "https://play.example.org:8443"));
  // The base is a plain prefix of this link too, but "43" follows ":84", so the link names another
  // port.
  EXPECT_FALSE(server::IsLinkUnder("https://play.example.org:8443/", "https://play.example.org:84"));
  EXPECT_FALSE(server::IsLinkUnder("ftp://x/", "ftp://x")) << "only web addresses";
}

// The link holds each character the page has to change in HTML: & " < > and the single quote. It
// appears on the page in two forms, escaped as visible text and percent-encoded inside the zintora
// address.
TEST(Links, ThePageEscapesTheLinkAndEncodesTheGameAddress) {
  const std::string nasty = "https://g.example/?udid=a&x=\"><script>alert('1')</script>";
  const std::string page = server::LinkPage(nasty);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;1&#39;)&lt;/script&gt;"), std::string::npos) << page;
  EXPECT_NE(page.find("?udid=a&amp;x=&quot;&gt;"), std::string::npos) << "shown as text, escaped";
  // The whole link travels as one query value. Its own '&' must become %26, or the "x" part would
  // be read as a second parameter beside "link".
  const std::string open =
      "zintora://open?link=https%3A%2F%2Fg.example%2F%3Fudid%3Da%26x%3D%22%3E%3Cscript%3Ealert%28%271%27%29%3C%2Fscript%3E";
  EXPECT_NE(page.find("href=\"" + open + "\""), std::string::npos) << page;
  EXPECT_NE(page.find("url=" + open + "\""), std::string::npos) << "the page opens the game by itself";
  // Letters, digits and - . _ ~ stay as they are; the rest is encoded byte by byte in upper-case
  // hex, so the two UTF-8 bytes of one accented letter give %C3%A9.
  EXPECT_EQ(server::PercentEncode("aZ09-._~ /?&=%\xc3\xa9"), "aZ09-._~%20%2F%3F%26%3D%25%C3%A9");
}

// Each test gets its own server, started without base options. The helpers then count on the
// server's own address being both the web base that long links must lie under and the public base
// of the short ones.
class LinkServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    server = Start();
    // The port is known only once the server runs, so base can't be built before Start returns.
    base = "http://127.0.0.1:" + std::to_string(server->port());
  }

  // An empty device leaves the header out altogether instead of sending it empty. The result holds
  // no answer when the connection fails, so callers check it before they look inside.
  httplib::Result Create(const std::string& body, const std::string& device = "device-1") {
    httplib::Headers headers;
    if (!device.empty()) headers.emplace("X-Device-Id", device);
    return Client(*server).Post("/v1/links", headers, body, "application/json");
  }
  std::string LongLink(const std::string& udid) const { return base + "/?udid=" + udid; }
  // A null suffix leaves the member out of the JSON; it doesn't write a null.
  std::string Body(const std::string& longLink, const char* suffix = nullptr) const {
    engine::json::Writer w;
    w.StartObject().Key("long").String(longLink);
    if (suffix) w.Key("suffix").String(suffix);
    w.EndObject();
    return w.Take();
  }
  // The code of a 201 answer, checked against the public base.
  std::string CodeOf(const httplib::Result& answer) {
    // The answer is dereferenced unchecked, so callers assert the 201 first. Failures here are
    // EXPECTs with an empty return, because gtest's ASSERT macros work only in functions that
    // return void.
    auto doc = engine::json::Parse(answer->body);
    EXPECT_TRUE(doc && doc->IsObject()) << answer->body;
    if (!doc || !doc->IsObject()) return {};
    std::string shortLink = engine::json::GetString(*doc, "short").value_or("");
    const std::string prefix = base + "/l/";
    EXPECT_EQ(shortLink.rfind(prefix, 0), 0u) << shortLink;
    return shortLink.size() > prefix.size() ? shortLink.substr(prefix.size()) : std::string();
  }

  std::unique_ptr<ServerProcess> server;
  std::string base;
};
INSTANTIATE_TEST_SUITE_P(, LinkServerTest, ::testing::Values("sqlite", "redis"), ServerFixture::StoreName);

TEST_P(LinkServerTest, BothCodeKindsResolveToTheirPage) {
  struct Case {
    const char* suffix;
    size_t length;
  };
  // A request without a suffix must give the same 16-character kind as UNGUESSABLE. All three rows
  // send the same long link, so the set below also shows that asking again doesn't hand back an
  // earlier code.
  const Case cases[] = {{nullptr, 16}, {"UNGUESSABLE", 16}, {"SHORT", 6}};
  std::set<std::string> codes;
  for (const Case& c : cases) {
    auto made = Create(Body(LongLink("inviter-7"), c.suffix));
    ASSERT_ANSWER(made, 201);
    const std::string code = CodeOf(made);
    EXPECT_EQ(code.size(), c.length) << code;
    // These characters need no escaping in a URL path, so the code can be put into "/l/" as it is.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos)
        << code;
    EXPECT_TRUE(codes.insert(code).second) << "a new code for every link";

    auto page = Client(*server).Get(("/l/" + code).c_str());
    ASSERT_ANSWER(page, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
    EXPECT_NE(page->body.find("zintora://open?link=" + server::PercentEncode(LongLink("inviter-7"))),
              std::string::npos)
        << page->body;
    EXPECT_NE(page->body.find(LongLink("inviter-7")), std::string::npos) << "shown for copying";
  }
  // An unknown code, a malformed one and an empty one get the same answer.
  ASSERT_ANSWER(Client(*server).Get("/l/AAAAAAAAAAAAAAAA"), 404);
  ASSERT_ANSWER(Client(*server).Get("/l/not%20a%20code"), 404);
  ASSERT_ANSWER(Client(*server).Get("/l/"), 404);
}

TEST_P(LinkServerTest, RefusedRequests) {
  struct Case {
    std::string body;
    std::string device;
    int status;
  };
  // Each row is meant to have a single fault, so a refusal points at one rule. The table is built
  // inside the test because LongLink and base depend on the port of this run's server.
  const std::vector<Case> cases = {
      {Body(LongLink("a")), "", 400},                               // no device id
      {Body(LongLink("a")), "bad device", 400},                     // not a plain device id
      {"not json", "dev", 400},
      {"[]", "dev", 400},
      {R"({"suffix":"SHORT"})", "dev", 400},                        // no long link
      {R"({"long":42})", "dev", 400},
      {Body(LongLink("a"), "MEDIUM"), "dev", 400},
      {R"({"long":")" + LongLink("a") + R"(","suffix":6})", "dev", 400},
      {Body("https://elsewhere.example/?udid=a"), "dev", 400},      // not the game's page
      {Body(base + ".evil.example/"), "dev", 400},
      {Body(base + "@evil.example/"), "dev", 400},
      {Body("javascript:alert(1)"), "dev", 400},
  };
  for (const Case& c : cases) {
    auto answer = Create(c.body, c.device);
    // Without an answer there is no status to read, so a lost connection ends the test here; a
    // wrong status only marks its row and lets the others run.
    ASSERT_TRUE(answer) << c.body;
    EXPECT_EQ(answer->status, c.status) << c.body << " from \"" << c.device << "\": " << answer->body;
  }
}

TEST_P(LinkServerTest, TwentyLinksPerDeviceAndHour) {
  for (int i = 0; i < 20; ++i) {
    // The links are made a minute apart, at 0, 60, up to 1140 seconds, so they leave the hour one
    // by one and not all together.
    SetClock(kStartTime + i * 60);
    ASSERT_ANSWER(Create(Body(LongLink("a")), "eager"), 201);
  }
  auto refused = Create(Body(LongLink("a")), "eager");
  ASSERT_ANSWER(refused, 429);
  // The clock still stands at 1140 seconds and the oldest link dates from 0, so a place comes free
  // in 3600 - 1140 = 2460 seconds.
  EXPECT_EQ(refused->get_header_value("Retry-After"), std::to_string(3600 - 19 * 60));
  ASSERT_ANSWER(Create(Body(LongLink("a")), "calm"), 201);
  // At exactly 3600 the link from second 0 no longer counts, while the one from second 60 still
  // does. That frees one place: the first request passes and the next is refused.
  SetClock(kStartTime + 3600);
  ASSERT_ANSWER(Create(Body(LongLink("a")), "eager"), 201);
  ASSERT_ANSWER(Create(Body(LongLink("a")), "eager"), 429);
}

// A made-up device id costs nothing, so one address has an allowance of its own.
TEST_P(LinkServerTest, FreshDeviceIdsShareTheirAddressAllowance) {
  // Each id makes a single link, far below the 20 a device may have, so the refusal that follows
  // can come only from the allowance of the shared loopback address.
  for (int i = 0; i < 60; ++i) ASSERT_ANSWER(Create(Body(LongLink("a")), "fresh-" + std::to_string(i)), 201);
  auto refused = Create(Body(LongLink("a")), "fresh-60");
  ASSERT_ANSWER(refused, 429);
  // The clock hasn't moved since the first link, so the wait is the whole hour.
  EXPECT_EQ(refused->get_header_value("Retry-After"), "3600");
  SetClock(kStartTime + 3600);
  ASSERT_ANSWER(Create(Body(LongLink("a")), "fresh-61"), 201);
}

TEST_P(LinkServerTest, GuessingCodesIsAnswered429) {
  auto made = Create(Body(LongLink("kept")));
  ASSERT_ANSWER(made, 201);
  const std::string code = CodeOf(made);
  // Thirty misses are answered as ordinary 404s; the thirty-first request meets the limit.
  for (int i = 0; i < 30; ++i) ASSERT_ANSWER(Client(*server).Get(("/l/guess" + std::to_string(i)).c_str()), 404);
  auto refused = Client(*server).Get("/l/guess30");
  ASSERT_ANSWER(refused, 429);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "600");
  // No answer tells a right guess apart.
  ASSERT_ANSWER(Client(*server).Get(("/l/" + code).c_str()), 429);
  // Ten minutes later the misses have run out. The known code is then fetched 36 times in all,
  // more than the 30 misses allowed, which shows that hits aren't counted.
  SetClock(kStartTime + 600);
  ASSERT_ANSWER(Client(*server).Get(("/l/" + code).c_str()), 200);
  // A known link counts nothing.
  for (int i = 0; i < 35; ++i) ASSERT_ANSWER(Client(*server).Get(("/l/" + code).c_str()), 200);
}

TEST_P(LinkServerTest, LinksSurviveARestartAndStayOutOfTheLog) {
  auto made = Create(Body(LongLink("kept"), "SHORT"));
  ASSERT_ANSWER(made, 201);
  const std::string code = CodeOf(made);
  ASSERT_ANSWER(Client(*server).Get(("/l/" + code).c_str()), 200);
  // The log is written by another process and may lag behind the answer, so wait for the masked
  // line. The search for the code proves something only once that line is there, which is why its
  // presence is checked as well.
  const std::string log = server->LogOnceItHas("GET /l/*");
  EXPECT_EQ(log.find(code), std::string::npos) << log;
  EXPECT_NE(log.find("GET /l/*"), std::string::npos) << log;

  EXPECT_EQ(server->Stop(), 0);
  // The new process listens on a port of its own. Passing the old base keeps the public address
  // the same across the restart.
  server = Start({"--public-base", base});
  auto page = Client(*server).Get(("/l/" + code).c_str());
  ASSERT_ANSWER(page, 200);
  EXPECT_NE(page->body.find(LongLink("kept")), std::string::npos);
}

TEST_P(LinkServerTest, TheWebBaseAndThePublicBaseAreOptions) {
  // The public base is given with a trailing slash, yet the short link must start with exactly one
  // slash before "l/". The member base still holds the first server's address, so CodeOf can't be
  // used here, and LongLink now lies outside the web base, hence the 400 at the end.
  server = Start({"--public-base", "https://s.example.org/", "--web-base", "https://www.example.org/zintora"});
  auto made = Create(Body("https://www.example.org/zintora/?udid=x"));
  ASSERT_ANSWER(made, 201);
  auto doc = engine::json::Parse(made->body);
  ASSERT_TRUE(doc);
  EXPECT_EQ(engine::json::GetString(*doc, "short").value_or("").rfind("https://s.example.org/l/", 0), 0u) << made->body;
  ASSERT_ANSWER(Create(Body(LongLink("x"))), 400);
}

}  // namespace
