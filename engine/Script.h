// Scripted play: a plain text file of steps, one per line, run against the app frame by frame
// as a player would act (taps go through hit-testing, so a covered button is not tapped):
//   wait SECONDS | frames N | idle [SECONDS] | tap NODE_PATH | type TEXT | key NAME | back |
//   screenshot FILE | quit
// Blank lines and lines starting with # are ignored. `type $NAME` types a text the app names
// (AddText), read when the step runs: `type $answer` types the open question's answer.
//
// `idle` waits, at most SECONDS of real time (10 without a number), until nothing is busy: no
// scene load is pending and every busy check the app added reports nothing (web requests in
// flight, windows on their way). While it waits, frames follow real time, so a fixed frame time
// cannot run ahead of real answers. When the limit passes it says what was still busy and goes on.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class App;

struct ScriptStep {
  enum class Kind { Wait, Frames, Idle, Tap, Type, Key, Back, Screenshot, Quit };
  Kind kind;
  std::string arg;
  double number = 0;
  int line = 0;
};

class Script {
 public:
  // Parses a script; on error returns nullopt and sets `error` ("line 3: unknown step 'jump'").
  static std::optional<Script> Parse(const std::string& text, std::string* error);
  static std::optional<Script> Load(const std::string& path, std::string* error);

  static constexpr double kIdleLimit = 10;
  // Frames in a row that must find nothing busy, so that an answer's follow-up request counts.
  static constexpr int kIdleFrames = 5;

  // A check for `idle`: what is busy ("a web request in flight"), or empty when nothing is.
  void AddBusyCheck(std::function<std::string()> check) { busyChecks_.push_back(std::move(check)); }
  // A text `type $name` types; empty when there is nothing to type now (the step then fails).
  void AddText(std::string name, std::function<std::string()> text) { texts_[std::move(name)] = std::move(text); }
  // Real time for `idle` (seconds of a monotonic clock) and the pause of a busy frame; tests
  // replace them.
  std::function<double()> realSeconds;
  std::function<void(double seconds)> pause;

  // Called before each frame; performs the steps that are due.
  void BeforeFrame(App& app);
  bool done() const { return next_ >= steps_.size(); }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  bool waiting_ = false;
  double waitUntil_ = 0;
  long framesLeft_ = 0;
  double idleUntil_ = 0;
  int idleFrames_ = 0;
  std::vector<std::function<std::string()>> busyChecks_;
  std::map<std::string, std::function<std::string()>> texts_;
  std::string error_;

  std::string Busy(App& app) const;
};

}  // namespace engine
