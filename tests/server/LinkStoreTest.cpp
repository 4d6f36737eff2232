// The short-link store contract, run against both stores: codes are kept for good and never
// given to another link, the hourly allowance per device holds under parallel requests and frees
// itself as the hour moves on, and links outlive the store object.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "StoreKinds.h"
#include "server/LinkStore.h"

using namespace server;
using namespace testing_server;

namespace {

constexpr int64_t T0 = 1'800'000'000;
using Result = LinkCreation::Result;

template <typename Kind>
class LinkStoreTest : public ::testing::Test {
 protected:
  Kind kind;
  std::unique_ptr<Store> store = kind.Open();
  LinkStore& links = store->Links();
};
TYPED_TEST_SUITE(LinkStoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(LinkStoreTest, ACodeNamesItsFirstLinkForGood) {
  LinkStore& l = this->links;
  EXPECT_EQ(l.Create("abcDEF", "https://g.example/?udid=a", "dev-a", T0, {}).result, Result::Stored);
  EXPECT_EQ(l.Create("abcDEF", "https://g.example/?udid=b", "dev-b", T0 + 5, {}).result, Result::CodeTaken);
  EXPECT_EQ(l.Resolve("abcDEF"), "https://g.example/?udid=a");
  EXPECT_FALSE(l.Resolve("abcDEg").has_value());
  EXPECT_FALSE(l.Resolve("abcdef").has_value()) << "codes are case-sensitive";
}

TYPED_TEST(LinkStoreTest, AllowancePerDeviceAndWindow) {
  LinkStore& l = this->links;
  const LinkAllowance allowance{3, 3600};
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(l.Create("a" + std::to_string(i), "https://g.example/", "busy", T0 + i * 100, allowance).result,
              Result::Stored);
  LinkCreation refused = l.Create("a9", "https://g.example/", "busy", T0 + 1000, allowance);
  EXPECT_EQ(refused.result, Result::TooMany);
  EXPECT_EQ(refused.retryAfterSeconds, 2600) << "until the first link leaves the hour";
  EXPECT_FALSE(l.Resolve("a9").has_value()) << "a refused link is not kept";
  EXPECT_EQ(l.Create("b0", "https://g.example/", "other", T0 + 1000, allowance).result, Result::Stored)
      << "another device has its own allowance";
  // A taken code counts nothing against the device.
  EXPECT_EQ(l.Create("b0", "https://g.example/", "fresh", T0 + 1000, allowance).result, Result::CodeTaken);
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(l.Create("c" + std::to_string(i), "https://g.example/", "fresh", T0 + 1000, allowance).result,
              Result::Stored);
  // One hour after the first link it has left the window; the second is still in it.
  EXPECT_EQ(l.Create("a3", "https://g.example/", "busy", T0 + 3600, allowance).result, Result::Stored);
  EXPECT_EQ(l.Create("a4", "https://g.example/", "busy", T0 + 3600, allowance).result, Result::TooMany);
}

TYPED_TEST(LinkStoreTest, ParallelCreationsStayWithinTheAllowance) {
  constexpr int kThreads = 8, kEach = 5;
  std::atomic<int> stored{0}, refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        auto made = this->links.Create("p" + std::to_string(t * kEach + i), "https://g.example/", "racer", T0, {20, 3600});
        (made.result == Result::Stored ? stored : refused)++;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(stored, 20);
  EXPECT_EQ(refused, kThreads * kEach - 20);
}

TYPED_TEST(LinkStoreTest, LinksAndTheAllowanceOutliveTheStoreObject) {
  this->links.Create("kept01", "https://g.example/?udid=k", "dev", T0, {1, 3600});
  this->store.reset();
  auto reopened = this->kind.Open();
  EXPECT_EQ(reopened->Links().Resolve("kept01"), "https://g.example/?udid=k");
  EXPECT_EQ(reopened->Links().Create("kept02", "https://g.example/", "dev", T0 + 1, {1, 3600}).result, Result::TooMany);
}

}  // namespace
