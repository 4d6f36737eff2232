/*
 * Turns a text of steps into a list and plays that list against the app, a little before each
 * frame. Load reads a file and hands it to Parse, which stops at the first bad line. BeforeFrame
 * walks the list from next_, running steps until one has to wait or has sent input, so one step
 * can take many calls; waiting_ tells the first of those calls from the later ones. A step that
 * fails sets error_, and from then on BeforeFrame performs no more steps.
 */
#include "engine/Script.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/App.h"
#include "engine/Console.h"
#include "engine/Utf8.h"

namespace engine {

namespace {
// A count up to 1e9 fits a long even where that is 32 bits wide (at most 2147483647), so the cast
// in BeforeFrame cannot overflow.
constexpr double kMaxFrames = 1e9;
}  // namespace

std::optional<Script> Script::Parse(const std::string& text, std::string* error) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    // getline cuts at '\n' only, so a Windows line end leaves a '\r' that would otherwise become
    // part of the verb or argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    // The verb ends at the first space, not at a tab, and the rest is kept whole, trailing spaces
    // included: "type a b" gives the argument "a b".
    size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
    ScriptStep step{ScriptStep::Kind::Quit, arg, 0, number};
    // An argument of spaces alone counts as missing, so "quit" followed by blanks is still a valid
    // quit.
    auto needArg = [&]() { return arg.find_first_not_of(' ') != std::string::npos; };
    if (verb == "wait" || verb == "frames") {
      char* end = nullptr;
      // strtod stops at the first character it cannot use, and the check below accepts only the
      // end or a space there: "5 s" is read as 5, "5s" is an error.
      double v = std::strtod(arg.c_str(), &end);
      // NaN and infinity are not numbers of seconds or frames; a frame count must fit its counter.
      if (!needArg() || (end && *end != '\0' && *end != ' ') || !(v >= 0) || !std::isfinite(v))
        return fail("'" + verb + "' needs a non-negative number");
      if (verb == "frames" && v > kMaxFrames) return fail("'frames' needs a count of at most 1000000000");
      step.kind = verb == "wait" ? ScriptStep::Kind::Wait : ScriptStep::Kind::Frames;
      step.number = v;
    } else if (verb == "idle") {
      step.kind = ScriptStep::Kind::Idle;
      step.number = kIdleLimit;
      if (needArg()) {
        char* end = nullptr;
        double v = std::strtod(arg.c_str(), &end);
        if ((end && *end != '\0' && *end != ' ') || !(v >= 0) || !std::isfinite(v))
          return fail("'idle' takes a non-negative number of seconds");
        step.number = v;
      }
    } else if (verb == "tap") {
      if (!needArg()) return fail("'tap' needs a node path");
      step.kind = ScriptStep::Kind::Tap;
    } else if (verb == "type") {
      if (!needArg()) return fail("'type' needs text");
      step.kind = ScriptStep::Kind::Type;
    } else if (verb == "key") {
      if (!needArg()) return fail("'key' needs a key name");
      step.kind = ScriptStep::Kind::Key;
    } else if (verb == "screenshot") {
      if (!needArg()) return fail("'screenshot' needs a file name");
      step.kind = ScriptStep::Kind::Screenshot;
    } else if (verb == "back" && !needArg()) {
      step.kind = ScriptStep::Kind::Back;
    } else if (verb == "quit" && !needArg()) {
      step.kind = ScriptStep::Kind::Quit;
    } else {
      return fail("unknown step '" + line + "'");
    }
    script.steps_.push_back(step);
  }
  return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot read the script " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  auto script = Parse(ss.str(), error);
  if (!script && error) *error = path + ": " + *error;
  return script;
}

// Names the first thing found busy; the checks after it are not asked in that call.
std::string Script::Busy(App& app) const {
  if (app.world().SceneLoading()) return "a scene load";
  for (const auto& check : busyChecks_)
    if (std::string why = check(); !why.empty()) return why;
  return "";
}

void Script::BeforeFrame(App& app) {
  World& world = app.world();
  if (!realSeconds)
    realSeconds = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  if (!pause) pause = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
  // A finished wait or a written screenshot lets the loop go on to the next step in the same call.
  // Steps that inject input return instead, so that a frame can handle it first.
  while (!done() && !failed()) {
    const ScriptStep& step = steps_[next_];
    switch (step.kind) {
      case ScriptStep::Kind::Wait:
        if (!waiting_) {
          waiting_ = true;
          waitUntil_ = world.time() + step.number;
        }
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // cost one extra frame.
        if (world.time() + 1e-9 < waitUntil_) return;
        waiting_ = false;
        break;
      case ScriptStep::Kind::Frames:
        if (!waiting_) {
          waiting_ = true;
          framesLeft_ = long(step.number);
        }
        // With "frames 3" the calls see 3, 2 and 1 and return; the fourth sees 0 and goes on, so
        // three frames pass. "frames 0" goes on at once.
        if (framesLeft_-- > 0) return;
        waiting_ = false;
        break;
      case ScriptStep::Kind::Idle: {
        if (!waiting_) {
          waiting_ = true;
          idleUntil_ = realSeconds() + step.number;
          idleFrames_ = 0;
        }
        const std::string busy = Busy(app);
        // A single busy frame restarts the count. With kIdleFrames at 5, the fifth quiet call in a
        // row ends the wait.
        idleFrames_ = busy.empty() ? idleFrames_ + 1 : 0;
        if (idleFrames_ < kIdleFrames) {
          if (realSeconds() < idleUntil_) {
            // Keep the game's time with real time while it waits for real answers.
            if (!busy.empty() && app.backend().FixedFrameTime() > 0) pause(app.backend().FixedFrameTime());
            return;
          }
          // The time limit has passed. If nothing is busy and only the quiet frames fell short,
          // the script goes on without a warning.
          if (!busy.empty()) {
            std::ostringstream why;
            why << "line " << step.line << ": still busy after " << step.number << " s (" << busy
                << "); the script goes on";
            Console::Warning(why.str());
          }
        }
        waiting_ = false;
        break;
      }
      case ScriptStep::Kind::Tap: {
        Node* node = world.Find(step.arg);
        if (!node || !node->ActiveInHierarchy()) {
          // next_ stays on the failed step, so done() remains false while failed() turns true; a
          // caller has to look at both.
          error_ = "line " + std::to_string(step.line) + ": no active node at " + step.arg;
          return;
        }
        app.InjectTap(node->WorldCenter());
        // Advanced here because the return skips the increment after the switch; without it the
        // same tap would repeat every frame.
        ++next_;
        return;  // let the tap land before the next step
      }
      case ScriptStep::Kind::Type: {
        std::string t = step.arg;
        // A lone "$" is typed as it stands. After a "$", an unknown name and a text that is empty
        // now both fail the step.
        if (t.size() > 1 && t[0] == '$') {
          auto named = texts_.find(t.substr(1));
          t = named == texts_.end() ? std::string() : named->second();
          if (t.empty()) {
            error_ = "line " + std::to_string(step.line) + ": nothing to type for " + step.arg;
            return;
          }
        }
        // One event per character, as a keyboard sends them.
        for (size_t i = 0; i < t.size();) {
          size_t len = utf8::SequenceLength(static_cast<unsigned char>(t[i]));
          InputEvent e;
          e.type = InputEvent::Type::Text;
          e.text = t.substr(i, len);
          app.Inject(e);
          i += len;
        }
        ++next_;
        return;
      }
      case ScriptStep::Kind::Key:
      case ScriptStep::Kind::Back: {
        InputEvent e;
        e.type = InputEvent::Type::Key;
        e.key = step.kind == ScriptStep::Kind::Back ? "Escape" : step.arg;
        app.Inject(e);
        ++next_;
        return;
      }
      case ScriptStep::Kind::Screenshot:
        if (!app.backend().Screenshot(step.arg)) {
          error_ = "line " + std::to_string(step.line) + ": could not write the screenshot " + step.arg;
          return;
        }
        Console::Log("Screenshot written to " + step.arg);
        break;
      case ScriptStep::Kind::Quit:
        app.Quit();
        ++next_;
        return;
    }
    ++next_;
  }
}

}  // namespace engine
