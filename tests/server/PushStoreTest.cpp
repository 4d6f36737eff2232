// The push store contract, run against both stores: one token per device for good, inboxes in
// the order sent and apart from each other, acknowledgements that remove only their own
// messages, the count and age limits, parallel senders, and data that outlives the store object.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "StoreKinds.h"
#include "server/PushStore.h"

using namespace server;
using namespace testing_server;

namespace {

// Calls the push store directly, without HTTP, on a fresh store object for each test. Time is an
// argument of the calls, counted in seconds from T0, so expiry is tested without waiting or moving
// a clock. Register ties a device to a token, and Send, Inbox and Ack then work on that token
// alone. For an unknown token Send returns false and the other two return no value, which is
// different from an empty inbox.
constexpr int64_t T0 = 1'800'000'000;

template <typename Kind>
class PushStoreTest : public ::testing::Test {
 protected:
  // The order of these three members matters: the store is opened from kind, and push refers into
  // the store. They are destroyed in reverse.
  Kind kind;
  std::unique_ptr<Store> store = kind.Open();
  PushStore& push = store->Push();

  // The id is repeated inside the data, so a payload can be matched to its message.
  static PushMessage Message(const std::string& id, int64_t at = T0) {
    return {id, "sender-1", R"({"type":"coins","data":")" + id + "\"}", at};
  }
  // An unknown token fails the test and gives an empty list, so callers may compare the result
  // directly.
  std::vector<std::string> Ids(std::string_view token, int64_t now = T0, PushLimits limits = {}) {
    std::vector<std::string> ids;
    auto inbox = push.Inbox(token, now, limits);
    EXPECT_TRUE(inbox.has_value());
    for (const auto& m : inbox.value_or(std::vector<PushMessage>{})) ids.push_back(m.id);
    return ids;
  }
};
TYPED_TEST_SUITE(PushStoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(PushStoreTest, ADeviceKeepsItsFirstToken) {
  PushStore& p = this->push;
  EXPECT_EQ(p.Register("dev-a", "tokenA1", T0), "tokenA1");
  // The second token offered is dropped and the first one returned, whatever the later time.
  EXPECT_EQ(p.Register("dev-a", "tokenA2", T0 + 9), "tokenA1");
  EXPECT_EQ(p.Register("dev-b", "tokenB1", T0), "tokenB1");
  EXPECT_TRUE(p.Send("tokenA1", this->Message("m1"), {}));
  EXPECT_FALSE(p.Send("tokenA2", this->Message("m2"), {})) << "the token not given out is not an inbox";
  EXPECT_EQ(this->Ids("tokenA1"), std::vector<std::string>{"m1"});
}

TYPED_TEST(PushStoreTest, InboxesAreApartAndAcksRemoveOnlyTheirOwn) {
  PushStore& p = this->push;
  p.Register("dev-a", "tokA", T0);
  p.Register("dev-b", "tokB", T0);
  for (const char* id : {"a1", "a2", "a3"}) ASSERT_TRUE(p.Send("tokA", this->Message(id), {}));
  ASSERT_TRUE(p.Send("tokB", this->Message("b1"), {}));

  auto inbox = p.Inbox("tokA", T0, {});
  ASSERT_TRUE(inbox.has_value());
  ASSERT_EQ(inbox->size(), 3u);
  EXPECT_EQ((*inbox)[0].id, "a1") << "oldest first";
  EXPECT_EQ((*inbox)[0].sender, "sender-1");
  EXPECT_EQ((*inbox)[0].data, R"({"type":"coins","data":"a1"})");
  EXPECT_EQ((*inbox)[0].sentAt, T0);

  // Five ids, but 2 removed: a1 and a3 count, b1 lies in another inbox, "nothing" does not exist,
  // and the second a1 is already gone.
  EXPECT_EQ(p.Ack("tokA", {"a1", "a3", "b1", "nothing", "a1"}), 2);
  EXPECT_EQ(this->Ids("tokA"), std::vector<std::string>{"a2"});
  EXPECT_EQ(this->Ids("tokB"), std::vector<std::string>{"b1"}) << "another device's id is not removed";
  // A known token with nothing to remove gives 0, not the missing value of an unknown token.
  EXPECT_EQ(p.Ack("tokA", {}), 0);

  EXPECT_FALSE(p.Send("unknown", this->Message("x"), {}));
  EXPECT_FALSE(p.Inbox("unknown", T0, {}).has_value());
  EXPECT_FALSE(p.Ack("unknown", {"a2"}).has_value());
}

TYPED_TEST(PushStoreTest, TheOldestGoFirstAndOldMessagesExpire) {
  PushStore& p = this->push;
  p.Register("dev", "tok", T0);
  // Three messages at most, each for less than 100 seconds.
  const PushLimits limits{3, 100};
  // n0 to n4 are sent at T0 to T0 + 4, so the limit of three drops n0 and n1.
  for (int i = 0; i < 5; ++i) p.Send("tok", this->Message("n" + std::to_string(i), T0 + i), limits);
  EXPECT_EQ(this->Ids("tok", T0 + 5, limits), (std::vector<std::string>{"n2", "n3", "n4"}));
  // At T0 + 103 the message sent at T0 + 3 is exactly 100 seconds old: gone.
  EXPECT_EQ(this->Ids("tok", T0 + 103, limits), (std::vector<std::string>{"n4"}));
  p.Send("tok", this->Message("late", T0 + 500), limits);
  EXPECT_EQ(this->Ids("tok", T0 + 500, limits), std::vector<std::string>{"late"});
}

TYPED_TEST(PushStoreTest, ParallelSendersLoseNothing) {
  constexpr int kThreads = 8, kEach = 10;
  this->push.Register("dev", "tok", T0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Ids run from 0 to 79 without overlap, as each thread has its own block of ten.
      for (int i = 0; i < kEach; ++i) this->push.Send("tok", this->Message(std::to_string(t * kEach + i)), {});
    });
  for (auto& t : threads) t.join();
  auto ids = this->Ids("tok");
  EXPECT_EQ(ids.size(), size_t(kThreads * kEach));
  // A count of 80 alone could hide one message lost and another stored twice.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}

TYPED_TEST(PushStoreTest, TokensAndMessagesOutliveTheStoreObject) {
  this->push.Register("dev", "tok", T0);
  this->push.Send("tok", this->Message("kept"), {});
  // From here on the fixture's push reference is dangling, so the rest goes through the reopened
  // store. kind stays alive, and opening it again must find the same data.
  this->store.reset();
  auto reopened = this->kind.Open();
  EXPECT_EQ(reopened->Push().Register("dev", "other", T0), "tok");
  auto inbox = reopened->Push().Inbox("tok", T0, {});
  ASSERT_TRUE(inbox && inbox->size() == 1);
  EXPECT_EQ((*inbox)[0].id, "kept");
}

}  // namespace
