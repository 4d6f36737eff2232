// The route table: which handler a request reaches, what it is told when none fits, what the
// access log shows of its path, and the decoding of paths and query strings.
#include <gtest/gtest.h>

#include "server/Router.h"

using namespace server;

namespace {

// Sends hand-made requests through a small route table, with no socket or store behind it. Each
// handler made by named answers with its own name, a bar and the part of the path its star
// matched, so the body tells both which route won and what it was given. The /fails route throws,
// to show how Handle turns an exception into an answer, and the hidden prefix is there for the log
// test. The last test calls the decoding functions on their own.
Router Table() {
  Router r;
  auto named = [](std::string name) { return [name](const Request& req, Response& res) { res.Send(200, name + "|" + req.rest, "text/plain"); }; };
  r.Add("GET", "/ping", named("ping"));
  r.Add("GET", "/images/*", named("images"));
  r.Add("GET", "/v1/documents/*", named("doc-get"));
  r.Add("PUT", "/v1/documents/*", named("doc-put"));
  r.Add("GET", "/v1/documents/special/*", named("special"));
  r.Add("POST", "/v1/documents/special/*", named("special-post"));
  r.Add("GET", "/fails", [](const Request&, Response&) { throw std::runtime_error("store down"); });
  r.HideInLog("/v1/documents/inviteUsers/");
  return r;
}

TEST(Router, FindsTheMostSpecificRoute) {
  struct Case {
    const char* method;
    const char* path;
    int status;
    std::string body;   // "name|rest" for a route, else a part of the error
    std::string allow;  // for 405
  } cases[] = {
      {"GET", "/ping", 200, "ping|", ""},
      {"HEAD", "/ping", 200, "ping|", ""},
      {"GET", "/ping/", 404, "not found", ""},
      {"GET", "/pingpong", 404, "not found", ""},
      {"GET", "/images/a.png", 200, "images|a.png", ""},
      {"GET", "/images/", 200, "images|", ""},
      {"GET", "/images", 404, "not found", ""},
      {"PUT", "/v1/documents/General/x", 200, "doc-put|General/x", ""},
      {"GET", "/v1/documents/special/x", 200, "special|x", ""},
      {"POST", "/v1/documents/special/x", 200, "special-post|x", ""},
      {"PUT", "/v1/documents/special/x", 405, "it takes GET, POST", "GET, POST"},
      {"DELETE", "/v1/documents/General/x", 405, "DELETE", "GET, PUT"},
      {"GET", "/fails", 503, "the store is not available", ""},
  };
  Router r = Table();
  for (const auto& c : cases) {
    Request req;
    req.method = c.method;
    req.path = c.path;
    Response res;
    r.Handle(req, res);
    EXPECT_EQ(res.status, c.status) << c.method << " " << c.path;
    EXPECT_NE(res.body.find(c.body), std::string::npos) << c.method << " " << c.path << ": " << res.body;
    // Stays empty without an Allow header, so the rows with an empty allow also check that none is
    // sent.
    std::string allow;
    for (const auto& [k, v] : res.headers)
      if (k == "Allow") allow = v;
    EXPECT_EQ(allow, c.allow) << c.method << " " << c.path;
  }
}

TEST(Router, LogPathsHidePlayersAndControlCharacters) {
  Router r = Table();
  // What follows the hidden prefix is a device id, so it is replaced; the bare prefix has nothing
  // to hide and stays.
  EXPECT_EQ(r.LogPath("/v1/documents/inviteUsers/devA"), "/v1/documents/inviteUsers/*");
  EXPECT_EQ(r.LogPath("/v1/documents/inviteUsers/"), "/v1/documents/inviteUsers/");
  EXPECT_EQ(r.LogPath("/v1/documents/General/generalData"), "/v1/documents/General/generalData");
  // Each control character becomes a question mark, so a path can't start a new line in the log.
  EXPECT_EQ(r.LogPath("/a\r\nforged 200"), "/a??forged 200");
  // A long path is cut: of 300 characters 203 are logged.
  EXPECT_EQ(r.LogPath(std::string(300, 'a')).size(), 203u);
}

TEST(Router, DecodesPathsAndQueries) {
  std::string out;
  // The last argument says whether a plus means a space: false for paths, where it stays a plus,
  // and true for queries. An encoded %2b is a plus either way.
  EXPECT_TRUE(PercentDecode("/a%2Fb%20c+d", out, false));
  EXPECT_EQ(out, "/a/b c+d");
  EXPECT_TRUE(PercentDecode("a+b%2b", out, true));
  EXPECT_EQ(out, "a b+");
  // An escape needs two hex digits; here both, one or their validity is missing.
  for (const char* broken : {"%", "%4", "%zz", "a%g1"}) EXPECT_FALSE(PercentDecode(broken, out, false)) << broken;

  Request req;
  req.query = "x=1&key=a%2Bb+c&key=second&empty=&flag";
  // The query is split before it is decoded, so a%2Bb+c becomes "a+b c". The first of two equal
  // keys wins.
  EXPECT_EQ(req.QueryParam("key"), "a+b c");
  EXPECT_EQ(req.QueryParam("empty"), "");
  EXPECT_EQ(req.QueryParam("flag"), "");
  // A missing parameter can't be told from an empty one, whereas a missing header below gives a
  // null pointer.
  EXPECT_EQ(req.QueryParam("missing"), "");
  req.headers = {{"X-Device-Id", "d1"}, {"x-device-id", "d2"}};
  ASSERT_NE(req.Header("X-DEVICE-ID"), nullptr);
  // Header names match in any case, and the first match wins.
  EXPECT_EQ(*req.Header("x-Device-id"), "d1");
  EXPECT_EQ(req.Header("X-Other"), nullptr);
}

}  // namespace
