// zintora: the game. Parses the command line, picks the backend, wires the services and runs the
// frame loop until the window closes, the script quits, the run time ends or a signal arrives —
// each of them the app's quit, so the game's quit handling always runs.
#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/GameEntry.h"
#include "app/StartupReport.h"
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/CountingHttp.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Resources.h"
#include "engine/Script.h"
#include "engine/Services.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "game/Game.h"
#include "game/data/Utilities.h"
#include "game/play/PlayRegistration.h"
#include "game/rewards/AdServiceController.h"
#include "game/shell/NoticeBand.h"
#include "platform/desktop/DesktopAds.h"
#include "platform/desktop/DesktopAnalytics.h"
#include "platform/desktop/DesktopCloudDocuments.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/DesktopPush.h"
#include "platform/desktop/DeviceKey.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/DesktopServices.h"

namespace {
// The signal handler does nothing but set this flag, since little else may be done inside one. The
// frame callback in main reads it and quits the app from the normal flow.
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }

// Whether the player's files can be written under `dataDir` (made where missing): each folder a
// save goes to is created and a small file written, flushed and removed in it. Playing on
// without this would lose the whole session in silence.
bool DataDirWritable(const std::string& dataDir, std::string& reason) {
  std::error_code ec;
  // The data folder comes first because the other two lie inside it; a problem with it is then
  // reported as its own and not as one of a subfolder.
  for (const std::string& folder : {dataDir, engine::Files::Join(dataDir, "persistent"),
                                    engine::Files::Join(dataDir, "internal")}) {
    // The calls take an error code so that a file system error does not throw. A plain file in the
    // folder's place gets its own message, clearer than a failed creation.
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
      reason = folder == dataDir ? "it is a file, not a folder" : folder + " is a file, not a folder";
      return false;
    }
    std::filesystem::create_directories(folder, ec);
    // The test is whether the folder is there now, so one that already existed passes just as a
    // new one does.
    if (!std::filesystem::is_directory(folder, ec)) {
      reason = "the folder " + folder + " cannot be made" + (ec ? ": " + ec.message() : std::string());
      return false;
    }
    const std::string probe = engine::Files::Join(folder, ".zintora-write-check");
    if (!engine::MakeRealFileSystem()->WriteFile(probe, "ok", /*durable=*/true)) {
      reason = "nothing can be written in " + folder + ": " + std::strerror(errno);
      // A failed write may still have left a file behind, so the probe is removed here too.
      std::filesystem::remove(probe, ec);
      return false;
    }
    std::filesystem::remove(probe, ec);
  }
  return true;
}

// The path depends on the data folder, so engine::Files::SetDataDir has to run before this is
// called; both users in this file do so.
std::string RemindersFile() { return engine::Files::Join(engine::Files::PersistentDataPath(), "pending_reminders.json"); }

// --list-reminders and --deliver-reminders: the reminders without the game.
int RunReminderCommand(const app::Options& options) {
  engine::Console::SetVerbose(true);
  engine::Files::SetDataDir(options.dataDir);
  desktop::DesktopNotifications reminders(RemindersFile(), [] { return engine::Clock::UnixSeconds(); });
  if (options.listReminders) {
    const std::string list = reminders.ListText();
    std::fputs(list.empty() ? "No reminders are pending.\n" : list.c_str(), stdout);
    return 0;
  }
  if (!reminders.HoldRunLock()) {
    std::puts("The game is running and shows its own reminders.");
    return 0;
  }
  const int shown = reminders.Poll();
  std::printf("%d %s shown.\n", shown, shown == 1 ? "reminder" : "reminders");
  return reminders.lastWriteOk() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  const int64_t mainNanos = app::MonotonicNanos();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, &error);
  if (!options) {
    std::fprintf(stderr, "zintora: %s\n", error.c_str());
    return 2;
  }
  app::StartupReport report;
  if (!options->reportTimesPath.empty()) {
    if (!report.Open(options->reportTimesPath, &error)) {
      std::fprintf(stderr, "zintora: %s\n", error.c_str());
      return 2;
    }
    report.Moment("main", mainNanos);
  }
  if (options->help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  engine::Console::SetVerbose(options->verbose);
  // The reminders need neither the assets nor a window.
  if (options->deliverReminders || options->listReminders) return RunReminderCommand(*options);
  std::error_code ec;
  if (!std::filesystem::is_directory(options->assetsDir, ec)) {
    std::fprintf(stderr, "zintora: the assets folder was not found at %s (build the game first, or pass --assets-dir)\n",
                 options->assetsDir.c_str());
    return 2;
  }
  // The probe's flushes can keep a busy disk waiting for tens of milliseconds: they run while the
  // window opens, and the answer is in before anything is read from or written to the folder.
  std::string dataDirProblem;
  std::future<bool> dataDirChecked = std::async(std::launch::async, [&options, &dataDirProblem] {
    return DataDirWritable(options->dataDir, dataDirProblem);
  });
  auto dataDirRefused = [&] {
    if (dataDirChecked.get()) return false;
    std::fprintf(stderr, "zintora: the data folder %s cannot be used, so progress could not be saved (%s); "
                 "choose another with --data-dir\n", options->dataDir.c_str(), dataDirProblem.c_str());
    return true;
  };
  std::optional<engine::Script> script;
  if (!options->scriptPath.empty()) {
    script = engine::Script::Load(options->scriptPath, &error);
    if (!script) {
      if (!dataDirRefused()) std::fprintf(stderr, "zintora: %s\n", error.c_str());
      return 2;
    }
  }

  std::shared_ptr<engine::ManualClock> frameClock;
  std::unique_ptr<engine::IBackend> backend;
  engine::Vec2 window{float(options->windowWidth), float(options->windowHeight)};
  // With a fixed frame time the game's clock follows the frames, not the wall.
  if (options->headless || options->frameTime > 0) {
    frameClock = std::make_shared<engine::ManualClock>(engine::SystemClock().UnixMillis(),
                                                       engine::SystemClock().UtcOffsetMinutes());
    // The device's zone, daylight-saving changes included.
    frameClock->SetZone([zone = std::make_shared<engine::SystemClock>()](int64_t ms) {
      return zone->UtcOffsetMinutesAt(ms);
    });
    engine::Clock::Set(frameClock);
  }
  if (options->headless) {
    backend = std::make_unique<engine::HeadlessBackend>(window, options->frameTime > 0 ? options->frameTime : 1.0 / 60);
  } else {
    try {
      auto sdl = std::make_unique<engine::sdl::SdlBackend>(options->windowWidth, options->windowHeight, "Zintora");
      sdl->SetFixedFrameTime(options->frameTime);
      backend = std::move(sdl);
    } catch (const std::exception& e) {
      if (dataDirRefused()) return 2;
      std::fprintf(stderr, "zintora: cannot open the window: %s\n", e.what());
      return 1;
    }
  }
  if (dataDirRefused()) return 2;
  report.Moment("window");

  // A script's `idle` step waits for the requests this client has in flight.
  std::shared_ptr<engine::CountingHttp> http;
  if (script) {
    http = std::make_shared<engine::CountingHttp>(engine::MakeCurlHttp());
    engine::Http::Set(http);
    script->AddBusyCheck([http] {
      const int n = http->InFlight();
      return n == 0 ? std::string() : std::to_string(n) + (n == 1 ? " web request" : " web requests") + " in flight";
    });
    if (!options->demo) {
      script->AddBusyCheck(zintora::GameBusyReason);
      script->AddText("answer", zintora::OpenQuestionAnswer);
      script->AddText("wrong", zintora::OpenQuestionWrongAnswer);
    }
  }

  engine::Files::SetDataDir(options->dataDir);
  engine::Resources::SetRoot(options->assetsDir);

  engine::App application(*backend);
  if (options->hasSafeArea) {
    engine::Rect safe{options->safeX, options->safeY, options->safeW, options->safeH};
    application.safeAreaProvider = [safe](engine::Vec2) { return safe; };
  }
  auto& services = engine::Services::Get();
  const std::string deviceIdFile = engine::Files::Join(engine::Files::InternalFilesPath(), "device_id");
  const bool installIsNew = !engine::Files::Get().Exists(deviceIdFile);
  auto device = std::make_shared<desktop::DesktopDevice>(
      deviceIdFile, options->deviceLanguage,
      [&application] { return application.world().screenSize; },
      [&application] {
        engine::Rect r = application.world().safeArea;
        return engine::SafeArea{r.x, r.y, r.width, r.height};
      });
  services.device = device;

  const std::string persistent = engine::Files::PersistentDataPath();
  // Every request that names this device carries its secret too (documents, links, push,
  // leaderboard scores).
  const desktop::DeviceCredentials credentials(
      device->DeviceId(),
      desktop::LoadOrMakeDeviceSecret(engine::Files::Join(persistent, "device_secret"), installIsNew,
                                      "persistent/device_secret"));
  device->SetCredentials(options->server, credentials);
  services.cloud = std::make_shared<desktop::DesktopCloudDocuments>(options->server, credentials);
  auto platform = std::make_shared<desktop::DesktopCloudPlatform>();
  services.cloudPlatform = platform;
  auto analytics = std::make_shared<desktop::DesktopAnalytics>(options->server, persistent, zintora::Utilities::AppVersion(),
                                                               [] { return engine::Clock::UnixSeconds(); });
  platform->analyticsSwitch = [weak = std::weak_ptr<desktop::DesktopAnalytics>(analytics)](bool on) {
    if (auto a = weak.lock()) a->SetCollection(on);
  };
  services.analytics = analytics;
  auto ads = std::make_shared<desktop::DesktopAds>(
      desktop::DesktopAdsSettings::Load(engine::Files::Join(persistent, "desktop_ads.json")));
  ads->SetPresenter([](bool rewarded, float seconds, std::function<void(bool)> finished) {
    zintora::ShowAdVideoPanel(rewarded, seconds, std::move(finished));
  });
  services.ads = ads;
  auto notifications = std::make_shared<desktop::DesktopNotifications>(
      RemindersFile(), [] { return engine::Clock::UnixSeconds(); }, nullptr,
      desktop::DesktopNotifications::Delivery::OnWorker);
  // While the game runs it shows its reminders itself; the timer's delivery waits for it.
  if (!notifications->HoldRunLock())
    engine::Console::Warning("Another game uses this data folder; both may show the same reminders.");
  // A reminder that fell due while the game was closed was there to bring the player back, and
  // the player is back: it goes unshown.
  notifications->DropDue();
  services.notifications = notifications;
  auto push = std::make_shared<desktop::DesktopPush>(options->server, credentials,
                                                     engine::Files::Join(persistent, "push_token"),
                                                     [] { return engine::Clock::UnixSeconds(); });
  services.push = push;
  services.clipboard = std::make_shared<desktop::DesktopClipboard>();
  auto share = std::make_shared<desktop::DesktopShareSheet>(services.clipboard);
  share->SetSharedHandler([] { zintora::ShareNotice::Show(); });
  services.share = share;
  services.web = std::make_shared<desktop::DesktopWebOpener>();
  // The game's web page is the server's own address, as the server assumes by default.
  auto links = std::make_shared<desktop::DesktopLinks>(options->server, credentials, options->server);
  if (!options->openLink.empty()) links->Open(options->openLink);
  services.links = links;
  services.review = std::make_shared<desktop::DesktopReview>();
  services.haptics = std::make_shared<desktop::DesktopHaptics>();

  if (options->demo)
    app::StartDemo(application, *options);
  else
    app::StartGame(application, *options);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  double frameTime = backend->FixedFrameTime();
  application.beforeFrame = [&] {
    if (stopRequested) application.Quit();
    report.BeforeFrame(application);
    if (application.world().frameCount() % 60 == 0) {
      // Until start-up has cancelled and moved the last run's reminders, what falls due in
      // the meantime is as stale as what fell due while the game was closed.
      if (notifications->scheduledSinceStart()) notifications->Poll();
      else notifications->DropDue();
      push->Tick();
    }
    if (frameClock && frameTime > 0) frameClock->Advance(frameTime);
    if (script) {
      script->BeforeFrame(application);
      if (script->failed()) application.Quit();
    }
  };
  if (report.open()) application.afterFrame = [&] { report.AfterFrame(application); };
  application.Run(options->runSeconds);
  services = engine::Services();  // the services go before the app they call into
  engine::Files::FlushAsyncWrites();
  // The web workers end here, before any library's clean-up at exit could pull TLS from under them.
  engine::StopCurlClients();
  if (script && script->failed()) {
    std::fprintf(stderr, "zintora: script %s\n", script->error().c_str());
    return 1;
  }
  return 0;
}
