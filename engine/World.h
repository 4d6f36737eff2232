// The world: every live node of the run (the current scene's roots and the persistent ones),
// the frame's timed steps and tweens, scene loading by build index, and the canvas (reference
// resolution, scale factor, screen size). One per run; reachable as World::Get().
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"

namespace engine {

class IBackend;

// What the game above keeps for one run (its records, services and screens' state): the world
// owns it and drops it with the world, so a new world starts a new run.
class RunState {
 public:
  virtual ~RunState() = default;
};

// The canvas scale for a screen laid out at 1080 × 1920: screens taller than 16:9 match the width,
// all others fit the safe area's height.
float CanvasScaleFor(Vec2 screen, Rect safeArea, Vec2 reference = {1080, 1920});

// Builds a scene's nodes under the given root (named after the scene).
using SceneBuilder = std::function<void(Node* sceneRoot)>;

class World {
 public:
  World();
  ~World();
  static World& Get();
  static bool Exists();

  // ---- Roots ----
  // A new top-level node of the current scene (destroyed when another scene loads).
  Node* CreateRoot(std::string name, int sortOrder = 0);
  // Keeps a top-level node alive across scene loads.
  void DontDestroyOnLoad(Node* root);
  std::vector<Node*> Roots() const;  // in draw order (sortOrder, then creation)
  // Finds a node by a path whose first element is a root's name.
  Node* Find(std::string_view path) const;

  // ---- Scenes ----
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  // Starts loading: the current scene's roots are destroyed and the new scene is built at a
  // later frame's tree-change point; `onLoaded` runs right after it is built.
  void LoadSceneAsync(int buildIndex, std::function<void()> onLoaded = nullptr);
  int ActiveSceneIndex() const { return activeScene_; }
  bool SceneLoading() const { return pendingScene_ >= 0; }
  std::string SceneName(int buildIndex) const;

  // ---- Canvas ----
  Vec2 referenceResolution{1080, 1920};
  float scaleFactor = 0.5f;  // pixels per reference unit
  Vec2 screenSize{540, 960};  // pixels
  Rect safeArea{0, 0, 540, 960};  // pixels, origin bottom-left
  // Canvas size in reference units (screen ÷ scale factor).
  Vec2 CanvasSize() const { return {screenSize.x / scaleFactor, screenSize.y / scaleFactor}; }

  Scheduler& scheduler() { return scheduler_; }
  Tweens& tweens() { return tweens_; }
  double time() const { return time_; }        // frame time since start, seconds
  long frameCount() const { return frame_; }
  IBackend* backend() const { return backend_; }
  RunState* runState() const { return runState_.get(); }
  void SetRunState(std::shared_ptr<RunState> state) { runState_ = std::move(state); }
  void SetBackend(IBackend* b) { backend_ = b; }

  // ---- Frame phases (called by App::RunFrame; tests may call them) ----
  void RunStarts();
  void RunUpdates(float dt);
  void RunFixedUpdates(float fixedDt);
  void ApplyTreeChanges();  // deferred destruction and scene loads
  void BroadcastBackground();
  void BroadcastForeground();
  void BroadcastQuit();
  void AdvanceTime(float dt) { time_ += dt; ++frame_; }
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

  // Internal: lifecycle dispatch used by Node.
  void NotifyActivated(Node* node);
  void NotifyDeactivated(Node* node);
  void NotifyAttached(Node* node, Behaviour* behaviour);
  void QueueDestroy(Node* node);
  void NotifyDeleting(Node* node);
  // Told about every node just before it is deleted (the input system drops its references).
  std::function<void(Node*)> onNodeDeleting;
  // Pixels per reference unit for a screen; the default is CanvasScaleFor.
  std::function<float(Vec2 screen, Rect safeArea)> scaleRule;

 private:
  bool& persistentFlag(Node* root);
  std::map<Node*, bool> persistent_;
  template <typename Fn>
  void ForEachActiveBehaviour(Fn fn);
  void DestroyNow(Node* node);

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Node*> destroyQueue_;
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, SceneEntry> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  long pendingSceneFrame_ = 0;
  std::function<void()> pendingOnLoaded_;
  Scheduler scheduler_;
  Tweens tweens_;
  double time_ = 0;
  long frame_ = 0;
  bool inFrame_ = false;
  IBackend* backend_ = nullptr;
  std::vector<Behaviour*> pendingStarts_;
  std::shared_ptr<RunState> runState_;  // dropped after the nodes (see ~World)
};

}  // namespace engine
