/*
 * Checks in which frame the scheduler runs its steps and what stops them. Steps are added with an
 * owner node or with null, then whole frames are run and counters or logs show how often and in
 * what order the callbacks were called. The time-based expectations depend on TestApp's fixed
 * frame of 1/60 s, so delays translate directly into frame counts. Callbacks capture the test's
 * locals by reference, so those must live while frames run.
 */
#include <gtest/gtest.h>

#include "tests/unit/engine/TestApp.h"

using namespace engine;
using enginetest::TestApp;

namespace {
// Marks the moment of a frame's Update in a log shared with scheduled callbacks, so that their
// order can be compared.
class Logger : public Behaviour {
 public:
  explicit Logger(std::vector<std::string>* log) : log_(log) {}
 protected:
  void Update(float) override { log_->push_back("update"); }
 private:
  std::vector<std::string>* log_;
};
}  // namespace

TEST(Scheduler, DelayedCallRunsWhenItsTimeHasCome) {
  TestApp t;
  Node* owner = t.world().CreateRoot("Owner");
  int runs = 0;
  t.world().scheduler().After(owner, 1.0f, [&] { ++runs; });
  // 59 frames are about 0.983 s, just short of the delay; the 60th reaches it. The 60 frames after
  // that show that the call doesn't repeat.
  t.Frames(59);
  EXPECT_EQ(runs, 0);
  t.Frames(1);
  EXPECT_EQ(runs, 1);
  t.Frames(60);
  EXPECT_EQ(runs, 1);
}

TEST(Scheduler, EndOfFrameRunsAfterThatFramesUpdates) {
  TestApp t;
  std::vector<std::string> log;
  Node* root = t.world().CreateRoot("Root");
  root->AddBehaviour<Logger>(&log);
  t.Frames();
  // Leaves out the first frame, so that the log holds one update and the end-of-frame call.
  log.clear();
  t.world().scheduler().EndOfFrame(root, [&] { log.push_back("end"); });
  t.Frames();
  EXPECT_EQ(log, (std::vector<std::string>{"update", "end"}));
}

TEST(Scheduler, PerFrameStepRunsUntilItReturnsFalse) {
  TestApp t;
  int calls = 0;
  t.world().scheduler().EveryFrame(nullptr, [&](float dt) {
    EXPECT_NEAR(dt, 1.0 / 60, 1e-6);
    // The third call returns false, so the other seven of the ten frames must not call it. The
    // null owner ties the step to no node.
    return ++calls < 3;
  });
  t.Frames(10);
  EXPECT_EQ(calls, 3);
}

TEST(Scheduler, APerFrameStepKeepsItsOwnStateBetweenFrames) {
  TestApp t;
  int seen = 0;
  // The count lives inside the callable. If each frame called a fresh copy, seen would stay at 1
  // and the step would never end.
  t.world().scheduler().EveryFrame(nullptr, [count = 0, &seen](float) mutable {
    seen = ++count;
    return count < 5;
  });
  t.Frames(10);
  EXPECT_EQ(seen, 5);
}

TEST(Scheduler, FixedStepsFollowFrameTime) {
  TestApp t;
  int steps = 0;
  t.world().scheduler().EveryFixedStep(nullptr, [&](float) { ++steps; return true; });
  t.Seconds(1);
  // One second holds 50 steps of 0.02 s; the tolerance of one allows for rounding where frame time
  // and step time don't line up.
  EXPECT_NEAR(steps, 50, 1);  // 0.02 s steps
}

TEST(Scheduler, HidingOrDestroyingTheOwnerCancelsItsSteps) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing, which
    // is also why "stop all" reaches the scheduler through World::Get().
    void (*act)(Node* screen, Node* owner);
  };
  const Case cases[] = {
      {"hide owner", [](Node*, Node* owner) { owner->SetActive(false); }},
      {"hide ancestor", [](Node* screen, Node*) { screen->SetActive(false); }},
      {"destroy owner", [](Node*, Node* owner) { owner->Destroy(); }},
      {"stop all", [](Node*, Node* owner) { World::Get().scheduler().StopAll(owner); }},
  };
  for (auto& c : cases) {
    TestApp t;
    Node* screen = t.world().CreateRoot("Screen");
    Node* owner = screen->AddChild("owner");
    int delayed = 0, perFrame = 0, end = 0, other = 0;
    auto& s = t.world().scheduler();
    s.After(owner, 0.5f, [&] { ++delayed; });
    s.EveryFrame(owner, [&](float) { ++perFrame; return true; });
    s.EndOfFrame(owner, [&] { ++end; });
    s.After(nullptr, 0.5f, [&] { ++other; });
    // Acts before any frame has run, so even the end-of-frame step must be dropped and the
    // expected sum is exactly zero.
    c.act(screen, owner);
    // Long enough for the 0.5 s delays to pass, so a count of zero means cancelled and not merely
    // still waiting.
    t.Seconds(1);
    EXPECT_EQ(delayed + perFrame + end, 0) << c.name;
    EXPECT_EQ(other, 1) << c.name;  // steps of other owners go on
  }
}

TEST(Scheduler, StepAddedFromAStepWaitsForTheNextFrame) {
  TestApp t;
  auto& s = t.world().scheduler();
  std::vector<long> frames;
  // A zero delay still waits for a frame. The inner step is added while steps are being run, and
  // if that same pass picked it up, both frame numbers would be equal.
  s.After(nullptr, 0, [&] {
    frames.push_back(t.world().frameCount());
    s.After(nullptr, 0, [&] { frames.push_back(t.world().frameCount()); });
  });
  t.Frames(3);
  // Must stop the test here on failure, as the next line indexes both entries.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST(Scheduler, CancelledStepNeverRuns) {
  TestApp t;
  int runs = 0;
  StepId id = t.world().scheduler().After(nullptr, 0.1f, [&] { ++runs; });
  EXPECT_TRUE(t.world().scheduler().IsPending(id));
  t.world().scheduler().Cancel(id);
  EXPECT_FALSE(t.world().scheduler().IsPending(id));
  // Runs well past the 0.1 s delay, so the step would have been called by now if Cancel had only
  // changed what IsPending reports.
  t.Seconds(1);
  EXPECT_EQ(runs, 0);
}
