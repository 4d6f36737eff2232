// The desktop link service: which incoming addresses count as the game's invitation links, the
// link the app was opened with reaching the game once a handler is set, and short links asked of
// a scripted server on the fake web client.
#include <gtest/gtest.h>

#include "engine/Json.h"
#include "engine/MainThread.h"
#include "platform/desktop/DesktopLinks.h"
#include "tests/fakes/FakeHttp.h"

namespace {

using desktop::DesktopLinks;
// Has no slash at its end; the tests add one where they need to show that both spellings of the
// base work.
constexpr const char* kWeb = "http://127.0.0.1:8080";

TEST(DesktopLinks, OnlyTheGamesInvitationLinksAreTaken) {
  struct Case {
    std::string url;
    std::optional<std::string> link;
  };
  // Each accepted row must come out as exactly this address: a missing slash is put in, other
  // parameters and the fragment are dropped, and a link wrapped in the game's own scheme is taken
  // out, percent-encoded or not.
  const std::string canonical = std::string(kWeb) + "/?udid=dev-1";
  // Port 80800 and the host that goes on after 8080 both begin with the text of kWeb, so comparing
  // beginnings is not enough to match the base. The id is judged after decoding: a%2Fb becomes a/b
  // and is refused, as are an empty id, ".." and one with a space.
  const Case cases[] = {
      {std::string(kWeb) + "/?udid=dev-1", canonical},
      {std::string(kWeb) + "?udid=dev-1", canonical},
      {std::string(kWeb) + "/?from=mail&udid=dev-1#top", canonical},
      {"zintora://open?link=http%3A%2F%2F127.0.0.1%3A8080%2F%3Fudid%3Ddev-1", canonical},
      {"zintora://open?link=http://127.0.0.1:8080/?udid=dev-1", canonical},
      {"https://elsewhere.example/?udid=dev-1", std::nullopt},
      {"http://127.0.0.1:80800/?udid=dev-1", std::nullopt},
      {"http://127.0.0.1:8080.evil.example/?udid=dev-1", std::nullopt},
      {std::string(kWeb) + "/?udid=", std::nullopt},
      {std::string(kWeb) + "/?udid=..", std::nullopt},
      {std::string(kWeb) + "/?udid=a%2Fb", std::nullopt},
      {std::string(kWeb) + "/?udid=a b", std::nullopt},
      {std::string(kWeb) + "/", std::nullopt},
      {"zintora://settings?link=http://127.0.0.1:8080/?udid=dev-1", std::nullopt},
      {"zintora://open?link=%zz", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a reason left by one row can't satisfy the next; a reason
    // must be given exactly when the link is refused.
    std::string why;
    EXPECT_EQ(DesktopLinks::InvitationLink(c.url, std::string(kWeb) + "/", &why), c.link) << c.url;
    EXPECT_EQ(why.empty(), c.link.has_value()) << c.url;
  }
}

TEST(DesktopLinks, TheOpeningLinkWaitsForTheHandlerAndArrivesOnce) {
  DesktopLinks links(kWeb, "me", kWeb, std::make_shared<fakes::FakeHttp>());
  // A refused link must also leave nothing behind to be delivered: the list at the end holds a
  // single entry.
  EXPECT_FALSE(links.Open("https://elsewhere.example/?udid=dev-1"));
  EXPECT_TRUE(links.Open("zintora://open?link=http%3A%2F%2F127.0.0.1%3A8080%2F%3Fudid%3Ddev-1"));
  // Draining while no handler is set must not lose the link that was just opened.
  engine::MainThread::Drain();
  std::vector<std::string> received;
  links.SetLinkReceivedHandler([&](const std::string& url) { received.push_back(url); });
  EXPECT_TRUE(received.empty()) << "posted, not called inside SetLinkReceivedHandler";
  engine::MainThread::Drain();
  // Setting a handler a second time must not bring the link again, since the first handler has
  // already had it.
  links.SetLinkReceivedHandler([&](const std::string& url) { received.push_back(url); });
  engine::MainThread::Drain();
  EXPECT_EQ(received, (std::vector<std::string>{"http://127.0.0.1:8080/?udid=dev-1"}));
}

TEST(DesktopLinks, ShortLinksFromTheServer) {
  struct Case {
    const char* name;
    engine::HttpResponse answer;
    bool ok;
    std::string shortUrl;
  };
  const Case cases[] = {
      {"created", fakes::FakeHttp::Status(201, R"({"short":"http://127.0.0.1:8080/l/AbCdEfGhIjKlMnOp"})"), true,
       "http://127.0.0.1:8080/l/AbCdEfGhIjKlMnOp"},
      {"refused long link", fakes::FakeHttp::Status(400, R"({"error":"the long link must be under the web page"})"), false, ""},
      {"too many", fakes::FakeHttp::Status(429, R"({"error":"too many links"})"), false, ""},
      {"no server", fakes::FakeHttp::NetworkError(), false, ""},
      {"not JSON", fakes::FakeHttp::Status(201, "<html>"), false, ""},
      {"no address", fakes::FakeHttp::Status(201, R"({"short":"javascript:x"})"), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto http = std::make_shared<fakes::FakeHttp>();
    std::vector<engine::HttpRequest> seen;
    // Answers whatever is asked with the row's response and keeps the request, so that its
    // address, headers and body can be checked afterwards.
    http->SetHandler([&](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
      seen.push_back(r);
      return c.answer;
    });
    // The web page ends in a slash here and the server's address does not; the request must still
    // go to /v1/links with a single slash.
    DesktopLinks links(std::string(kWeb) + "/", "dev-1", kWeb, http);
    engine::ShortLinkRequest request;
    request.longLink = std::string(kWeb) + "/?udid=dev-1";
    request.unguessable = false;
    // Stays empty until the callback runs, which tells a failed request (false and an empty
    // address) from one that was never answered.
    std::optional<std::pair<bool, std::string>> result;
    links.CreateShortLink(request, [&](bool ok, const std::string& url) { result = {ok, url}; });
    engine::MainThread::Drain();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->first, c.ok);
    EXPECT_EQ(result->second, c.shortUrl);
    // One request even for the 429 and the network error: a failure is reported, not tried again.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].url, std::string(kWeb) + "/v1/links");
    EXPECT_EQ(seen[0].headers.at("X-Device-Id"), "dev-1");
    auto body = engine::json::Parse(seen[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ(engine::json::GetString(*body, "long"), request.longLink);
    // This suffix goes with unguessable being false in the request above.
    EXPECT_EQ(engine::json::GetString(*body, "suffix"), "SHORT");
  }
}

}  // namespace
