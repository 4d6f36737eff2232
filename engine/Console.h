// The engine console: the only place the game writes diagnostics. Plain English sentences
// to stderr, tagged by kind. No log file. Tests can capture the entries.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class ConsoleKind { Message, Warning, Error, Exception };

class Console {
 public:
  static void Log(std::string_view text) { Write(ConsoleKind::Message, text); }
  static void Warning(std::string_view text) { Write(ConsoleKind::Warning, text); }
  static void Error(std::string_view text) { Write(ConsoleKind::Error, text); }
  static void Exception(std::string_view text) { Write(ConsoleKind::Exception, text); }
  static void Write(ConsoleKind kind, std::string_view text);
  // Several entries of one kind, separated by '\n', written to stderr at once.
  static void Lines(ConsoleKind kind, std::string_view text);

  // Replaces the stderr sink (tests record entries); pass nullptr to restore it.
  using Sink = std::function<void(ConsoleKind, std::string_view)>;
  static void SetSink(Sink sink);
  // Silences stderr output without replacing the sink (benchmarks, fuzzers).
  static void SetQuiet(bool quiet);
  // Without verbose, plain messages stay off stderr; warnings and errors still show. On by
  // default; the game turns it off unless asked, so a player's terminal stays calm.
  static void SetVerbose(bool verbose);
};

}  // namespace engine
