// The desktop's local notifications facility. Implements engine::ILocalNotifications:
//   - pending reminders (title, body, delivery moment, data text, reschedule mark) live in a JSON
//     file of the player's data folder, replaced atomically (temporary file, fsync, rename, fsync
//     of the folder) at every change, so they outlive the game and survive a kill mid-write;
//   - Poll() shows the reminders that have fallen due through a Presenter and drops them from the
//     file; the ids the presenter gave are kept, so RemoveDelivered() can take them off the
//     desktop again;
//   - cancel by id, by data text, or all; list.
// Presenters: the desktop's notification service over D-Bus (org.freedesktop.Notifications on
// the session bus) when it answers, else one console line per reminder. The game runs its
// presenter on a worker thread of its own (Delivery::OnWorker), so a slow notification service
// never holds a frame; the desktop ids come back at the next call and all before the facility goes.
//
// One process delivers at a time: the running game holds the file's lock (HoldRunLock), and
// `zintora --deliver-reminders` (run by a systemd user timer) leaves the reminders to it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace desktop {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows one reminder; the id the desktop gave it when it can be taken off again.
  virtual std::optional<uint32_t> Show(const std::string& title, const std::string& body) = 0;
  virtual void Close(uint32_t id) = 0;
};

// Writes each reminder as a console line; nothing to take off.
class ConsolePresenter final : public Presenter {
 public:
  std::optional<uint32_t> Show(const std::string& title, const std::string& body) override;
  void Close(uint32_t) override {}
};

// The desktop's notification service over D-Bus; falls back to the console when no session bus
// or no notification service answers. `busAddress` empty: the user's session bus.
class DbusPresenter final : public Presenter {
 public:
  explicit DbusPresenter(std::string busAddress = "") : address_(std::move(busAddress)) {}
  std::optional<uint32_t> Show(const std::string& title, const std::string& body) override;
  void Close(uint32_t id) override;
  // Whether a session bus can be reached at all.
  static bool SessionBusAvailable(const std::string& busAddress = "");

 private:
  std::string address_;
  ConsolePresenter console_;
};

class DesktopNotifications final : public engine::ILocalNotifications {
 public:
  // Where the presenter is called: on the caller's thread (the reminder commands), or on a
  // worker that takes the shows and closes in order.
  enum class Delivery { OnCaller, OnWorker };

  // `file` keeps the pending entries; `now` gives Unix seconds (the engine clock); `presenter`
  // defaults to D-Bus with the console as fall-back.
  DesktopNotifications(std::string file, std::function<int64_t()> now, std::shared_ptr<Presenter> presenter = nullptr,
                       Delivery delivery = Delivery::OnCaller);
  ~DesktopNotifications() override;

  bool PermissionGranted() override { return true; }
  void RequestPermission(std::function<void(bool)> done) override;
  void Schedule(const engine::LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void CancelByData(const std::string& data) override;
  void RemoveDelivered() override;
  std::vector<engine::LocalNotification> Pending() override;
  std::string TakeOpenedFrom() override;

  // Shows what has fallen due (on a worker: hands it over); returns how many.
  int Poll();
  // Drops what has fallen due without showing it; returns how many. What a reminder due while
  // the game was closed comes to once the player is back.
  int DropDue();
  // Whether anything was scheduled through this facility since it was made: the game's start-up
  // always does, after it has cancelled and moved the reminders of the last run.
  bool scheduledSinceStart() const { return scheduledSinceStart_; }
  // Takes the delivery lock for this process's lifetime; false when another process has it.
  bool HoldRunLock();
  // The pending reminders, one line each, soonest first, with their local moments (in the offset
  // the engine clock's zone has at each).
  std::string ListText() const;
  // False when the last change could not be written (the file keeps the previous list).
  bool lastWriteOk() const { return writeOk_; }

 private:
  struct Worker;
  void Load();
  void Store();
  void Show(const engine::LocalNotification& n);
  void Close(uint32_t id);
  // Takes in the desktop ids the worker has been given since the last call.
  void TakeShown();
  std::string file_;
  std::function<int64_t()> now_;
  std::shared_ptr<Presenter> presenter_;
  std::vector<engine::LocalNotification> pending_;
  std::vector<uint32_t> shown_;
  int lockFd_ = -1;
  bool writeOk_ = true;
  bool scheduledSinceStart_ = false;
  std::unique_ptr<Worker> worker_;
};

// Replaces `path` with `bytes` so that a reader finds either the old or the new whole file, even
// after a kill or a power cut in the middle.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace desktop
