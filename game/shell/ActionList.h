// A list of actions run together: an event with listeners, or one-shot actions that a run
// removes (the back button's). Each added action gets a handle so its owner can take it back.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zintora {

class ActionList {
 public:
  using Handle = uint64_t;

  Handle Add(std::function<void()> action) {
    entries_.push_back({next_, std::move(action)});
    return next_++;
  }
  // False when the handle was already removed or run.
  bool Remove(Handle handle) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->handle == handle) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  bool Contains(Handle handle) const {
    for (auto& e : entries_)
      if (e.handle == handle) return true;
    return false;
  }
  // Runs every action in the order added; actions may add or remove others meanwhile.
  void Invoke() {
    auto copy = entries_;
    for (auto& e : copy)
      if (e.action) e.action();
  }
  // Takes every action out, then runs them: actions added while they run wait for the next call.
  void InvokeAndClear() {
    auto taken = std::move(entries_);
    entries_.clear();
    for (auto& e : taken)
      if (e.action) e.action();
  }
  void Clear() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    Handle handle;
    std::function<void()> action;
  };
  std::vector<Entry> entries_;
  Handle next_ = 1;
};

}  // namespace zintora
