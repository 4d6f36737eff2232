/*
 * Owns the node tree and runs its lifecycle: Node reports changes through the Notify methods,
 * which call the behaviours' hooks and keep the raw pointers held here valid. A behaviour goes
 * through Awake, then OnShow, then Start from RunStarts, and gets updates only after that.
 * Destruction and scene loads are only recorded when asked for and carried out in
 * ApplyTreeChanges, so pointers gathered by the other phases stay usable while hooks run.
 */
#include "engine/World.h"

#include <algorithm>
#include <functional>

#include "engine/Console.h"

namespace engine {
namespace {
World* current = nullptr;

// Visits the parent before its children, depth first. The callback must not change the child lists
// being walked.
void ForSubtree(Node* node, const std::function<void(Node*)>& fn) {
  fn(node);
  for (auto& c : node->children()) ForSubtree(c.get(), fn);
}
}  // namespace

// With the default reference, 540 × 1200 has ratio 2.22, above 1.78, and gives 540 / 1080 = 0.5. A
// 1200 × 1600 screen with a full safe area gives 1600 / 1920, about 0.83. An empty screen gives 1,
// which avoids dividing by zero.
float CanvasScaleFor(Vec2 screen, Rect safeArea, Vec2 reference) {
  if (screen.x <= 0 || screen.y <= 0) return 1;
  if (screen.y / screen.x > 16.0f / 9.0f) return screen.x / reference.x;
  return safeArea.height / reference.y;
}

World::World() { current = this; }
World::~World() {
  // Nodes go without callbacks at teardown; only the pointer must not outlive us.
  current = nullptr;
  // Cleared by hand because members die in reverse order of declaration: the scheduler and tweens
  // would otherwise be gone before the nodes.
  roots_.clear();
}
// Needs a living World; callers that may run before or after one check Exists() first.
World& World::Get() { return *current; }
bool World::Exists() { return current != nullptr; }

Node* World::CreateRoot(std::string name, int sortOrder) {
  auto root = std::make_unique<Node>(std::move(name));
  Node* raw = root.get();
  raw->isRoot_ = true;
  // A root has no parent to inherit activity from, so it starts active. No hook runs here, as it
  // has no behaviours yet.
  raw->activeInHierarchy_ = true;
  raw->sortOrder = sortOrder;
  raw->rect.Stretch();
  roots_.push_back(std::move(root));
  return raw;
}

void World::DontDestroyOnLoad(Node* root) {
  if (!root) return;
  while (root->parent_) root = root->parent_;
  // Scene loading tests only whether the root has an entry in the map, not the value stored in it.
  persistentFlag(root) = true;
}

std::vector<Node*> World::Roots() const {
  std::vector<Node*> out;
  // A destroyed root stays in roots_ until the next ApplyTreeChanges, so it is filtered out here.
  for (auto& r : roots_)
    if (!r->destroyed_) out.push_back(r.get());
  std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

Node* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->destroyed_ || r->name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name, so a miss under one goes on to the next. For "UI/Panel/Ok" the head
    // is "UI" and the root searches for "Panel/Ok".
    if (Node* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

std::string World::SceneName(int buildIndex) const {
  auto it = scenes_.find(buildIndex);
  return it == scenes_.end() ? std::string() : it->second.name;
}

void World::LoadSceneAsync(int buildIndex, std::function<void()> onLoaded) {
  if (!scenes_.count(buildIndex)) {
    Console::Error("Scene " + std::to_string(buildIndex) + " is not registered.");
    return;
  }
  // One request is held at a time: a second call before the load happens replaces both the index
  // and the callback.
  pendingScene_ = buildIndex;
  // Asked between frames, the request belongs to the next frame; either way it completes at
  // the end of the frame after the one that asked.
  pendingSceneFrame_ = inFrame_ ? frame_ : frame_ + 1;
  pendingOnLoaded_ = std::move(onLoaded);
}

void World::NotifyActivated(Node* node) {
  // Hooks may attach behaviours; index so that they are seen once.
  for (size_t i = 0; i < node->behaviours_.size(); ++i) {
    Behaviour* b = node->behaviours_[i].get();
    if (!node->activeInHierarchy_) return;  // a hook hid the node again
    if (!b->awoken_) {
      // Set before the call, so a hide and show from inside Awake cannot run Awake twice.
      b->awoken_ = true;
      b->Awake();
    }
    if (!node->activeInHierarchy_) return;
    b->OnShow();
    // Showing a node twice before its Start can queue a behaviour twice; RunStarts checks
    // started_, so Start still runs once.
    if (!b->started_) pendingStarts_.push_back(b);
  }
}

void World::NotifyDeactivated(Node* node) {
  scheduler_.StopAll(node);
  tweens_.KillAll(node);
  for (size_t i = 0; i < node->behaviours_.size(); ++i) {
    Behaviour* b = node->behaviours_[i].get();
    // A behaviour that never had Awake was never shown, so it gets no OnHide.
    if (b->awoken_) b->OnHide();
  }
}

void World::NotifyAttached(Node* node, Behaviour* behaviour) {
  // On an inactive node nothing runs yet; NotifyActivated does the Awake when the node is first
  // shown.
  if (!node->activeInHierarchy_) return;
  behaviour->awoken_ = true;
  behaviour->Awake();
  if (!node->activeInHierarchy_) return;
  behaviour->OnShow();
  pendingStarts_.push_back(behaviour);
}

void World::QueueDestroy(Node* node) { destroyQueue_.push_back(node); }

bool& World::persistentFlag(Node* root) { return persistent_[root]; }

// Drops the pointers to this node and its behaviours from timers, tweens and queues while the node
// still exists. OnDestroy goes only to behaviours that had Awake.
void World::NotifyDeleting(Node* node) {
  scheduler_.StopAll(node);
  tweens_.KillAll(node);
  for (auto& q : destroyQueue_)
    if (q == node) q = nullptr;
  for (auto& b : node->behaviours_) {
    pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), b.get()), pendingStarts_.end());
    if (b->awoken_) b->OnDestroy();
  }
  persistent_.erase(node);
  if (onNodeDeleting) onNodeDeleting(node);
}

void World::DestroyNow(Node* node) {
  // The whole subtree is notified before any of it is freed, so an OnDestroy hook can still reach
  // its parent and children.
  ForSubtree(node, [&](Node* n) { NotifyDeleting(n); });
  if (Node* parent = node->parent_) {
    auto& s = parent->children_;
    s.erase(std::remove_if(s.begin(), s.end(), [&](auto& c) { return c.get() == node; }), s.end());
  } else {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == node; }),
                 roots_.end());
  }
}

void World::ApplyTreeChanges() {
  // Destruction may queue more destruction (OnDestroy hooks); loop until settled.
  while (!destroyQueue_.empty()) {
    // Swapped out so that hooks can queue more nodes without disturbing this loop; those wait for
    // the next round.
    std::vector<Node*> queue;
    queue.swap(destroyQueue_);
    for (size_t i = 0; i < queue.size(); ++i) {
      Node* n = queue[i];
      if (!n) continue;
      // A node deleted with an earlier one's subtree is nulled in `queue` too.
      std::vector<Node*> doomed;
      // NotifyDeleting clears only destroyQueue_, so the local queue needs its own pass. With [A,
      // B] and B a child of A, B is nulled before A's deletion frees it.
      ForSubtree(n, [&](Node* d) { doomed.push_back(d); });
      for (size_t j = i + 1; j < queue.size(); ++j)
        if (std::find(doomed.begin(), doomed.end(), queue[j]) != doomed.end()) queue[j] = nullptr;
      DestroyNow(n);
    }
  }
  if (pendingScene_ >= 0 && frame_ > pendingSceneFrame_) {
    int index = pendingScene_;
    // Cleared before any hook, builder or callback runs, so each of them can ask for another load
    // and the nested ApplyTreeChanges calls do not start this one again.
    pendingScene_ = -1;
    auto onLoaded = std::move(pendingOnLoaded_);
    pendingOnLoaded_ = nullptr;
    std::vector<Node*> old;
    for (auto& r : roots_)
      if (!persistent_.count(r.get())) old.push_back(r.get());
    for (Node* r : old) r->Destroy();
    while (!destroyQueue_.empty()) ApplyTreeChanges();
    // Set before building, so the builder and onLoaded already read the new index.
    activeScene_ = index;
    auto& entry = scenes_[index];
    Node* root = CreateRoot(entry.name);
    if (entry.builder) entry.builder(root);
    if (onLoaded) onLoaded();
  }
}

template <typename Fn>
void World::ForEachActiveBehaviour(Fn fn) {
  // Collects first and calls afterwards, because a callback may add nodes or behaviours and upset
  // a live walk. The state is tested again before each call, since an earlier callback may have
  // hidden or disabled a later behaviour.
  std::vector<Behaviour*> list;
  std::function<void(Node*)> collect = [&](Node* n) {
    if (!n->activeInHierarchy_) return;
    for (auto& b : n->behaviours_) list.push_back(b.get());
    for (auto& c : n->children_) collect(c.get());
  };
  for (Node* r : Roots()) collect(r);
  for (Behaviour* b : list)
    if (b->node_->activeInHierarchy_ && b->enabled && b->awoken_) fn(b);
}

// Repeats so that behaviours added by a Start are started in the same call. A hidden one goes back
// in the queue, and the loop ends once no queued behaviour can run.
void World::RunStarts() {
  while (!pendingStarts_.empty()) {
    std::vector<Behaviour*> list;
    list.swap(pendingStarts_);
    for (Behaviour* b : list) {
      if (b->started_ || !b->node_->activeInHierarchy_) {
        if (!b->started_) pendingStarts_.push_back(b);  // starts when next shown
        continue;
      }
      b->started_ = true;
      b->Start();
    }
    // Behaviours waiting for their node to show stay queued; stop once only they remain.
    bool anyRunnable = false;
    for (Behaviour* b : pendingStarts_)
      if (!b->started_ && b->node_->activeInHierarchy_) anyRunnable = true;
    if (!anyRunnable) break;
  }
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                      [](Behaviour* b) { return b->started_; }),
                       pendingStarts_.end());
}

void World::RunUpdates(float dt) {
  ForEachActiveBehaviour([&](Behaviour* b) {
    if (b->started_) b->Update(dt);
  });
}

void World::RunFixedUpdates(float fixedDt) {
  ForEachActiveBehaviour([&](Behaviour* b) {
    if (b->started_) b->FixedUpdate(fixedDt);
  });
}

void World::BroadcastBackground() {
  // Unlike the updates, broadcasts also reach behaviours whose Start has not run yet.
  ForEachActiveBehaviour([](Behaviour* b) { b->OnBackground(); });
}
void World::BroadcastForeground() {
  ForEachActiveBehaviour([](Behaviour* b) { b->OnForeground(); });
}
void World::BroadcastQuit() {
  ForEachActiveBehaviour([](Behaviour* b) { b->OnQuit(); });
}

}  // namespace engine
