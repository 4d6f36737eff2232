#include <gtest/gtest.h>

#include "engine/Button.h"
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
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto ok = Script::Parse("wait 0.5\nframes 2\ntap Main/button\ntype héllo\nkey Enter\nback\nscreenshot a.png\nquit\n", &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->steps().size(), 8u);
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
  for (int i = 0; i < 100 && !script->done() && !script->failed(); ++i) {
    script->BeforeFrame(t.app);
    t.Frames();
  }
  EXPECT_EQ(clicks, 2);
  ASSERT_TRUE(script->failed());
  EXPECT_EQ(script->error(), "line 5: no active node at Main/missing");
}
