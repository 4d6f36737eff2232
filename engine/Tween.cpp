/*
 * Runs timed animations: each tween holds a function that applies an eased progress value, and
 * Advance feeds it as time passes. The Move, Scale and Value calls differ only in the function
 * they build, and all go through Add, which assigns the id. Killing or finishing a tween just
 * marks it dead; entries are erased at the end of Advance, so callbacks can add or kill tweens
 * while the loop is running.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

// Clamps t, but the result can leave 0..1 for the Back and Elastic curves: OutBack at 0.5 gives
// about 1.088, and InBack at 0.5 about -0.088.
float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  constexpr float pi = 3.14159265358979f;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OutBounce: {
      // Each arc starts at the height where the previous one ended: at t = 1 / d1 the first
      // reaches 1, and the second starts at 0.25 + 0.75 = 1.
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
      if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
    case Ease::OutElastic: {
      // The formula gives about 1.0005 at t = 1, so the end is returned exactly.
      if (t == 0 || t == 1) return t;
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    }
  }
  return t;
}

namespace {
float Dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the curve between them.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  auto f = [&](float a, float b, float c, float d) {
    return 0.5f * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

// Turns the curve into a polyline of 16 samples per segment plus the last point, so 3 points
// become 33. The end points stand in for their absent neighbours. Fewer than 3 points have no
// curve and come back unchanged.
std::vector<Vec2> Smooth(const std::vector<Vec2>& pts) {
  if (pts.size() < 3) return pts;
  std::vector<Vec2> out;
  constexpr int samples = 16;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1];
    Vec2 p3 = pts[std::min(i + 2, pts.size() - 1)];
    for (int s = 0; s < samples; ++s) out.push_back(CatmullRom(p0, p1, p2, p3, s / float(samples)));
  }
  out.push_back(pts.back());
  return out;
}

// Walks the segments by length, which keeps the speed even however the points are spaced. For
// (0,0), (10,0), (10,30) at t = 0.5, want is 20 of 40; the first segment uses 10, and a third of
// the second gives (10,10). Progress outside 0..1 holds at an end point.
Vec2 LinearPoint(const std::vector<Vec2>& pts, float t) {
  if (pts.empty()) return {};
  if (pts.size() == 1 || t <= 0) return pts.front();
  if (t >= 1) return pts.back();
  float total = 0;
  for (size_t i = 0; i + 1 < pts.size(); ++i) total += Dist(pts[i], pts[i + 1]);
  if (total <= 0) return pts.back();
  float want = t * total;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    float len = Dist(pts[i], pts[i + 1]);
    // The len test skips repeated points, which would otherwise divide by zero.
    if (want <= len && len > 0) {
      float u = want / len;
      return pts[i] + (pts[i + 1] - pts[i]) * u;
    }
    want -= len;
  }
  return pts.back();
}
}  // namespace

Vec2 PathPoint(const std::vector<Vec2>& points, float t, PathType type) {
  return type == PathType::CatmullRom ? LinearPoint(Smooth(points), t) : LinearPoint(points, t);
}

TweenId Tweens::Add(Tween t) {
  t.id = nextId_++;
  tweens_.push_back(std::move(t));
  return tweens_.back().id;
}

TweenId Tweens::MovePath(Node* node, std::vector<Vec2> points, float duration, Ease ease,
                         std::function<void()> onComplete, PathType type) {
  // Smoothed once here, so each step only has to walk the finished polyline.
  auto path = type == PathType::CatmullRom ? Smooth(points) : std::move(points);
  // The function holds a raw node pointer, so the tween must be killed before the node is
  // destroyed. The leading 0 is a placeholder that Add replaces with the id.
  return Add({0, node, duration, 0, 0, ease,
              [node, path = std::move(path)](float e) { node->rect.anchoredPosition = LinearPoint(path, e); },
              std::move(onComplete)});
}

TweenId Tweens::MoveTo(Node* node, Vec2 to, float duration, Ease ease, std::function<void()> onComplete) {
  // The start position is read now, not when a delay set later runs out.
  return MovePath(node, {node->rect.anchoredPosition, to}, duration, ease, std::move(onComplete));
}

TweenId Tweens::ScaleTo(Node* node, Vec2 to, float duration, Ease ease, std::function<void()> onComplete) {
  Vec2 from = node->rect.scale;
  return Add({0, node, duration, 0, 0, ease,
              [node, from, to](float e) { node->rect.scale = from + (to - from) * e; }, std::move(onComplete)});
}

TweenId Tweens::Value(Node* owner, float from, float to, float duration, Ease ease,
                      std::function<void(float)> set, std::function<void()> onComplete) {
  return Add({0, owner, duration, 0, 0, ease,
              [set = std::move(set), from, to](float e) { set(from + (to - from) * e); }, std::move(onComplete)});
}

void Tweens::SetDelay(TweenId id, float seconds) {
  // Replaces whatever delay is left. On a tween already under way it acts as a pause, since
  // elapsed is kept.
  for (auto& t : tweens_)
    if (t.id == id) t.delay = seconds;
}

void Tweens::Kill(TweenId id, bool complete) {
  for (auto& t : tweens_)
    if (t.id == id && !t.dead) {
      // Marked before the callback, so an onComplete that kills the same id does nothing more.
      t.dead = true;
      if (complete) {
        t.apply(ApplyEase(t.ease, 1));
        if (t.onComplete) t.onComplete();
      }
    }
}

void Tweens::KillAll(Node* owner) {
  // A null owner would otherwise match every tween added without one.
  if (!owner) return;
  for (auto& t : tweens_)
    if (t.owner == owner) t.dead = true;
}

void Tweens::KillAllInSubtree(Node* root) {
  // Climbs from each owner towards the top, so tweens on root itself die too. A null root matches
  // nothing.
  for (auto& t : tweens_)
    for (Node* n = t.owner; n; n = n->parent())
      if (n == root) {
        t.dead = true;
        break;
      }
}

bool Tweens::IsActive(TweenId id) const {
  for (auto& t : tweens_)
    if (t.id == id) return !t.dead;
  return false;
}

void Tweens::Advance(float dt) {
  // Fixed up front: tweens added by callbacks get their first step in the next Advance. Indexing
  // is used because adding to a deque invalidates its iterators.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (tweens_[i].dead) continue;
    float step = dt;
    if (tweens_[i].delay > 0) {
      float used = std::min(tweens_[i].delay, step);
      tweens_[i].delay -= used;
      // Time left over from the delay goes into the tween: dt 0.1 with delay 0.04 advances elapsed
      // by 0.06.
      step -= used;
      if (tweens_[i].delay > 0) continue;
    }
    tweens_[i].elapsed += step;
    float t = tweens_[i].duration <= 0 ? 1 : std::min(1.f, tweens_[i].elapsed / tweens_[i].duration);
    tweens_[i].apply(ApplyEase(tweens_[i].ease, t));
    // apply may have killed this tween, in which case onComplete must not run.
    if (t >= 1 && !tweens_[i].dead) {
      tweens_[i].dead = true;
      auto done = std::move(tweens_[i].onComplete);
      if (done) done();
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
                tweens_.end());
}

}  // namespace engine
