/*
 * Keeps all timed and repeating callbacks in one list, and each Run call runs the steps of its
 * kind. Cancelling only marks a step; marked steps are removed at the end of RunKind. RunDue alone
 * moves the clock that delays are measured against.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

StepId Scheduler::Add(Step step) {
  step.id = nextId_++;
  steps_.push_back(std::move(step));
  return steps_.back().id;
}

StepId Scheduler::After(Node* owner, float seconds, std::function<void()> fn) {
  return Add({0, Kind::Delayed, owner, time_ + std::max(0.f, seconds), std::move(fn), nullptr});
}
StepId Scheduler::EveryFrame(Node* owner, std::function<bool(float)> fn) {
  return Add({0, Kind::PerFrame, owner, 0, nullptr, std::move(fn)});
}
StepId Scheduler::EveryFixedStep(Node* owner, std::function<bool(float)> fn) {
  return Add({0, Kind::Fixed, owner, 0, nullptr, std::move(fn)});
}
StepId Scheduler::EndOfFrame(Node* owner, std::function<void()> fn) {
  return Add({0, Kind::EndOfFrame, owner, 0, std::move(fn), nullptr});
}

void Scheduler::Cancel(StepId id) {
  // Marked, not erased, because a running step may call this while RunKind loops by index.
  for (auto& s : steps_)
    if (s.id == id) s.cancelled = true;
}

void Scheduler::StopAll(Node* owner) {
  // Without this check, null would match every step that has no owner.
  if (!owner) return;
  for (auto& s : steps_)
    if (s.owner == owner) s.cancelled = true;
}

void Scheduler::StopAllInSubtree(Node* root) {
  if (!root) return;
  // Follows the owners' current parents, so each owner must still exist.
  for (auto& s : steps_)
    for (Node* n = s.owner; n; n = n->parent())
      if (n == root) {
        s.cancelled = true;
        break;
      }
}

bool Scheduler::IsPending(StepId id) const {
  for (auto& s : steps_)
    if (s.id == id) return !s.cancelled;
  return false;
}

void Scheduler::RunKind(Kind kind, float dt) {
  // Steps added while running wait for the next run; index access survives growth.
  size_t count = steps_.size();
  for (size_t i = 0; i < count; ++i) {
    if (steps_[i].cancelled || steps_[i].kind != kind) continue;
    if (kind == Kind::Delayed && steps_[i].due > time_ + 1e-9) continue;
    if (kind == Kind::Delayed || kind == Kind::EndOfFrame) {
      // Marked and moved out first, so inside its own callback a one-shot step is no longer
      // pending.
      steps_[i].cancelled = true;
      auto fn = std::move(steps_[i].once);
      if (fn) fn();
    } else {
      // Called in place (a deque keeps it where it is while steps are added), so a step's own
      // state lives on from frame to frame.
      auto& fn = steps_[i].repeat;
      // Returning true does not undo a Cancel made during the call.
      if (!fn || !fn(dt)) steps_[i].cancelled = true;
    }
  }
  // The list shrinks only here, so a callback must not start another run: the outer loop's indexes
  // would go stale.
  steps_.erase(std::remove_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.cancelled; }),
                 steps_.end());
}

void Scheduler::RunDue(float dt) {
  time_ += dt;
  // Delayed steps go first, so a per-frame step they add already runs in this frame.
  RunKind(Kind::Delayed, dt);
  RunKind(Kind::PerFrame, dt);
}

void Scheduler::RunFixed(float fixedDt) { RunKind(Kind::Fixed, fixedDt); }

void Scheduler::RunEndOfFrame() { RunKind(Kind::EndOfFrame, 0); }

}  // namespace engine
