// A headless app for engine tests: fixed 1/60 s frames, 1080 × 1920 window (scale 1).
#pragma once
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/headless/HeadlessBackend.h"

namespace enginetest {

// The backend must be declared before the app, since members are built in that order and the app
// is constructed from it; they are destroyed in reverse, so the backend outlives the app.
struct TestApp {
  engine::HeadlessBackend backend{{1080, 1920}};
  engine::App app{backend};
  engine::World& world() { return app.world(); }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) app.RunFrame(0);
  }
  // Rounds to the nearest whole frame: 0.5 s gives 30 frames and 0.6 s gives 36. Adding 0.5 keeps
  // a product just under a whole number from losing a frame.
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  // The tap is only queued by the injection, so one frame is run to deliver it.
  void Tap(engine::Node* node) {
    app.InjectTap(node->WorldCenter());
    Frames();
  }
};

// A behaviour that writes its lifecycle calls into a shared log as "name:Hook".
class Recorder : public engine::Behaviour {
 public:
  // The log is borrowed, not owned, and must outlive the hooks that write to it.
  Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

 protected:
  void Awake() override { log_->push_back(name_ + ":Awake"); }
  void Start() override { log_->push_back(name_ + ":Start"); }
  void OnShow() override { log_->push_back(name_ + ":OnShow"); }
  void OnHide() override { log_->push_back(name_ + ":OnHide"); }
  void Update(float) override { log_->push_back(name_ + ":Update"); }
  void OnDestroy() override { log_->push_back(name_ + ":OnDestroy"); }
  void OnBackground() override { log_->push_back(name_ + ":OnBackground"); }
  void OnForeground() override { log_->push_back(name_ + ":OnForeground"); }
  void OnQuit() override { log_->push_back(name_ + ":OnQuit"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

}  // namespace enginetest
