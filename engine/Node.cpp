/*
 * Keeps the tree's ownership and its cached active state in step. A parent owns its children
 * through children_, and parent_ is a plain back pointer. activeInHierarchy_ is derived from the
 * parent's state and the node's own flags, so activation, reparenting and destruction all pass
 * through PropagateActive, which updates flags before World hears of them. Destroy only marks and
 * queues the node, so pointers to it outlast the call.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

Node::~Node() = default;

std::weak_ptr<const void> Node::LifeToken() const {
  // Made on first request. The node holds the owning pointer, so weak copies expire with it.
  if (!life_) life_ = std::make_shared<char>(0);
  return life_;
}

Node* Node::AddChild(std::string childName) {
  auto child = std::make_unique<Node>(std::move(childName));
  Node* raw = child.get();
  raw->parent_ = this;
  raw->activeInHierarchy_ = activeInHierarchy_ && raw->activeSelf_;
  children_.push_back(std::move(child));
  return raw;
}

void Node::SetParent(Node* newParent) {
  // A node without a parent, such as a root, is never moved: there is no sibling list to take its
  // ownership from.
  if (!newParent || newParent == parent_ || !parent_) return;
  for (Node* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  siblings.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(owned));
  PropagateActive(newParent->activeInHierarchy_);
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  int from = SiblingIndex();
  // Clamping is what lets SetAsLastSibling pass a huge index. The index is the final position:
  // moving A to 2 in A, B, C first leaves B, C, then gives B, C, A.
  int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == to) return;
  auto owned = std::move(s[from]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + to, std::move(owned));
}

Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this node.
    if (part.empty()) continue;
    const Node* next = nullptr;
    // The first live match wins, with no return to a later sibling of the same name if the rest of
    // the path fails.
    for (auto& c : current->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    current = next;
  }
  return const_cast<Node*>(current);
}

std::string Node::Path() const {
  std::string path = name_;
  for (const Node* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : isRoot_;
  PropagateActive(parentActive);
}

void Node::PropagateActive(bool parentActive) {
  // The whole subtree takes its new state first, then the hooks run parent first: a hook sees
  // its children already shown (or hidden), as a screen's set-up expects.
  std::vector<std::pair<Node*, bool>> changed;
  CollectActiveChanges(parentActive, changed);
  if (!World::Exists()) return;
  World& world = World::Get();
  for (auto& [node, active] : changed) {
    if (node->activeInHierarchy_ != active) continue;  // an earlier hook changed it again
    if (active)
      world.NotifyActivated(node);
    else
      world.NotifyDeactivated(node);
  }
}

void Node::CollectActiveChanges(bool parentActive, std::vector<std::pair<Node*, bool>>& out) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  // Children depend on this node only through its active state, so if that is unchanged the whole
  // subtree is already right.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  out.push_back({this, now});
  for (auto& c : children_) c->CollectActiveChanges(now, out);
}

void Node::Destroy() {
  if (destroyed_) return;
  bool wasActive = activeInHierarchy_;
  // Set before the hooks run, so a hook that calls Destroy on this node again returns at once.
  destroyed_ = true;
  if (wasActive) {
    activeInHierarchy_ = true;  // let PropagateActive see the change
    PropagateActive(false);
  }
  if (World::Exists()) World::Get().QueueDestroy(this);
}

void Node::DestroyChildren() {
  for (auto& c : children_) c->Destroy();
}

void Node::Attach(std::unique_ptr<Behaviour> behaviour) {
  Behaviour* raw = behaviour.get();
  // Set before World is notified, so the behaviour can already reach its node.
  raw->node_ = this;
  behaviours_.push_back(std::move(behaviour));
  if (World::Exists()) World::Get().NotifyAttached(this, raw);
}

Vec2 Node::WorldCenter() const { return world_.Apply(localRect_.Center()); }

Vec2 Node::ScreenToAnchoredPosition(Vec2 screen) const {
  // anchoredPosition = pivot position − anchor reference; the reference is fixed for the node,
  // so shift the current value by the screen delta mapped into the parent's space.
  Affine inv = parentSpace_.Inverse();
  // The pivot and parent matrix date from the last layout pass, so rect should still hold the
  // values that pass used. With a parent scale of 2, a point 100 pixels to the right adds 50
  // units.
  Vec2 now = inv.Apply(WorldPivot());
  Vec2 target = inv.Apply(screen);
  return rect.anchoredPosition + (target - now);
}

}  // namespace engine
