// The scripted web client other tests rely on.
#include <gtest/gtest.h>

#include "engine/MainThread.h"
#include "tests/fakes/FakeHttp.h"

namespace {

using engine::HttpResponse;
using fakes::FakeHttp;

// The last value is the time-out in seconds.
engine::HttpRequest Req(std::string method, std::string url, std::string body = "", engine::HttpHeaders headers = {}) {
  return {std::move(method), std::move(url), std::move(body), std::move(headers), 10};
}

class FakeHttpTest : public ::testing::Test {
 protected:
  // The main-thread queue is shared by the whole process, so calls left by an earlier test are run
  // off before this one counts its own.
  void SetUp() override { engine::MainThread::Drain(); }
  FakeHttp http;
  std::vector<HttpResponse> got;
  // Appends answers in the order they are delivered, which lets the tests check order as well as
  // content.
  engine::HttpCallback Record() {
    return [this](const HttpResponse& r) { got.push_back(r); };
  }
};

TEST_F(FakeHttpTest, AnswersFromTheTableOnTheNextDrain) {
  // Two entries for the same method and address: the later one wins. A trailing * matches by
  // prefix, so the query string below is covered too.
  http.Respond("GET", "http://127.0.0.1/a", FakeHttp::Status(200, "first"));
  http.Respond("GET", "http://127.0.0.1/a", FakeHttp::Status(200, "override"));
  http.Respond("POST", "http://127.0.0.1/api/*", FakeHttp::Status(201, "prefix"));
  http.Send(Req("GET", "http://127.0.0.1/a"), Record());
  http.Send(Req("POST", "http://127.0.0.1/api/scores?x=1", "{}"), Record());
  http.Send(Req("GET", "http://127.0.0.1/api/scores"), Record());  // method differs: unanswered
  EXPECT_TRUE(got.empty());
  engine::MainThread::Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].body, "override");
  EXPECT_EQ(got[1].status, 201);
  EXPECT_TRUE(got[2].networkError);
  // Counts by address prefix whatever the method, and includes the GET that had no entry in the
  // table.
  EXPECT_EQ(http.CountRequests("http://127.0.0.1/api/"), 2);
  EXPECT_EQ(http.LastRequest()->method, "GET");
}

TEST_F(FakeHttpTest, HandlerComesFirstAndFallsThrough) {
  http.Respond("GET", "http://127.0.0.1/t", FakeHttp::Status(200, "table"));
  http.SetHandler([](const engine::HttpRequest& r) -> std::optional<HttpResponse> {
    if (r.headers.count("X-Fail")) return FakeHttp::TimedOut();
    // An empty result passes the request on to the table.
    return std::nullopt;
  });
  http.Send(Req("GET", "http://127.0.0.1/t", "", {{"X-Fail", "1"}}), Record());
  http.Send(Req("GET", "http://127.0.0.1/t"), Record());
  engine::MainThread::Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0].timedOut);
  EXPECT_EQ(got[1].body, "table");
}

TEST_F(FakeHttpTest, HeldAnswersWaitForTheTest) {
  http.SetHeld(true);
  http.Respond("GET", "http://127.0.0.1/*", FakeHttp::Status(200, "ok"));
  http.Send(Req("GET", "http://127.0.0.1/1"), Record());
  http.Send(Req("GET", "http://127.0.0.1/2"), Record());
  http.Send(Req("GET", "http://127.0.0.1/3"), Record());
  engine::MainThread::Drain();
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(http.HeldCount(), 3);
  // Index 1 is the second held request. It is delivered at once and so comes first in `got`;
  // DeliverAll then gives the other two their table answers without a Drain.
  EXPECT_TRUE(http.Answer(1, FakeHttp::Status(500, "second")));
  EXPECT_EQ(http.DeliverAll(), 2);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].status, 500);
  EXPECT_EQ(got[1].body, "ok");
  EXPECT_FALSE(http.DeliverNext());
}

}  // namespace
