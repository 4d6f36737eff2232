// The device-key store contract, run against both stores: the first hash a device shows stays
// bound for good, devices are apart, parallel first presentations agree on one winner, and the
// bindings outlive the store object.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "StoreKinds.h"
#include "server/DeviceKeyStore.h"
#include "server/DeviceKeys.h"

#include <chrono>
#include <map>

using namespace server;
using namespace testing_server;

namespace {

constexpr int64_t T0 = 1'800'000'000;

template <typename Kind>
class DeviceKeyStoreTest : public ::testing::Test {
 protected:
  Kind kind;
  std::unique_ptr<Store> store = kind.Open();
  DeviceKeyStore& keys = store->DeviceKeys();
};
TYPED_TEST_SUITE(DeviceKeyStoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(DeviceKeyStoreTest, TheFirstHashStaysBound) {
  DeviceKeyStore& k = this->keys;
  EXPECT_FALSE(k.Bound("dev-a").has_value());
  EXPECT_EQ(k.Bind("dev-a", "hash-1", T0), "hash-1");
  EXPECT_EQ(k.Bind("dev-a", "hash-2", T0 + 5), "hash-1") << "a later hash does not replace the first";
  EXPECT_EQ(k.Bound("dev-a"), "hash-1");
  EXPECT_FALSE(k.Bound("dev-b").has_value()) << "devices are apart";
  EXPECT_EQ(k.Bind("dev-b", "hash-2", T0), "hash-2");

  this->store.reset();
  auto reopened = this->kind.Open();
  EXPECT_EQ(reopened->DeviceKeys().Bound("dev-a"), "hash-1");
  EXPECT_EQ(reopened->DeviceKeys().Bind("dev-a", "hash-3", T0), "hash-1");
}

TYPED_TEST(DeviceKeyStoreTest, ParallelFirstPresentationsBindOnce) {
  // Two store objects on the same data stand for two server processes.
  auto other = this->kind.Open();
  std::vector<std::string> seen(16);
  std::vector<std::thread> threads;
  for (int i = 0; i < 16; ++i)
    threads.emplace_back([&, i] {
      DeviceKeyStore& k = i % 2 ? other->DeviceKeys() : this->keys;
      seen[i] = k.Bind("dev-race", "hash-" + std::to_string(i), T0);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 1u) << "every caller got the one winner";
  EXPECT_EQ(this->keys.Bound("dev-race"), seen[0]);
  EXPECT_EQ(other->DeviceKeys().Bound("dev-race"), seen[0]);
}



// The device check keeps what it learnt of a binding for a short while only: when the store's
// binding changes under it (a failover that lost the write), it follows within kRemembered.
class Rebindable : public DeviceKeyStore {
 public:
  std::string Bind(std::string_view device, std::string_view hash, int64_t) override {
    return bound.emplace(std::string(device), std::string(hash)).first->second;
  }
  std::optional<std::string> Bound(std::string_view device) override {
    auto it = bound.find(std::string(device));
    if (it == bound.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> bound;
};

class WithKeys : public Store {
 public:
  WithKeys(Store& inner, DeviceKeyStore& keys) : inner_(inner), keys_(keys) {}
  std::optional<StoredDocument> Get(std::string_view c, std::string_view n) override { return inner_.Get(c, n); }
  WriteOutcome Put(std::string_view c, std::string_view n, std::string_view j, Expect e, int64_t w) override {
    return inner_.Put(c, n, j, e, w);
  }
  std::string Describe() const override { return inner_.Describe(); }
  LeaderboardStore& Leaderboards() override { return inner_.Leaderboards(); }
  PushStore& Push() override { return inner_.Push(); }
  DeviceKeyStore& DeviceKeys() override { return keys_; }

 private:
  Store& inner_;
  DeviceKeyStore& keys_;
};

TEST(DeviceCheckMemory, FollowsAChangedBindingWithinItsLifetime) {
  SqliteKind kind;
  auto inner = kind.Open();
  Rebindable keys;
  WithKeys store(*inner, keys);
  auto now = std::chrono::steady_clock::time_point{};
  DeviceCheck check(store, [&now] { return now; });
  const std::string first(64, 'a'), second(64, 'b');
  auto ask = [&](const std::string& secret) {
    Request req;
    req.headers = {{"X-Device-Id", "dev-moved"}, {"X-Device-Secret", secret}};
    Response res;
    return check.Check(T0, req, res) && req.deviceProven;
  };
  ASSERT_TRUE(ask(first));
  keys.bound["dev-moved"] = DeviceSecretHash(second);  // the store now says otherwise
  EXPECT_TRUE(ask(first)) << "still remembered";
  now += DeviceCheck::kRemembered;
  EXPECT_FALSE(ask(first)) << "asked again of the store";
  EXPECT_TRUE(ask(second));
}

}  // namespace
