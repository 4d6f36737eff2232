// Desktop analytics: engine::IAnalytics over zintora-server's POST /v1/events.
//   - Each event (name, ordered parameters, a device timestamp) goes into a bounded queue kept in
//     a file of the data folder, replaced atomically (temporary file, fsync, rename, fsync of the
//     folder) after each change; past kMaxEvents events or kMaxBytes bytes the oldest go first.
//   - A worker thread sends the oldest events in batches of at most kBatchEvents, each with a
//     batch id kept in the file with it, so a batch sent again after a lost answer or a restart
//     is counted once by the server; events leave the queue only when the server confirms them.
//     A server that is away is tried again after a back-off that doubles up to kMaxBackoff.
//   - Privacy: only events and parameters of the event table leave (game/analytics/EventTable.h);
//     a save failure's message is reduced to its kind; no device id or secret goes out, only the
//     install's own pseudonymous id (random, kept in a file beside the queue).
//   - Nothing is taken or sent until the platform's analytics collection is on and the player's
//     sharing choice is known and on; sharing off also empties the queue.
// LogEvent only hands the event to the worker: no file or network work on the caller's thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/Services.h"

namespace desktop {

class DesktopAnalytics final : public engine::IAnalytics {
 public:
  static constexpr size_t kMaxEvents = 10'000;
  static constexpr size_t kMaxBytes = 1 * engine::kMiB;
  static constexpr size_t kBatchEvents = 100;
  static constexpr size_t kBatchBytes = 192 * 1024;
  static constexpr size_t kMaxValueBytes = 200;
  static constexpr double kMinBackoff = 2, kMaxBackoff = 300;

  struct Options;

  // `baseUrl` the server's root; `folder` keeps the queue ("analytics_queue.json") and the
  // install id ("analytics_id"); `version` the game's; `now` gives Unix seconds; `http` null
  // means Http::Client().
  DesktopAnalytics(std::string baseUrl, std::string folder, std::string version, std::function<int64_t()> now,
                   std::shared_ptr<engine::IHttp> http = nullptr);
  DesktopAnalytics(std::string baseUrl, std::string folder, std::string version, std::function<int64_t()> now,
                   std::shared_ptr<engine::IHttp> http, const Options& options);
  ~DesktopAnalytics() override;

  void LogEvent(const std::string& name, const std::vector<engine::AnalyticsParam>& params) override;
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetSharing(bool on) override;
  // The cloud platform's analytics collection switch.
  void SetCollection(bool on);

  // Tests: waits until the worker has taken every handed event, and no answer is awaited or
  // (with `sent`) nothing more could be sent now; false after `seconds`.
  bool WaitIdle(double seconds, bool sent = true);
  size_t Queued() const;
  const std::string& InstallId() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Bounds and back-off; tests make them small.
struct DesktopAnalytics::Options {
  size_t maxEvents = kMaxEvents, maxBytes = kMaxBytes, batchEvents = kBatchEvents;
  double minBackoff = kMinBackoff, maxBackoff = kMaxBackoff;
};

}  // namespace desktop
