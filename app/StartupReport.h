// Moments of a start-up, for the start-up benchmarks (`--report-times FILE`): one line per moment,
// "NAME NANOSECONDS", read on the system-wide monotonic clock (CLOCK_MONOTONIC), so a parent that
// read the same clock just before it started the game can subtract. FILE may be a pipe
// (/dev/fd/N); every line is flushed as it is written.
//
// Moments: `main` (main's first line), `window` (the backend is ready), `first_frame` (the first
// frame is shown), `loading_bar` (the loading bar has started), `fade_out` (the bar is full and the
// fade to the main scene begins), `main_scene_frame` (the first frame of the main scene is shown).
// Settings the reader needs to judge them: `loading_time_ms`, `fade_time_ms` (values, not moments).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class App;
}

namespace app {

// The monotonic clock in nanoseconds.
int64_t MonotonicNanos();

class StartupReport {
 public:
  // Opens FILE; false (with the reason in `error`) when it cannot be written.
  bool Open(const std::string& path, std::string* error);
  ~StartupReport();
  bool open() const { return file_ != nullptr; }

  void Moment(const char* name, int64_t nanos);
  void Moment(const char* name) { Moment(name, MonotonicNanos()); }
  // Watch the game's frames for the loading and main-scene moments; call around each frame.
  void BeforeFrame(engine::App& app);
  void AfterFrame(engine::App& app);

 private:
  void Value(const char* name, int64_t value);
  std::FILE* file_ = nullptr;
  bool firstFrame_ = false, loadingBar_ = false, fadeOut_ = false, mainFrame_ = false;
  int sceneAtFrameStart_ = -1;  // the scene this frame draws (scenes change at a frame's end)
};

}  // namespace app
