/*
 * Runs the frame loop that joins a backend's events and drawing to a world of nodes. Each frame
 * settles its time step, drains the main-thread queue, refreshes the screen size and scale, hands
 * out input, advances the world, then lays out and renders. Tree changes are applied last, after
 * the draw list has been used. Run repeats this until the quit flag is set, and whichever of the
 * two functions first sees the flag unhandled broadcasts the quit.
 */
#include "engine/App.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Clock.h"
#include "engine/MainThread.h"

namespace engine {
namespace {
App* currentApp = nullptr;
}

App::App(IBackend& backend) : backend_(backend), world_(std::make_unique<World>()) {
  currentApp = this;
  world_->SetBackend(&backend_);
  world_->onNodeDeleting = [this](Node* n) { input_.Forget(n); };
  world_->scaleRule = [this](Vec2 screen, Rect safe) { return CanvasScaleFor(screen, safe, world_->referenceResolution); };
  Vec2 size = backend_.WindowSize();
  world_->screenSize = size;
  world_->safeArea = {0, 0, size.x, size.y};
  world_->scaleFactor = world_->scaleRule(size, world_->safeArea);
}

App::~App() {
  // input_ is declared after world_ and would be destroyed first, so the world goes here, while
  // its onNodeDeleting callback can still reach input_.
  world_.reset();
  if (currentApp == this) currentApp = nullptr;
}

App* App::Current() { return currentApp; }

void App::Quit() { quit_ = true; }

void App::InjectTap(Vec2 p) {
  // Flips y-up to the y-down of pointer events: on a screen 1080 high, y 100 becomes 980.
  Vec2 down{p.x, world_->screenSize.y - p.y};
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.position = down;
  Inject(e);
  e.type = InputEvent::Type::PointerUp;
  Inject(e);
}

void App::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused)
    world_->BroadcastBackground();
  else
    world_->BroadcastForeground();
}

void App::HandleEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Quit: Quit(); break;
    case InputEvent::Type::ToBackground: SetPaused(true); break;
    case InputEvent::Type::ToForeground: SetPaused(false); break;
    case InputEvent::Type::Resize: break;
    default: input_.Dispatch(e, layout_, world_->screenSize.y); break;
  }
}

void App::RunFrame(double dt) {
  if (dt <= 0) {
    double fixed = backend_.FixedFrameTime();
    if (fixed > 0) {
      dt = fixed;
    } else {
      double now = Clock::Get().RealtimeSeconds();
      // A negative lastRealtime_ marks the first measured frame, which has no earlier reading and
      // takes the nominal 1/60 s at the default rate.
      dt = lastRealtime_ < 0 ? 1.0 / targetFrameRate : now - lastRealtime_;
      lastRealtime_ = now;
      dt = std::clamp(dt, 0.0, 0.1);  // a stall must not jump every timer at once
    }
  }
  float fdt = static_cast<float>(dt);
  MainThread::Drain();

  events_.clear();
  backend_.PollEvents(events_);
  for (auto& e : injected_) events_.push_back(std::move(e));
  // Emptied before the events are handled, so one injected by a handler waits for the next frame.
  injected_.clear();
  Vec2 size = backend_.WindowSize();
  world_->screenSize = size;
  world_->safeArea = safeAreaProvider ? safeAreaProvider(size) : Rect{0, 0, size.x, size.y};
  if (world_->scaleRule) world_->scaleFactor = std::max(0.01f, world_->scaleRule(size, world_->safeArea));
  // Pointer events are matched against the layout left by the previous frame, since layout_ runs
  // later.
  for (auto& e : events_) HandleEvent(e);

  world_->AdvanceTime(fdt);
  world_->SetInFrame(true);
  world_->RunStarts();
  world_->RunUpdates(fdt);
  fixedAccumulator_ += dt;
  int fixedSteps = 0;
  // With dt 0.05 and a step of 0.02, two steps run and about 0.01 carries over to the next frame.
  while (fixedAccumulator_ >= fixedDeltaTime && fixedSteps < 10) {
    world_->RunFixedUpdates(fixedDeltaTime);
    world_->scheduler().RunFixed(fixedDeltaTime);
    fixedAccumulator_ -= fixedDeltaTime;
    ++fixedSteps;
  }
  // At the cap the backlog is dropped: RunFrame(1.0) runs ten steps and forgets the remaining 0.8
  // s.
  if (fixedSteps == 10) fixedAccumulator_ = 0;
  world_->scheduler().RunDue(fdt);
  world_->tweens().Advance(fdt);

  layout_.Run(*world_, drawList_);
  backend_.Render(drawList_);

  world_->scheduler().RunEndOfFrame();
  world_->ApplyTreeChanges();
  world_->SetInFrame(false);
  if (quit_ && !quitHandled_) {
    quitHandled_ = true;
    world_->BroadcastQuit();
  }
}

void App::Run(double maxSeconds) {
  double start = world_->time();
  while (!quit_) {
    auto frameStart = std::chrono::steady_clock::now();
    if (beforeFrame) beforeFrame();
    if (quit_) break;
    const int sceneBefore = world_->ActiveSceneIndex();
    RunFrame(0);
    if (afterFrame) afterFrame();
    if (maxSeconds > 0 && world_->time() - start >= maxSeconds) Quit();
    // A scene on its way is not kept waiting: the frames that load it and the first one that shows
    // it run back to back instead of each waiting out a frame's time.
    const bool sceneChanging = world_->SceneLoading() || world_->ActiveSceneIndex() != sceneBefore;
    if (backend_.FixedFrameTime() <= 0 && targetFrameRate > 0 && !sceneChanging) {
      auto budget = std::chrono::microseconds(1000000 / targetFrameRate);
      auto spent = std::chrono::steady_clock::now() - frameStart;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  // Catches a quit raised after RunFrame's own check, by beforeFrame, afterFrame or the time
  // limit.
  if (!quitHandled_) {
    quitHandled_ = true;
    world_->BroadcastQuit();
  }
}

}  // namespace engine
