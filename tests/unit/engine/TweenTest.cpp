/*
 * Checks the easing curves and path sampling as plain functions, then the tweens that apply them
 * to nodes and values frame by frame. The tween tests advance in fixed frames and look midway and
 * after the end, with tolerances where a value is caught in motion. Completion callbacks are
 * counted, so both a missing and a repeated one would show.
 */
#include <gtest/gtest.h>

#include "tests/unit/engine/TestApp.h"

using namespace engine;
using enginetest::TestApp;

TEST(Ease, EndpointsAndShapes) {
  const Ease all[] = {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                      Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack,
                      Ease::OutBack, Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};
  // Curves that leave the 0 to 1 range on the way must still start at 0 and end at 1, or a tween
  // would jump at either end.
  for (Ease e : all) {
    EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-5) << int(e);
    EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-5) << int(e);
  }
  EXPECT_LT(ApplyEase(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(ApplyEase(Ease::OutQuad, 0.5f), 0.5f);
  EXPECT_NEAR(ApplyEase(Ease::InOutQuad, 0.5f), 0.5f, 1e-6);
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST(Path, EvenSpeedByLength) {
  std::vector<Vec2> pts{{0, 0}, {100, 0}, {100, 300}};  // 400 long
  EXPECT_EQ(PathPoint(pts, 0.25f, PathType::Linear), (Vec2{100, 0}));
  // Half of 400 is 200: the first 100 reach the corner and the other 100 go up the second leg.
  // Equal time per segment would still be at the corner here.
  EXPECT_EQ(PathPoint(pts, 0.5f, PathType::Linear), (Vec2{100, 100}));
  Vec2 curved = PathPoint(pts, 1, PathType::CatmullRom);
  EXPECT_EQ(curved, (Vec2{100, 300}));
}

TEST(Tweens, MovePathEndsOnTheLastPointThenCompletes) {
  TestApp t;
  Node* n = t.world().CreateRoot("Root")->AddChild("coin");
  int done = 0;
  t.world().tweens().MovePath(n, {{0, 0}, {100, 0}, {100, 100}}, 1.0f, Ease::Linear, [&] { ++done; });
  // The path is 200 long, so half the time reaches the corner at (100, 0).
  t.Seconds(0.5);
  EXPECT_NEAR(n->rect.anchoredPosition.x, 100, 1);
  EXPECT_NEAR(n->rect.anchoredPosition.y, 0, 1);
  EXPECT_EQ(done, 0);
  // Goes to 1.1 s, past the end: the node must rest exactly on the last point and the completion
  // must have run once.
  t.Seconds(0.6);
  EXPECT_EQ(n->rect.anchoredPosition, (Vec2{100, 100}));
  EXPECT_EQ(done, 1);
}

TEST(Tweens, ScaleValueDelayAndKillWithOwner) {
  TestApp t;
  Node* root = t.world().CreateRoot("Root");
  Node* n = root->AddChild("n");
  float value = 0;
  int done = 0;
  t.world().tweens().ScaleTo(n, {2, 2}, 0.5f, Ease::OutQuad);
  TweenId v = t.world().tweens().Value(n, 0, 10, 1, Ease::Linear, [&](float x) { value = x; }, [&] { ++done; });
  // The delay comes before the one-second run, so the value is about 0 at 0.5 s and about 5 at 1
  // s. One frame moves it by 10/60, or 0.17, which the tolerance of 0.2 covers.
  t.world().tweens().SetDelay(v, 0.5f);
  t.Seconds(0.5);
  EXPECT_NEAR(n->rect.scale.x, 2, 1e-5);
  EXPECT_NEAR(value, 0, 0.2);
  t.Seconds(0.5);
  EXPECT_NEAR(value, 5, 0.2);
  n->SetActive(false);  // hiding the owner kills the tween without its completion
  // Left alive, the tween would reach 10 and complete within this second.
  t.Seconds(1);
  EXPECT_NEAR(value, 5, 0.2);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(t.world().tweens().IsActive(v));
}
