// The real zintora-server binary on a free loopback port, once over SQLite and once over Redis:
// every endpoint, the access rules as a client meets them, bad and oversized bodies, image path
// tricks, a merge race between devices, restarts, and the access log.
#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <latch>
#include <thread>

#include "Processes.h"

using namespace testing_server;

namespace {

const std::string kCountryKey = "K3y4CountryLookup0123456789abcdefghijKLMNOPQRSTuvw";  // 50 characters
const std::string kAdminToken = "admin-token-for-tests-only";

// Creates the parent folders first, since the tests write into subfolders such as General/ and
// legal/ of fresh temporary folders. Binary mode keeps line endings and zero bytes as given. The
// stream is a temporary, so the file is flushed and closed before the function returns and a
// server or command started next reads it whole. An existing file is overwritten.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// One fixture object serves one test: it owns the folders, the optional Redis and the running
// server. Requests go through Get, Put and Patch, which add only the headers the caller passes, so
// each test decides whether it speaks as nobody, as a bare device id, as a device with its secret,
// or as the admin.
class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // Redis must be up before Start, because StoreArgs puts its url on the server's command line.
    if (GetParam() == "redis") redis = std::make_unique<RedisProcess>();
    Start();
  }

  // Shared by Start and Seed so that the server and the seed command open the same store. A null
  // redis is what selects SQLite here: without --store the server uses its default.
  std::vector<std::string> StoreArgs() const {
    std::vector<std::string> args{"--data-dir", data.path()};
    if (redis) args.insert(args.end(), {"--store", "redis", "--redis", redis->url()});
    return args;
  }

  // Starts a server on the same store with a fresh set of options. The new process is created
  // before the assignment lets go of the old one, so a test that restarts first calls
  // server.reset() or Stop(); otherwise two servers would briefly share one data folder.
  void Start(std::vector<std::string> extra = {}) {
    auto args = StoreArgs();
    // These tests stand in for callers from anywhere by claiming a country (X-Country); the
    // proxy tests (FrontTest.cpp) check who may claim one without the test flag.
    args.insert(args.end(), {"--images-dir", images.path(), "--country-key", kCountryKey, "--test-trust-x-country"});
    args.insert(args.end(), extra.begin(), extra.end());
    // The admin token travels in the environment rather than on the command line.
    server = std::make_unique<ServerProcess>(args, std::map<std::string, std::string>{{"ZINTORA_ADMIN_TOKEN", kAdminToken}});
  }

  // Reads the port on each call, so requests made after a restart reach the new server. The
  // timeouts, 5 seconds to connect and 10 to read, turn a hung server into a failed result instead
  // of a stuck test.
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", server->port());
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    return c;
  }

  // Each of these helpers uses a new client, so no connection or header carries over from one
  // request to the next. The Result is false when no answer came, which is different from an
  // answer with an error status.
  httplib::Result Get(const std::string& path, httplib::Headers headers = {}) { return Client().Get(path.c_str(), headers); }
  httplib::Result Put(const std::string& path, const std::string& body, httplib::Headers headers = {}) {
    return Client().Put(path.c_str(), headers, body, "application/json");
  }
  httplib::Result Patch(const std::string& path, const std::string& body, httplib::Headers headers = {}) {
    return Client().Patch(path.c_str(), headers, body, "application/json");
  }

  // Gives the id alone, with no proof. That is enough for a device to create and change its own
  // document in these tests, but not to join someone else's list.
  static httplib::Headers Device(const std::string& id) { return {{"X-Device-Id", id}}; }
  // A device with its secret, as an install of the game sends it.
  static httplib::Headers Proven(const std::string& id, httplib::Headers more = {}) {
    // Headers is a multimap, so these are added beside whatever the caller passed, such as
    // If-Match. Every device made here shows the same 64-character secret; the ids alone tell them
    // apart.
    more.emplace("X-Device-Id", id);
    more.emplace("X-Device-Secret", std::string(64, 'f'));
    return more;
  }
  // The invitee's first write: its own document naming its inviter.
  void ReferredBy(const std::string& device, const std::string& inviter) {
    // If-None-Match: * makes this a create-only write, so the 201 below also proves that the
    // device had no document before. Calling it twice for one device in a test would fail.
    auto own = Put("/v1/documents/inviteUsers/" + device, R"({"referred_by":")" + inviter + R"("})",
                   Proven(device, {{"If-None-Match", "*"}}));
    // A failed ASSERT returns from this helper only. The calling test records the failure but
    // carries on with its next line.
    ASSERT_TRUE(own && own->status == 201) << (own ? own->body : "no answer");
  }
  static httplib::Headers Admin() { return {{"Authorization", "Bearer " + kAdminToken}}; }

  // Runs the seed command to its end and returns its exit status, with what it printed in output.
  // The tests call it while the server is running, so they also show that the server picks up
  // documents written to the store by another process.
  int Seed(const std::string& contentDir, std::string& output) {
    auto args = StoreArgs();
    // The command word has to come before the options, hence the insert at the front: seed
    // --content DIR --data-dir DIR, then the Redis options if there are some.
    args.insert(args.begin(), {"seed", "--content", contentDir});
    return RunServerCommand(args, output);
  }

  // Members are destroyed in reverse order: the server first, then Redis, then the folders. Keep
  // the server declared last so that it never outlives the store and files it works on.
  TempDir data, images, content;
  std::unique_ptr<RedisProcess> redis;
  std::unique_ptr<ServerProcess> server;
};

// Turns the parameter into the test's suffix, as in ServerTest.ConditionalWrites/redis. GoogleTest
// accepts only letters, digits and underscores there, which a new store name must respect.
std::string StoreName(const ::testing::TestParamInfo<std::string>& p) { return p.param; }
INSTANTIATE_TEST_SUITE_P(, ServerTest, ::testing::Values("sqlite", "redis"), StoreName);

// Evaluates `request` once.
#define ASSERT_STATUS(request, code)                                                   \
  do {                                                                                 \
    auto&& result_ = (request);                                                        \
    ASSERT_TRUE(result_) << "no answer: " << httplib::to_string(result_.error());      \
    ASSERT_EQ(result_->status, code) << result_->body;                                 \
  } while (0)

TEST_P(ServerTest, TimePingAndUnknownPaths) {
  auto time = Get("/get_time");
  ASSERT_STATUS(time, 200);
  // Has to stop the test when it fails: an empty body would pass the digits check below, and
  // std::stoll would then throw.
  ASSERT_FALSE(time->body.empty());
  EXPECT_EQ(time->body.find_first_not_of("0123456789"), std::string::npos) << time->body;
  // A minute of slack covers a slow machine; the point is that the answer is the current time in
  // Unix seconds, not that it is exact.
  EXPECT_NEAR(std::stoll(time->body), static_cast<long long>(std::time(nullptr)), 60);
  EXPECT_EQ(time->get_header_value("Cache-Control"), "no-store");

  auto ping = Get("/ping");
  ASSERT_STATUS(ping, 200);
  EXPECT_EQ(ping->body, "ok");

  auto nothing = Get("/no/such/path");
  ASSERT_STATUS(nothing, 404);
  EXPECT_NE(nothing->body.find("\"error\""), std::string::npos);
}

TEST_P(ServerTest, CountryNeedsTheKeyAndTakesAClaimedCountry) {
  // Separates the two refusals. A missing, wrong or shortened key gives 403 even with a good
  // country claimed, while a good key with no usable country gives 404. The shortened key is the
  // real one without its first character, so a comparison that accepted a partial match would show
  // up here.
  struct Case {
    std::string query;
    std::string claimed;  // X-Country, empty: none
    int status;
    std::string body;
  } cases[] = {
      {"?key=" + kCountryKey, "UK", 200, "UK"},
      {"?key=" + kCountryKey, "FR", 200, "FR"},
      {"?key=" + kCountryKey, "usa", 404, ""},  // not a code: no answer without a default
      {"?key=" + kCountryKey, "", 404, ""},
      {"?key=wrong", "FR", 403, ""},
      {"?key=" + kCountryKey.substr(1), "FR", 403, ""},
      {"", "FR", 403, ""},
  };
  for (const auto& c : cases) {
    httplib::Headers h;
    // An empty claim sends no header at all, which is not the same request as an empty X-Country.
    if (!c.claimed.empty()) h.emplace("X-Country", c.claimed);
    auto r = Get("/country/" + c.query, h);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.query << " " << c.claimed;
    if (c.status == 200) {
      EXPECT_EQ(r->body, c.body);
    }
  }
  EXPECT_EQ(Get("/country?key=" + kCountryKey, {{"X-Country", "IL"}})->body, "IL") << "without the slash too";
}

// Fixes the order of the three sources. With the table in place, a caller on loopback gets DE
// although it claims GB and the default is FR. With the table gone, the claim GB wins over the
// default, and FR is answered only when nothing is claimed.
TEST_P(ServerTest, CountryTableComesFirstThenTheDefault) {
  server.reset();
  // The table is written while no server runs, so the next one finds it at startup. No option
  // names it: this file name in the data folder is enough.
  WriteFile(data.path() + "/country_ranges.txt", "# test table\n127.0.0.1/32 DE\n");
  Start({"--default-country", "FR"});
  EXPECT_EQ(Get("/country/?key=" + kCountryKey, {{"X-Country", "GB"}})->body, "DE");
  server.reset();
  std::filesystem::remove(data.path() + "/country_ranges.txt");
  Start({"--default-country", "FR"});
  EXPECT_EQ(Get("/country/?key=" + kCountryKey)->body, "FR");
  EXPECT_EQ(Get("/country/?key=" + kCountryKey, {{"X-Country", "GB"}})->body, "GB");
}

TEST_P(ServerTest, ImagesAreServedWithTypeAndCaching) {
  // The explicit length 8 and the 300 zero bytes give a body of 308 bytes. Comparing it whole
  // shows that the image is not cut at a zero byte and that its line-ending bytes are not
  // translated.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\0');
  WriteFile(images.path() + "/full_logo1.png", png);
  auto r = Get("/images/full_logo1.png");
  ASSERT_STATUS(r, 200);
  EXPECT_EQ(r->body, png);
  EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
  EXPECT_NE(r->get_header_value("Cache-Control").find("max-age="), std::string::npos);
  std::string tag = r->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());
  // Sends back the tag just received, as a browser cache would; an unchanged file must then cost a
  // 304 with no body.
  auto again = Get("/images/full_logo1.png", {{"If-None-Match", tag}});
  ASSERT_STATUS(again, 304);
  EXPECT_TRUE(again->body.empty());
  ASSERT_STATUS(Get("/images/missing.png"), 404);
}

TEST_P(ServerTest, ImageNamesCannotLeaveTheFolder) {
  // These three files really exist, so a refusal below cannot be explained by a missing file. The
  // one in sub/ lies inside the images folder and is still refused, because only files directly in
  // the folder are served.
  WriteFile(data.path() + "/secret.png", "secret");
  WriteFile(images.path() + "/sub/inner.png", "inner");
  WriteFile(images.path() + "/.hidden.png", "hidden");
  // The way from the images folder to the data folder, for instance ../name when the two are
  // siblings. The targets use both the whole path and its last part, so the climb is tried plain,
  // with an encoded slash and with encoded dots.
  std::filesystem::path rel = std::filesystem::relative(data.path(), images.path());
  const std::string targets[] = {
      "/images/../" + rel.filename().string() + "/secret.png",
      "/images/" + rel.string() + "/secret.png",
      "/images/..%2f" + rel.filename().string() + "%2fsecret.png",
      "/images/%2e%2e%2f" + rel.filename().string() + "%2fsecret.png",
      "/images/..",
      "/images/%2e%2e",
      "/images/sub/inner.png",
      "/images/sub%2finner.png",
      "/images/.hidden.png",
      "/images/a%00b.png",
      "/images/a%20b.png",
      "/images/%5c..%5csecret.png",
      "/images/",
  };
  for (const auto& target : targets) {
    // The request line is written by hand so that dots, percent codes and backslashes are sent
    // exactly as listed, with no HTTP client rewriting the path first.
    int status = RawRequestStatus(server->port(), "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // Either status will do: 400 for a name that is refused outright, 404 for one that matches no
    // image.
    EXPECT_TRUE(status == 400 || status == 404) << target << " answered " << status;
  }
}

TEST_P(ServerTest, GeneralIsSeededAndReadOnly) {
  WriteFile(content.path() + "/General/generalData.json", R"({"generalDBVersion": 3, "hintCost": 50})");
  WriteFile(content.path() + "/General/data_worldwide.json", R"({"levels": [], "questions_list": []})");
  std::string out;
  ASSERT_EQ(Seed(content.path(), out), 0) << out;
  EXPECT_NE(out.find("seeded 2 documents (0 unchanged)"), std::string::npos) << out;
  // Seeding the same files again must count them as unchanged and leave their versions alone. That
  // is why X-Version is still 1 below after two runs.
  ASSERT_EQ(Seed(content.path(), out), 0) << out;
  EXPECT_NE(out.find("seeded 0 documents (2 unchanged)"), std::string::npos) << out;

  auto doc = Get("/v1/documents/General/generalData");
  ASSERT_STATUS(doc, 200);
  // The source file has spaces after its colons and commas and the answer has none: a document is
  // served in compact form, not as the file's bytes.
  EXPECT_EQ(doc->body, R"({"generalDBVersion":3,"hintCost":50})");
  EXPECT_EQ(doc->get_header_value("X-Version"), "1");
  EXPECT_EQ(doc->get_header_value("ETag"), "\"1\"");
  EXPECT_EQ(doc->get_header_value("Content-Type"), "application/json");
  // Anyone may read General, so a document that isn't there gives 404 rather than 403.
  ASSERT_STATUS(Get("/v1/documents/General/extra_FR"), 404);

  // Four ways to lack the admin's rights: no credentials, a device id, a wrong token, and the
  // right token without the Bearer prefix.
  ASSERT_STATUS(Put("/v1/documents/General/generalData", "{}"), 403);
  ASSERT_STATUS(Patch("/v1/documents/General/generalData", R"({"hintCost":1})", Device("dev1")), 403);
  ASSERT_STATUS(Put("/v1/documents/General/generalData", "{}", {{"Authorization", "Bearer wrong"}}), 403);
  ASSERT_STATUS(Put("/v1/documents/General/generalData", "{}", {{"Authorization", kAdminToken}}), 403);
  EXPECT_EQ(Get("/v1/documents/General/generalData")->get_header_value("X-Version"), "1") << "refused writes change nothing";

  // PATCH merges at the top level: hintCost becomes 60 and generalDBVersion keeps its 3. The
  // successful write moves the version from 1 to 2.
  auto admin = Patch("/v1/documents/General/generalData", R"({"hintCost":60})", Admin());
  ASSERT_STATUS(admin, 200);
  EXPECT_EQ(admin->get_header_value("X-Version"), "2");
  EXPECT_EQ(Get("/v1/documents/General/generalData")->body, R"({"generalDBVersion":3,"hintCost":60})");
}

TEST_P(ServerTest, SettingsNameTheServerThatServedThem) {
  WriteFile(content.path() + "/General/generalData.json",
            R"({"timerURL":"/get_time","imageBaseUrl":"/images/","socialLinks":{"a":"/pages/a"},)"
            R"("elsewhere":"https://cdn.example.org/x","network":"//cdn/x","text":"plain"})");
  WriteFile(content.path() + "/General/data_worldwide.json", R"({"path":"/images/"})");
  std::string out;
  ASSERT_EQ(Seed(content.path(), out), 0) << out;
  // Without --public-base, the server is expected to name itself by the address and port it was
  // reached on.
  const std::string here = "http://127.0.0.1:" + std::to_string(server->port());
  auto settings = Get("/v1/documents/General/generalData");
  ASSERT_STATUS(settings, 200);
  // Only strings starting with a single slash get the base in front, also inside nested objects. A
  // full URL, a value starting with two slashes and plain text stay as they were.
  EXPECT_EQ(settings->body, R"({"timerURL":")" + here + R"(/get_time","imageBaseUrl":")" + here +
                                R"(/images/","socialLinks":{"a":")" + here + R"(/pages/a"},)"
                                R"("elsewhere":"https://cdn.example.org/x","network":"//cdn/x","text":"plain"})");
  EXPECT_EQ(Get("/v1/documents/General/data_worldwide")->body, R"({"path":"/images/"})") << "only the settings";

  server.reset();
  // The base ends in a slash and the path begins with one; the expected value has just one between
  // them. The settings are still in the store from the seeding above, so the restart needs no new
  // seed.
  Start({"--public-base", "https://play.example.org/"});
  EXPECT_NE(Get("/v1/documents/General/generalData")->body.find(R"("timerURL":"https://play.example.org/get_time")"),
            std::string::npos);
}

TEST_P(ServerTest, LegalPagesAreServedAndCanBeReplaced) {
  for (const char* page : {"/legal/terms-of-use", "/legal/privacy-policy"}) {
    auto r = Get(page);
    ASSERT_STATUS(r, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8") << page;
    // rfind with position 0 looks only at the start of the string, so this is a starts-with test.
    // The same idiom checks the error bodies further down.
    EXPECT_EQ(r->body.rfind("<!DOCTYPE html>", 0), 0u) << page;
  }
  EXPECT_NE(Get("/legal/privacy-policy")->body.find("device id"), std::string::npos);
  // The server keeps running here, so the replacement has to be noticed on a later request, not
  // just at startup.
  WriteFile(data.path() + "/legal/terms-of-use.html", "<p>our own terms</p>");
  EXPECT_EQ(Get("/legal/terms-of-use")->body, "<p>our own terms</p>") << "an operator's page, without a restart";
  ASSERT_STATUS(Get("/legal/other"), 404);
}

TEST_P(ServerTest, SeedRefusesABadFileAndWritesNothing) {
  WriteFile(content.path() + "/General/a_good.json", R"({"ok":true})");
  // Valid JSON, but an array, and a document has to be an object. The good file's name sorts
  // first, so a command that stored files one by one in name order would have written it before
  // meeting this one; the 404 below rules that out.
  WriteFile(content.path() + "/General/bad.json", "[1,2]");
  std::string out;
  EXPECT_EQ(Seed(content.path(), out), 1);
  EXPECT_NE(out.find("bad.json"), std::string::npos) << out;
  ASSERT_STATUS(Get("/v1/documents/General/a_good"), 404);
}

// Follows one inviter's document through its versions: devC's patch creates it (1), devD's adds a
// second entry (2), and devA's marks both rewarded (3). The invitees must register before they
// join, because joining is allowed only to a device whose own document names the inviter.
TEST_P(ServerTest, InvitationFlowAsTheGameRunsIt) {
  const std::string inviter = "/v1/documents/inviteUsers/devA";
  // The invitee registers: its own document, once.
  ASSERT_STATUS(Get("/v1/documents/inviteUsers/devC", Proven("devC")), 404);
  auto own = Put("/v1/documents/inviteUsers/devC", R"({"referred_by":"devA"})", Proven("devC", {{"If-None-Match", "*"}}));
  ASSERT_STATUS(own, 201);
  // The same device tries to change its inviter afterwards. The create-only precondition fails
  // because the document now exists, so the first referral stands.
  ASSERT_STATUS(Put("/v1/documents/inviteUsers/devC", R"({"referred_by":"devB"})", Proven("devC", {{"If-None-Match", "*"}})), 412);
  // ... then adds itself to the inviter's, which does not exist yet.
  ASSERT_STATUS(Get(inviter, Proven("devC")), 404);
  // A PATCH to a missing document creates it, hence 201 and not 200.
  ASSERT_STATUS(Patch(inviter, R"({"invitees":[{"udid":"devC","is_rewarded":false}]})", Proven("devC")), 201);
  // A second invitee appends itself to the list it read.
  ReferredBy("devD", "devA");
  // The ETag of this read goes back as If-Match, so the longer list is stored only if nobody
  // changed the document in between.
  auto read = Get(inviter, Proven("devD"));
  ASSERT_STATUS(read, 200);
  ASSERT_STATUS(Patch(inviter, R"({"invitees":[{"udid":"devC","is_rewarded":false},{"udid":"devD","is_rewarded":false}]})",
                      Proven("devD", {{"If-Match", read->get_header_value("ETag")}})), 200);
  // The inviter pays and marks them rewarded.
  auto paid = Patch(inviter, R"({"invitees":[{"udid":"devC","is_rewarded":true},{"udid":"devD","is_rewarded":true}]})", Device("devA"));
  ASSERT_STATUS(paid, 200);
  EXPECT_EQ(paid->get_header_value("X-Version"), "3");
  EXPECT_EQ(Get(inviter, Device("devA"))->body,
            R"({"invitees":[{"udid":"devC","is_rewarded":true},{"udid":"devD","is_rewarded":true}]})");
}

TEST_P(ServerTest, RefusedDocumentRequests) {
  ASSERT_STATUS(Put("/v1/documents/inviteUsers/devA", R"({"invitees":[{"udid":"devB","is_rewarded":false}],"name":"A"})", Device("devA")), 201);
  const std::string a = "/v1/documents/inviteUsers/devA";
  // devE is fully entitled to join devA, so the devE cases below are refused for what they try to
  // write and not for a missing registration.
  ReferredBy("devE", "devA");
  // An invitee may do one thing to another's document: append itself once, unrewarded, leaving the
  // rest as it was. Each devE case breaks one part of that. The last cases show that an unknown
  // collection is closed to devices and to the admin alike.
  struct Case {
    const char* what;
    std::string method, path, body;
    httplib::Headers headers;
  } cases[] = {
      {"read without a device id", "GET", a, "", {}},
      {"write without a device id", "PATCH", a, R"({"x":1})", {}},
      {"reward itself", "PATCH", a, R"({"invitees":[{"udid":"devB","is_rewarded":false},{"udid":"devE","is_rewarded":true}]})", Proven("devE")},
      {"reward another", "PATCH", a, R"({"invitees":[{"udid":"devB","is_rewarded":true},{"udid":"devE","is_rewarded":false}]})", Proven("devE")},
      {"add a stranger", "PATCH", a, R"({"invitees":[{"udid":"devB","is_rewarded":false},{"udid":"devX","is_rewarded":false}]})", Proven("devE")},
      {"add itself twice", "PATCH", a, R"({"invitees":[{"udid":"devB","is_rewarded":false},{"udid":"devB","is_rewarded":false}]})", Proven("devB")},
      {"touch another field", "PATCH", a, R"({"name":"E"})", Proven("devE")},
      {"replace it", "PUT", a, R"({"invitees":[{"udid":"devB","is_rewarded":false},{"udid":"devE","is_rewarded":false}]})", Proven("devE")},
      {"wrong admin token", "PUT", a, "{}", {{"Authorization", "Bearer nope"}}},
      {"read an unknown collection", "GET", "/v1/documents/users/devA", "", Device("devA")},
      {"write an unknown collection", "PUT", "/v1/documents/users/devA", "{}", Device("devA")},
      {"admin on an unknown collection", "PUT", "/v1/documents/users/devA", "{}", Admin()},
  };
  for (const auto& c : cases) {
    auto client = Client();
    // Anything other than GET or PUT in the method column is sent as PATCH.
    httplib::Result r = c.method == "GET"   ? client.Get(c.path.c_str(), c.headers)
                        : c.method == "PUT" ? client.Put(c.path.c_str(), c.headers, c.body, "application/json")
                                            : client.Patch(c.path.c_str(), c.headers, c.body, "application/json");
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, 403) << c.what << ": " << r->body;
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json") << c.what;
    EXPECT_EQ(r->body.rfind("{\"error\":\"", 0), 0u) << c.what << ": " << r->body;
  }
  // The document was at version 1 after the setup, so an unchanged number shows that none of the
  // refused writes got through, even partly.
  EXPECT_EQ(Get(a, Device("devA"))->get_header_value("X-Version"), "1") << "nothing was written";
  // Even the document's owner gets 405: the refusal is about the method, not about who is asking.
  ASSERT_STATUS(Client().Delete(a.c_str(), Device("devA")), 405);
}

// Any id can be made up, so only a new install joins: its secret bound, its own document as its
// first write left it, naming this inviter; and it joins once.
TEST_P(ServerTest, OnlyANewInstallJoinsTheInviterItsOwnDocumentNames) {
  const std::string a = "/v1/documents/inviteUsers/devA";
  ASSERT_STATUS(Put(a, R"({"invitees":[]})", Proven("devA")), 201);
  const std::string join = R"({"invitees":[{"udid":"JOINER","is_rewarded":false}]})";
  // Works on a copy of the template, replacing the 6 characters of JOINER with the device's id, so
  // the template can be used again for the next device.
  auto joining = [&](const std::string& device) {
    std::string body = join;
    body.replace(body.find("JOINER"), 6, device);
    return body;
  };
  // devf names the right inviter but has never shown a secret, so that is the one condition it
  // misses.
  ASSERT_STATUS(Put("/v1/documents/inviteUsers/devf", R"({"referred_by":"devA"})", Device("devf")), 201);
  ReferredBy("devh", "devZ");
  ReferredBy("devi", "devA");
  // A harmless extra field is enough: the document is no longer as its first write left it, so
  // devi loses the right to join although it still names devA.
  ASSERT_STATUS(Patch("/v1/documents/inviteUsers/devi", R"({"name":"I"})", Proven("devi")), 200);
  // Each device misses one of the conditions for joining, so a rule that stopped being checked
  // would show up as its own failing case.
  struct Case {
    const char* what;
    std::string device;
    httplib::Headers headers;
  } refused[] = {
      {"without its secret", "devf", Device("devf")},
      {"without a document of its own", "devg", Proven("devg")},
      {"with a document naming another inviter", "devh", Proven("devh")},
      {"with a document changed since its first write", "devi", Proven("devi")},
  };
  for (const auto& c : refused) {
    auto r = Patch(a, joining(c.device), c.headers);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, 403) << c.what << ": " << r->body;
  }
  EXPECT_EQ(Get(a, Proven("devA"))->get_header_value("X-Version"), "1") << "nothing was written";

  // The control case: devj meets all the conditions and gets 200, so the refusals above are not
  // caused by the body or by the inviter's document.
  ReferredBy("devj", "devA");
  ASSERT_STATUS(Patch(a, joining("devj"), Proven("devj")), 200);
  ASSERT_STATUS(Patch(a, R"({"invitees":[{"udid":"devj","is_rewarded":false},{"udid":"devj","is_rewarded":false}]})",
                      Proven("devj")), 403);
}

TEST_P(ServerTest, BadRequestsAreRefusedWith400) {
  const std::string own = "/v1/documents/inviteUsers/devA";
  // One defect per row, and a 400 for each. In the UTF-8 row, byte c3 announces a two-byte
  // character but 28 cannot be its second byte. In the last row the path decodes to the same id as
  // the header, so the space in it is what is refused, not a mismatch.
  struct Case {
    const char* what;
    std::string path, body;
    httplib::Headers headers;
  } cases[] = {
      {"not JSON", own, "{\"a\":", Device("devA")},
      {"empty", own, "", Device("devA")},
      {"an array", own, "[1]", Device("devA")},
      {"a number", own, "7", Device("devA")},
      {"not UTF-8", own, "{\"a\":\"\xc3\x28\"}", Device("devA")},
      {"repeated field", own, R"({"a":1,"a":2})", Device("devA")},
      {"nested too deeply", own, "{\"a\":" + std::string(200, '[') + std::string(200, ']') + "}", Device("devA")},
      {"bad If-Match", own, "{}", {{"X-Device-Id", "devA"}, {"If-Match", "abc"}}},
      {"If-None-Match other than *", own, "{}", {{"X-Device-Id", "devA"}, {"If-None-Match", "\"3\""}}},
      {"both preconditions", own, "{}", {{"X-Device-Id", "devA"}, {"If-Match", "1"}, {"If-None-Match", "*"}}},
      {"bad device id", own, "{}", Device("dev A/../x")},
      {"bad document name", "/v1/documents/inviteUsers/dev%20A", "{}", Device("dev A")},
  };
  for (const auto& c : cases) {
    auto r = Patch(c.path, c.body, c.headers);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, 400) << c.what << ": " << r->body;
    EXPECT_EQ(r->body.rfind("{\"error\":", 0), 0u) << c.what << ": " << r->body;
  }
  // PATCH creates a missing document, so if a single row had been accepted, this read would find
  // one.
  ASSERT_STATUS(Get(own, Device("devA")), 404);
}

TEST_P(ServerTest, OversizedBodiesAreRefusedWith413) {
  server.reset();
  Start({"--max-body", "1024"});
  // 8 characters of opening, 2000 of padding and 2 of closing make 2010 bytes, well over the 1024
  // allowed.
  std::string big = R"({"pad":")" + std::string(2000, 'x') + "\"}";
  auto r = Put("/v1/documents/inviteUsers/devA", big, Device("devA"));
  ASSERT_STATUS(r, 413);
  ASSERT_STATUS(Get("/v1/documents/inviteUsers/devA", Device("devA")), 404);
  // The 201 shows two things: a body under the limit still passes, and the refused one had left no
  // document behind.
  ASSERT_STATUS(Put("/v1/documents/inviteUsers/devA", R"({"small":1})", Device("devA")), 201);
}

// Against a missing document both forms of If-Match fail. Then the versions run: create with a
// (1), patch in b (2), replace with only c (3), patch in d (4). The three 412 answers to an
// existing or outdated version do not count, so the end is version 4 with just c and d. A version
// may be given bare, quoted, or quoted with the weak prefix W/.
TEST_P(ServerTest, ConditionalWrites) {
  const std::string own = "/v1/documents/inviteUsers/devA";
  auto dev = [](httplib::Headers h) {
    h.emplace("X-Device-Id", "devA");
    return h;
  };
  ASSERT_STATUS(Patch(own, R"({"a":1})", dev({{"If-Match", "*"}})), 412);
  ASSERT_STATUS(Patch(own, R"({"a":1})", dev({{"If-Match", "1"}})), 412);
  ASSERT_STATUS(Patch(own, R"({"a":1})", dev({{"If-None-Match", "*"}})), 201);
  ASSERT_STATUS(Patch(own, R"({"a":2})", dev({{"If-None-Match", "*"}})), 412);
  ASSERT_STATUS(Patch(own, R"({"b":2})", dev({{"If-Match", "\"1\""}})), 200);
  ASSERT_STATUS(Patch(own, R"({"b":3})", dev({{"If-Match", "1"}})), 412);
  ASSERT_STATUS(Put(own, R"({"c":3})", dev({{"If-Match", "W/\"2\""}})), 200);
  ASSERT_STATUS(Patch(own, R"({"d":4})", dev({{"If-Match", "*"}})), 200);
  auto doc = Get(own, Device("devA"));
  EXPECT_EQ(doc->body, R"({"c":3,"d":4})");
  EXPECT_EQ(doc->get_header_value("X-Version"), "4");
}

// Eight devices read the same list and each writes back a longer one. Without If-Match the later
// writer would erase the earlier one's entry; with it the loser gets 412, reads again and retries.
TEST_P(ServerTest, DevicesAppendingAtOnceAllEndUpInTheList) {
  constexpr int kDevices = 8;
  const std::string inviter = "/v1/documents/inviteUsers/devA";
  ASSERT_STATUS(Put(inviter, R"({"invitees":[]})", Device("devA")), 201);
  // Counts one arrival per thread, so each thread must reach the latch exactly once or the others
  // wait forever. A failed ASSERT in ReferredBy only leaves that helper, so the thread still
  // arrives.
  std::latch start(kDevices);
  std::vector<std::thread> devices;
  // One slot per device: the threads never write to the same element, so no lock is needed. The
  // main thread reads them only after the joins.
  std::vector<int> conflicts(kDevices), failures(kDevices);
  for (int d = 0; d < kDevices; ++d) {
    // d is captured by value because the loop goes on changing it while the thread runs.
    devices.emplace_back([&, d] {
      std::string self = "invitee" + std::to_string(d);
      auto client = Client();
      ReferredBy(self, "devA");
      start.arrive_and_wait();
      // Each device stores one entry, so a device can lose to the other seven at most once each;
      // 200 attempts is far more than a correct server needs. A device that did run out would be
      // missed in the final list.
      for (int attempt = 0; attempt < 200; ++attempt) {
        auto read = client.Get(inviter.c_str(), Proven(self));
        if (!read || read->status != 200) {
          ++failures[d];
          continue;
        }
        // Takes the text between the first [ and the last ], so {"invitees":[A,B]} gives A,B. The
        // new entry goes after it, with a comma only when the list was not empty. This works
        // because the entries contain no brackets themselves.
        std::string list = read->body.substr(read->body.find('[') + 1);
        list = list.substr(0, list.rfind(']'));
        std::string entry = R"({"udid":")" + self + R"(","is_rewarded":false})";
        std::string body = R"({"invitees":[)" + list + (list.empty() ? "" : ",") + entry + "]}";
        auto write = client.Patch(inviter.c_str(), Proven(self, {{"If-Match", read->get_header_value("ETag")}}),
                                  body, "application/json");
        if (write && write->status == 200) return;
        // 412 is the expected outcome of losing the race and only means another round. Any other
        // answer, or none, counts as a failure.
        if (write && write->status == 412) ++conflicts[d];
        else ++failures[d];
      }
    });
  }
  for (auto& t : devices) t.join();
  for (int d = 0; d < kDevices; ++d) EXPECT_EQ(failures[d], 0) << "device " << d;
  auto doc = Get(inviter, Device("devA"));
  ASSERT_STATUS(doc, 200);
  for (int d = 0; d < kDevices; ++d)
    EXPECT_NE(doc->body.find(R"({"udid":"invitee)" + std::to_string(d) + R"(","is_rewarded":false})"), std::string::npos)
        << doc->body;
  // Version 1 is the empty list and each device adds one, which makes 9. A higher number would
  // mean that some device was stored twice.
  EXPECT_EQ(doc->get_header_value("X-Version"), std::to_string(1 + kDevices));
}

TEST_P(ServerTest, DocumentsSurviveARestart) {
  ASSERT_STATUS(Put("/v1/documents/inviteUsers/devA", R"({"referred_by":"devZ"})", Device("devA")), 201);
  ASSERT_STATUS(Patch("/v1/documents/inviteUsers/devA", R"({"invitees":[]})", Device("devA")), 200);
  ASSERT_STATUS(Put("/v1/documents/General/generalData", R"({"generalDBVersion":7})", Admin()), 201);
  // Stop returns the exit status, so 0 means the server ended in its normal way. With Redis, only
  // the server is restarted; the Redis process keeps running.
  EXPECT_EQ(server->Stop(), 0) << "a graceful stop";
  Start();
  auto doc = Get("/v1/documents/inviteUsers/devA", Device("devA"));
  ASSERT_STATUS(doc, 200);
  // The field added by the PATCH comes after the older one: the order of fields has to survive the
  // restart along with the version.
  EXPECT_EQ(doc->body, R"({"referred_by":"devZ","invitees":[]})");
  EXPECT_EQ(doc->get_header_value("X-Version"), "2");
  EXPECT_EQ(Get("/v1/documents/General/generalData")->body, R"({"generalDBVersion":7})");
}

// The answers are not looked at here; the statuses in the expected log lines check them instead.
// The key in the query, the admin token and the device id are sent so that their absence from the
// log means something.
TEST_P(ServerTest, AccessLogHasOneLinePerRequestAndNoSecrets) {
  Get("/country/?key=" + kCountryKey, {{"X-Country", "FR"}});
  Put("/v1/documents/General/generalData", "{}", Admin());
  Get("/ping");
  Put("/v1/documents/inviteUsers/device7f3a", R"({"a":1})", Device("device7f3a"));
  Get("/v1/documents/inviteUsers/device7f3a", Device("device7f3a"));
  // %41 decodes to A, so an encoded path has to be masked to * as well. The broken body makes this
  // the 400 line.
  Patch("/v1/documents/inviteUsers/device7f3a%41", "{", Device("device7f3a"));
  // The server is stopped before its log is read, so the lines of the last requests are already
  // written.
  EXPECT_EQ(server->Stop(), 0);
  std::string log = server->Log();
  for (const char* line : {"GET /country/ 200", "PUT /v1/documents/General/generalData 201", "GET /ping 200",
                           "PUT /v1/documents/inviteUsers/* 201", "GET /v1/documents/inviteUsers/* 200",
                           "PATCH /v1/documents/inviteUsers/* 400"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  for (const std::string& secret : {kCountryKey, kAdminToken, std::string("key="), std::string("device7f3a")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
  if (!redis) {
    EXPECT_NE(log.find("serving documents from sqlite zintora.sqlite3 in the data folder"), std::string::npos) << log;
    EXPECT_EQ(log.find(data.path()), std::string::npos) << "the data folder's path stays out of the log:\n" << log;
  }
}

TEST(ServerRedisOutage, ALostStoreIsA503AndTheServerStaysUp) {
  TempDir data;
  auto redis = std::make_unique<RedisProcess>();
  ServerProcess server({"--data-dir", data.path(), "--store", "redis", "--redis", redis->url()});
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(15);
  // The 404 proves that the store was reachable before the outage, so the 503 below comes from
  // losing it and not from a bad setup.
  ASSERT_STATUS(client.Get("/v1/documents/General/generalData"), 404);
  redis.reset();
  auto r = client.Get("/v1/documents/General/generalData");
  ASSERT_STATUS(r, 503);
  EXPECT_EQ(r->body.rfind("{\"error\":", 0), 0u) << r->body;
  // /ping doesn't depend on the store, so it tells a server that has lost Redis from one that has
  // died.
  ASSERT_STATUS(client.Get("/ping"), 200);
}

TEST(ServerCommandLine, BadOptionsExitWithStatus2) {
  TempDir dir;
  // Each row should be wrong in one way: no command, an unknown one, a port that is no number or
  // above 65535, an option without its value, an unknown option, a value out of range, a required
  // option left out. The last row is complete for seed but adds an option that belongs to serve.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"serve", "--data-dir", dir.path(), "--port", "http"},
      {"serve", "--data-dir", dir.path(), "--port", "70000"},
      {"serve", "--data-dir", dir.path(), "--port"},
      {"serve", "--data-dir", dir.path(), "--bogus", "1"},
      {"serve", "--data-dir", dir.path(), "--store", "files"},
      {"serve", "--data-dir", dir.path(), "--default-country", "France"},
      {"serve", "--data-dir", dir.path(), "--threads", "0"},
      {"serve", "--data-dir", dir.path(), "--max-connections-per-address", "0"},
      {"serve", "--data-dir", dir.path(), "--header-timeout", "soon"},
      {"serve", "--data-dir", dir.path(), "--public-base", "play.example.org"},
      {"serve"},
      {"seed", "--data-dir", dir.path()},
      {"seed", "--content", dir.path(), "--data-dir", dir.path(), "--images-dir", dir.path()},
  };
  for (const auto& args : cases) {
    std::string out, joined;
    for (const auto& a : args) joined += a + " ";
    // The command must end by itself here. Status 2 stands for a command line or a configuration
    // that can't be used, against 1 for a valid command that fails when it runs, as with a taken
    // port or a bad seed file.
    EXPECT_EQ(RunServerCommand(args, out), 2) << joined << "\n" << out;
    EXPECT_NE(out.find("zintora-server: "), std::string::npos) << out;
    EXPECT_NE(out.find("usage:"), std::string::npos) << out;
  }
}

TEST(ServerCommandLine, ATakenPortIsRefused) {
  // Two data folders, so that the port is the only thing the two servers compete for.
  TempDir first, second;
  ServerProcess running({"--data-dir", first.path()});
  std::string out;
  EXPECT_EQ(RunServerCommand({"serve", "--port", std::to_string(running.port()), "--data-dir", second.path()}, out), 1);
  EXPECT_NE(out.find("zintora-server: cannot listen on 127.0.0.1:" + std::to_string(running.port()) +
                     ": the port is already in use"), std::string::npos) << out;
  httplib::Client client("127.0.0.1", running.port());
  // The failed second start must not have disturbed the server that holds the port.
  ASSERT_STATUS(client.Get("/ping"), 200);
}

TEST(ServerRedisDurability, ARedisThatKeepsNothingIsRefusedUnlessVolatileIsGiven) {
  TempDir data;
  RedisProcess redis(RedisProcess::Persistence::Nothing);
  std::string out;
  // The refusal has to come before the server listens, which is why the output must not contain
  // "listening on". It must also name the option that lifts it.
  EXPECT_EQ(RunServerCommand({"serve", "--port", "0", "--data-dir", data.path(), "--store", "redis", "--redis", redis.url()}, out), 1);
  EXPECT_NE(out.find("keeps nothing on disk"), std::string::npos) << out;
  EXPECT_NE(out.find("--redis-volatile"), std::string::npos) << out;
  EXPECT_EQ(out.find("listening on"), std::string::npos) << out;

  ServerProcess server({"--data-dir", data.path(), "--store", "redis", "--redis", redis.url(), "--redis-volatile"});
  httplib::Client client("127.0.0.1", server.port());
  ASSERT_STATUS(client.Get("/ping"), 200);
  EXPECT_EQ(server.Stop(), 0);
  // The option allows the start but doesn't hide the risk: the log still says that nothing is
  // kept.
  EXPECT_NE(server.Log().find("keeps nothing on disk (--redis-volatile)"), std::string::npos) << server.Log();
}

TEST(ServerCommandLine, BadCountryTableIsReported) {
  TempDir dir;
  WriteFile(dir.path() + "/ranges.txt", "10.0.0.0/8 FR\nnonsense\n");
  std::string out;
  EXPECT_EQ(RunServerCommand({"serve", "--port", "0", "--data-dir", dir.path(), "--country-ranges", dir.path() + "/ranges.txt"}, out), 2);
  EXPECT_NE(out.find("ranges.txt:2"), std::string::npos) << out;
}

}  // namespace
