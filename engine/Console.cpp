/*
 * Writes tagged entries to stderr, or hands them to a sink when one is installed. One mutex guards
 * the sink and both switches and stays held during output, so entries from several threads do not
 * mix. A sink therefore must not call back into Console: it would wait for a lock its own thread
 * holds.
 */
#include "engine/Console.h"

#include <cstdio>
#include <algorithm>
#include <mutex>
#include <string>

namespace engine {
namespace {
std::mutex consoleMutex;
Console::Sink sink;
bool quiet = false;
bool verbose = true;

const char* Tag(ConsoleKind kind) {
  switch (kind) {
    case ConsoleKind::Message: return "message";
    case ConsoleKind::Warning: return "warning";
    case ConsoleKind::Error: return "error";
    case ConsoleKind::Exception: return "exception";
  }
  return "message";
}
}  // namespace

void Console::Write(ConsoleKind kind, std::string_view text) {
  std::lock_guard lock(consoleMutex);
  // The sink is asked before the switches, so it gets entries that quiet or verbose would keep off
  // stderr.
  if (sink) {
    sink(kind, text);
    return;
  }
  if (quiet || (!verbose && kind == ConsoleKind::Message)) return;
  std::fprintf(stderr, "[%s] %.*s\n", Tag(kind), static_cast<int>(text.size()), text.data());
}

void Console::Lines(ConsoleKind kind, std::string_view text) {
  std::lock_guard lock(consoleMutex);
  if (sink) {
    // With <= the text after the last break is an entry even when empty: "a\n" has size 2, so `at`
    // takes 0 and 2 and gives "a" and "".
    for (size_t at = 0; at <= text.size();) {
      size_t end = std::min(text.find('\n', at), text.size());
      sink(kind, text.substr(at, end - at));
      at = end + 1;
    }
    return;
  }
  if (quiet || (!verbose && kind == ConsoleKind::Message)) return;
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 16);
  for (size_t at = 0; at <= text.size();) {
    size_t end = std::min(text.find('\n', at), text.size());
    out.append("[").append(Tag(kind)).append("] ").append(text.substr(at, end - at)).push_back('\n');
    at = end + 1;
  }
  std::fwrite(out.data(), 1, out.size(), stderr);
}

void Console::SetSink(Sink s) {
  std::lock_guard lock(consoleMutex);
  sink = std::move(s);
}

void Console::SetVerbose(bool v) {
  std::lock_guard lock(consoleMutex);
  verbose = v;
}

void Console::SetQuiet(bool q) {
  std::lock_guard lock(consoleMutex);
  quiet = q;
}

}  // namespace engine
