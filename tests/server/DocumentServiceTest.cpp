// Document writes through the service on both stores: many threads of one process on one
// document, and two processes (two services over one store) whose copies go stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>

#include "StoreKinds.h"
#include "server/DocumentService.h"

using namespace server;
using namespace testing_server;

namespace {

template <typename Kind>
class DocumentServiceTest : public ::testing::Test {
 protected:
  Kind kind;
  std::unique_ptr<Store> store = kind.Open(16);
  const Caller owner{"owner", false};
};

TYPED_TEST_SUITE(DocumentServiceTest, StoreKinds, StoreKindNames);

bool Has(const std::string& body, const std::string& part) { return body.find(part) != std::string::npos; }

TYPED_TEST(DocumentServiceTest, ThreadsPatchingOneDocumentAllSucceedAndLoseNothing) {
  constexpr int kThreads = 16, kEach = 20;
  DocumentService service(*this->store);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  std::vector<int> refused(kThreads);
  std::vector<std::vector<int64_t>> versions(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < kEach; ++i) {
        std::string body = "{\"t" + std::to_string(t) + "\":" + std::to_string(i) + "}";
        auto reply = service.Write(this->owner, "inviteUsers", "owner", body, true, {});
        if (reply.status != 200 && reply.status != 201) ++refused[t];
        versions[t].push_back(reply.version);
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(refused[t], 0) << "thread " << t;
  std::vector<int64_t> all;
  for (auto& v : versions) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<int64_t>(i + 1)) << "each write has its own version";
  auto doc = service.Read(this->owner, "inviteUsers", "owner");
  ASSERT_EQ(doc.status, 200);
  EXPECT_EQ(doc.version, kThreads * kEach);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_TRUE(Has(doc.body, "\"t" + std::to_string(t) + "\":" + std::to_string(kEach - 1))) << doc.body;
}

TYPED_TEST(DocumentServiceTest, AWriteFromAnotherProcessIsNeitherLostNorMistakenForAConflict) {
  DocumentService here(*this->store), there(*this->store);
  const Caller& o = this->owner;
  ASSERT_EQ(here.Write(o, "inviteUsers", "owner", R"({"a":1})", true, {}).status, 201);
  ASSERT_EQ(there.Write(o, "inviteUsers", "owner", R"({"b":1})", true, {}).status, 200);
  // `here` remembers version 1; the store holds version 2.
  auto merged = here.Write(o, "inviteUsers", "owner", R"({"c":1})", true, {});
  ASSERT_EQ(merged.status, 200);
  EXPECT_EQ(merged.version, 3);
  auto doc = here.Read(o, "inviteUsers", "owner");
  EXPECT_TRUE(Has(doc.body, R"("a":1)") && Has(doc.body, R"("b":1)") && Has(doc.body, R"("c":1)")) << doc.body;

  ASSERT_EQ(there.Write(o, "inviteUsers", "owner", R"({"d":1})", true, {}).status, 200);  // version 4
  struct Case {
    const char* what;
    Precondition precondition;
    int status;
  };
  for (const Case& c : {
           Case{"the version the store holds, not the remembered one", {Precondition::Kind::Version, 4}, 200},
           Case{"the version this process wrote before", {Precondition::Kind::Version, 3}, 412},
           Case{"create-only over a document that exists", {Precondition::Kind::Absent, 0}, 412},
       }) {
    EXPECT_EQ(here.Write(o, "inviteUsers", "owner", R"({"e":1})", false, c.precondition).status, c.status) << c.what;
  }
  doc = there.Read(o, "inviteUsers", "owner");
  EXPECT_EQ(doc.body, R"({"e":1})");
  EXPECT_EQ(doc.version, 5);
}

}  // namespace
