// The desktop cloud-documents client against the real server, through the engine's curl client:
// reads, whole and merge writes, conditional writes and lost races, refusals, and a server that
// is gone. Answers arrive through the main-thread queue, which the test drains.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Processes.h"
#include "engine/MainThread.h"
#include "platform/desktop/DesktopCloudDocuments.h"

using desktop::DesktopCloudDocuments;
using namespace testing_server;

namespace {

// Each fixture test gets its own server process over temporary directories, with one seeded
// document, and clients that share one curl HTTP object. A client call only starts a request, so
// Get, Set and SetIf each start one and then spin in Await, which runs the queued callbacks until
// the result is filled in; the test bodies can then read as sequential code. Versions link the
// steps: a read returns the version that a later conditional write must still find on the server.
class DesktopCloudDocumentsTest : public ::testing::Test {
 protected:
  // Seeding has to finish before the server starts on the same data directory. The base address
  // comes last because the port is read from the running process. A failed seed ends the setup
  // here, and the test body is then skipped.
  void SetUp() override {
    std::filesystem::create_directories(content.path() + "/General");
    std::ofstream(content.path() + "/General/generalData.json") << R"({"generalDBVersion":4})";
    std::string out;
    ASSERT_EQ(RunServerCommand({"seed", "--content", content.path(), "--data-dir", data.path()}, out), 0) << out;
    server = std::make_unique<ServerProcess>(std::vector<std::string>{"--data-dir", data.path()});
    base = "http://127.0.0.1:" + std::to_string(server->port());
  }

  DesktopCloudDocuments Device(const std::string& id) { return DesktopCloudDocuments(base, id, http, 5); }
  // An install with its secret, as those that join an inviter are.
  DesktopCloudDocuments Install(const std::string& id) {
    // Every install shares the same 64-character secret, so only the ids tell them apart.
    return DesktopCloudDocuments(base, desktop::DeviceCredentials(id, std::string(64, 'e')), http, 5);
  }

  // Drains the main-thread queue until `done` holds; bounded by a deadline.
  template <typename Pred>
  bool Await(Pred done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // The callbacks run inside this call, on the test's own thread, so the locals they fill need
      // no lock.
      engine::MainThread::Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  engine::DocumentResult Get(DesktopCloudDocuments& c, const std::string& collection, const std::string& doc) {
    // An empty optional means no answer yet, which a default result could not tell from a real
    // one. After a timeout the expectation has already failed, and the default lets the test go on
    // without reading an empty optional.
    std::optional<engine::DocumentResult> result;
    c.GetDocument(collection, doc, [&](const engine::DocumentResult& r) { result = r; });
    EXPECT_TRUE(Await([&] { return result.has_value(); }));
    return result.value_or(engine::DocumentResult{});
  }

  std::pair<bool, std::string> Set(DesktopCloudDocuments& c, const std::string& doc, const std::string& json, bool merge) {
    std::optional<std::pair<bool, std::string>> result;
    c.SetDocument("inviteUsers", doc, json, merge, [&](bool ok, const std::string& error) { result = {ok, error}; });
    EXPECT_TRUE(Await([&] { return result.has_value(); }));
    return result.value_or(std::pair{false, "no answer"});
  }

  // Both flags start false, so a timeout reads as a plain failure and never as a lost race.
  struct Conditional {
    bool ok = false, conflict = false;
    std::string error;
  };
  Conditional SetIf(DesktopCloudDocuments& c, const std::string& doc, const std::string& json, bool merge, int64_t v) {
    std::optional<Conditional> result;
    c.SetDocumentIfVersion("inviteUsers", doc, json, merge, v,
                           [&](bool ok, bool conflict, const std::string& error) { result = Conditional{ok, conflict, error}; });
    EXPECT_TRUE(Await([&] { return result.has_value(); }));
    return result.value_or(Conditional{});
  }

  // Members are destroyed in reverse order, so the server object goes before the directories it
  // was started on.
  TempDir data, content;
  std::unique_ptr<ServerProcess> server;
  std::string base;
  std::shared_ptr<engine::IHttp> http = engine::MakeCurlHttp();
};

TEST_F(DesktopCloudDocumentsTest, ReadsSeededContentAndTellsAbsentFromFaulted) {
  auto client = Device("dev1");
  auto general = Get(client, "General", "generalData");
  EXPECT_FALSE(general.faulted) << general.error;
  EXPECT_TRUE(general.exists);
  EXPECT_EQ(general.json, R"({"generalDBVersion":4})");
  EXPECT_EQ(general.version, 1);

  // This document was never seeded: absence is a valid answer, with neither a fault nor an error.
  auto absent = Get(client, "General", "data_worldwide");
  EXPECT_FALSE(absent.faulted) << absent.error;
  EXPECT_FALSE(absent.exists);

  auto refused = Get(client, "secrets", "x");
  EXPECT_TRUE(refused.faulted);
  // The error has to carry both the status and the server's own message.
  EXPECT_NE(refused.error.find("403"), std::string::npos) << refused.error;
  EXPECT_NE(refused.error.find("unknown collection"), std::string::npos) << refused.error;
}

TEST_F(DesktopCloudDocumentsTest, WholeAndMergeWritesCarryTheDeviceId) {
  auto client = Device("dev1");
  auto put = Set(client, "dev1", R"({"referred_by":"dev0"})", false);
  EXPECT_TRUE(put.first) << put.second;
  auto merge = Set(client, "dev1", R"({"invitees":[]})", true);
  EXPECT_TRUE(merge.first) << merge.second;
  auto doc = Get(client, "inviteUsers", "dev1");
  // The merge adds its field and keeps referred_by. The whole write made version 1 and the merge
  // version 2.
  EXPECT_EQ(doc.json, R"({"referred_by":"dev0","invitees":[]})");
  EXPECT_EQ(doc.version, 2);

  // Another device may not rewrite it: the server's refusal comes back as a failed write.
  auto other = Device("dev2");
  auto refused = Set(other, "dev1", R"({"referred_by":"dev2"})", true);
  EXPECT_FALSE(refused.first);
  EXPECT_NE(refused.second.find("403"), std::string::npos) << refused.second;
}

TEST_F(DesktopCloudDocumentsTest, ConditionalWritesReportLostRacesAsConflicts) {
  auto inviter = Device("devA");
  // Expected version 0 means the document must not exist yet, so the same call made again loses.
  ASSERT_TRUE(SetIf(inviter, "devA", R"({"invitees":[]})", false, 0).ok);
  auto again = SetIf(inviter, "devA", R"({"invitees":[]})", false, 0);
  EXPECT_FALSE(again.ok);
  EXPECT_TRUE(again.conflict) << "create-only over an existing document";

  // Two new installs read the same version and both try to append themselves.
  auto b = Install("devB"), c = Install("devC");
  ASSERT_TRUE(SetIf(b, "devB", R"({"referred_by":"devA"})", false, 0).ok);
  ASSERT_TRUE(SetIf(c, "devC", R"({"referred_by":"devA"})", false, 0).ok);
  // Only the create has succeeded, so both installs hold version 1. The first append moves the
  // document to 2, and the second, still naming 1, conflicts.
  int64_t seen = Get(b, "inviteUsers", "devA").version;
  auto first = SetIf(b, "devA", R"({"invitees":[{"udid":"devB","is_rewarded":false}]})", true, seen);
  auto second = SetIf(c, "devA", R"({"invitees":[{"udid":"devC","is_rewarded":false}]})", true, seen);
  EXPECT_TRUE(first.ok) << first.error;
  EXPECT_FALSE(second.ok);
  EXPECT_TRUE(second.conflict);
  // The loser reads again and retries on the new version.
  auto now = Get(c, "inviteUsers", "devA");
  // The list is sent whole, so the retry has to include devB's entry as well as its own.
  auto retry = SetIf(c, "devA", R"({"invitees":[{"udid":"devB","is_rewarded":false},{"udid":"devC","is_rewarded":false}]})",
                     true, now.version);
  EXPECT_TRUE(retry.ok) << retry.error;
  EXPECT_EQ(Get(inviter, "inviteUsers", "devA").json,
            R"({"invitees":[{"udid":"devB","is_rewarded":false},{"udid":"devC","is_rewarded":false}]})");

  // A refusal is a failure, not a conflict.
  auto refused = SetIf(c, "devA", R"({"invitees":[]})", true, now.version + 1);
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.conflict);
}

TEST_F(DesktopCloudDocumentsTest, AServerThatIsGoneIsAFault) {
  // The base address still names the old port, where the stopped server no longer answers.
  server->Stop();
  auto client = Device("dev1");
  auto doc = Get(client, "General", "generalData");
  EXPECT_TRUE(doc.faulted);
  EXPECT_FALSE(doc.exists);
  EXPECT_FALSE(doc.error.empty());
  auto write = SetIf(client, "dev1", "{}", false, 0);
  EXPECT_FALSE(write.ok);
  // No conflict is reported, so a caller does not take a dead server for a race worth rereading
  // and retrying.
  EXPECT_FALSE(write.conflict);
}

TEST(DesktopCloudDocumentsUrl, EscapesNamesAndTrimsTheBase) {
  // Building an address sends nothing, so no HTTP object is needed. The base's trailing slash is
  // dropped to avoid a double one, and slashes in the name become %2F, which keeps "../c" inside a
  // single path segment.
  DesktopCloudDocuments c("http://127.0.0.1:9/", "d", nullptr);
  EXPECT_EQ(c.DocumentUrl("inviteUsers", "a b/../c"), "http://127.0.0.1:9/v1/documents/inviteUsers/a%20b%2F..%2Fc");
}

}  // namespace
