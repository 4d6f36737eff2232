/*
 * Writes start-up moments to the report file as the game's frames go by. BeforeFrame notes the
 * active scene, and the AfterFrame that follows uses it together with the game's own loading state
 * to decide which moments were reached; each has a flag, so it is written once. Without an open
 * file the writes do nothing.
 */
#include "app/StartupReport.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/App.h"
#include "game/content/LoaderController.h"
#include "game/content/SceneController.h"
#include "game/shell/MainScene.h"

namespace app {

int64_t MonotonicNanos() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool StartupReport::Open(const std::string& path, std::string* error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = "cannot write the start-up report to " + path + ": " + std::strerror(errno);
    return false;
  }
  // Must precede the first write; line buffering sends each line out at its newline, so a reader
  // on a pipe need not wait for the close.
  std::setvbuf(file_, nullptr, _IOLBF, 0);
  return true;
}

StartupReport::~StartupReport() {
  if (file_) std::fclose(file_);
}

void StartupReport::Moment(const char* name, int64_t nanos) {
  if (file_) std::fprintf(file_, "%s %lld\n", name, static_cast<long long>(nanos));
}

void StartupReport::Value(const char* name, int64_t value) { Moment(name, value); }

void StartupReport::BeforeFrame(engine::App& app) { sceneAtFrameStart_ = app.world().ActiveSceneIndex(); }

void StartupReport::AfterFrame(engine::App& app) {
  // The main scene's frame is the last moment, so later frames cost only this test.
  if (!file_ || mainFrame_) return;
  const int64_t now = MonotonicNanos();
  if (!firstFrame_) {
    firstFrame_ = true;
    Moment("first_frame", now);
  }
  using zintora::LoaderController;
  using zintora::SceneController;
  if (!loadingBar_ && zintora::Session().loaderController && zintora::Session().loaderController->startloader) {
    loadingBar_ = true;
    Moment("loading_bar", now);
    Value("loading_time_ms", std::lround(zintora::Session().loaderController->loadingTime * 1000));
  }
  if (!fadeOut_ && zintora::Session().sceneController && zintora::Session().sceneController->lastTrigger() == "fade_out") {
    fadeOut_ = true;
    Moment("fade_out", now);
    Value("fade_time_ms", std::lround(zintora::Session().sceneController->fadeTime * 1000));
  }
  if (sceneAtFrameStart_ == zintora::kMainSceneIndex) {
    mainFrame_ = true;
    Moment("main_scene_frame", now);
  }
}

}  // namespace app
