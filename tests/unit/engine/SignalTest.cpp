/*
 * Checks when stored callbacks run and when they are dropped: signal handlers and HTTP answers
 * tied to a node, and jobs on a worker queue. In the owner tests Destroy() marks a node and
 * ApplyTreeChanges() then deletes it, and it is the deletion that cuts its callbacks. A fake HTTP
 * client holds the answers back until the test asks for them, so a node can go in between. The
 * queue test blocks the worker with a mutex while more jobs are queued.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/Signal.h"
#include "engine/WorkQueue.h"
#include "tests/unit/engine/TestApp.h"

using namespace engine;
using enginetest::TestApp;

namespace {

// Answers every request at once, on the caller's thread.
class ImmediateHttp : public IHttp {
 public:
  std::vector<HttpCallback> waiting;
  // Drops the request and keeps its callback, so nothing is answered before AnswerAll().
  void Send(HttpRequest, HttpCallback callback) override { waiting.push_back(std::move(callback)); }
  void AnswerAll() {
    HttpResponse ok;
    ok.status = 200;
    // The list is emptied before the loop, so a callback that sends again does not change the
    // vector being walked.
    for (auto& cb : std::exchange(waiting, {})) cb(ok);
  }
};

}  // namespace

TEST(Signal, AConnectionLastsAsLongAsItsOwner) {
  struct Case {
    const char* name;
    bool destroy, applyTreeChanges;
    int calls;
  };
  const Case cases[] = {
      {"owner alive", false, false, 2},
      {"owner marked for destruction, not yet deleted", true, false, 2},
      {"owner deleted", true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp t;
    Node* owner = t.world().CreateRoot("Owner");
    Signal<int> solved;
    int calls = 0, runLong = 0;
    solved.Connect(owner, [&](int) { ++calls; });
    // Without an owner nothing ends this connection, so it counts both emissions in every case.
    solved.Connect(nullptr, [&](int) { ++runLong; });
    solved.Emit(1);
    if (c.destroy) owner->Destroy();
    if (c.applyTreeChanges) t.world().ApplyTreeChanges();
    solved.Emit(2);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(runLong, 2);
  }
}

TEST(Signal, DisconnectingAndConnectingWhileEmittingTakeEffectForTheNextEmission) {
  Signal<> changed;
  std::vector<std::string> log;
  ConnectionId first = 0;
  // The handler captures `first` by reference and reads it during Emit(), when the id is already
  // assigned.
  first = changed.Connect(nullptr, [&] {
    log.push_back("first");
    changed.Disconnect(first);
    changed.Connect(nullptr, [&] { log.push_back("late"); });
  });
  changed.Connect(nullptr, [&] { log.push_back("second"); });
  changed.Emit();
  changed.Emit();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second", "late"}));
}

TEST(Http, TheAnswerOfAGoneOwnerIsDropped) {
  TestApp t;
  auto http = std::make_shared<ImmediateHttp>();
  Http::Set(http);
  Node* kept = t.world().CreateRoot("Kept");
  Node* gone = t.world().CreateRoot("Gone");
  int keptAnswers = 0, goneAnswers = 0;
  Http::Get(kept, "http://127.0.0.1/a", {}, 1, [&](const HttpResponse&) { ++keptAnswers; });
  Http::Get(gone, "http://127.0.0.1/b", {}, 1, [&](const HttpResponse&) { ++goneAnswers; });
  gone->Destroy();
  t.world().ApplyTreeChanges();
  http->AnswerAll();
  Http::Set(nullptr);
  EXPECT_EQ(keptAnswers, 1);
  EXPECT_EQ(goneAnswers, 0);
}

TEST(WorkQueue, RunsInOrderReplacesWhatWaitsAndFinishesBeforeItStops) {
  std::vector<std::string> done;
  std::mutex gate;
  gate.lock();  // the first job holds the worker until the others are queued
  {
    WorkQueue<std::string> queue([&](std::string& job) {
      if (job == "hold") {
        gate.lock();
        gate.unlock();
      }
      done.push_back(job);
    });
    queue.Add("hold");
    queue.Add("a");
    const auto same = [](const std::string& waiting) { return waiting.rfind("b", 0) == 0; };
    // Nothing waiting starts with "b", so this returns false but still queues "b1"; the next call
    // finds it and puts "b2" in its place.
    EXPECT_FALSE(queue.Replace("b1", same));
    EXPECT_TRUE(queue.Replace("b2", same));
    queue.Add("c");
    // Must come before the scope ends: the destructor waits for a worker that is blocked on this
    // mutex.
    gate.unlock();
  }  // the destructor runs what is queued
  // Read without a lock, because the worker has ended with the queue.
  EXPECT_EQ(done, (std::vector<std::string>{"hold", "a", "b2", "c"}));
}
