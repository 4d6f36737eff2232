// zintora-server's --config file and the secrets read from files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "server/Options.h"

namespace {
namespace fs = std::filesystem;

// Checks how server options are put together from a config file, the command line and secret
// files, and how bad input is refused. Each test writes small files into a directory of its own
// through Write, passes their paths to the parser as arguments, and reads either the filled
// options or the error text. SetUp creates the directory and TearDown removes it with everything
// in it.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running at the same time out of each other's
    // files.
    dir_ = fs::temp_directory_path() / ("zintora-config-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that ended early may have left a directory of this name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned; binary mode keeps the line ends as given.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  fs::path dir_;
};

// Besides plain settings it holds a comment line and a line with spaces around it, both of which
// the parser has to accept.
const char* kServiceConfig =
    "# the service's settings\n"
    "bind = 127.0.0.1\n"
    "port = 8080\n"
    "data-dir = /var/lib/zintora-server\n"
    "  no-access-log = true  \n"
    "content = /usr/share/zintora-server/content\n"
    "max-connections = 500\n";

TEST_F(ConfigFileTest, ServeTakesTheFileAndTheCommandLineOverridesIt) {
  const std::string config = Write("z.conf", kServiceConfig);
  server::CommandLine cl;
  std::string error;
  // Covers both spellings, "--port 0" and "--data-dir=/tmp/d". They replace the file's 8080 and
  // /var/lib/zintora-server, while bind and max-connections keep the file's values.
  ASSERT_TRUE(server::ParseCommandLine({"serve", "--config", config, "--port", "0", "--data-dir=/tmp/d"}, cl, error)) << error;
  EXPECT_EQ(cl.serve.bind, "127.0.0.1");
  EXPECT_EQ(cl.serve.port, 0);
  EXPECT_EQ(cl.store.dataDir, "/tmp/d");
  EXPECT_FALSE(cl.serve.accessLog);
  EXPECT_EQ(cl.serve.maxConnections, 500);
  // seed takes only what it knows of the same file.
  server::CommandLine seed;
  ASSERT_TRUE(server::ParseCommandLine({"seed", "--config=" + config}, seed, error)) << error;
  EXPECT_EQ(seed.contentDir, "/usr/share/zintora-server/content");
  EXPECT_EQ(seed.store.dataDir, "/var/lib/zintora-server");
}

TEST_F(ConfigFileTest, SecretsComeFromFiles) {
  // Only the first line counts, with its outer spaces cut, which leaves "k3y-from-file".
  const std::string key = Write("key", "  k3y-from-file \n second line is ignored\n");
  const std::string token = Write("token", "t0ken\n");
  // One secret file is named in the config and the other on the command line, so both ways are
  // covered.
  const std::string config = Write("z.conf", "data-dir = /tmp/d\ncountry-key-file = " + key + "\n");
  server::CommandLine cl;
  std::string error;
  ASSERT_TRUE(server::ParseCommandLine({"serve", "--config", config, "--admin-token-file", token}, cl, error)) << error;
  EXPECT_EQ(cl.serve.countryKey, "k3y-from-file");
  EXPECT_EQ(cl.serve.adminToken, "t0ken");
  // The operator commands read the store options from the same file.
  std::string dataDir;
  // The file also holds country-key-file, which is not among the options asked for here and must
  // not make the read fail.
  ASSERT_TRUE(server::ReadOptions({"stats", "--config", config}, 1, {{"--data-dir", &dataDir}}, error)) << error;
  EXPECT_EQ(dataDir, "/tmp/d");
}

TEST_F(ConfigFileTest, BadFilesAreRefusedWithTheirPlace) {
  struct Case {
    const char* text;
    // A fragment looked for anywhere in the message, so the wording around it may change.
    const char* error;
  } cases[] = {
      {"data-dir = /tmp/d\nprot = 80\n", "line 2: unknown setting \"prot\""},
      {"data-dir = /tmp/d\njust words\n", "line 2: expected name = value"},
      {"data-dir = /tmp/d\nno-access-log = maybe\n", "no-access-log must be true or false"},
      {"data-dir = /tmp/d\nadmin-token-file = /nonexistent/token\n", "cannot read --admin-token from /nonexistent/token"},
      {"data-dir = /tmp/d\nport = 99999\n", "--port must be a number from 0 to 65535"},
  };
  for (const Case& c : cases) {
    const std::string config = Write("bad.conf", c.text);
    server::CommandLine cl;
    std::string error;
    EXPECT_FALSE(server::ParseCommandLine({"serve", "--config", config}, cl, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  server::CommandLine cl;
  std::string error;
  // A config file that was named but cannot be read is an error, not a reason to go on with
  // defaults.
  EXPECT_FALSE(server::ParseCommandLine({"serve", "--config", (dir_ / "missing.conf").string()}, cl, error));
  EXPECT_NE(error.find("cannot read the config file"), std::string::npos) << error;
  // Holds just a line end, so no secret is left after trimming; the parser must refuse it instead
  // of taking an empty key.
  const std::string empty = Write("empty", "\n");
  EXPECT_FALSE(server::ParseCommandLine({"serve", "--data-dir", "/tmp/d", "--country-key-file", empty}, cl, error));
  EXPECT_NE(error.find("is empty"), std::string::npos) << error;
}

}  // namespace
