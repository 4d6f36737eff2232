// Timed steps: delayed calls, per-frame steps, fixed steps and end-of-frame calls, each bound to
// an owner node. Hiding or destroying the owner (or an ancestor), or StopAll(owner), cancels the
// owner's pending steps, so skipping a sequence cancels the pending steps of its screen.
// A null owner means the step lives for the whole run.
#pragma once
#include <cstdint>
#include <functional>
#include <deque>
#include <vector>

namespace engine {

class Node;
using StepId = uint64_t;

class Scheduler {
 public:
  // Runs `fn` once after `seconds` of frame time (0: in this frame's scheduled-step phase,
  // or the next frame's when called from inside it).
  StepId After(Node* owner, float seconds, std::function<void()> fn);
  // Runs `fn(dt)` every frame until it returns false.
  StepId EveryFrame(Node* owner, std::function<bool(float dt)> fn);
  // Runs `fn(fixedDt)` every fixed step until it returns false.
  StepId EveryFixedStep(Node* owner, std::function<bool(float dt)> fn);
  // Runs `fn` once at the end of the current frame, after it has been drawn.
  StepId EndOfFrame(Node* owner, std::function<void()> fn);

  void Cancel(StepId id);
  // Cancels every pending step of `owner` (not of its children; see StopAllInSubtree).
  void StopAll(Node* owner);
  void StopAllInSubtree(Node* root);
  bool IsPending(StepId id) const;
  size_t PendingCount() const { return steps_.size(); }

  // Frame-loop entry points.
  void RunDue(float dt);        // delayed calls that fell due, then per-frame steps
  void RunFixed(float fixedDt);
  void RunEndOfFrame();
  void Clear() { steps_.clear(); }

 private:
  enum class Kind { Delayed, PerFrame, Fixed, EndOfFrame };
  struct Step {
    StepId id;
    Kind kind;
    Node* owner;
    double due;  // Delayed: frame time at which it runs
    std::function<void()> once;
    std::function<bool(float)> repeat;
    bool cancelled = false;
  };
  StepId Add(Step step);
  void RunKind(Kind kind, float dt);

  std::deque<Step> steps_;
  StepId nextId_ = 1;
  double time_ = 0;  // accumulated frame time
};

}  // namespace engine
