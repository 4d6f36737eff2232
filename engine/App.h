// The app: owns the world and runs frames against a backend in a fixed order:
//   main-thread queue → input → Start → Update → fixed steps → due timed steps → tweens →
//   layout and draw list → render → end-of-frame steps → tree changes (destruction, scene loads).
#pragma once
#include <functional>
#include <memory>

#include "engine/Backend.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Layout.h"
#include "engine/World.h"

namespace engine {

class App {
 public:
  explicit App(IBackend& backend);
  ~App();
  static App* Current();

  // Runs one frame of `dt` seconds (0 = the backend's fixed time, else measured time).
  void RunFrame(double dt);
  // Runs frames until Quit() or the window closes; `maxSeconds` > 0 bounds the run (frame time).
  void Run(double maxSeconds = 0);
  // Quits at the end of this frame; the game's quit hooks run once.
  void Quit();
  bool quitting() const { return quit_; }
  // Injects an event as if the backend had sent it (scripts, tests).
  void Inject(InputEvent event) { injected_.push_back(std::move(event)); }
  void InjectTap(Vec2 screenPixelsYUp);
  // App going to the background / returning (hooks of every active behaviour).
  void SetPaused(bool paused);

  World& world() { return *world_; }
  Input& input() { return input_; }
  const Layout& layout() const { return layout_; }
  const DrawList& drawList() const { return drawList_; }
  IBackend& backend() { return backend_; }
  // The screen's safe area for a window size (pixels, origin bottom-left); default: all of it.
  std::function<Rect(Vec2 windowSize)> safeAreaProvider;
  // Runs before each frame of Run() (scripts, signal checks).
  std::function<void()> beforeFrame;
  // Runs after each frame of Run(), once it is shown (start-up measurements).
  std::function<void()> afterFrame;
  float fixedDeltaTime = 0.02f;
  int targetFrameRate = 60;

 private:
  void HandleEvent(const InputEvent& e);
  IBackend& backend_;
  std::unique_ptr<World> world_;
  Input input_;
  Layout layout_;
  DrawList drawList_;
  std::vector<InputEvent> injected_;
  std::vector<InputEvent> events_;
  double fixedAccumulator_ = 0;
  double lastRealtime_ = -1;
  bool quit_ = false;
  bool quitHandled_ = false;
  bool paused_ = false;
};

}  // namespace engine
