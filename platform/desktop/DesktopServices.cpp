/*
 * Answers the game's service calls with what a desktop can offer. Web addresses go to a child
 * process, and shared text goes to the clipboard before the shared handler runs. The dependency
 * and review answers are posted to the main thread, so a caller's callback does not run inside its
 * own request.
 */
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
  // Checked beforehand because posix_spawn may report success even when the program cannot be
  // executed, and the fallback message would then be missed.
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
  if (shared_) shared_();
}

void DesktopReview::RequestReview(std::function<void(bool)> done) {
  engine::MainThread::Post([done = std::move(done)] { done(false); });
}

}  // namespace desktop
