// What a failed document request tells the game's log: the status always, the server's own
// text shortened to one harmless line; and the limit every document read carries.
#include <gtest/gtest.h>

#include "engine/MainThread.h"
#include "platform/desktop/DesktopCloudDocuments.h"
#include "tests/fakes/FakeHttp.h"

namespace {

TEST(DesktopCloudDocumentsFailure, ServerTextIsCutToOnePrintableLine) {
  const std::string longText(200, 'w');
  // In the forged row the newline and the escape character are dropped, but the "[2J" after the
  // escape is printable and stays. In the long row 80 letters are kept, then "..." and the
  // sentence's own full stop make four dots.
  const struct {
    const char* what;
    std::string body;
    std::string error;
  } cases[] = {
      {"short text", R"({"error":"not allowed"})", "The server answered 403: not allowed."},
      {"long text", R"({"error":")" + longText + R"("})", "The server answered 403: " + std::string(80, 'w') + "...."},
      {"forged log line", R"({"error":"no\nERROR: the save was deleted\u001b[2J"})",
       "The server answered 403: noERROR: the save was deleted[2J."},
      {"nothing printable", R"({"error":"\r\n"})", "The server answered 403."},
      {"no json", "<html>busy</html>", "The server answered 403."},
  };
  // One client and one documents object serve all the rows, so the old answer is cleared before
  // the next is scripted.
  auto http = std::make_shared<fakes::FakeHttp>();
  desktop::DesktopCloudDocuments documents("http://127.0.0.1:9", "device", http);
  for (const auto& c : cases) {
    http->ClearResponses();
    http->Respond("GET", "*", fakes::FakeHttp::Status(403, c.body));
    std::optional<engine::DocumentResult> got;
    documents.GetDocument("General", "generalData", [&](const engine::DocumentResult& r) { got = r; });
    // Drain runs what was posted to the main thread, so the answer is in before got is read.
    engine::MainThread::Drain();
    ASSERT_TRUE(got) << c.what;
    EXPECT_TRUE(got->faulted) << c.what;
    EXPECT_EQ(got->error, c.error) << c.what;
  }
  // The last request left here is the one of the final row.
  ASSERT_TRUE(http->LastRequest());
  EXPECT_EQ(http->LastRequest()->maxBodyBytes, desktop::kMaxDocumentBytes);
}

}  // namespace
