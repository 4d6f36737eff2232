#include "platform/desktop/DesktopServices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/MainThread.h"

extern char** environ;

namespace desktop {

void DesktopCloudPlatform::CheckDependencies(std::function<void(bool, const std::string&)> done) {
  engine::MainThread::Post([done = std::move(done)] { done(true, "Available"); });
}

void DesktopWebOpener::OpenUrl(const std::string& url) {
  // Only web addresses, handed over as one argument: nothing in them reaches a shell.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    engine::Console::Warning("Not opening an address that is not a web page.");
    return;
  }
  pid_t pid = 0;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (access("/usr/bin/xdg-open", X_OK) == 0 &&
      posix_spawn(&pid, "/usr/bin/xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
    engine::Console::Log("Opening " + url + " in the browser.");
    return;
  }
  engine::Console::Log("This desktop has no browser to open " + url + ".");
}

void DesktopShareSheet::Share(const std::string& text, const std::string& url, const std::string&,
                              const std::string&) {
  std::string all = url.empty() ? text : text + " " + url;
  if (clipboard_) clipboard_->SetText(all);
  engine::Console::Log("Shared to the clipboard: " + all);
}

void DesktopReview::RequestReview(std::function<void(bool)> done) {
  engine::MainThread::Post([done = std::move(done)] { done(false); });
}

DesktopNotifications::DesktopNotifications(std::string file, std::function<int64_t()> now)
    : file_(std::move(file)), now_(std::move(now)) {
  Load();
}

void DesktopNotifications::RequestPermission(std::function<void(bool)> done) {
  engine::MainThread::Post([done = std::move(done)] { done(true); });
}

void DesktopNotifications::Schedule(const engine::LocalNotification& n) {
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.id == n.id; }),
                 pending_.end());
  pending_.push_back(n);
  Store();
}

void DesktopNotifications::Cancel(int id) {
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.id == id; }),
                 pending_.end());
  Store();
}

void DesktopNotifications::CancelAll() {
  pending_.clear();
  Store();
}

std::vector<engine::LocalNotification> DesktopNotifications::Pending() { return pending_; }

std::string DesktopNotifications::TakeOpenedFrom() { return std::exchange(openedFrom_, std::string()); }

void DesktopNotifications::Poll() {
  int64_t now = now_();
  bool changed = false;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->fireUnixSeconds <= now) {
      engine::Console::Log("Reminder: " + it->title + " — " + it->text);
      it = pending_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (changed) Store();
}

void DesktopNotifications::Load() {
  auto text = engine::Files::Get().ReadFile(file_);
  if (!text) return;
  auto doc = engine::json::Parse(*text);
  if (!doc || !doc->IsArray()) {
    engine::Console::Warning("The pending reminders file could not be read; starting with none.");
    return;
  }
  for (auto& v : doc->GetArray()) {
    engine::LocalNotification n;
    n.id = int(engine::json::GetInt(v, "id").value_or(0));
    n.title = engine::json::GetString(v, "title").value_or("");
    n.text = engine::json::GetString(v, "text").value_or("");
    n.fireUnixSeconds = engine::json::GetInt(v, "fire").value_or(0);
    n.data = engine::json::GetString(v, "data").value_or("");
    pending_.push_back(std::move(n));
  }
}

void DesktopNotifications::Store() {
  engine::json::Writer w;
  w.StartArray();
  for (auto& n : pending_) {
    w.StartObject().Key("id").Int(n.id).Key("title").String(n.title).Key("text").String(n.text);
    w.Key("fire").Int64(n.fireUnixSeconds).Key("data").String(n.data).EndObject();
  }
  w.EndArray();
  engine::Files::Get().WriteFile(file_, w.Take(), true);
}

}  // namespace desktop
