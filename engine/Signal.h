// Owner-bound signals: a lower layer declares what happens (`Signal<int> levelSolved`), a higher
// one connects to it with the node that owns the reaction. A connection ends when its owner node
// is deleted (with its behaviours), so a reaction never runs on a screen that is gone. A null owner connects for the signal's whole life.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Node.h"

namespace engine {

using ConnectionId = uint64_t;

template <typename... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  ConnectionId Connect(const Node* owner, Slot fn) {
    Connection c{nextId_++, owner, owner ? owner->LifeToken() : std::weak_ptr<const void>{}, std::move(fn)};
    connections_.push_back(std::move(c));
    return connections_.back().id;
  }
  void Disconnect(ConnectionId id) {
    for (auto& c : connections_)
      if (c.id == id) c.fn = nullptr;
  }
  void DisconnectAll() { connections_.clear(); }
  // Connections whose owner still lives.
  bool Connected() const {
    for (const auto& c : connections_)
      if (c.fn && Live(c)) return true;
    return false;
  }

  // Calls every live connection in the order they were made; one made during the emission waits
  // for the next.
  void Emit(Args... args) {
    const size_t count = connections_.size();
    for (size_t i = 0; i < count && i < connections_.size(); ++i) {
      if (!connections_[i].fn || !Live(connections_[i])) continue;
      Slot fn = connections_[i].fn;  // the slot may disconnect itself
      fn(args...);
    }
    Prune();
  }
  void operator()(Args... args) { Emit(std::forward<Args>(args)...); }

 private:
  struct Connection {
    ConnectionId id;
    const Node* owner;
    std::weak_ptr<const void> life;
    Slot fn;
  };
  static bool Live(const Connection& c) { return !c.owner || Node::Alive(c.life, c.owner); }
  void Prune() {
    std::erase_if(connections_, [](const Connection& c) { return !c.fn || !Live(c); });
  }

  std::vector<Connection> connections_;
  ConnectionId nextId_ = 1;
};

// Wraps a callback so it runs only while `owner` lives (an answer that arrives after its screen
// is gone is dropped). A null owner keeps the callback as it is.
template <typename Fn>
auto BindToOwner(const Node* owner, Fn fn) {
  std::weak_ptr<const void> life = owner ? owner->LifeToken() : std::weak_ptr<const void>{};
  return [owner, life = std::move(life), fn = std::move(fn)](auto&&... args) {
    if (owner && !Node::Alive(life, owner)) return;
    fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace engine
