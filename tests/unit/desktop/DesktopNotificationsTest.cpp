// The desktop's reminders: the file of pending ones (durable across a kill in the middle of a
// write, readable in its first form), delivery, cancelling, the run lock, and the desktop's
// notification service over a private session bus.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "platform/desktop/DesktopNotifications.h"
#include "tests/fakes/Zones.h"

namespace {

std::string TempFile(const std::string& name) {
  // The process id in the folder's name keeps two test runs at once apart. An old file of this
  // name is deleted, so each test asks once and hands the same path to later objects; a second
  // call would wipe what the first object saved.
  auto dir = std::filesystem::temp_directory_path() / ("zintora-reminders-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir / name);
  return (dir / name).string();
}

class RecordingPresenter final : public desktop::Presenter {
 public:
  std::optional<uint32_t> Show(const std::string& title, const std::string& body) override {
    shown.push_back(title + "|" + body);
    // Ids start at 101, as the title is stored before the size is read. There is no lock, so this
    // class fits only delivery on the calling thread.
    return uint32_t(shown.size() + 100);
  }
  void Close(uint32_t id) override { closed.push_back(id); }
  std::vector<std::string> shown;
  std::vector<uint32_t> closed;
};

engine::LocalNotification Reminder(int id, int64_t fire, std::string data, std::string title = "T") {
  engine::LocalNotification n;
  n.id = id;
  n.title = std::move(title);
  n.text = "body";
  n.fireUnixSeconds = fire;
  n.data = std::move(data);
  n.reschedule = true;
  return n;
}

// A notification service that answers only when the test lets it.
class StalledPresenter final : public desktop::Presenter {
 public:
  std::optional<uint32_t> Show(const std::string& title, const std::string&) override {
    std::unique_lock lock(mutex);
    // No time limit: the caller stays here until Open. The wait gives the mutex up meanwhile, so
    // Close and the test's WaitFor can still take it.
    changed.wait(lock, [this] { return open; });
    shown.push_back(title);
    changed.notify_all();
    return uint32_t(200 + shown.size());
  }
  void Close(uint32_t id) override {
    std::lock_guard lock(mutex);
    closed.push_back(id);
    changed.notify_all();
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  // done runs with the mutex held, so it may read the lists but must not call anything that takes
  // the mutex again. If it is still not met after most has passed, the result is false.
  template <typename Pred>
  bool WaitFor(Pred done, std::chrono::milliseconds most = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, most, [&] { return done(); });
  }
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  std::vector<std::string> shown;
  std::vector<uint32_t> closed;
};

TEST(DesktopNotifications, OnAWorkerASlowServiceHoldsNoCallAndNoShownIdIsLost) {
  const std::string file = TempFile("worker.json");
  int64_t now = 1000;
  auto presenter = std::make_shared<StalledPresenter>();
  {
    desktop::DesktopNotifications n(file, [&] { return now; }, presenter,
                                    desktop::DesktopNotifications::Delivery::OnWorker);
    n.Schedule(Reminder(1, 1100, "hearts", "First"));
    n.Schedule(Reminder(2, 1200, "wheel", "Second"));
    n.Schedule(Reminder(3, 9000, "later", "Third"));
    now = 1300;
    EXPECT_EQ(n.Poll(), 2) << "handed over while the service does not answer";
    // Due reminders leave the pending list when they are handed to the worker, not when the
    // service has shown them; only the one due at 9000 stays.
    EXPECT_EQ(n.Pending().size(), 1u);
    n.RemoveDelivered();  // nothing shown yet: nothing to close
    presenter->Open();
    ASSERT_TRUE(presenter->WaitFor([&] { return presenter->shown.size() == 2; }));
    EXPECT_EQ(presenter->shown, (std::vector<std::string>{"First", "Second"})) << "in their order";
    // The worker hands an id over just after the service gave it: ask until both are in.
    bool closed = false;
    // RemoveDelivered closes only the ids that have come back so far, so it is repeated, for about
    // 10 seconds at most (100 rounds of 100 ms).
    for (int i = 0; i < 100 && !closed; ++i) {
      n.RemoveDelivered();
      closed = presenter->WaitFor([&] { return presenter->closed.size() == 2; }, std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(closed);
    EXPECT_EQ(presenter->closed, (std::vector<uint32_t>{201, 202}));
  }
  {
    // Shown just before the game quits: the id is kept with the file all the same.
    desktop::DesktopNotifications n(file, [&] { return now; }, presenter,
                                    desktop::DesktopNotifications::Delivery::OnWorker);
    // At 9500 the third reminder, due at 9000, is the only one left to show. The presenter is
    // still open and has shown two, so this one gets 203.
    now = 9500;
    EXPECT_EQ(n.Poll(), 1);
  }
  // The file is read after the block has destroyed the object, which must therefore finish the
  // delivery and save the id. 201 and 202 were closed before and are gone from the list.
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(R"("shown":[203])"), std::string::npos) << text;
}

TEST(DesktopNotifications, PendingRemindersOutliveTheGameFallDueOnceAndLeaveTheBar) {
  const std::string file = TempFile("reminders.json");
  int64_t now = 1000;
  auto presenter = std::make_shared<RecordingPresenter>();
  {
    desktop::DesktopNotifications n(file, [&] { return now; }, presenter);
    n.Schedule(Reminder(1, 1100, "hearts", "Hearts"));
    n.Schedule(Reminder(2, 5000, "wheel", "Wheel"));
    n.Schedule(Reminder(1, 1200, "hearts", "Replaced"));  // the same id replaces
  }
  desktop::DesktopNotifications again(file, [&] { return now; }, presenter);
  auto pending = again.Pending();
  ASSERT_EQ(pending.size(), 2u);
  // Scheduling an id again takes the old entry out and puts the new one last: the wheel at 5000
  // stands before the reminder at 1200, so the list is in order of scheduling, not of time.
  EXPECT_EQ(pending[1].title, "Replaced");
  EXPECT_TRUE(pending[1].reschedule);
  // A clock with no offset makes the text independent of the machine's zone: 1200 seconds are
  // 00:20.
  engine::Clock::Set(std::make_shared<engine::ManualClock>(0, 0));
  EXPECT_NE(again.ListText().find("1970-01-01 00:20  hearts  #1  Replaced"), std::string::npos) << again.ListText();
  engine::Clock::Set(nullptr);

  now = 1300;
  EXPECT_EQ(again.Poll(), 1);
  EXPECT_EQ(again.Poll(), 0);
  EXPECT_EQ(presenter->shown, std::vector<std::string>{"Replaced|body"});
  ASSERT_EQ(again.Pending().size(), 1u);
  EXPECT_EQ(again.Pending()[0].id, 2);

  // The shown reminder's desktop id is kept with the file, so a later run can take it off.
  desktop::DesktopNotifications later(file, [&] { return now; }, presenter);
  later.RemoveDelivered();
  EXPECT_EQ(presenter->closed, std::vector<uint32_t>{101});
  later.RemoveDelivered();
  EXPECT_EQ(presenter->closed.size(), 1u);
}

TEST(DesktopNotifications, WhatFellDueWhileTheGameWasClosedIsDroppedUnshown) {
  const std::string file = TempFile("stale.json");
  int64_t now = 1000;
  auto presenter = std::make_shared<RecordingPresenter>();
  {
    desktop::DesktopNotifications closed(file, [&] { return now; }, presenter);
    closed.Schedule(Reminder(1, 1100, "retention", "Come back"));
    closed.Schedule(Reminder(2, 1200, "hearts", "Hearts"));
    closed.Schedule(Reminder(3, 9000, "wheel", "Wheel"));
  }
  // The clock stands exactly on the second reminder's time: due includes the very second, so
  // DropDue counts both 1100 and 1200.
  now = 1200;
  desktop::DesktopNotifications back(file, [&] { return now; }, presenter);
  EXPECT_FALSE(back.scheduledSinceStart());
  EXPECT_EQ(back.DropDue(), 2);
  EXPECT_EQ(back.DropDue(), 0);
  EXPECT_EQ(back.Poll(), 0);
  EXPECT_TRUE(presenter->shown.empty());
  desktop::DesktopNotifications reread(file, [&] { return now; }, presenter);
  ASSERT_EQ(reread.Pending().size(), 1u);
  EXPECT_EQ(reread.Pending()[0].id, 3);
  reread.Schedule(Reminder(4, 9500, "retention"));
  EXPECT_TRUE(reread.scheduledSinceStart());
}

TEST(DesktopNotifications, LocalMomentsTakeTheOffsetOfTheirDay) {
  auto clock = std::make_shared<engine::ManualClock>((engine::DateTime{2026, 3, 1}).ToUnixMillis());
  clock->SetZone(fakes::CentralEuropeOffsetMinutes);
  engine::Clock::Set(clock);
  desktop::DesktopNotifications n(TempFile("zone.json"), [] { return int64_t(0); },
                                  std::make_shared<RecordingPresenter>());
  // Both should read 10:50 local time. In March the offset is one hour, 09:50 plus 1:00; in April
  // it is two, 08:50 plus 2:00. The clock itself stands on 1 March, so using its present offset
  // for April would print 09:50.
  n.Schedule(Reminder(1, (engine::DateTime{2026, 3, 10, 9, 50}).ToUnixMillis() / 1000, "retentionBoarding"));
  n.Schedule(Reminder(2, (engine::DateTime{2026, 4, 10, 8, 50}).ToUnixMillis() / 1000, "retentionBoarding"));
  const std::string list = n.ListText();
  engine::Clock::Set(nullptr);
  EXPECT_NE(list.find("2026-03-10 10:50  retentionBoarding  #1"), std::string::npos) << list;
  EXPECT_NE(list.find("2026-04-10 10:50  retentionBoarding  #2"), std::string::npos) << list;
}

TEST(DesktopNotifications, CancelByDataLeavesTheOtherKinds) {
  const std::string file = TempFile("cancel.json");
  desktop::DesktopNotifications n(file, [] { return int64_t(0); }, std::make_shared<RecordingPresenter>());
  n.Schedule(Reminder(1, 100, "retention"));
  n.Schedule(Reminder(2, 200, "hearts"));
  n.Schedule(Reminder(3, 300, "retention"));
  n.CancelByData("retention");
  // A kind nobody scheduled must change nothing. The second object then reads the file, which
  // proves the cancelling was saved and not just done in memory.
  n.CancelByData("nothing of that kind");
  desktop::DesktopNotifications reread(file, [] { return int64_t(0); }, std::make_shared<RecordingPresenter>());
  ASSERT_EQ(reread.Pending().size(), 1u);
  EXPECT_EQ(reread.Pending()[0].data, "hearts");
}

TEST(DesktopNotifications, ReadsTheFirstFormOfTheFile) {
  const std::string file = TempFile("old.json");
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // object reads it. This form is a bare array without a reschedule flag, which then counts as
  // false.
  std::ofstream(file) << R"([{"id":4,"title":"Hi","text":"There","fire":77,"data":"wheel"}])";
  desktop::DesktopNotifications n(file, [] { return int64_t(0); }, std::make_shared<RecordingPresenter>());
  ASSERT_EQ(n.Pending().size(), 1u);
  EXPECT_EQ(n.Pending()[0].data, "wheel");
  EXPECT_FALSE(n.Pending()[0].reschedule);
}

// A process killed at any moment of its writes leaves a whole file: the list before or after one
// change, never a torn one.
TEST(DesktopNotifications, FileSurvivesAKillDuringAWrite) {
  const std::string file = TempFile("kill.json");
  for (int delayMicros : {0, 300, 1500, 4000, 12000}) {
    std::filesystem::remove(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves its loop, so it cannot run on into the rest of the test; only the
    // kill ends it.
    if (child == 0) {
      desktop::DesktopNotifications n(file, [] { return int64_t(0); }, std::make_shared<RecordingPresenter>());
      // Long texts make each write take a while.
      for (int i = 1;; ++i) n.Schedule(Reminder(i, i, "retention", std::string(4000, 'x')));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros + 2000));
    ::kill(child, SIGKILL);
    // The child must be gone before the file is read, or a write could still be under way.
    int status = 0;
    ::waitpid(child, &status, 0);

    bool warned = false;
    // The sink listens only while the constructor loads the file, where a torn one shows as a
    // warning. It refers to a local variable and is taken off right after.
    engine::Console::SetSink([&](engine::ConsoleKind kind, std::string_view) { warned |= kind == engine::ConsoleKind::Warning; });
    desktop::DesktopNotifications n(file, [] { return int64_t(0); }, std::make_shared<RecordingPresenter>());
    engine::Console::SetSink(nullptr);
    EXPECT_FALSE(warned) << "a torn file after " << delayMicros << " µs";
    const auto pending = n.Pending();
    // The child schedules ids 1, 2, 3 and so on, so a whole list runs from 1 to n without a gap.
    // An empty one passes too, as the kill may come before the first write.
    for (size_t i = 0; i < pending.size(); ++i) ASSERT_EQ(pending[i].id, int(i) + 1);
  }
}

TEST(DesktopNotifications, OneProcessDeliversAtATime) {
  const std::string file = TempFile("lock.json");
  desktop::DesktopNotifications game(file, [] { return int64_t(0); }, std::make_shared<RecordingPresenter>());
  desktop::DesktopNotifications timer(file, [] { return int64_t(0); }, std::make_shared<RecordingPresenter>());
  // Both objects live in one process, so the lock has to tell holders apart by more than the
  // process id.
  EXPECT_TRUE(game.HoldRunLock());
  EXPECT_FALSE(timer.HoldRunLock());
}

// ---- The desktop's notification service over D-Bus ----

// A private session bus (dbus-daemon) with a stand-in notification service on it, which can be
// told to hold its answers to Notify (a slow service).
class NotificationBus : public ::testing::Test {
 protected:
  // The daemon prints its address and then its process id, and the two reads rely on that order.
  // With --fork it goes to the background, so closing the pipe does not wait for its end.
  void SetUp() override {
    if (::access("/usr/bin/dbus-daemon", X_OK) != 0) GTEST_SKIP() << "no session bus here (dbus-daemon is missing)";
    FILE* out = ::popen("/usr/bin/dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog", "r");
    ASSERT_NE(out, nullptr);
    char line[512] = {};
    if (std::fgets(line, sizeof line, out)) address_ = line;
    if (std::fgets(line, sizeof line, out)) daemon_ = std::atoi(line);
    ::pclose(out);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    if (address_.empty() || daemon_ <= 0) GTEST_SKIP() << "no session bus could be started";
    service_ = std::thread([this] { Serve(); });
    // Waits up to 2 seconds for the service to own its name; a reminder sent earlier would find
    // nobody.
    for (int i = 0; i < 200 && !ready_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ready_);
  }
  // The order matters: a held Notify is let go first, or the join could wait up to 10 seconds for
  // it, and the bus ends after its user. This runs after a skip as well, hence the checks for a
  // thread and a daemon that never started.
  void TearDown() override {
    Hold(false);
    stop_ = true;
    if (service_.joinable()) service_.join();
    if (daemon_ > 0) ::kill(daemon_, SIGTERM);
  }

  // Runs on the service's thread. Notify records the call, then holds its answer while hold_ is
  // set, 10 seconds at most; no other call is served meanwhile. The first id is 41, 40 plus the
  // one call recorded. Only the five leading arguments are read. Returning 0 leaves a message
  // unhandled for the bus library to deal with.
  static int OnCall(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* t = static_cast<NotificationBus*>(self);
    if (sd_bus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) {
      const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
      uint32_t replaces = 0;
      sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
      std::unique_lock lock(t->mutex_);
      t->notified_.push_back(std::string(app) + "|" + summary + "|" + body);
      const auto id = uint32_t(40 + t->notified_.size());
      ++t->holding_;
      t->changed_.notify_all();
      t->changed_.wait_for(lock, std::chrono::seconds(10), [t] { return !t->hold_; });
      --t->holding_;
      return sd_bus_reply_method_return(m, "u", id);
    }
    if (sd_bus_message_is_method_call(m, "org.freedesktop.Notifications", "CloseNotification")) {
      uint32_t id = 0;
      sd_bus_message_read(m, "u", &id);
      std::lock_guard lock(t->mutex_);
      t->closed_.push_back(id);
      t->changed_.notify_all();
      return sd_bus_reply_method_return(m, "");
    }
    return 0;
  }

  void Serve() {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return;
    sd_bus_set_address(bus, address_.c_str());
    sd_bus_set_bus_client(bus, 1);
    if (sd_bus_start(bus) < 0 || sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) < 0 ||
        sd_bus_add_object(bus, nullptr, "/org/freedesktop/Notifications", OnCall, this) < 0) {
      sd_bus_unref(bus);
      return;
    }
    ready_ = true;
    while (!stop_) {
      // A positive result means there may be more work, so it goes round again before sleeping.
      // The wait is in microseconds, so an idle service notices stop_ within about 20 ms.
      if (sd_bus_process(bus, nullptr) > 0) continue;
      sd_bus_wait(bus, 20000);
    }
    sd_bus_flush_close_unref(bus);
  }

  void Hold(bool on) {
    std::lock_guard lock(mutex_);
    hold_ = on;
    changed_.notify_all();
  }
  template <typename Pred>
  bool WaitFor(Pred done, std::chrono::milliseconds most = std::chrono::seconds(10)) {
    // Must be called without mutex_ held, as it takes it itself; done then runs under it.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, most, done);
  }

  std::string address_;
  pid_t daemon_ = 0;
  std::thread service_;
  // These two are read without the mutex, hence atomic; the lists and the hold state below are
  // guarded by mutex_.
  std::atomic<bool> ready_{false}, stop_{false};
  std::mutex mutex_;
  std::vector<std::string> notified_;
  std::vector<uint32_t> closed_;
  std::condition_variable changed_;
  bool hold_ = false;
  int holding_ = 0;  // Notify calls the service is holding
};

TEST_F(NotificationBus, DueRemindersAreShownByTheDesktopAndTakenOffAgain) {
  const std::string file = TempFile("bus.json");
  int64_t now = 0;
  desktop::DesktopNotifications n(file, [&] { return now; }, std::make_shared<desktop::DbusPresenter>(address_));
  n.Schedule(Reminder(1, 10, "wheel", "🎰 Lucky Wheel Is Ready! 🎰"));
  n.Schedule(Reminder(2, 99, "retention", "Later"));
  now = 20;
  EXPECT_EQ(n.Poll(), 1);
  n.RemoveDelivered();
  // Taken only after the last call on n: the service needs this mutex to answer, so holding it
  // earlier would block both sides.
  std::lock_guard lock(mutex_);
  EXPECT_EQ(notified_, std::vector<std::string>{"Zintora|🎰 Lucky Wheel Is Ready! 🎰|body"});
  EXPECT_EQ(closed_, std::vector<uint32_t>{41});
}

// Shown from the worker, a reminder waits on the service without the game: the call is still held
// when Poll is back, and the desktop's id, given once the service answers, is closed later.
// Shown from the caller, Poll would come back only after the call's time-out, without the id.
TEST_F(NotificationBus, OnAWorkerASlowServiceHoldsNoFrame) {
  const std::string file = TempFile("bus-worker.json");
  int64_t now = 0;
  Hold(true);
  desktop::DesktopNotifications n(file, [&] { return now; }, std::make_shared<desktop::DbusPresenter>(address_),
                                  desktop::DesktopNotifications::Delivery::OnWorker);
  n.Schedule(Reminder(1, 10, "wheel", "Ready"));
  now = 20;
  EXPECT_EQ(n.Poll(), 1);
  ASSERT_TRUE(WaitFor([&] { return holding_ == 1; })) << "the service got the reminder";
  Hold(false);
  bool closed = false;
  for (int i = 0; i < 200 && !closed; ++i) {
    n.RemoveDelivered();
    closed = WaitFor([&] { return !closed_.empty(); }, std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(closed) << "the id the service gave came back from the worker";
  std::lock_guard lock(mutex_);
  EXPECT_EQ(notified_, std::vector<std::string>{"Zintora|Ready|body"});
  EXPECT_EQ(closed_, std::vector<uint32_t>{41});
}

TEST_F(NotificationBus, WithoutANotificationServiceTheConsoleShowsTheReminder) {
  // The bus stays up but nobody owns the notification name any more, so the presenter has a bus
  // and no service to answer. TearDown finds the thread no longer joinable and skips it.
  stop_ = true;
  service_.join();
  std::vector<std::string> lines;
  engine::Console::SetVerbose(true);
  engine::Console::SetSink([&](engine::ConsoleKind, std::string_view text) { lines.emplace_back(text); });
  desktop::DbusPresenter presenter(address_);
  EXPECT_FALSE(presenter.Show("Title", "Body").has_value());
  engine::Console::SetSink(nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Reminder: Title — Body");
}

}  // namespace
