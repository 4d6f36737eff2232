/*
 * Keeps a list of pending reminders mirrored in a JSON file and passes those that have fallen due
 * to a presenter. The constructor loads the file, the scheduling and cancelling calls edit the
 * list in memory and then rewrite the file, and Poll moves due entries out of the list and on to
 * Show. Desktop ids travel back from the presenter, through the worker's locked list when there is
 * a worker, into shown_, which is stored too so that a later run can still close those
 * notifications. The lists in DesktopNotifications have no lock of their own and belong to the
 * calling thread.
 */
#include "platform/desktop/DesktopNotifications.h"

#include <fcntl.h>
#include <sys/file.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/MainThread.h"
#include "engine/WorkQueue.h"

namespace desktop {
namespace {

// Serves as both the bus name and the interface name in the calls below.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr uint64_t kCallTimeoutMicros = 1'000'000;

// A bus connection for one call: the given address, or the user's session bus.
sd_bus* OpenBus(const std::string& address) {
  // The caller owns the connection it gets and has to release it; null means that no bus could be
  // reached.
  sd_bus* bus = nullptr;
  if (address.empty()) {
    if (sd_bus_open_user(&bus) < 0) return nullptr;
  } else {
    if (sd_bus_new(&bus) < 0) return nullptr;
    // The address and the bus-client mark, which makes sd-bus introduce itself to a message bus,
    // have to be set before the start.
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
      sd_bus_unref(bus);
      return nullptr;
    }
  }
  sd_bus_set_method_call_timeout(bus, kCallTimeoutMicros);
  return bus;
}

// write() may take fewer bytes than offered: if it takes 6 of 10, p moves on by 6 and the loop
// offers the last 4. A signal that interrupts it only causes another try.
bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

std::string LocalMoment(int64_t unixSeconds) {
  const engine::DateTime t = engine::Clock::LocalAt(unixSeconds * 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

}  // namespace

// The temporary file lies beside the target because a rename is atomic only within one file
// system. Its bytes are synced before the rename, so the name never leads to contents that are not
// on the disk yet.
bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close() can report a late write error, so its result counts before the rename replaces the
  // good file.
  if (::close(fd) != 0) ok = false;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk only with its folder.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path, so "." is synced instead. A failure here does not change
  // the result, as the new file is already in place.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// ---- Presenters ----

std::optional<uint32_t> ConsolePresenter::Show(const std::string& title, const std::string& body) {
  engine::Console::Log("Reminder: " + title + " — " + body);
  return std::nullopt;
}

// Tests the connection only; whether a notification service answers on it is found out in Show.
bool DbusPresenter::SessionBusAvailable(const std::string& busAddress) {
  sd_bus* bus = OpenBus(busAddress);
  if (!bus) return false;
  sd_bus_flush_close_unref(bus);
  return true;
}

std::optional<uint32_t> DbusPresenter::Show(const std::string& title, const std::string& body) {
  sd_bus* bus = OpenBus(address_);
  if (!bus) return console_.Show(title, body);
  // Both start empty so that the clean-up below holds for a failed call too. In the call,
  // replaces_id 0 asks for a new notification, the two 0u are the lengths of the empty actions and
  // hints arrays, and -1 leaves the expiry to the service.
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
  int r = sd_bus_call_method(bus, kService, kPath, kService, "Notify", &error, &reply, "susssasa{sv}i", "Zintora",
                             uint32_t(0), "", title.c_str(), body.c_str(), 0u, 0u, int32_t(-1));
  std::optional<uint32_t> id;
  uint32_t value = 0;
  if (r >= 0 && sd_bus_message_read(reply, "u", &value) >= 0) id = value;
  // Copied now, because sd_bus_error_free releases the message text.
  const std::string why = error.message ? error.message : "no answer";
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_flush_close_unref(bus);
  if (!id) {
    engine::Console::Warning("The desktop's notification service did not take the reminder (" + why + ").");
    return console_.Show(title, body);
  }
  return id;
}

void DbusPresenter::Close(uint32_t id) {
  sd_bus* bus = OpenBus(address_);
  if (!bus) return;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_call_method(bus, kService, kPath, kService, "CloseNotification", &error, nullptr, "u", id);
  sd_bus_error_free(&error);
  sd_bus_flush_close_unref(bus);
}

// ---- The worker ----

// Calls the presenter in the order of the jobs; only it touches the presenter. On the way out it
// finishes what it was given (each D-Bus call is bounded by kCallTimeoutMicros).
struct DesktopNotifications::Worker {
  // `close` decides which fields count: true uses only `id`, false only `title` and `body`.
  struct Job {
    bool close = false;
    uint32_t id = 0;
    std::string title, body;
  };

  explicit Worker(std::shared_ptr<Presenter> shows) : presenter(std::move(shows)) {}
  // Runs what it was given, then stops.
  void Finish() { queue.Finish(); }
  void Add(Job job) { queue.Add(std::move(job)); }
  std::vector<uint32_t> TakeShown() {
    std::lock_guard lock(mutex);
    return std::exchange(shown, {});
  }

 private:
  // Runs on the worker's thread. The lock is taken after the presenter has returned, so TakeShown
  // never waits for a slow bus call. A close leaves `id` empty and records nothing.
  void Run(Job& job) {
    std::optional<uint32_t> id;
    if (job.close) presenter->Close(job.id);
    else id = presenter->Show(job.title, job.body);
    if (!id) return;
    std::lock_guard lock(mutex);
    shown.push_back(*id);
  }

  // Run uses these three, so they stand before the queue: they exist before its thread can start
  // and outlive it.
  std::shared_ptr<Presenter> presenter;
  std::mutex mutex;  // the shown ids
  std::vector<uint32_t> shown;
  engine::WorkQueue<Job> queue{[this](Job& job) { Run(job); }};  // last: joined first
};

// ---- The facility ----

DesktopNotifications::DesktopNotifications(std::string file, std::function<int64_t()> now,
                                           std::shared_ptr<Presenter> presenter, Delivery delivery)
    : file_(std::move(file)), now_(std::move(now)), presenter_(std::move(presenter)) {
  if (!presenter_) presenter_ = std::make_shared<DbusPresenter>();
  Load();
  // Comes after the default presenter is chosen, since the worker keeps its own pointer to it. A
  // null worker_ is what selects the direct calls in Show and Close.
  if (delivery == Delivery::OnWorker) worker_ = std::make_unique<Worker>(presenter_);
}

DesktopNotifications::~DesktopNotifications() {
  if (worker_) {
    // The last ids are known only once the queued jobs have run, so Finish comes before TakeShown,
    // which stores them. The run lock goes last, when this process has finished writing the file.
    worker_->Finish();
    TakeShown();
  }
  if (lockFd_ >= 0) ::close(lockFd_);
}

void DesktopNotifications::Show(const engine::LocalNotification& n) {
  if (worker_) worker_->Add({false, 0, n.title, n.text});
  else if (auto id = presenter_->Show(n.title, n.text)) shown_.push_back(*id);
}

void DesktopNotifications::Close(uint32_t id) {
  if (worker_) worker_->Add({true, id, {}, {}});
  else presenter_->Close(id);
}

// Writes only when ids have arrived, so a Poll that finds nothing new leaves the file alone.
void DesktopNotifications::TakeShown() {
  if (!worker_) return;
  auto ids = worker_->TakeShown();
  if (ids.empty()) return;
  shown_.insert(shown_.end(), ids.begin(), ids.end());
  Store();
}

bool DesktopNotifications::HoldRunLock() {
  if (lockFd_ >= 0) return true;
  // The lock has a file of its own because each Store renames a new file over file_, and a lock on
  // that would stay with the replaced one. The system drops it when the process ends, so a
  // leftover .lock file blocks nobody.
  const std::string lock = file_ + ".lock";
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
  return true;
}

void DesktopNotifications::RequestPermission(std::function<void(bool)> done) {
  engine::MainThread::Post([done = std::move(done)] { done(true); });
}

void DesktopNotifications::Schedule(const engine::LocalNotification& n) {
  // An id is pending at most once: scheduling id 7 for 1000 and then for 2000 leaves only the
  // second.
  std::erase_if(pending_, [&](auto& p) { return p.id == n.id; });
  pending_.push_back(n);
  scheduledSinceStart_ = true;
  Store();
}

void DesktopNotifications::Cancel(int id) {
  if (std::erase_if(pending_, [&](auto& p) { return p.id == id; }) > 0) Store();
}

void DesktopNotifications::CancelAll() {
  pending_.clear();
  Store();
}

void DesktopNotifications::CancelByData(const std::string& data) {
  if (std::erase_if(pending_, [&](auto& p) { return p.data == data; }) > 0) Store();
}

void DesktopNotifications::RemoveDelivered() {
  // Fetches ids the worker has not handed over yet, so that they are closed as well.
  TakeShown();
  if (shown_.empty()) return;
  for (uint32_t id : shown_) Close(id);
  shown_.clear();
  Store();
}

std::vector<engine::LocalNotification> DesktopNotifications::Pending() { return pending_; }

// Always empty: Notify is sent without actions, and nothing here listens for a click.
std::string DesktopNotifications::TakeOpenedFrom() { return {}; }

int DesktopNotifications::Poll() {
  TakeShown();
  // Read once, so one moment judges all entries. With now at 100 and reminders for 90, 100 and
  // 130, the first two are shown, the third stays and the result is 2.
  const int64_t now = now_();
  std::vector<engine::LocalNotification> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->fireUnixSeconds <= now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  if (due.empty()) return 0;
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.fireUnixSeconds < b.fireUnixSeconds; });
  for (const auto& n : due) Show(n);
  // Written after the shows, so a direct presenter's new ids go into the same write. Ids from a
  // worker follow with a later TakeShown.
  Store();
  return int(due.size());
}

int DesktopNotifications::DropDue() {
  const int64_t now = now_();
  const size_t dropped = std::erase_if(pending_, [now](auto& p) { return p.fireUnixSeconds <= now; });
  if (dropped == 0) return 0;
  Store();
  engine::Console::Log(std::to_string(dropped) + (dropped == 1 ? " reminder" : " reminders") +
                       " due before the game started will not be shown.");
  return int(dropped);
}

std::string DesktopNotifications::ListText() const {
  auto sorted = pending_;
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.fireUnixSeconds < b.fireUnixSeconds; });
  std::string out;
  for (const auto& n : sorted) {
    out += LocalMoment(n.fireUnixSeconds) + "  " + n.data + "  #" + std::to_string(n.id) + "  " +
           n.title + " — " + n.text + (n.reschedule ? "" : "  (not rescheduled)") + "\n";
  }
  return out;
}

void DesktopNotifications::Load() {
  auto text = engine::Files::Get().ReadFile(file_);
  // No file simply means no reminders, as on a first run, and gives no warning.
  if (!text) return;
  auto doc = engine::json::Parse(*text);
  // The first form of the file was the bare list of pending entries.
  const engine::json::Value* list = nullptr;
  if (doc && doc->IsArray()) list = &*doc;
  else if (doc && doc->IsObject() && doc->HasMember("pending") && (*doc)["pending"].IsArray()) list = &(*doc)["pending"];
  if (!list) {
    engine::Console::Warning("The pending reminders file could not be read; starting with none.");
    return;
  }
  for (auto& v : list->GetArray()) {
    if (!v.IsObject()) continue;
    engine::LocalNotification n;
    n.id = int(engine::json::GetInt(v, "id").value_or(0));
    n.title = engine::json::GetString(v, "title").value_or("");
    n.text = engine::json::GetString(v, "text").value_or("");
    // An entry without "fire" gets 0 and so counts as due at the next Poll or DropDue.
    n.fireUnixSeconds = engine::json::GetInt(v, "fire").value_or(0);
    n.data = engine::json::GetString(v, "data").value_or("");
    n.reschedule = engine::json::GetBool(v, "reschedule").value_or(false);
    pending_.push_back(std::move(n));
  }
  // The bare list form has no shown ids. Values that are not unsigned 32-bit numbers are passed
  // over.
  if (doc->IsObject() && doc->HasMember("shown") && (*doc)["shown"].IsArray())
    for (auto& v : (*doc)["shown"].GetArray())
      if (v.IsUint()) shown_.push_back(v.GetUint());
}

void DesktopNotifications::Store() {
  engine::json::Writer w;
  w.StartObject().Key("pending").StartArray();
  for (auto& n : pending_) {
    w.StartObject().Key("id").Int(n.id).Key("title").String(n.title).Key("text").String(n.text);
    // "local" is there for people reading the file; Load takes the moment from "fire" alone.
    w.Key("fire").Int64(n.fireUnixSeconds).Key("local").String(LocalMoment(n.fireUnixSeconds));
    w.Key("data").String(n.data).Key("reschedule").Bool(n.reschedule).EndObject();
  }
  w.EndArray().Key("shown").StartArray();
  // Ids are unsigned, and one such as 3000000000 would not fit a signed 32-bit number.
  for (uint32_t id : shown_) w.Int64(id);
  w.EndArray().EndObject();
  // After a failed write the change stays in memory, so the next Store that succeeds includes it.
  writeOk_ = WriteFileAtomically(file_, w.Take());
  if (!writeOk_) engine::Console::Warning("The pending reminders could not be written; the previous list stays.");
}

}  // namespace desktop
