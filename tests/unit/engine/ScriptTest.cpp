/*
 * Checks the text scripts that drive the app: parsing, waiting until idle, tapping nodes and
 * typing. Parse turns text into steps or an error naming the line; the test then calls BeforeFrame
 * and runs a frame in turn until the script is done or has failed. Clock, pause, busy checks and
 * named texts are supplied to the script after parsing and before the first frame. The loops have
 * a frame cap, so a script that never ends fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Console.h"
#include "engine/Image.h"
#include "engine/Script.h"
#include "tests/unit/engine/TestApp.h"

using namespace engine;
using enginetest::TestApp;

TEST(Script, ParseErrorsNameTheLine) {
  struct Case { const char* text; const char* error; };
  const Case cases[] = {
      {"wait\n", "line 1: 'wait' needs a non-negative number"},
      {"# comment\n\nframes -3\n", "line 3: 'frames' needs a non-negative number"},
      {"wait 1\njump 2\n", "line 2: unknown step 'jump 2'"},
      {"tap\n", "line 1: 'tap' needs a node path"},
      {"quit now\n", "line 1: unknown step 'quit now'"},
      {"idle soon\n", "line 1: 'idle' takes a non-negative number of seconds"},
      {"idle -1\n", "line 1: 'idle' takes a non-negative number of seconds"},
      {"idle inf\n", "line 1: 'idle' takes a non-negative number of seconds"},
      {"wait nan\n", "line 1: 'wait' needs a non-negative number"},
      {"wait inf\n", "line 1: 'wait' needs a non-negative number"},
      {"frames 31e308\n", "line 1: 'frames' needs a non-negative number"},
      {"frames 1e10\n", "line 1: 'frames' needs a count of at most 1000000000"},
  };
  for (auto& c : cases) {
    std::string error;
    // A failed parse gives a false result and fills in the error.
    EXPECT_FALSE(Script::Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto ok = Script::Parse("wait 0.5\nframes 2\ntap Main/button\ntype héllo\nkey Enter\nback\nscreenshot a.png\nquit\n", &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->steps().size(), 8u);
  auto idle = Script::Parse("idle\nidle 2.5\n", &error);
  ASSERT_TRUE(idle) << error;
  // Without a number, idle takes the default limit; with one, that number is the limit in seconds.
  EXPECT_EQ(idle->steps()[0].number, Script::kIdleLimit);
  EXPECT_EQ(idle->steps()[1].number, 2.5);
}

// `idle` on a fake real clock: it waits while a check reports something busy (pausing each busy
// frame, so frames follow real time), ends once nothing has been busy for a few frames, and at
// its limit says what was still busy and goes on.
TEST(Script, IdleWaitsUntilNothingIsBusyOrItsLimit) {
  struct Case {
    const char* script;
    int busyFrames;  // the check reports busy for this many calls
    bool warned;
  };
  const Case cases[] = {
      {"idle\nquit\n", 0, false},
      {"idle\nquit\n", 30, false},
      {"idle 0.2\nquit\n", 1000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " busy " + std::to_string(c.busyFrames));
    TestApp t;
    std::vector<std::string> warnings;
    // Keeps the warnings only, so other console output can't upset the count below.
    Console::SetSink([&](ConsoleKind kind, std::string_view text) {
      if (kind == ConsoleKind::Warning) warnings.emplace_back(text);
    });
    std::string error;
    auto script = Script::Parse(c.script, &error);
    ASSERT_TRUE(script) << error;
    // This clock moves only when the script pauses, so the test is independent of the real time it
    // takes.
    double now = 0;
    int pauses = 0;
    script->realSeconds = [&] { return now; };
    script->pause = [&](double s) {
      now += s;
      ++pauses;
    };
    int calls = 0;
    // Reports busy for the first busyFrames calls; after that the empty string means that nothing
    // is busy. The text is what the warning quotes.
    script->AddBusyCheck([&] { return calls++ < c.busyFrames ? std::string("a web request in flight") : std::string(); });
    int frames = 0;
    // The case with 1000000 busy calls can't end through quiet within 10000 frames, only through
    // its 0.2 s limit.
    for (; frames < 10000 && !script->done(); ++frames) {
      script->BeforeFrame(t.app);
      t.Frames();
    }
    // The sink writes to this round's warnings, so it is removed before the asserts below can
    // leave the scope.
    Console::SetSink(nullptr);
    ASSERT_TRUE(script->done());
    EXPECT_FALSE(script->failed());
    if (c.warned) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], "line 1: still busy after 0.2 s (a web request in flight); the script goes on");
      // 0.2 s in pauses of 1/60 s makes 12; one more or less is allowed for rounding at the limit.
      EXPECT_NEAR(pauses, 12, 1) << "about 0.2 s of 1/60 s frames";
    } else {
      EXPECT_TRUE(warnings.empty());
      // Each busy frame pauses once and quiet frames don't pause at all.
      EXPECT_EQ(pauses, c.busyFrames);
      // With 30 busy calls the script ends after 30 + kIdleFrames frames; the quit step runs in
      // the last of them and adds none of its own.
      EXPECT_EQ(frames, c.busyFrames + Script::kIdleFrames) << "quiet frames in a row end it";
    }
  }
}

TEST(Script, TapsThroughHitTestingAndFailsOnAMissingNode) {
  TestApp t;
  Node* root = t.world().CreateRoot("Main");
  Node* b = root->AddChild("button");
  b->rect.Place({0.5f, 0.5f}, {200, 200});
  b->AddBehaviour<Image>();
  int clicks = 0;
  b->AddBehaviour<Button>()->AddListener([&] { ++clicks; });
  std::string error;
  auto script = Script::Parse("frames 1\ntap Main/button\nwait 0.5\ntap Main/button\ntap Main/missing\n", &error);
  ASSERT_TRUE(script);
  // 100 frames leave ample room for the 0.5 s wait, which takes about 30. The loop also ends on
  // failure, as a failed script need not count as done.
  for (int i = 0; i < 100 && !script->done() && !script->failed(); ++i) {
    script->BeforeFrame(t.app);
    t.Frames();
  }
  EXPECT_EQ(clicks, 2);
  ASSERT_TRUE(script->failed());
  EXPECT_EQ(script->error(), "line 5: no active node at Main/missing");
}

// `type $name` types the app's text as it is when the step runs; a name with nothing to type
// (unknown, or empty now) stops the script on its line.
TEST(Script, TypesANamedTextReadWhenTheStepRuns) {
  struct Case {
    const char* script;
    const char* typed;
    const char* error;
  };
  // In the second case the text typed before the failure stays typed. A lone "$" names nothing and
  // is typed as it stands.
  const Case cases[] = {
      {"type $answer\n", "LAMP", ""},
      {"type $answer\ntype $missing\n", "LAMP", "line 2: nothing to type for $missing"},
      {"type $empty\n", "", "line 1: nothing to type for $empty"},
      {"type $\n", "$", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TestApp t;
    Node* root = t.world().CreateRoot("Main");
    std::string typed;
    // Collects text events only, so other key events don't mix into the comparison.
    t.app.input().AddKeyListener(root, [&](const InputEvent& e) {
      if (e.type == InputEvent::Type::Text) typed += e.text;
    });
    std::string error;
    auto script = Script::Parse(c.script, &error);
    ASSERT_TRUE(script) << error;
    std::string answer = "BALL";
    script->AddText("answer", [&] { return answer; });
    script->AddText("empty", [] { return std::string(); });
    // Changed after the text was registered but before any step runs: a script that read the value
    // in AddText would type BALL.
    answer = "LAMP";
    for (int i = 0; i < 20 && !script->done() && !script->failed(); ++i) {
      script->BeforeFrame(t.app);
      t.Frames();
    }
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(script->error(), c.error);
  }
}
