// The game for the browser at /play (--web-root): types, compression, validation, and names that
// try to leave the folder; the invitation page's way into it.
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "ServerFixture.h"
#include "server/Links.h"

namespace testing_server {
namespace {

void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Moves a file's modification time `seconds` into the past.
void Age(const std::string& path, int seconds) {
  struct stat st {};
  // A failed ASSERT returns from this helper alone; SetUp carries on after it with the test
  // already marked as failed.
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // utime sets both times at once, so the access time is handed back unchanged.
  struct utimbuf times {st.st_atime, st.st_mtime - seconds};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

class WebServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    Write(page.path() + "/index.html", "<!doctype html><canvas id=canvas></canvas>");
    Write(page.path() + "/game.js", "var Module;");
    // The length is given because the bytes begin with a NUL; built from the bare literal, the
    // string would be empty.
    Write(page.path() + "/game.wasm", std::string("\0asm\1\0\0\0", 8));
    // Not real gzip data, so a matching body proves that this file was sent and nothing was
    // compressed on the fly.
    Write(page.path() + "/game.wasm.gz", "compressed wasm");
    Write(page.path() + "/assets/Images/far.png", "png bytes");
    Write(page.path() + "/game.js.gz", "stale compressed js");
    // Written after game.js, the copy would count as current; 100 seconds back makes it older than
    // its file.
    Age(page.path() + "/game.js.gz", 100);
    // Lies outside the web folder, as the file the escaping names try to reach.
    Write(data.path() + "/secret.txt", "secret");
    server = Start({"--web-root", page.path()});
  }

  httplib::Result Get(const std::string& target, httplib::Headers headers = {}) {
    auto client = Client(*server);
    client.set_decompress(false);  // the bodies as sent
    return client.Get(target.c_str(), headers);
  }

  // Declared before server, so the folder is removed only after the server object is gone.
  TempDir page;
  std::unique_ptr<ServerProcess> server;
};
INSTANTIATE_TEST_SUITE_P(, WebServerTest, ::testing::Values("sqlite"), ServerFixture::StoreName);

TEST_P(WebServerTest, FilesComeWithTheirTypesAndRevalidate) {
  struct Case {
    std::string target, type, body;
  };
  const Case cases[] = {
      {"/play/", "text/html; charset=utf-8", "<!doctype html><canvas id=canvas></canvas>"},
      {"/play/index.html", "text/html; charset=utf-8", "<!doctype html><canvas id=canvas></canvas>"},
      {"/play/game.js", "text/javascript; charset=utf-8", "var Module;"},
      {"/play/game.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8)},
      {"/play/assets/Images/far.png", "image/png", "png bytes"},
  };
  for (const Case& c : cases) {
    auto r = Get(c.target);
    ASSERT_ANSWER(r, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.target;
    EXPECT_EQ(r->body, c.body) << c.target;
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache") << c.target;
    EXPECT_FALSE(r->has_header("Content-Encoding")) << c.target;
    const std::string tag = r->get_header_value("ETag");
    ASSERT_FALSE(tag.empty()) << c.target;
    // With no-cache a browser may keep the file but must ask before each use; the tag lets that
    // question end in a 304 with no body.
    auto again = Get(c.target, {{"If-None-Match", tag}});
    ASSERT_ANSWER(again, 304);
    EXPECT_TRUE(again->body.empty());
  }
  // Without the final slash, relative names in the page would resolve against / and miss /play/.
  // The query has to survive the redirect.
  auto bare = Get("/play?lang=he");
  ASSERT_ANSWER(bare, 301);
  EXPECT_EQ(bare->get_header_value("Location"), "/play/?lang=he");
}

TEST_P(WebServerTest, TheCompressedCopyGoesToBrowsersThatTakeIt) {
  auto gz = Get("/play/game.wasm", {{"Accept-Encoding", "br, gzip, deflate"}});
  ASSERT_ANSWER(gz, 200);
  EXPECT_EQ(gz->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(gz->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(gz->body, "compressed wasm");
  // The plain and the compressed answer are not one another's match.
  auto plain = Get("/play/game.wasm");
  EXPECT_NE(plain->get_header_value("ETag"), gz->get_header_value("ETag"));
  // A weight of 0 means gzip is not acceptable, so merely finding the word in the header is not
  // enough.
  EXPECT_EQ(Get("/play/game.wasm", {{"Accept-Encoding", "gzip;q=0"}})->body, std::string("\0asm\1\0\0\0", 8));
  // A copy older than its file was made from an older build.
  auto stale = Get("/play/game.js", {{"Accept-Encoding", "gzip"}});
  ASSERT_ANSWER(stale, 200);
  EXPECT_EQ(stale->body, "var Module;");
  EXPECT_FALSE(stale->has_header("Content-Encoding"));
}

TEST_P(WebServerTest, NamesCannotLeaveTheFolder) {
  std::filesystem::path rel = std::filesystem::relative(data.path(), page.path());
  // Some of these lead to files that do exist inside the folder, such as game.wasm.gz or
  // assets/Images/../../game.js, so the refusal must come from the name and not from a missing
  // file.
  const std::string targets[] = {
      "/play/../" + rel.filename().string() + "/secret.txt",
      "/play/" + rel.string() + "/secret.txt",
      "/play/..%2f" + rel.filename().string() + "%2fsecret.txt",
      "/play/%2e%2e%2fsecret.txt",
      "/play/..",
      "/play/.hidden",
      "/play/game.wasm.gz",
      "/play/sub%2findex.html",
      "/play/assets/Images/../../game.js",
      "/play/assets//Images/far.png",
      "/play/assets/.Images/far.png",
      "/play/assets/Images/far.png/",
      "/play/a/b/c/d/e.png",
      "/play/a%00b.js",
      "/play/missing.js",
  };
  for (const auto& target : targets) {
    // Sent by hand so the target arrives byte for byte; a client library might encode or tidy it
    // first.
    int status = RawRequestStatus(server->port(), "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(status == 400 || status == 404) << target << " answered " << status;
  }
}

TEST_P(WebServerTest, WithoutAWebRootThereIsNoPage) {
  server = Start();
  ASSERT_ANSWER(Get("/play/"), 404);
}

TEST(WebLinkPage, OffersTheBrowserOnlyWhereTheServerHasTheGame) {
  const std::string link = "http://127.0.0.1:8080/invite?from=a&b=\"c\"";
  // The link travels as one query value inside an href: a bare & would cut it off before b, and a
  // bare quote would end the attribute, hence %26 and %22.
  const std::string page = server::LinkPage(link, true);
  EXPECT_NE(page.find("Play in the browser"), std::string::npos);
  EXPECT_NE(page.find("href=\"/play/?link=http%3A%2F%2F127.0.0.1%3A8080%2Finvite%3Ffrom%3Da%26b%3D%22c%22\""),
            std::string::npos)
      << page;
  EXPECT_EQ(server::LinkPage(link).find("Play in the browser"), std::string::npos);
}

}  // namespace
}  // namespace testing_server
