// The device-key store contract, run against both stores: the first hash a device shows stays
// bound for good, devices are apart, parallel first presentations agree on one winner, and the
// bindings outlive the store object.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "StoreKinds.h"
#include "server/DeviceKeyStore.h"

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

}  // namespace
