// The cloud document fake other tests lean on: merges, versions and conditional writes.
#include <gtest/gtest.h>

#include "engine/MainThread.h"
#include "tests/fakes/FakeCloudDocuments.h"

namespace {

// Seeds one document, merges into it and reads it back, then tries two conditional writes,
// draining the main thread before each group of checks.
TEST(FakeCloudDocuments, MergesFieldsAndGuardsConditionalWrites) {
  fakes::FakeCloudDocuments cloud;
  cloud.Put("inviteUsers", "d1", R"({"a":1,"b":{"x":1}})");
  bool ok = false;
  cloud.SetDocument("inviteUsers", "d1", R"({"b":{"y":2},"c":3})", true, [&](bool done, const std::string&) { ok = done; });
  engine::DocumentResult read;
  cloud.GetDocument("inviteUsers", "d1", [&](const engine::DocumentResult& r) { read = r; });
  engine::MainThread::Drain();
  EXPECT_TRUE(ok);
  // The merge works on top-level fields: "b" is replaced whole, so its "x" is gone.
  EXPECT_EQ(read.json, R"({"a":1,"b":{"y":2},"c":3})");
  EXPECT_EQ(read.version, 2);

  bool conflict = false;
  // The merge left version 2, so a write expecting 1 loses and changes nothing.
  cloud.SetDocumentIfVersion("inviteUsers", "d1", "{}", false, 1,
                             [&](bool, bool lost, const std::string&) { conflict = lost; });
  // Expecting version 0 creates a document that does not exist yet.
  cloud.SetDocumentIfVersion("inviteUsers", "new", R"({"n":1})", false, 0, nullptr);
  engine::MainThread::Drain();
  EXPECT_TRUE(conflict);
  EXPECT_EQ(cloud.Json("inviteUsers", "d1"), R"({"a":1,"b":{"y":2},"c":3})");
  EXPECT_EQ(cloud.Json("inviteUsers", "new"), R"({"n":1})");
  EXPECT_EQ(cloud.requests.size(), 4u);
}

}  // namespace
