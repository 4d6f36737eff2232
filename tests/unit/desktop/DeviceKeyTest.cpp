// The install's device secret: made once (64 hex digits, mode 600), the same after a restart,
// made again when the file is lost or damaged (and said so to an older install), sent beside the
// device id on the push registration, document and link requests and on none of the others, and
// a refusal of it explained once, never showing the secret; the device gives both headers for
// its own server's addresses only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Console.h"
#include "engine/MainThread.h"
#include "platform/desktop/DesktopCloudDocuments.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/DesktopPush.h"
#include "platform/desktop/DeviceKey.h"
#include "tests/fakes/FakeHttp.h"

namespace {

namespace fs = std::filesystem;

class DeviceKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zintora-devicekey-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "device_secret").string();
    engine::Console::SetSink([this](engine::ConsoleKind kind, std::string_view text) {
      console.emplace_back(kind, std::string(text));
    });
  }
  void TearDown() override {
    engine::Console::SetSink(nullptr);
    fs::remove_all(dir);
  }
  bool ConsoleHas(const std::string& text) const {
    for (auto& [kind, line] : console)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  std::string file;
  std::vector<std::pair<engine::ConsoleKind, std::string>> console;
};

TEST_F(DeviceKeyTest, MadeOnceKeptPrivateAndTheSameAfterARestart) {
  const std::string secret = desktop::LoadOrMakeDeviceSecret(file, true);
  ASSERT_EQ(secret.size(), 2 * desktop::kDeviceSecretBytes);
  EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos) << secret;
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(desktop::LoadOrMakeDeviceSecret(file, false), secret) << "the next start reads it back";
  EXPECT_TRUE(console.empty()) << console.front().second;
  EXPECT_NE(desktop::LoadOrMakeDeviceSecret((dir / "other").string(), true), secret) << "another install";
}

TEST_F(DeviceKeyTest, ALostOrDamagedFileIsMadeAgain) {
  struct Case {
    const char* what;
    std::optional<std::string> contents;  // nullopt: no file
    bool installIsNew;
    bool told;
  };
  const Case cases[] = {
      {"a new install", std::nullopt, true, false},
      {"an install whose file is gone", std::nullopt, false, true},
      {"an empty file", "", false, true},
      {"a cut file", std::string(40, 'a'), false, true},
      {"not hex", std::string(64, 'z'), false, true},
      {"capitals", std::string(64, 'A'), false, true},
  };
  for (const Case& c : cases) {
    fs::remove(file);
    if (c.contents) std::ofstream(file) << *c.contents;
    console.clear();
    const std::string secret = desktop::LoadOrMakeDeviceSecret(file, c.installIsNew);
    EXPECT_EQ(secret.size(), 64u) << c.what;
    EXPECT_NE(c.contents.value_or(""), secret) << c.what;
    EXPECT_EQ(desktop::LoadOrMakeDeviceSecret(file, false), secret) << c.what << ": kept";
    EXPECT_EQ(ConsoleHas("device secret was made"), c.told) << c.what;
    EXPECT_FALSE(ConsoleHas(secret)) << c.what;
    EXPECT_FALSE(ConsoleHas(dir.string())) << c.what << ": the data folder's own path stays out of the log";
  }
}

TEST_F(DeviceKeyTest, TheLogNamesTheFileByItsPlaceInTheDataFolder) {
  desktop::LoadOrMakeDeviceSecret(file, false, "persistent/device_secret");
  EXPECT_TRUE(ConsoleHas("(persistent/device_secret)"));
  EXPECT_FALSE(ConsoleHas(dir.string()));
}

TEST_F(DeviceKeyTest, AFolderItCannotWriteLeavesTheInstallWithoutASecret) {
  const std::string secret = desktop::LoadOrMakeDeviceSecret((dir / "missing-folder" / "device_secret").string(), false);
  EXPECT_TRUE(secret.empty()) << "a secret used once and lost would lock the device out";
  EXPECT_TRUE(ConsoleHas("could not be kept"));
}

// Every request the three services make, answered by a stand-in of the server.
TEST_F(DeviceKeyTest, SentOnEveryRequestThatNamesTheDeviceAndNoOther) {
  const std::string secret = desktop::LoadOrMakeDeviceSecret(file, true);
  const desktop::DeviceCredentials device("dev-1", secret);
  auto http = std::make_shared<fakes::FakeHttp>();
  http->SetHandler([](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
    if (r.url.ends_with("/v1/push/register")) return fakes::FakeHttp::Status(200, R"({"token":"tok-1"})");
    if (r.url.ends_with("/v1/push/inbox")) return fakes::FakeHttp::Status(200, R"({"messages":[]})");
    if (r.url.ends_with("/v1/links")) return fakes::FakeHttp::Status(201, R"({"short":"http://s.test/l/abc"})");
    return fakes::FakeHttp::Status(200, "{}");
  });

  desktop::DesktopCloudDocuments cloud("http://s.test", device, http);
  cloud.GetDocument("inviteUsers", "dev-1", [](const engine::DocumentResult&) {});
  cloud.SetDocument("inviteUsers", "dev-1", "{}", true, [](bool, const std::string&) {});
  cloud.SetDocumentIfVersion("inviteUsers", "dev-1", "{}", true, 3, [](bool, bool, const std::string&) {});
  desktop::DesktopLinks links("http://s.test", device, "http://s.test", http);
  links.CreateShortLink({}, [](bool, const std::string&) {});
  desktop::DesktopPush push("http://s.test", device, (dir / "push_token").string(), [] { return int64_t(0); }, http);
  push.Initialize([](const std::string&) {}, [](const engine::PushMessage&) {});
  engine::MainThread::Drain();
  push.Acknowledge({"m1"});
  engine::MainThread::Drain();

  int named = 0;
  std::set<std::string> paths;
  for (const auto& r : http->Requests()) {
    const std::string path = r.url.substr(std::string("http://s.test").size());
    paths.insert(path);
    EXPECT_EQ(r.url.find(secret), std::string::npos) << "never in an address";
    auto id = r.headers.find("X-Device-Id");
    auto sent = r.headers.find("X-Device-Secret");
    // The inbox read names the device too, so a device from before the secrets can bind its
    // secret with the token only it holds.
    const bool namesTheDevice = !path.starts_with("/v1/push/ack");
    if (!namesTheDevice) {
      EXPECT_TRUE(id == r.headers.end() && sent == r.headers.end()) << path << ": the push token speaks alone";
      continue;
    }
    ++named;
    ASSERT_NE(id, r.headers.end()) << path;
    EXPECT_EQ(id->second, "dev-1") << path;
    ASSERT_NE(sent, r.headers.end()) << path;
    EXPECT_EQ(sent->second, secret) << path;
  }
  EXPECT_EQ(named, 6) << "three document requests, a link, the registration and the inbox read";
  EXPECT_TRUE(paths.count("/v1/push/inbox") && paths.count("/v1/push/ack"));
  EXPECT_FALSE(ConsoleHas(secret));
}

// The leaderboard client asks the device for its headers by address: only the game's server
// gets them, however alike another address looks.
TEST_F(DeviceKeyTest, TheDeviceGivesItsHeadersForItsServerOnly) {
  desktop::DesktopDevice device((dir / "device_id").string(), "en", [] { return engine::Vec2{}; },
                                [] { return engine::SafeArea{}; });
  EXPECT_TRUE(device.CredentialsFor("http://127.0.0.1:8080/leaderboard").empty()) << "nothing set yet";
  const std::string secret(64, 'b');
  device.SetCredentials("http://127.0.0.1:8080/", desktop::DeviceCredentials("dev-1", secret));
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080/leaderboard", true},
      {"http://127.0.0.1:8080", true},
      {"http://127.0.0.1:8080?x=1", true},
      {"http://127.0.0.1:80800/leaderboard", false},
      {"http://127.0.0.1:8080.elsewhere.test/leaderboard", false},
      {"http://127.0.0.1:8080@elsewhere.test/leaderboard", false},
      {"http://elsewhere.test/leaderboard", false},
      {"", false},
  };
  for (const auto& [url, given] : cases) {
    auto h = device.CredentialsFor(url);
    if (!given) {
      EXPECT_TRUE(h.empty()) << url;
      continue;
    }
    EXPECT_EQ(h["X-Device-Id"], "dev-1") << url;
    EXPECT_EQ(h["X-Device-Secret"], secret) << url;
  }
}

TEST_F(DeviceKeyTest, AnIdWithoutASecretSendsOnlyTheId) {
  auto http = std::make_shared<fakes::FakeHttp>();
  http->SetHandler([](const engine::HttpRequest&) { return fakes::FakeHttp::Status(404); });
  desktop::DesktopCloudDocuments cloud("http://s.test", "dev-old", http);
  cloud.GetDocument("inviteUsers", "dev-old", [](const engine::DocumentResult&) {});
  engine::MainThread::Drain();
  ASSERT_EQ(http->Requests().size(), 1u);
  EXPECT_EQ(http->Requests()[0].headers.at("X-Device-Id"), "dev-old");
  EXPECT_EQ(http->Requests()[0].headers.count("X-Device-Secret"), 0u);
}

// Another install holds the id: the inbox is still the token's, read with the token alone.
TEST_F(DeviceKeyTest, AnInboxReadRefusedForTheSecretGoesOnWithTheTokenAlone) {
  const std::string secret = desktop::LoadOrMakeDeviceSecret(file, true);
  std::ofstream(dir / "push_token") << "tok-kept";
  auto http = std::make_shared<fakes::FakeHttp>();
  http->SetHandler([](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
    if (r.headers.count("X-Device-Secret"))
      return fakes::FakeHttp::Status(403, R"({"error":"another install","reason":"device-secret"})");
    return fakes::FakeHttp::Status(200, R"({"messages":[]})");
  });
  desktop::DesktopPush push("http://s.test", desktop::DeviceCredentials("dev-1", secret),
                            (dir / "push_token").string(), [] { return int64_t(0); }, http);
  push.Initialize([](const std::string&) {}, [](const engine::PushMessage&) {});
  engine::MainThread::Drain();
  engine::MainThread::Drain();
  ASSERT_EQ(http->Requests().size(), 2u);
  EXPECT_TRUE(http->Requests()[0].headers.count("X-Device-Secret"));
  EXPECT_FALSE(http->Requests()[1].headers.count("X-Device-Secret"));
  for (const auto& r : http->Requests()) {
    EXPECT_TRUE(r.url.ends_with("/v1/push/inbox")) << r.url << ": no registration again";
    EXPECT_EQ(r.headers.at("X-Push-Token"), "tok-kept");
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "push_token"));
}

TEST_F(DeviceKeyTest, ARefusedSecretIsExplainedOnce) {
  const std::string secret = desktop::LoadOrMakeDeviceSecret(file, true);
  auto http = std::make_shared<fakes::FakeHttp>();
  http->SetHandler([](const engine::HttpRequest&) {
    return fakes::FakeHttp::Status(403, R"({"error":"this device id belongs to another install","reason":"device-secret"})");
  });
  desktop::DesktopCloudDocuments cloud("http://s.test", desktop::DeviceCredentials("dev-1", secret), http);
  std::vector<engine::DocumentResult> results;
  for (int i = 0; i < 3; ++i) cloud.GetDocument("inviteUsers", "dev-1", [&](const engine::DocumentResult& r) { results.push_back(r); });
  engine::MainThread::Drain();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].faulted) << "the caller still hears of the failure";
  int told = 0;
  for (auto& [kind, line] : console)
    if (line.find("refuses this device") != std::string::npos) {
      ++told;
      EXPECT_EQ(kind, engine::ConsoleKind::Error);
      EXPECT_NE(line.find("device_id"), std::string::npos) << "says what the player can do: " << line;
    }
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(ConsoleHas(secret));
}

}  // namespace
