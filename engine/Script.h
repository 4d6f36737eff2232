// Scripted play: a plain text file of steps, one per line, run against the app frame by frame
// as a player would act (taps go through hit-testing, so a covered button is not tapped):
//   wait SECONDS | frames N | tap NODE_PATH | type TEXT | key NAME | back | screenshot FILE | quit
// Blank lines and lines starting with # are ignored.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

class App;

struct ScriptStep {
  enum class Kind { Wait, Frames, Tap, Type, Key, Back, Screenshot, Quit };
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
  std::string error_;
};

}  // namespace engine
