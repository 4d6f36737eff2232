// A node is a named scene object: a place in the tree, a rect transform, an active flag and the
// behaviours attached to it. Nodes own their children. Paths ("Main/Screens/Gameplay") find
// nodes from a root. Destruction is deferred to one point of the frame, so a node may destroy
// itself (or its parent) from inside its own callback.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Transform.h"

namespace engine {

class Node {
 public:
  explicit Node(std::string name) : name_(std::move(name)) {}
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

  // Creates a child at the end of the sibling order (drawn on top of its earlier siblings).
  Node* AddChild(std::string childName);
  // Moves this node under another parent, keeping its transform values.
  void SetParent(Node* newParent);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Finds a descendant by a relative path of names ("Screens/Gameplay/Key3").
  Node* Find(std::string_view path) const;
  // The path from the topmost root ("Main/Screens/Gameplay").
  std::string Path() const;

  bool activeSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Deferred: the node is hidden now and removed with its subtree at the frame's tree-change point.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  void DestroyChildren();
  // Expires when the node is deleted (at the frame's tree-change point, with its behaviours): a
  // callback bound to this node checks it first (signals, web answers), so it never reaches a
  // node that is gone.
  std::weak_ptr<const void> LifeToken() const;
  // True while the node of `token` has not been deleted.
  static bool Alive(const std::weak_ptr<const void>& token, const Node*) { return !token.expired(); }

  RectTransform rect;

  template <typename T, typename... Args>
  T* AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetBehaviour() const {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <typename T>
  T* GetBehaviourInParents() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetBehaviour<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // Layout results of the last layout pass.
  // Rect in the node's own space (origin at its pivot, y up, reference units).
  const Rect& LocalRect() const { return localRect_; }
  // Local space → screen pixels (origin bottom-left, y up).
  const Affine& WorldMatrix() const { return world_; }
  Vec2 WorldCenter() const;  // centre of the rect, screen pixels (y up)
  Vec2 WorldPivot() const { return world_.Apply({0, 0}); }
  // Converts a screen point (pixels, y up) into this node's parent's anchoredPosition space,
  // so a node can be moved onto a point of the screen.
  Vec2 ScreenToAnchoredPosition(Vec2 screen) const;

  // Draw order among top-level roots (higher on top).
  int sortOrder = 0;

 private:
  friend class World;
  friend class Layout;
  void Attach(std::unique_ptr<Behaviour> behaviour);
  void PropagateActive(bool parentActive);
  void CollectActiveChanges(bool parentActive, std::vector<std::pair<Node*, bool>>& out);

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool isRoot_ = false;
  Rect localRect_;
  Affine world_;
  Affine parentSpace_;  // parent's local space → screen (for anchoredPosition conversions)
  mutable std::shared_ptr<const void> life_;
};

}  // namespace engine
