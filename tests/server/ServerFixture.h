// The real zintora-server over each store, for route tests: a data folder, a private Redis for
// the "redis" parameter, a clock file the server reads its time from, and a small HTTP client.
//   class MyTest : public ServerFixture {};
//   INSTANTIATE_TEST_SUITE_P(, MyTest, ::testing::Values("sqlite", "redis"), ServerFixture::StoreName);
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Processes.h"

namespace testing_server {

class ServerFixture : public ::testing::TestWithParam<std::string> {
 public:
  static std::string StoreName(const ::testing::TestParamInfo<std::string>& p) { return p.param; }

 protected:
  // Saturday 2026-12-26 12:00 UTC.
  static constexpr int64_t kStartTime = 1798286400;

  void SetUp() override {
    if (GetParam() == "redis") redis = std::make_unique<RedisProcess>();
    clockFile = (std::filesystem::path(data.path()) / "clock").string();
    SetClock(kStartTime);
  }

  std::vector<std::string> StoreArgs() const {
    std::vector<std::string> args{"--data-dir", data.path()};
    if (redis) args.insert(args.end(), {"--store", "redis", "--redis", redis->url()});
    return args;
  }
  // A server on this fixture's store and clock, with `extra` options and environment.
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {},
                                       std::map<std::string, std::string> env = {}) const {
    auto args = StoreArgs();
    args.insert(args.end(), {"--test-clock-file", clockFile});
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<ServerProcess>(args, env);
  }
  void SetClock(int64_t unixSeconds) const { std::ofstream(clockFile) << unixSeconds; }

  // The device secret a test device shows: 64 hex digits, always the same for one name.
  static std::string SecretOf(const std::string& device) {
    std::mt19937_64 random(std::hash<std::string>{}(device));
    std::string hex;
    while (hex.size() < 64) hex.push_back("0123456789abcdef"[random() % 16]);
    return hex;
  }

  static httplib::Client Client(const ServerProcess& server) {
    httplib::Client c("127.0.0.1", server.port());
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    return c;
  }

  TempDir data;
  std::string clockFile;
  std::unique_ptr<RedisProcess> redis;
};

}  // namespace testing_server

// Evaluates `request` once.
#define ASSERT_ANSWER(request, code)                                                 \
  do {                                                                               \
    auto&& result_ = (request);                                                      \
    ASSERT_TRUE(result_) << "no answer: " << httplib::to_string(result_.error());    \
    ASSERT_EQ(result_->status, code) << result_->body;                               \
  } while (0)
