// Tweens: move a node along a path of points, scale it, or drive any float, over a time with an
// easing and a completion call. Tweens belong to a node, like timed steps: hiding or destroying
// it kills them (without their completion call).
#pragma once
#include <cstdint>
#include <functional>
#include <deque>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;

enum class Ease {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack, OutBounce, OutElastic
};
float ApplyEase(Ease ease, float t);  // t in 0..1

enum class PathType { Linear, CatmullRom };

using TweenId = uint64_t;

class Tweens {
 public:
  // Moves the node's anchoredPosition through `points` (the first point is where it starts; use
  // the current position as points[0] to start from there). Even speed along the path.
  TweenId MovePath(Node* node, std::vector<Vec2> points, float duration, Ease ease,
                   std::function<void()> onComplete = nullptr, PathType type = PathType::Linear);
  TweenId MoveTo(Node* node, Vec2 to, float duration, Ease ease, std::function<void()> onComplete = nullptr);
  TweenId ScaleTo(Node* node, Vec2 to, float duration, Ease ease, std::function<void()> onComplete = nullptr);
  // Drives `set(value)` from `from` to `to`; `owner` bounds its life.
  TweenId Value(Node* owner, float from, float to, float duration, Ease ease,
                std::function<void(float)> set, std::function<void()> onComplete = nullptr);

  // Optional delay before a tween starts.
  void SetDelay(TweenId id, float seconds);
  void Kill(TweenId id, bool complete = false);
  void KillAll(Node* owner);
  void KillAllInSubtree(Node* root);
  bool IsActive(TweenId id) const;
  size_t ActiveCount() const { return tweens_.size(); }

  void Advance(float dt);
  void Clear() { tweens_.clear(); }

 private:
  struct Tween {
    TweenId id;
    Node* owner;
    float duration, elapsed = 0, delay = 0;
    Ease ease;
    std::function<void(float eased)> apply;  // eased progress 0..1
    std::function<void()> onComplete;
    bool dead = false;
  };
  TweenId Add(Tween t);
  std::deque<Tween> tweens_;
  TweenId nextId_ = 1;
};

// Point on a path at progress t (0..1) by arc length; exposed for tests and flights.
Vec2 PathPoint(const std::vector<Vec2>& points, float t, PathType type);

}  // namespace engine
